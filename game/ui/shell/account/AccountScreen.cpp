/*
 * Runs the forms for signing in, creating an account and resetting a password, and then links the
 * player's career to the account. Input handlers keep what is typed in members and publish the
 * display state through the UI dictionary, which shows one page at a time. Each of the three ways
 * to sign in ends in DoAccountLink, and OnLinked turns its result into a message, a restored
 * career or a choice between two careers. One busy flag covers a whole chain of requests, and a
 * time-out checked on each update clears it if no answer comes.
 */
#include "game/ui/shell/account/AccountScreen.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/device/Locale.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binders/DD_SetDropdown.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/account/BrimFusionAuthManager.h"
#include "game/app/account/IdentityLogic.h"
#include "game/app/promotions/DeepLinkClaimTracker.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eMergePolicy = LinkAccountLogic::eMergePolicy;
using eResult = LinkAccountLogic::eResult;
using eContentType = InputField::eContentType;

namespace {

constexpr const char* kCredentialsKey = "fa_creds";
// The same limits apply to signing in and to creating an account; only the message differs.
constexpr int kPasswordMin = 8;
constexpr int kPasswordMax = 256;
constexpr int kCreateMinAge = 13;

// Set before the screen is active and used up by its next activation, so it has to live outside
// the component.
Global<bool> g_recievedNFT;

/// The ISO 3166-1 alpha-2 codes that the form offers, in the order of the identity service's list.
constexpr std::string_view kCountryCodes =
    "AF AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BE BZ BJ BM BT BO BQ BA BW BV BR IO BN BG BF BI CV KH "
    "CM CA KY TD CL CN CX CC CO KM CK CR HR CW CY CZ CI DK DJ DM DO EC EG SV GQ EE SZ FK FO FJ FI FR GF PF TF GA GM "
    "GE DE GH GI GR GL GD GP GT GG GN GW GY HT HM VA HN HK HU IS IN ID IE IM IL IT JM JP JE JO KZ KE KI KR KW KG LA "
    "LV LS LR LI LT LU MO MG MW MY MV ML MT MH MQ MR MU YT MX FM MD MC MN ME MS MA MZ NA NR NP NL NC NZ NI NE NG NU "
    "NF MK MP NO OM PK PW PS PA PG PY PE PH PN PL PT PR QA RO RU RW RE BL SH KN LC MF PM VC WS SM ST SA SN RS SC SL "
    "SG SX SK SI SB ZA GS ES LK SR SJ SE CH TW TJ TZ TH TL TG TK TO TT TN TR TM TC TV UG UA AE GB US UM UY UZ VU VE "
    "VN VG VI WF EH YE ZM";

void Say(const std::string& message, Callback<> dismissed = {}) {
    MessageDialog::Show(message, "TEXT_OK", std::move(dismissed));
}

void LogToCollector(const std::string& eventId) {
    KW::CoreAnalytics::Log(eventId, {}, KW::CoreAnalytics::ELASTICSEARCH);
}

// Does nothing when there is no tracker.
void ReportClaimStep(DeepLinkClaimTracker::eStep step) {
    if (const auto tracker = DeepLinkClaimTracker::Instance()) tracker->SendStepIfClaimUncollected(step);
}

/// Only the e-mail is remembered. A password that an older version kept is erased on the first reading.
Dictionary ReadRememberedCredentials() {
    // A missing, empty or unreadable entry, or one that is not a dictionary, counts as nothing
    // remembered.
    const std::optional<std::string> stored = ProtectedStore::Get(kCredentialsKey);
    if (!stored || stored->empty()) return {};
    const std::optional<Value> parsed = Json::Parse(*stored);
    if (!parsed || !parsed->IsDictionary()) return {};
    const Value email = parsed->AsDictionary().Get("e");
    Dictionary remembered;
    if (email.IsText()) remembered.Set("e", email);
    // Rewrites the entry from `remembered`, which holds the e-mail at most.
    if (parsed->AsDictionary().Has("p")) ProtectedStore::Set(kCredentialsKey, Json::Write(remembered));
    return remembered;
}

eContentType PasswordContent(bool shown) { return shown ? eContentType::Standard : eContentType::Password; }

/// A restored profile takes over at once, so a paused match must not stay paused under it.
void ReleaseMatchPauses() {
    // Without a game or its slow-motion component there is no pause to lift.
    const auto game = Game::Instance();
    const auto slowMo = game ? game->GetComponent<InGameSlowMo>() : nullptr;
    if (!slowMo) return;
    slowMo->TutorialPause = false;
    slowMo->MenuPause = false;
}

}  // namespace

