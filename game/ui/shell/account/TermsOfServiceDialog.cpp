/*
 * Takes the player's age from a slider or a typed date of birth, and lets them confirm the terms
 * only when it reaches the minimum. Both inputs end in m_currentAge and m_isUnderage, so the one
 * used last decides, and OnConfirmClicked checks only the latter. Show leaves its callback in a
 * file-wide slot and opens the dialog by an overlay event; confirming records the acceptance and
 * the age, closes the overlay and then runs the callback. Update times how long the age pin stays
 * up after the slider moves.
 */
#include "game/ui/shell/account/TermsOfServiceDialog.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Global.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;

namespace {

constexpr float kAgePinSeconds = 1;

Global<Callback<>> g_callback;

const ClientTweakParams& Tweaks() { return *ClientTweakParams::Instance(); }

// The address is itself a localised text, so each language can lead to its own page.
void OpenLocalisedAddress(const std::string& key) { KW::HttpUtils::OpenWebPage(Localization::Get(key)); }

}  // namespace

ENGINE_REGISTER(TermsOfServiceDialog);

void TermsOfServiceDialog::Describe(Type<TermsOfServiceDialog>& type) {
    using Self = TermsOfServiceDialog;
    type.Handler("ShowTermsOfService", &Self::ShowTermsOfService)
        .Handler("ShowNFTPurchaseTermsOfService", &Self::ShowNFTPurchaseTermsOfService)
        .Handler("ShowPrivacyPolicy", &Self::ShowPrivacyPolicy)
        .Handler("OnConfirmClicked", &Self::OnConfirmClicked)
        .Handler("OnSelectAge", &Self::OnSelectAge)
        .Handler("OnSetBirthDay", &Self::OnSetBirthDay)
        .Handler("OnSetBirthMonth", &Self::OnSetBirthMonth)
        .Handler("OnSetBirthYear", &Self::OnSetBirthYear);
}

void TermsOfServiceDialog::Show(Callback<> callback) {
    *g_callback = std::move(callback);
    // Sent after the callback is stored, so a dialog that opens at once finds it.
    Overlay::Send("ON_SHOW_TOS");
}

void TermsOfServiceDialog::OnScreenActivated() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    const int min = Tweaks().m_ageSelectMin;
    const int max = Tweaks().m_ageSelectMax;
    m_currentAge = Tweaks().m_ageSelectDefault;
    // Where the default age lies on the slider: bounds of 10 and 60 with a default of 20 give 10 /
    // 50 = 0.2. Equal bounds would divide by zero, so they give 0.
    const float delta = max == min ? 0 : static_cast<float>(m_currentAge - min) / static_cast<float>(max - min);
    // The default age does not count as an answer: the player stays underage until the slider
    // moves or a date is entered, even when the default is above the minimum.
    m_isUnderage = true;
    m_dd->SetVariables({{"is_underage", true},
                        {"min_age", Tweaks().m_minAgeRequirement},
                        {"slider_age_current", m_currentAge},
                        {"slider_age_min", min},
                        {"slider_age_max", max},
                        {"slider_age_delta", std::clamp(delta, 0.0f, 1.0f)},
                        {"show_age_pin", m_showAgePin}});
    // Releases what a confirmation locked, so the slider works in the next showing.
    m_isBusy = false;
}

void TermsOfServiceDialog::Update() {
    m_showAgePinTime -= Time::UnscaledDeltaTime();
    const bool shows = m_showAgePinTime > 0;
    // Writes only when the pin has to appear or go. The dictionary is not there before the first
    // activation, and a confirmed dialog leaves the pin as it is.
    if (shows == m_showAgePin || m_isBusy || !m_dd) return;
    m_showAgePin = shows;
    m_dd->SetVariable("show_age_pin", m_showAgePin);
}

void TermsOfServiceDialog::OnSelectAge(float ageDelta) {
    if (m_isBusy) return;
    const int min = Tweaks().m_ageSelectMin;
    const float span = static_cast<float>(Tweaks().m_ageSelectMax - min);
    // In single precision, as the slider gives it: 0.145 of 100 is 14.5, which goes to 14.
    m_currentAge = RoundToInt(std::clamp(ageDelta, 0.0f, 1.0f) * span + static_cast<float>(min));
    // The minimum itself is old enough. With bounds of 10 and 60, a slider at 0.5 gives 0.5 * 50 +
    // 10 = 35.
    m_isUnderage = m_currentAge < Tweaks().m_minAgeRequirement;
    m_dd->SetVariables({{"slider_age_current", m_currentAge}, {"is_underage", m_isUnderage}});
    // Each move starts the full time again; the next Update is what shows the pin.
    m_showAgePinTime = kAgePinSeconds;
}

void TermsOfServiceDialog::OnSetBirthDay(const std::string& text) {
    m_birthDate.SetDay(text);
    ShowBirthDate();
}

void TermsOfServiceDialog::OnSetBirthMonth(const std::string& text) {
    m_birthDate.SetMonth(text);
    ShowBirthDate();
}

void TermsOfServiceDialog::OnSetBirthYear(const std::string& text) {
    m_birthDate.SetYear(text);
    ShowBirthDate();
}

void TermsOfServiceDialog::ShowBirthDate() {
    const BirthDate& date = m_birthDate;
    // A date with a part missing counts as underage, even if the slider had already given a
    // sufficient age. IsMinAge is asked only about a complete date.
    m_isUnderage =
        !date.IsComplete() || !BirthDate::IsMinAge(date.day, date.month, date.year, Tweaks().m_minAgeRequirement);
    // The age kept is the one that the date gives.
    if (date.IsComplete()) m_currentAge = date.YearsOld();
    // The parts are written back because the setters may have changed them: a typed day of 45
    // comes back as 31.
    m_dd->SetVariables({{"birth_day", date.day},
                        {"birth_month", date.month},
                        {"birth_year", date.year},
                        {"slider_age_current", m_currentAge},
                        {"is_underage", m_isUnderage}});
}

void TermsOfServiceDialog::ShowTermsOfService() { OpenLocalisedAddress("TEXT_TermsOfService_URL"); }
void TermsOfServiceDialog::ShowNFTPurchaseTermsOfService() {
    OpenLocalisedAddress("TEXT_NFTPurchaseTermsOfService_URL");
}
void TermsOfServiceDialog::ShowPrivacyPolicy() { OpenLocalisedAddress("TEXT_PrivacyPolicy_URL"); }

void TermsOfServiceDialog::OnConfirmClicked() {
    // The layout says why the button does not answer; the check is here as well, whatever the layout does.
    if (m_isUnderage) return;
    // From here the slider and the pin stand still until the next activation.
    m_isBusy = true;
    PlayerData::TermsOfServiceConfirmed();
    // The age in whole years, from whichever input was used last.
    KW::PerPlayerPrefs::SetInt("player_age", m_currentAge);
    // Kept as it was entered, day first, for the account form to offer again.
    if (m_birthDate.IsComplete())
        PlayerData::Instance()->SetDOB(
            Engine::Format("{0}-{1}-{2}", m_birthDate.day, m_birthDate.month, m_birthDate.year));
    // Closed before the callback runs, so that an overlay the callback opens is not closed here.
    Overlay::Close();
    // The callback stays, for a showing that comes before the next Show.
    if (*g_callback) (*g_callback)();
}

}  // namespace Brim
