/*
 * Runs the player's profile and settings screen, with its values shown through a UIDataDictionary
 * and its buttons bound by name in Describe. Awake fetches the components; OnScreenActivated then
 * fills the dictionary from PlayerData and the config params and opens the tab that InitScreen
 * left in g_startTab. Changes take different paths: the name goes through SetNameWidget, an avatar
 * is sent on confirmation, the permission for invites waits in a member until OnScreenDisabled
 * submits it, and a new language is applied after OnExit by a reboot. Logging out and deleting the
 * account both end in ForgetAccountAndRestart.
 */
#include "game/ui/shell/settings/SettingsScreen.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/core/utils/MathUtils.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/presentation/localisation/LocalizationParams.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "game/app/GameManager.h"
#include "game/app/account/BrimFusionAuthManager.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/ProfileParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/profile/PlayerAvatars.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/playerdata/requests/SetPlayerAvatarLogic.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/account/AccountScreen.h"
#include "game/ui/shell/account/SetNameWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/Navigation.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::ServerController;
using eTabs = SettingsScreen::eTabs;

namespace {

constexpr const char* kInvitesNotifKey = "clan_invites_notif";
constexpr const char* kSettingsStack = "Settings";

// Carries the requested tab from InitScreen, which is static and needs no screen, to the next
// OnScreenActivated.
struct StartTab {
    eTabs tab = eTabs::Profile;
};
Global<StartTab> g_startTab;

// m_langIndex and m_langIndexOld are positions in this list. m_languageNames is read with the same
// index, so both lists must keep the same order.
const std::vector<std::string>& SupportedLanguages() { return LocalizationParams::Instance()->m_supportedLanguages; }

// The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
// number.
int LastLanguageIndex() { return static_cast<int>(SupportedLanguages().size()) - 1; }

bool Holds(eResourceType type, int atLeast) { return PlayerData::GetResources()->GetResource(type) >= atLeast; }

// Decides whether a program currency is shown. During the "kickoff" program it is hidden even if
// the player holds some. Otherwise one unit is enough, and with a balance of 0 it still shows when
// its UI type contains the id of the current program.
bool IsShowProgramCashActive(eResourceType type) {
    const auto program = PlayerData::GetSeasonalProgramData();
    if (program->ProgramId() == "kickoff") return false;
    return Holds(type, 1) || program->GetProgramCashUIType(type).find(program->ProgramId()) != std::string::npos;
}

// Without a manager instance this counts as having no promotions, so the tab's flag is simply
// false. HasAmazonMarketplacePromotions follows the same rule.
bool HasPrimeGamingPromotions() {
    const auto prime = PrimeGamingManager::Instance();
    return prime && prime->HasPromos();
}

bool HasAmazonMarketplacePromotions() {
    const auto amazon = AmazonMarketplaceManager::Instance();
    return amazon && amazon->HasClaims();
}

/// Logs the player out on this device: the next sign-in makes a new account unless the server knows the device.
void ForgetAccountAndRestart() {
    // The key and the token must be gone before the reboot, or the restarted client could sign in
    // again with the old account.
    const auto server = ServerController::Instance();
    server->SetSecretKey("");
    server->ClearAuthToken();
    GameManager::Instance()->RebootPlayer();
}

}  // namespace

ENGINE_REGISTER(SettingsScreen);

void SettingsScreen::Describe(Type<SettingsScreen>& type) {
    type.Field("m_playerNameInputField", &SettingsScreen::m_playerNameInputField)
        .Handler("OnXPRewardsTab", &SettingsScreen::OnXPRewardsTab)
        .Handler("OnProfileTab", &SettingsScreen::OnProfileTab)
        .Handler("OnSettingsTab", &SettingsScreen::OnSettingsTab)
        .Handler("OnInventoryTab", &SettingsScreen::OnInventoryTab)
        .Handler("OnPrimeTab", &SettingsScreen::OnPrimeTab)
        .Handler("OnAmazonTab", &SettingsScreen::OnAmazonTab)
        .Handler("OnSocialsTab", &SettingsScreen::OnSocialsTab)
        .Handler("OnSetName", &SettingsScreen::OnSetName)
        .Handler("EnableAvatarModal", &SettingsScreen::EnableAvatarModal)
        .Handler("OnSetAvatar", &SettingsScreen::OnSetAvatar)
        .Handler("AddPlayerIdToClipboard", &SettingsScreen::AddPlayerIdToClipboard)
        .Handler("OnSetAffiliation", &SettingsScreen::OnSetAffiliation)
        .Handler("OnLanguagePrev", &SettingsScreen::OnLanguagePrev)
        .Handler("OnLanguageNext", &SettingsScreen::OnLanguageNext)
        .Handler("OnLinkOrvaneAccount", &SettingsScreen::OnLinkOrvaneAccount)
        .Handler("OnLogOut", &SettingsScreen::OnLogOut)
        .Handler("OnDeleteOrvaneAccount", &SettingsScreen::OnDeleteOrvaneAccount)
        .Handler("OnExit", &SettingsScreen::OnExit)
        .Handler("OnSetInvitesAllowed", &SettingsScreen::OnSetInvitesAllowed)
        .Handler("OnToggleInviteNotif", &SettingsScreen::OnToggleInviteNotif)
        .Handler("OnOpenPrimeGamingRewards", &SettingsScreen::OnOpenPrimeGamingRewards)
        .Handler("OnOpenAmazonMarketplaceRewards", &SettingsScreen::OnOpenAmazonMarketplaceRewards);
}