ENGINE_REGISTER(AccountScreen);

void AccountScreen::Describe(Type<AccountScreen>& type) {
    using Self = AccountScreen;
    // The strings are the names by which handlers and fields are looked up, so changing one cuts
    // off whatever still refers to the old name.
    type.Field("m_passwordFields", &Self::m_passwordFields)
        .Field("m_loginPasswordField", &Self::m_loginPasswordField)
        .Field("m_createPasswordField", &Self::m_createPasswordField)
        .Handler("OnChooseCancel", &Self::OnChooseCancel)
        .Handler("OnChooseLogin", &Self::OnChooseLogin)
        .Handler("OnChooseCreate", &Self::OnChooseCreate)
        .Handler("OnRevealPasswords", &Self::OnRevealPasswords)
        .Handler("OnLogin", &Self::OnLogin)
        .Handler("OnSignInWithBrowser", &Self::OnSignInWithBrowser)
        .Handler("OnCancelBrowserSignIn", &Self::OnCancelBrowserSignIn)
        .Handler("OnCreateAccount", &Self::OnCreateAccount)
        .Handler("OnForgotPassword", &Self::OnForgotPassword)
        .Handler("OnSetLoginEmail", &Self::OnSetLoginEmail)
        .Handler("OnSetCreateEmail", &Self::OnSetCreateEmail)
        .Handler("OnSetLoginPassword", &Self::OnSetLoginPassword)
        .Handler("OnSetCreatePassword", &Self::OnSetCreatePassword)
        .Handler("OnSetBirthDay", &Self::OnSetBirthDay)
        .Handler("OnSetBirthMonth", &Self::OnSetBirthMonth)
        .Handler("OnSetBirthYear", &Self::OnSetBirthYear)
        .Handler("OnCountryChanged", &Self::OnCountryChanged)
        .Handler("OnSaveCredsChanged", &Self::OnSaveCredsChanged)
        .Handler("OnAgreeTCs", &Self::OnAgreeTCs)
        .Handler("OnSignupNewsletter", &Self::OnSignupNewsletter)
        .Handler("OnOpenTCs", &Self::OnOpenTCs);
}

// Only leaves a mark and opens nothing itself: the caller still has to send the flow event that
// brings up the screen, and must call this first.
void AccountScreen::OpenOnReceivedCollectibles() { *g_recievedNFT = true; }

// Deletes the stored entry only; what m_credentials holds in memory stays usable until the next
// activation.
void AccountScreen::ForgetRememberedSignIn() { ProtectedStore::Delete(kCredentialsKey); }

void AccountScreen::OnScreenActivated() {
    // Replaces the whole dictionary, so a password typed during an earlier visit is gone.
    m_credentials = ReadRememberedCredentials();
    // Has to come before the calls below, as ShowPasswords and ShowPage use m_dd without a check.
    m_dd = GetComponent<UIDataDictionary>();
    SetBusy(false);
    MaskPasswords();
    m_dd->SetVariables({{"save_creds", m_saveCreds},
                        {"agree_tcs", m_agreeTCs},
                        {"newsletter", m_newsletter},
                        {"can_create_account", m_agreeTCs},
                        {"email", m_credentials.Get("e")},
                        {"password", Value()}});
    // The exchange clears the mark while reading it, so the next opening starts on the page of
    // choices again.
    if (std::exchange(*g_recievedNFT, false))
        ShowPage("RecievedNFT");
    else
        OnChooseCancel();
    ShowCountries();
    // These two belong to the form for a new account; the sign-in form keeps its values in
    // m_credentials.
    m_email.clear();
    m_password.clear();
    PrefillBirthDate();
    m_dd->SetVariable("create_enabled", ClientTweakParams::Instance()->m_enabledOrvaneAccountCreate);
    ReportClaimStep(DeepLinkClaimTracker::eStep::account_flow_activation);
    LogToCollector("account_screen_open");
}

