/*
 * Lets other code open the pause dialog through the static Show, ask whether it is up through
 * IsShowing, and hear of its closing through m_onGameUnpaused. The private handlers are reached by
 * the names that Describe registers.
 */
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Offers to resume, to forfeit, and to change the throw scheme. A real-time match runs on behind it.
class PauseDialog final : public KW::Frontend::SingletonFEScreen<PauseDialog>,
                          public KW::Frontend::IScreenActivatedHandler,
                          public KW::Frontend::IScreenUpdateHandler,
                          public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<PauseDialog>& type);
    static void Show();
    static bool IsShowing();

    void OnScreenActivated() override;
    void OnScreenUpdate() override;
    void OnScreenDisabled() override;

    void SetStringVariable(const std::string& variableName, const std::string& value);
    void SetFloatVariable(const std::string& variableName, float value);

    // Raised after the menu pause has been lifted, on a forfeit as well as on a plain resume.
    Engine::Event<> m_onGameUnpaused;

private:
    void Awake() override;
    void Update() override;

    void OnResume();
    void OnForfeit();
    void OnQuit();
    void OnSettings();
    void OnCancelSubMenu();
    void ToggleInvertedControls();
    void OnLinkAccount();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    // Set on activation and cleared on disabling; Update writes the remaining time only in
    // between.
    bool m_isOnStack = false;
    bool m_wasInverted = false;  ///< When it opened.
};

}  // namespace Brim
