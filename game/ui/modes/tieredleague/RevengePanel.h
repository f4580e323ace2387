#pragma once

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The revenge on offer: the lost match, what a revenge pays, its outcome once played, and the button that sets it up.
class RevengePanel final : public Engine::Component {
public:
    static void Describe(Engine::Type<RevengePanel>& type);

    void Refresh();
    void OnPlayClicked();
    void OnPlayLocked();

private:
    void Update() override;
    KW::Frontend::UIDataDictionary& Dd();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    bool m_revengeActive = false;  ///< The offer had not run out at the last refresh.
};

/// Announces a new revenge over whatever screen is up, and answers whether the player wants to see it.
class RevengeDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<RevengeDialog>& type);
    static void Show(Engine::Callback<bool> callback);

    void OnScreenActivated() override;
    void OnConfirmClicked() { Answer(true); }
    void OnRejectClicked() { Answer(false); }

private:
    void Answer(bool answer);

    Engine::Handle<RevengePanel> m_revengePanel;
};

}  // namespace Brim