// Rebuilds the list on each activation, so the names and their order follow the current language
// and culture.
void AccountScreen::ShowCountries() {
    m_countries.clear();
    // Splits at single spaces, so each piece of the literal but the last must end in one, or two
    // codes would run together. The code FR gets its name from TEXT_CountryName_FR.
    for (const std::string& code : Split(std::string(kCountryCodes), ' '))
        m_countries.push_back({Localization::Get("TEXT_CountryName_" + code), code});
    const Culture culture = Culture::Current();
    std::ranges::stable_sort(m_countries,
                             [&](const Country& a, const Country& b) { return culture.Compare(a.name, b.name) < 0; });
    // Searched after sorting, because m_selectedCountry is a position in the sorted list. If the
    // device's country is not offered, the first name is selected.
    const auto device = std::ranges::find(m_countries, KW::Locale::GetCountry(), &Country::code);
    m_selectedCountry = device == m_countries.end() ? 0 : static_cast<int>(device - m_countries.begin());
    List names;
    for (const Country& country : m_countries) names.Add(country.name);
    m_dd->SetVariable("countries", Value::From(DD_SetDropdown::Data{names, m_selectedCountry}));
}

void AccountScreen::PrefillBirthDate() {
    // The stored text has the order day, month, year with hyphens between. Text that does not
    // split into three parts leaves the fields as they are.
    const std::vector<std::string> parts = Split(PlayerData::Instance()->DOB(), '-');
    if (parts.size() != 3) return;
    OnSetBirthDay(parts.at(0));
    OnSetBirthMonth(parts.at(1));
    OnSetBirthYear(parts.at(2));
}

// Frees the form when an answer takes longer than CREATE_TIMEOUT, for whichever request is
// running. It does not cancel the request, so a late answer is still handled. Real time is used so
// that a paused or slowed game cannot hold the clock back.
void AccountScreen::OnScreenUpdate() {
    if (m_isBusy && Time::RealtimeSinceStartup() - m_busyStartTime > CREATE_TIMEOUT) SetBusy(false);
}

// The flag blocks new requests in the handlers, and the variable shows the state. m_dd is still
// empty before the first activation.
void AccountScreen::SetBusy(bool busy) {
    m_isBusy = busy;
    if (m_dd) m_dd->SetVariable("is_busy", busy);
}

// Starts the time-out as well. DoAccountLink calls SetBusy instead, so that a sign-in and its link
// share one span.
void AccountScreen::StartRequest() {
    SetBusy(true);
    m_busyStartTime = Time::RealtimeSinceStartup();
}

void AccountScreen::ShowPage(const std::string& page) { m_dd->SetVariable("current_page", page); }

void AccountScreen::MaskPasswords() { ShowPasswords(false); }

// Sets each password field at once and remembers the choice for TakePassword, which applies it
// again after an edit. Empty slots in the list are skipped.
void AccountScreen::ShowPasswords(bool shown) {
    m_passwordsShown = shown;
    for (const Handle<InputField>& field : m_passwordFields)
        if (field) field->SetContentType(PasswordContent(shown));
    m_dd->SetVariable("passwords_shown", shown);
}

void AccountScreen::OnRevealPasswords() { ShowPasswords(!m_passwordsShown); }

void AccountScreen::OnChooseCancel() { ShowPage("ChooseOption"); }

void AccountScreen::OnChooseLogin() {
    MaskPasswords();
    ShowPage("Login");
}

void AccountScreen::OnChooseCreate() {
    MaskPasswords();
    ShowPage("CreateAccount");
}

// Empty text is ignored, so a remembered e-mail survives a field left blank. The form for a new
// account takes empty text as it is.
void AccountScreen::OnSetLoginEmail(const std::string& text) {
    if (!text.empty()) m_credentials.Set("e", Trim(text));
}

void AccountScreen::OnSetCreateEmail(const std::string& text) { m_email = Trim(text); }

// Reads the password without its outer spaces and writes it back to the field in that form. The
// text is set without notifying, since a notification would lead back into the handler that called
// this.
std::string AccountScreen::TakePassword(InputField& field) const {
    const std::string trimmed = Trim(field.GetText());
    field.SetContentType(PasswordContent(m_passwordsShown));
    // Emptied first, so that it redraws masked.
    field.SetTextWithoutNotify("");
    field.SetTextWithoutNotify(trimmed);
    return trimmed;
}

// Reads the field rather than the argument, because TakePassword also has to rewrite it. An empty
// result keeps the password entered before.
void AccountScreen::OnSetLoginPassword(const std::string&) {
    if (!m_loginPasswordField) return;
    const std::string password = TakePassword(*m_loginPasswordField);
    if (!password.empty()) m_credentials.Set("p", password);
}

// Unlike the sign-in form, this one stores an empty password too, and OnCreateAccount then asks
// for one.
void AccountScreen::OnSetCreatePassword(const std::string&) {
    if (m_createPasswordField) m_password = TakePassword(*m_createPasswordField);
}

