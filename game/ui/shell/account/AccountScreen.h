#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/account/AccountLogic.h"
#include "game/ui/shell/account/BirthDate.h"

namespace Engine {
class InputField;
}
namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Signs the player in to the publisher's account, makes one, or asks for a new password; then links the game
/// profile to it. It can remember the last e-mail that worked, in the device's protected storage; never the password.
/// Passwords show masked, unless the player asks to see them.
class AccountScreen final : public Engine::Component,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenUpdateHandler,
                            public KW::Frontend::IScreenDisabledHandler {
public:
    static constexpr float CREATE_TIMEOUT = 30;  ///< Real seconds after which a busy screen frees itself.

    static void Describe(Engine::Type<AccountScreen>& type);

    /// The next activation opens on the page for players who own collectibles, once.
    static void OpenOnReceivedCollectibles();
    /// Erases the remembered e-mail, as when the account is deleted.
    static void ForgetRememberedSignIn();

    void OnScreenActivated() override;
    void OnScreenUpdate() override;
    /// A sign-in that still waits for the browser ends with the screen.
    void OnScreenDisabled() override;

    void OnChooseCancel();
    void OnChooseLogin();
    void OnChooseCreate();
    /// Shows the passwords as typed, or masks them again.
    void OnRevealPasswords();

    void OnLogin();
    /// Signs in on the identity service's pages, in the system's browser, and links once it has answered.
    void OnSignInWithBrowser();
    void OnCancelBrowserSignIn();
    void OnCreateAccount();
    /// For the e-mail of the sign-in page, whichever page shows.
    void OnForgotPassword();

    void OnSetLoginEmail(const std::string& text);
    void OnSetCreateEmail(const std::string& text);
    void OnSetLoginPassword(const std::string&);
    void OnSetCreatePassword(const std::string&);
    void OnSetBirthDay(const std::string& text);
    void OnSetBirthMonth(const std::string& text);
    void OnSetBirthYear(const std::string& text);
    void OnCountryChanged(int index);

    void OnSaveCredsChanged();
    void OnAgreeTCs();
    void OnSignupNewsletter();
    void OnOpenTCs();

    /// Ties the game profile to the identity whose tokens these are.
    void DoAccountLink(const std::string& accessToken, const std::string& refreshToken,
                       LinkAccountLogic::eMergePolicy mergePolicy);

private:
    struct Country {
        std::string name;
        std::string code;
    };

    void SetBusy(bool busy);
    void StartRequest();
    void ShowPage(const std::string& page);
    void MaskPasswords();
    void ShowPasswords(bool shown);
    void ShowCountries();
    void ShowBirthDate();
    void PrefillBirthDate();
    void Remember(bool keep);
    /// Trims the field's text, and shows it masked. Returns the trimmed text.
    std::string TakePassword(Engine::InputField& field) const;
    void OnSignedIn(const std::string& accessToken, const std::string& refreshToken);
    void OnBrowserAnswered(const std::string& error, const std::string& accessToken, const std::string& refreshToken);
    void ShowAndFree(const std::string& message);
    void OnLinked(const Engine::Ref<LinkAccountLogic>& request);
    void OnConflict(const Engine::Ref<LinkAccountLogic>& request);
    void FinishLink(const std::string& message);
    void GoBack();

    std::vector<Engine::Handle<Engine::InputField>> m_passwordFields;
    Engine::Handle<Engine::InputField> m_loginPasswordField;
    Engine::Handle<Engine::InputField> m_createPasswordField;
    bool m_isBusy = false;
    bool m_passwordsShown = false;
    double m_busyStartTime = 0;  ///< Real seconds since the start.
    bool m_saveCreds = false;
    Engine::Dictionary m_credentials;  ///< The sign-in page's "e" and "p"; only "e" is remembered.
    int m_selectedCountry = 0;
    BirthDate m_birthDate;
    std::string m_email;
    std::string m_password;
    // Consent is given, never assumed.
    bool m_agreeTCs = false;
    bool m_newsletter = false;
    std::vector<Country> m_countries;                  ///< In the order shown.
    std::pair<std::string, std::string> m_linkTokens;  ///< Access and refresh, kept for a restore.
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