void SettingsScreen::InitScreen(eTabs tab) { g_startTab->tab = tab; }

List SettingsScreen::TrainingPointRecords() {
    List records;
    for (const eResourceType type : PlayerResources::TRAINING_POINTS)
        records.Add(Dictionary{{"supplied_type", EnumName(type)}});
    if (ClientTweakParams::Instance()->m_wildcardPointsEnabled)
        records.Add(Dictionary{{"supplied_type", EnumName(eResourceType::training_wild)}});
    return records;
}

void SettingsScreen::Awake() {
    // The other methods work through these two handles, so they are fetched here, before the first
    // activation. SetTab and OnInventoryTab check m_dd themselves and do nothing to the dictionary
    // without it.
    m_dd = GetComponent<UIDataDictionary>();
    m_setNameWidget = GetComponent<SetNameWidget>();
    // Names are shown to other players, so no character that no font can draw.
    if (m_playerNameInputField)
        m_playerNameInputField->onValidateInput = [](const std::string& text, int index, char32_t character) {
            return KW::StringUtils::ValidateChatMessage(text, index, character);
        };
}

void SettingsScreen::OnScreenActivated() {
    // A request that stayed empty in the last showing is still here and is used again. After a
    // submit the member is empty, and a new request is made.
    if (!m_setPlayerSettingsLogic)
        m_setPlayerSettingsLogic =
            Make<GenericServerTransactionLogic>("setPlayerSettings", GenericServerTransactionLogic::ORDER_DEPENDENT);
    ShowProfile();
    ShowLanguage();

    // This is a working copy that the toggle flips. SendSettings later compares it with the value
    // in PlayerData to see whether there is anything to send.
    m_invitesAllowed = PlayerData::Instance()->InvitesAllowed();
    // A player who has never touched the toggle has no stored value and gets the default 1, so
    // notifications start switched on.
    m_invitesNotif = KW::PerPlayerPrefs::GetInt(kInvitesNotifKey, 1) > 0;
    m_dd->SetVariables({{"invites_allowed", m_invitesAllowed},
                        {"invites_notif", m_invitesNotif},
                        {"training_points", TrainingPointRecords()}});

    // The exchange reads the requested tab and puts Profile back in one step, so a request counts
    // for one activation only.
    switch (std::exchange(g_startTab->tab, eTabs::Profile)) {
        case eTabs::Settings: OnSettingsTab(); break;
        case eTabs::Inventory: OnInventoryTab(); break;
        case eTabs::Prime: OnPrimeTab(); break;
        case eTabs::Amazon: OnAmazonTab(); break;
        case eTabs::Social: OnSocialsTab(); break;
        // XPRewards has no case of its own and lands here, just as OnXPRewardsTab forwards to
        // OnProfileTab. m_currentTab therefore never becomes XPRewards.
        default: OnProfileTab(); break;
    }

    const auto avatars = PlayerData::GetPlayerAvatars();
    // Removing before adding keeps a single subscription even if the screen is activated twice
    // without being disabled in between.
    avatars->m_onUnlockedAvatarsUpdated.Remove(this, &SettingsScreen::OnUnlockedAvatarsUpdated);
    avatars->m_onUnlockedAvatarsUpdated.Add(this, &SettingsScreen::OnUnlockedAvatarsUpdated);
}

