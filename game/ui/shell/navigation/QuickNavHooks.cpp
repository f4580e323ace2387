// How a flow state or a screen keeps the player from leaving it by the quick navigation.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

void EnableMenu(bool enable) {
    if (const auto menu = QuickNav::Instance()) menu->EnableButton(enable);
}

class DisableQuickNavWhenActive final : public GraphAction {
    void OnEnter() override {
        EnableMenu(false);
        Finish();
    }

    void OnExit() override { EnableMenu(true); }
};
ENGINE_REGISTER(DisableQuickNavWhenActive);

class EnableQuickNav final : public GraphAction {
public:
    static void Describe(Type<EnableQuickNav>& type) { type.Field("m_enable", &EnableQuickNav::m_enable); }

private:
    void OnEnter() override {
        EnableMenu(m_enable);
        Finish();
    }

    bool m_enable = true;
};
ENGINE_REGISTER(EnableQuickNav);

/// The menu comes back when the last screen with one of these has gone.
class DisableQuickNavWhileInScreen final : public Component,
                                           public IScreenActivatedHandler,
                                           public IFocusHandler,
                                           public IScreenDisabledHandler {
public:
    void OnScreenActivated() override { EnableMenu(false); }
    void OnFocus(bool) override { EnableMenu(false); }

    void OnScreenDisabled() override {
        const bool isLast = !FEScreenManager::Instance()->GetComponentOnActiveScreen<DisableQuickNavWhileInScreen>();
        if (isLast && GetSceneObject()->ActiveInHierarchy()) StartRoutine(EnableNextFrame());
    }

private:
    Routine EnableNextFrame() {
        co_await NextFrame();
        EnableMenu(true);
    }
};
ENGINE_REGISTER(DisableQuickNavWhileInScreen);

/// Lets Back close the open menu, instead of leaving the screen beneath it.
class CloseQuickNavOnBack final : public Component, public IBackButtonHandler {
public:
    bool OnBackButton() override {
        const auto menu = QuickNav::Instance();
        if (!menu || !menu->IsOpen()) return false;
        menu->Close();
        return true;
    }
};
ENGINE_REGISTER(CloseQuickNavOnBack);

}  // namespace
}  // namespace Brim