void AccountScreen::OnSetBirthDay(const std::string& text) {
    m_birthDate.SetDay(text);
    ShowBirthDate();
}

void AccountScreen::OnSetBirthMonth(const std::string& text) {
    m_birthDate.SetMonth(text);
    ShowBirthDate();
}

void AccountScreen::OnSetBirthYear(const std::string& text) {
    m_birthDate.SetYear(text);
    ShowBirthDate();
}

// Writes all three parts back after each edit, so the form shows what m_birthDate holds rather
// than what was typed.
void AccountScreen::ShowBirthDate() {
    m_dd->SetVariables(
        {{"birth_day", m_birthDate.day}, {"birth_month", m_birthDate.month}, {"birth_year", m_birthDate.year}});
}

// The index counts in the sorted order of m_countries, the same order in which ShowCountries
// filled the dropdown.
void AccountScreen::OnCountryChanged(int index) { m_selectedCountry = index; }

// The control passes no state, so the member is the truth: each call flips it and publishes the
// result. The newsletter and the terms work alike.
void AccountScreen::OnSaveCredsChanged() {
    m_saveCreds = !m_saveCreds;
    m_dd->SetVariable("save_creds", m_saveCreds);
}

void AccountScreen::OnSignupNewsletter() {
    m_newsletter = !m_newsletter;
    m_dd->SetVariable("newsletter", m_newsletter);
}

// Publishes consent under two names, one for the tick and one for whether an account can be
// created. OnCreateAccount checks the member again.
void AccountScreen::OnAgreeTCs() {
    m_agreeTCs = !m_agreeTCs;
    m_dd->SetVariables({{"agree_tcs", m_agreeTCs}, {"can_create_account", m_agreeTCs}});
}

void AccountScreen::OnOpenTCs() {
    const std::string& address = ClientTweakParams::Instance()->m_orvaneTCs;
    if (!address.empty()) KW::HttpUtils::OpenWebPage(address);
}

// Each check returns with its message before StartRequest, so a rejected form never becomes busy.
void AccountScreen::OnLogin() {
    if (m_isBusy) return;
    // There may be no e-mail at all, if none was remembered or typed; it is then treated as empty
    // and fails the check.
    const Value emailValue = m_credentials.Get("e");
    const std::string email = emailValue.IsText() ? emailValue.ToString() : "";
    if (!KW::StringUtils::IsValidEmail(email)) return Say("TEXT_InvalidEmail");
    const std::string password = m_credentials.Get("p").ToString();
    if (password.empty()) return Say("TEXT_PasswordRequired");
    // A password outside the limits is reported as incorrect without asking the server.
    if (!KW::StringUtils::IsValidPassword(password, kPasswordMin, kPasswordMax)) return Say("TEXT_IncorrectPassword");

    StartRequest();
    LogToCollector("account_screen_login");
    const auto request = Make<LoginFusionAuthLogic>(email, password);
    request->Submit({this, [this, request](auto&&) {
                         // Success without an access token counts as a failure, since the link
                         // that follows needs the token.
                         if (request->GetStatus() != LoginFusionAuthLogic::eStatus::SUCCESS ||
                             request->AccessToken().empty())
                             return ShowAndFree("TEXT_UnableToSignIntoFusionAuth");
                         // Reached only after a successful sign-in, so a mistyped e-mail is not
                         // stored.
                         Remember(m_saveCreds);
                         OnSignedIn(request->AccessToken(), request->RefreshToken());
                     }});
}

// Does not become busy while the browser is open, so the time-out does not run while the player
// signs in there. The page is changed before Login, so that even an immediate answer finds it set
// and can leave it again.
void AccountScreen::OnSignInWithBrowser() {
    const auto identity = BrimFusionAuthManager::Instance();
    if (m_isBusy || !identity) return;
    ShowPage("Browser");
    LogToCollector("account_screen_login");
    identity->Login({this, &AccountScreen::OnBrowserAnswered});
}

void AccountScreen::OnBrowserAnswered(const std::string& error, const std::string& accessToken,
                                      const std::string& refreshToken) {
    // Leaves the Browser page whatever the answer, so that OnScreenDisabled no longer sees a
    // sign-in to cancel.
    OnChooseCancel();
    if (error.empty()) {
        // The browser stage started no clock, so the time-out for the link begins here.
        StartRequest();
        return DoAccountLink(accessToken, refreshToken, eMergePolicy::NONE);
    }
    // Refused consent and a cancelled sign-in have messages of their own; any other error gets the
    // general one.
    Say(error == "access_denied"     ? "TEXT_IdentityConsentRefused"
        : error == "login_cancelled" ? "TEXT_IdentitySignInCancelled"
                                     : "TEXT_IdentitySignInFailed");
}