// Fills the profile values from the player's data and the config. OnFocus repeats only the few
// that can change while another screen is in front, so a value added here is not refreshed there
// by itself.
void SettingsScreen::ShowProfile() {
    const PlayerData& player = *PlayerData::Instance();
    // The field takes as many characters as the server does, and the hint says how many.
    const auto limits = ProfileParams::Instance();
    if (m_playerNameInputField) m_playerNameInputField->characterLimit = limits->m_playerNameLimit;
    m_dd->SetVariable("name_hint", limits->NameLengthText("TEXT_Settings_NameHint"));
    m_setNameWidget->Init();
    // The highlight starts on the avatar in use, so OnSetAvatar without a new choice finds no
    // difference and sends nothing.
    m_selectedAvatar = player.PlayerAvatar();
    const auto tweaks = ClientTweakParams::Instance();
    m_dd->SetVariables({{"avatars", PlayerData::GetPlayerAvatars()->GetAllAvailableAvatarNames()},
                        {"avatar", m_selectedAvatar},
                        {"selected_avatar", m_selectedAvatar},
                        {"level", ShownLevel(player.Level())},
                        {"show_player_id", tweaks->m_showPlayerId},
                        {"player_id", player.PlayerId()},
                        {"league_tier", PlayerData::GetTieredLeagueData()->Tier()},
                        {"account_linked", player.IsLinked()},
                        {"calender_enabled", PlayerData::GetRewardCalender()->IsEnabled()},
                        {"has_prime_gaming_promotions", HasPrimeGamingPromotions()},
                        {"has_amazon_marketplace_promotions", HasAmazonMarketplacePromotions()},
                        {"team_name", PlayerData::GetTeamData()->PlayerTeam},
                        {"is_road_enabled", XPRewardRoadParams::Instance()->m_enabled},
                        {"is_synergy24_enabled", tweaks->m_synergyClientTweaks.m_synergy24Enabled},
                        {"has_road_rewards", false}});
}

// Sets both indices to the current language, which is how OnExit later tells whether the player
// changed it. With the languages en, fr and de and de active, both become 2. With an unlisted
// language both become 0, so leaving without paging changes nothing.
void SettingsScreen::ShowLanguage() {
    const std::vector<std::string>& languages = SupportedLanguages();
    const auto current = std::ranges::find(languages, LocalizationInit::Instance()->Lang());
    // A language that is not offered shows as the first one, which paging starts from.
    m_langIndexOld = m_langIndex = current == languages.end() ? 0 : static_cast<int>(current - languages.begin());
    const std::vector<std::string>& names = LocalizationParams::Instance()->m_languageNames;
    // The list of names may be shorter than the list of languages. In that case the variable keeps
    // its earlier value.
    if (m_langIndex < static_cast<int>(names.size())) m_dd->SetVariable("language", names.at(m_langIndex));
    // The arrows page through the languages, and are not offered while there is only the one.
    m_dd->SetVariable("can_change_language", languages.size() > 1);
}

// Runs apart from activation, to pick up what another screen may have changed meanwhile: the
// level, the account link and the team. The direction of the throw controls is set here and not in
// ShowProfile.
void SettingsScreen::OnFocus(bool) {
    // A level reached on the road comes back with the focus, from the level-up screen that celebrated it.
    m_dd->SetVariables({{"level", ShownLevel(PlayerData::Instance()->Level())},
                        {"account_linked", PlayerData::Instance()->IsLinked()},
                        {"team_name", PlayerData::GetTeamData()->PlayerTeam},
                        {"are_controls_inverted", PlayerData::AreThrowControlsInverted()}});
}

void SettingsScreen::OnScreenDisabled() {
    // The settings go out first, while the player data they are compared with may still be there.
    // Both steps allow for PlayerData being gone already, as the screen can be disabled after it.
    SendSettings();
    if (PlayerData::Instance())
        PlayerData::GetPlayerAvatars()->m_onUnlockedAvatarsUpdated.Remove(this,
                                                                          &SettingsScreen::OnUnlockedAvatarsUpdated);
}

// Sends the permission for invites if it differs from the player data. Switching it on and off
// again within one showing leaves no difference, and then no request goes out.
void SettingsScreen::SendSettings() {
    if (!m_setPlayerSettingsLogic || !PlayerData::Instance()) return;
    if (m_invitesAllowed != PlayerData::Instance()->InvitesAllowed()) {
        m_setPlayerSettingsLogic->AddData("invites_allowed", m_invitesAllowed);
        // The local data is updated at once, without waiting for the server, so the next
        // activation reads the new value and a second call finds no difference.
        PlayerData::Instance()->SetInvitesAllowed(m_invitesAllowed);
    }
    // An empty request waits for the next showing.
    if (m_setPlayerSettingsLogic->GetDataWriter().GetHashtable().IsEmpty()) return;
    // The exchange empties the member as it submits, so a sent request is never filled again and
    // the next activation makes a new one.
    std::exchange(m_setPlayerSettingsLogic, {})->Submit();
}

