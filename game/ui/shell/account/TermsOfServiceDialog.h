#pragma once

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/ui/shell/account/BirthDate.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Has the player accept the current terms and say how old they are, by a slider or a date of birth, before playing.
/// The layout hears through "is_underage" whether the age is below the minimum.
class TermsOfServiceDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<TermsOfServiceDialog>& type);

    /// Opens the dialog on the overlay. The callback runs once the player has confirmed.
    static void Show(Engine::Callback<> callback);

    void OnScreenActivated() override;

    void ShowTermsOfService();
    void ShowNFTPurchaseTermsOfService();
    void ShowPrivacyPolicy();
    /// Does nothing while the age given is below the minimum.
    void OnConfirmClicked();
    /// The slider's position, from 0 to 1.
    void OnSelectAge(float ageDelta);
    void OnSetBirthDay(const std::string& text);
    void OnSetBirthMonth(const std::string& text);
    void OnSetBirthYear(const std::string& text);

private:
    void Update() override;
    void ShowBirthDate();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    BirthDate m_birthDate;
    int m_currentAge = 0;
    bool m_showAgePin = false;
    float m_showAgePinTime = 0;  ///< Seconds.
    bool m_isBusy = false;       ///< Confirmed; the slider no longer counts.
    bool m_isUnderage = true;    ///< By the last age given, on the slider or as a date.
};

}  // namespace Brim