void AccountScreen::OnCancelBrowserSignIn() {
    if (const auto identity = BrimFusionAuthManager::Instance()) identity->CancelLogin();
    OnChooseCancel();
    Say("TEXT_IdentitySignInCancelled");
}

// The page variable tells whether a browser sign-in is still open. Leaving from another page
// cancels nothing.
void AccountScreen::OnScreenDisabled() {
    const auto identity = BrimFusionAuthManager::Instance();
    if (identity && m_dd && m_dd->GetVariable("current_page") == "Browser") identity->CancelLogin();
}

void AccountScreen::OnCreateAccount() {
    // Creating an account also waits for other server transactions to finish, which signing in
    // does not.
    if (m_isBusy || KW::Server::ServerTransactionController::Instance()->IsBusy(false)) return;
    const BirthDate& date = m_birthDate;
    if (!KW::StringUtils::IsValidEmail(m_email)) return Say("TEXT_InvalidEmail");
    if (m_password.empty()) return Say("TEXT_PasswordRequired");
    if (!KW::StringUtils::IsValidPassword(m_password, kPasswordMin, kPasswordMax)) return Say("TEXT_InvalidPassword");
    // Completeness comes before the age check below, which needs all three parts.
    if (!date.IsComplete()) return Say("TEXT_InvalidDate");
    if (!m_agreeTCs) return Say("TEXT_Account_AgreeTermsFirst");
    // The age comes last, so a player is told of it only once everything else is in order.
    if (!BirthDate::IsMinAge(date.day, date.month, date.year, kCreateMinAge)) return Say("TEXT_MinAgeRequirement");

    StartRequest();
    LogToCollector("account_screen_create");
    const std::string country = m_countries.at(m_selectedCountry).code;
    const auto request =
        Make<CreateFusionAuthAccountLogic>(m_email, m_password, country, date.ToIsoText(), m_newsletter);
    request->Submit({this, [this, request](auto&&) {
                         using eStatus = CreateFusionAuthAccountLogic::eStatus;
                         // An existing account gets its own message. Each other failure, including
                         // success without a token, gets the general one.
                         if (request->GetStatus() != eStatus::SUCCESS || request->AccessToken().empty())
                             return ShowAndFree(request->GetStatus() == eStatus::ACCOUNT_EXISTS
                                                    ? "TEXT_AccountAlreadyExists"
                                                    : "TEXT_UnableToCreateFusionAuthAccount");
                         // Copied over because Remember takes the e-mail from m_credentials, and
                         // so that the sign-in form holds the new account too.
                         m_credentials.Set("e", m_email);
                         m_credentials.Set("p", m_password);
                         Remember(m_saveCreds);
                         OnSignedIn(request->AccessToken(), request->RefreshToken());
                     }});
}

// Uses the e-mail of the sign-in form, not the one typed for a new account. Success ends in
// ShowAndFree as well, since the player has to go on in the mail and nothing follows here.
void AccountScreen::OnForgotPassword() {
    if (m_isBusy) return;
    const std::string email = m_credentials.Get("e").ToString();
    if (!KW::StringUtils::IsValidEmail(email)) return Say("TEXT_InvalidEmail");
    StartRequest();
    const auto request = Make<ResetFusionAuthPasswordLogic>(email);
    request->Submit({this, [this, request](auto&&) {
                         using eStatus = ResetFusionAuthPasswordLogic::eStatus;
                         const eStatus status = request->GetStatus();
                         ShowAndFree(status == eStatus::SUCCESS             ? "TEXT_FusionAuthPasswordResetCheckMail"
                                     : status == eStatus::ACCOUNT_NOT_FOUND ? "TEXT_NoSuchFusionAuthAccount"
                                                                            : "TEXT_FusionAuthPasswordResetFailed");
                     }});
}

// Stays busy until the message is dismissed, so no second request can start beneath it unless the
// time-out comes first.
void AccountScreen::ShowAndFree(const std::string& message) {
    Say(message, {this, [this] { SetBusy(false); }});
}