// The one place that changes the tab, so m_currentTab and the "tab" variable stay equal. An empty
// destination switches without a navigation log entry, which is how the two partner tabs use it.
void SettingsScreen::SetTab(eTabs tab, const std::string& destination) {
    if (!m_dd) return;
    m_currentTab = tab;
    m_dd->SetVariable("tab", tab);
    if (!destination.empty()) Navigation::Log("tab", "profile", destination);
}

void SettingsScreen::OnProfileTab() {
    SetTab(eTabs::Profile, "profile");
    // The level is read again on each visit to the tab, as it may have risen since the screen was
    // activated.
    if (m_dd) m_dd->SetVariable("level", ShownLevel(PlayerData::Instance()->Level()));
}

void SettingsScreen::OnSettingsTab() { SetTab(eTabs::Settings, "settings"); }

void SettingsScreen::OnInventoryTab() {
    // The flags are set before the switch, so the tab does not appear with currencies from an
    // earlier visit.
    if (m_dd) ShowCurrencyFlags();
    SetTab(eTabs::Inventory, "resources");
}

void SettingsScreen::ShowCurrencyFlags() {
    const bool loyaltyEnabled = ShopParams::Instance()->m_enableLoyaltyCurrency;
    // The balances decide here, so a currency the player has none of stays hidden. The program
    // currencies can also show at 0 while their program runs, and loyalty needs both a balance and
    // the switch in ShopParams.
    m_dd->SetVariables({{"show_program_cash_a", IsShowProgramCashActive(eResourceType::program_cash_a)},
                        {"show_program_cash_b", IsShowProgramCashActive(eResourceType::program_cash_b)},
                        {"show_event_cash", Holds(eResourceType::event_cash, 1)},
                        {"show_loyalty", Holds(eResourceType::loyalty, 1) && loyaltyEnabled}});
}

void SettingsScreen::OnPrimeTab() { SetTab(eTabs::Prime, ""); }
void SettingsScreen::OnAmazonTab() { SetTab(eTabs::Amazon, ""); }
void SettingsScreen::OnSocialsTab() { SetTab(eTabs::Social, "social"); }

void SettingsScreen::OnSetName(const std::string& name) { m_setNameWidget->OnSetName(name); }

// Opening puts the highlight back on the avatar in use, which drops a choice that was never
// confirmed. Closing leaves m_selectedAvatar alone.
void SettingsScreen::EnableAvatarModal(bool enable) {
    m_dd->SetVariable("avatar_modal_open", enable);
    if (!enable) return;
    m_selectedAvatar = PlayerData::Instance()->PlayerAvatar();
    m_dd->SetVariable("selected_avatar", m_selectedAvatar);
}

void SettingsScreen::OnSelectAvatar(const std::string& avatar) {
    m_selectedAvatar = avatar;
    m_dd->SetVariable("selected_avatar", m_selectedAvatar);
}

void SettingsScreen::OnSetAvatar() {
    if (m_selectedAvatar == PlayerData::Instance()->PlayerAvatar()) return EnableAvatarModal(false);
    // The reply itself is not looked at. UpdateAvatar reads the avatar back from PlayerData, so
    // the screen shows what the player data holds and not what was asked for. It must also close
    // the busy dialog opened below.
    Make<SetPlayerAvatarLogic>(m_selectedAvatar)->Submit({this, [this](auto&&) { UpdateAvatar(); }});
    BusyDialog::Show("TEXT_Busy", false, false);
}

void SettingsScreen::UpdateAvatar() {
    BusyDialog::Close();
    m_dd->SetVariable("avatar", PlayerData::Instance()->PlayerAvatar());
    EnableAvatarModal(false);
}

// Refreshes only the list of avatars. The highlight stays, so an unlock that arrives while the
// player is choosing does not move it.
void SettingsScreen::OnUnlockedAvatarsUpdated() {
    m_dd->SetVariable("avatars", PlayerData::GetPlayerAvatars()->GetAllAvailableAvatarNames());
}

void SettingsScreen::AddPlayerIdToClipboard() {
    Clipboard::SetText(PlayerData::Instance()->PlayerId());
    MessageDialog::Show("ID Copied!", "TEXT_Ok");
}

void SettingsScreen::OnSetAffiliation() { FEFlowController::Instance()->SendFlowEvent("ON_CHOOSE_AFFILIATION"); }

void SettingsScreen::StepLanguage(int step) {
    // The upper bound is the last index and not the count: with four languages the bounds are 0
    // and 3. Only the shown name changes here; the language itself is set after OnExit.
    m_langIndex = KW::MathUtils::Wrap(m_langIndex + step, 0, LastLanguageIndex());
    m_dd->SetVariable("language", LocalizationParams::Instance()->m_languageNames.at(m_langIndex));
}

