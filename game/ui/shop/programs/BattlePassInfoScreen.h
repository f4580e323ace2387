#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// What the season's Power Pass adds, over the pass, with a button that buys it. The pass itself starts the purchase
/// once it is on top again, so that its own busy state and answers serve both ways of buying.
class BattlePassInfoScreen final : public Engine::Component,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IBackButtonHandler {
public:
    static void Describe(Engine::Type<BattlePassInfoScreen>& type);

    /// Closes the screen when the season has no program to show.
    void Refresh();
    void CloseScreen();

private:
    void OnScreenActivated() override { Refresh(); }
    bool OnBackButton() override;
    void OnPurchase();
    void OnCloseButton() { CloseScreen(); }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