// Not keeping also erases an e-mail saved by an earlier sign-in.
void AccountScreen::Remember(bool keep) {
    // The password is never kept: the next sign-in asks for it again.
    if (keep)
        ProtectedStore::Set(kCredentialsKey, Json::Write(Dictionary{{"e", m_credentials.Get("e")}}));
    else
        ForgetRememberedSignIn();
}

// Shared by the password sign-in and the new account. The first link asks with NONE, so a clash
// with another career comes back as CONFLICT instead of being settled unasked.
void AccountScreen::OnSignedIn(const std::string& accessToken, const std::string& refreshToken) {
    BrimFusionAuthManager::SetTokens(accessToken, refreshToken);
    DoAccountLink(accessToken, refreshToken, eMergePolicy::NONE);
}

void AccountScreen::DoAccountLink(const std::string& accessToken, const std::string& refreshToken,
                                  eMergePolicy mergePolicy) {
    // The time-out still counts from the sign-in.
    SetBusy(true);
    // Kept for OnConflict, which may send the same tokens again with another policy after the
    // player has answered.
    m_linkTokens = {accessToken, refreshToken};
    const auto request = Make<LinkAccountLogic>(accessToken, refreshToken, mergePolicy);
    request->Submit({this, [this, request](auto&&) { OnLinked(request); }});
}

// An account already linked counts as finished, just like a fresh link. UNKNOWN_PLAYER keeps the
// screen open for another try, while RESTORED shows no message and only lifts the match's pauses.
void AccountScreen::OnLinked(const Ref<LinkAccountLogic>& request) {
    switch (request->GetResult()) {
        case eResult::SUCCESS:
            return FinishLink(PlayerData::Instance()->HasNFT() ? "TEXT_AccountLinkSuccessWithNFTs"
                                                               : "TEXT_AccountLinkSuccess");
        case eResult::ACCOUNT_ALREADY_LINKED: return FinishLink("TEXT_AccountLinkedAlready");
        case eResult::UNKNOWN_PLAYER: return ShowAndFree("TEXT_AccountLinkFail");
        case eResult::CONFLICT: return OnConflict(request);
        case eResult::RESTORED: return ReleaseMatchPauses();
        default: return;
    }
}

// The claim step, the release and the way back all wait for the player to dismiss the message.
void AccountScreen::FinishLink(const std::string& message) {
    Say(message, {this, [this] {
                      ReportClaimStep(DeepLinkClaimTracker::eStep::account_flow_completion);
                      SetBusy(false);
                      GoBack();
                  }});
}

void AccountScreen::GoBack() { GetComponent<FEScreen>()->SendFlowEvent("ON_BACK"); }

// Asks which of two careers to keep: the one named by the request or the one being played.
// Restoring the other takes a second confirmation, and only a yes there sends the link again with
// RESTORE. The callbacks copy what they need, because this method returns before the player
// answers.
void AccountScreen::OnConflict(const Ref<LinkAccountLogic>& request) {
    // An unnamed career is shown as every unnamed one is.
    const std::string& conflictName = request->GetConflictName();
    const std::string theirs = Localization::Get(conflictName.empty() ? "TEXT_DefaultPlayerName" : conflictName);
    const std::string ours = Localization::Get(PlayerData::Instance()->PlayerName());
    // Reached from either dialog. It sends no further request, and it frees the screen and goes
    // back without waiting for the message to be dismissed.
    const auto cancel = [this] {
        Say("TEXT_AccountLinkCanceled");
        SetBusy(false);
        GoBack();
    };
    const auto restore = [this, request, theirs, ours, cancel] {
        ConfirmationDialog::Show(Localization::Format("TEXT_LinkConflictRestoreConfirmation", theirs, ours), "TEXT_Yes",
                                 "TEXT_No",
                                 {this, [this, cancel](bool yes) {
                                      // A no here ends the same way as keeping the present career
                                      // in the first dialog; it does not return to that question.
                                      if (!yes) return cancel();
                                      DoAccountLink(m_linkTokens.first, m_linkTokens.second, eMergePolicy::RESTORE);
                                  }});
    };
    // The first button answers true and keeps the present career, which leaves it unlinked; the
    // second leads to the confirmation above.
    ConfirmationDialog::Show(Localization::Format("TEXT_AccountLinkConflict", theirs, ours),
                             Localization::Format("TEXT_LinkConflictKeepNew", ours),
                             Localization::Format("TEXT_LinkConflictRestoreOld", theirs),
                             {this, [cancel, restore](bool keep) { keep ? cancel() : restore(); }});
}

}  // namespace Brim