void SettingsScreen::OnExit() {
    // Compares positions, so paging away and back to the starting language counts as no change and
    // brings no message and no reboot.
    if (m_langIndex != m_langIndexOld) {
        // Copied into the callback by value, because the callback runs after this method has
        // returned.
        const std::string language = SupportedLanguages().at(m_langIndex);
        MessageDialog::Show("TEXT_LanguageChanged", "TEXT_OK", {this, [language] {
                                                                    LocalizationInit::Instance()->SetLang(language);
                                                                    GameManager::Instance()->RebootPlayer();
                                                                }});
    }
    EnableAvatarModal(false);
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", kSettingsStack);
}

// Takes the same way out as the exit button, so a changed language leads to the message and the
// reboot here too.
bool SettingsScreen::OnBackButton() {
    EnableAvatarModal(false);
    OnExit();
    return true;
}

// Changes only the member and the display. The server hears of it from SendSettings, when the
// screen is disabled.
void SettingsScreen::OnSetInvitesAllowed() {
    m_invitesAllowed = !m_invitesAllowed;
    m_dd->SetVariable("invites_allowed", m_invitesAllowed);
}

void SettingsScreen::OnToggleInviteNotif() {
    m_invitesNotif = !m_invitesNotif;
    // Unlike the permission for invites, this is stored at once in the player's local prefs and is
    // not part of the request to the server.
    KW::PerPlayerPrefs::SetInt(kInvitesNotifKey, m_invitesNotif ? 1 : 0);
    m_dd->SetVariable("invites_notif", m_invitesNotif);
}

void SettingsScreen::Send(const std::string& flowEvent) const { GetComponent<FEScreen>()->SendFlowEvent(flowEvent); }

// A linked account has nothing to link, so the player gets an information message and the flow
// stays where it is.
void SettingsScreen::OnLinkOrvaneAccount() {
    if (PlayerData::Instance()->IsLinked()) return MessageDialog::Show("TEXT_OrvaneAccountInfo", "TEXT_OK");
    Send("ON_LINK_ACCOUNT");
}

void SettingsScreen::OnLogOut() {
    ConfirmationDialog::Show("TEXT_LogoutConfirmation", "TEXT_Logout", "TEXT_Cancel",
                             {this, [this](bool confirmed) {
                                  if (!confirmed) return;
                                  // Nothing is touched until the player confirms. The separate
                                  // sign-in service is logged out only where the tweak params
                                  // enable it, and the reboot comes last because it restarts the
                                  // client.
                                  Send("ON_BACK");
                                  if (ClientTweakParams::Instance()->FusionAuthEnabled())
                                      BrimFusionAuthManager::Logout();
                                  ForgetAccountAndRestart();
                              }});
}

void SettingsScreen::OnDeleteOrvaneAccount() {
    using eColor = ConfirmationDialog::eButtonColor;
    ConfirmationDialog::Show("TEXT_DeleteAccountDisclaimer", "TEXT_ConfirmAccountDeletion", "TEXT_Cancel", eColor::Red,
                             eColor::White,
                             {this, [](bool confirmed) {
                                  if (!confirmed) return;
                                  // The account is not deleted by this code. It opens the support
                                  // page, drops the remembered sign-in so that it is not offered
                                  // again, and then resets the client as a log-out does.
                                  KW::HttpUtils::OpenWebPage(Localization::Get("TEXT_ZelkAccountSupportTicketUrl"));
                                  AccountScreen::ForgetRememberedSignIn();
                                  ForgetAccountAndRestart();
                              }});
}

// The promotion needs a linked account, so a player without one is led into the link flow first.
// OnOpenAmazonMarketplaceRewards makes the same choice with its own events.
void SettingsScreen::OnOpenPrimeGamingRewards() {
    const bool linked = PlayerData::Instance()->IsLinked();
    FEFlowController::Instance()->SendFlowEvent(linked ? "ON_VIEW_PRIME_REWARDS" : "ON_PUSH_PRIME_LINK_FLOW");
}

void SettingsScreen::OnOpenAmazonMarketplaceRewards() {
    const bool linked = PlayerData::Instance()->IsLinked();
    FEFlowController::Instance()->SendFlowEvent(linked ? "ON_VIEW_AMAZON_MARKETPLACE_REWARDS"
                                                       : "ON_PUSH_AMAZON_MARKETPLACE_LINK_FLOW");
}

}  // namespace Brim
