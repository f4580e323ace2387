/*
 * Shows one player's profile card and carries out the invitations, promotions, demotions, kicks
 * and chat bans started from it. Show stores the player's id in a global before raising the flow
 * event, and the activated screen then takes the card from the profile cache, or fetches it and
 * waits in a routine. Both ways end in Refresh, which keeps the card in m_data and publishes its
 * values to the data dictionary. Each server request sets "busy", submits, expires the cached
 * card, and calls InitCache from its reply, so the card is loaded again whatever the answer was.
 */
#include "game/ui/social/clans/GamerCardDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/TimeString.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanModerationRequests.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/ReportDialog.h"
#include "game/ui/social/clans/ClanCardDialog.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "game/ui/social/clans/ClanJoining.h"

namespace Brim {

using namespace Engine;
using KW::Server::ClanData;
using KW::Server::eClanInvitationResult;
using KW::Server::eClanModerationResult;
namespace Localization = KW::Frontend::Localization;

namespace {

// Seconds since last activity below which a player counts as active now: 59 reads "now", 60 is
// already formatted as a time.
constexpr double kNowSeconds = 60;

// Written by Show before the screen is activated and read by the requests when they are sent, so
// the dialog needs no player id of its own.
Global<std::string> g_viewedPlayerId;

// Looked up afresh on each call; WaitForCache is the one place that holds on to the handle, to
// notice when that particular cache goes.
Handle<PlayerProfileCache> Cache() { return PlayerData::GetPlayerProfileCache(); }

/// A number of the card, when it has one that parses.
std::optional<int> IntIn(const Dictionary& data, std::string_view key) {
    // A missing key, a null and text that does not parse all give nullopt, which lets callers tell
    // an unknown number from a real 0. Only ConversionError is caught; other exceptions pass
    // through.
    const Value* value = data.Find(key);
    if (!value || value->IsNull()) return std::nullopt;
    try {
        return value->ToInt();
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Takes a span in seconds, not a timestamp. A negative span, as when the card's time lies slightly
// ahead of the synced clock, also falls under the limit and reads "now".
std::string LastActive(double since) {
    const float seconds = float(since);
    if (seconds < kNowSeconds) return "now";
    return KW::Frontend::TimeString::FormatSecondsAsTime(int(std::nearbyint(seconds)), true, "<color=#FFFFFF>",
                                                         "<color=#FFBF00>", false, true);
}

}  // namespace

ENGINE_REGISTER(GamerCardDialog);
ENGINE_REGISTER(GamerCardInviteItem);

void GamerCardDialog::Describe(Type<GamerCardDialog>& type) {
    // Fields and handlers are registered under string names of their own, so renaming a member in
    // C++ does not change the name it is registered by.
    type.Field("m_chatBanReasonDropdown", &GamerCardDialog::m_chatBanReasonDropdown)
        .Field("m_kickReasonDropdown", &GamerCardDialog::m_kickReasonDropdown)
        .Field("m_chatBanReasonInput", &GamerCardDialog::m_chatBanReasonInput)
        .Field("m_kickReasonInput", &GamerCardDialog::m_kickReasonInput)
        .Handler("OnTab", &GamerCardDialog::OnTab)
        .Handler("OnInvitePlayer", &GamerCardDialog::OnInvitePlayer)
        .Handler("OnCloseSelect", &GamerCardDialog::OnCloseSelect)
        .Handler("OnViewSquad", &GamerCardDialog::OnViewSquad)
        .Handler("OnReportPlayer", &GamerCardDialog::OnReportPlayer)
        .Handler("OnPromotePlayer", &GamerCardDialog::OnPromotePlayer)
        .Handler("OnPromoteInactive", &GamerCardDialog::OnPromoteInactive)
        .Handler("OnDemotePlayer", &GamerCardDialog::OnDemotePlayer)
        .Handler("OnKickPlayer", &GamerCardDialog::OnKickPlayer)
        .Handler("OnChatBanPlayer", &GamerCardDialog::OnChatBanPlayer);
}

void GamerCardDialog::Show(const std::string& playerId) {
    *g_viewedPlayerId = playerId;
    // The id has to be stored before this event, because OnScreenActivated reads it as soon as the
    // screen comes up.
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_SHOW_GAMER_CARD", "card_dialogs");
}

const std::string& GamerCardDialog::ViewedPlayerId() { return *g_viewedPlayerId; }

void GamerCardDialog::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_groupChatBan.Bind(*this, "ChatBanTime");
}

void GamerCardDialog::OnScreenActivated() {
    KW::Assert::Test(!g_viewedPlayerId->empty(), "No Player To View Has Been Provided");
    // Must come before InitCache: a card still in date is refreshed within that call, and Refresh
    // clears "busy". Set afterwards, it would stay true with nothing left to clear it.
    m_dd->SetVariable("busy", true);
    // Forced because Refresh can publish "MISSING" as the state without touching m_state.
    // Unforced, a dialog already on Overview would return early here and keep showing the last
    // player's missing card.
    SetTab(eState::Overview, true);
    InitCache();
    // Generic so that one lambda serves both reason arrays, turning their C strings into the
    // string list the dictionary takes. Order is kept, which matters for block reasons:
    // OnKickPlayer uses the dropdown's index to look into the same array.
    const auto codes = [](const auto& letters) {
        List list;
        for (const char* letter : letters) list.Add(std::string(letter));
        return list;
    };
    m_dd->SetVariables({{"chatban_reasons", codes(ClanData::CHAT_BAN_REASON_SHORT)},
                        {"block_reasons", codes(ClanData::BLOCK_REASON_SHORT)}});
}

void GamerCardDialog::OnTab(eState state) { SetTab(state, false); }

void GamerCardDialog::SetTab(eState state, bool force) {
    if (state == m_state && !force) return;
    m_state = state;
    m_dd->SetVariable("state", m_state);
}

// Called on activation and again from each request's reply. An in-date card is shown at once;
// otherwise the fetch is started and the rest is left to WaitForCache.
void GamerCardDialog::InitCache() {
    const std::string playerId = *g_viewedPlayerId;
    Ref<Card> card;
    if (Cache()->TryGetInDatePlayer(playerId, card)) return Refresh(card);
    Cache()->FetchPlayer(playerId);
    // Only one wait may be running. Without stopping the earlier one, two replies close together
    // would leave two routines that each refresh the card. The exchange empties m_wait before the
    // old routine is stopped.
    std::exchange(m_wait, {}).Stop();
    m_wait = StartRoutine(WaitForCache(playerId));
}

// The id is taken by value because the routine outlives the call that started it, and the global
// may name another player by the time it resumes.
Routine GamerCardDialog::WaitForCache(std::string playerId) {
    // The cache goes with the player data. A restart ends both, and closes the dialog, while the fetch may still be
    // on its way; the next player's cache owes this one nothing.
    const Handle<PlayerProfileCache> cache = Cache();
    // Ends on either of two events: the cache is gone, or it holds the player. The check below
    // tells them apart, and only the second goes on to Refresh.
    co_await WaitUntil([cache, playerId] { return !cache || cache->HasPlayer(playerId); });
    if (!cache) co_return;
    Ref<Card> card;
    // The result is not checked here, since Refresh accepts a null card and shows the missing
    // state for it.
    cache->TryGetInDatePlayer(playerId, card);
    Refresh(card);
}

// Publishes the card's raw data first and then overwrites single values, so the order counts: a
// correction made before SetVariables(card->Data) would be lost. A null card clears "busy" too,
// and leaves m_data null, which turns most of the handlers into no-ops.
void GamerCardDialog::Refresh(const Ref<Card>& card) {
    m_data = card;
    if (!card) return m_dd->SetVariables({{"busy", false}, {"state", "MISSING"}});
    std::vector<std::string> options(ClanData::CHAT_BAN_OPTIONS.begin(), ClanData::CHAT_BAN_OPTIONS.end());
    // The callback mirrors the picked option into the dictionary for display. OnChatBanPlayer does
    // not read it back from there but asks the group for its value.
    m_groupChatBan.SetValues("H", true, options,
                             [this](const std::string& code) { m_dd->SetVariable("chatban_option", code); });
    m_dd->SetVariables(card->Data);
    // Replaces the raw level with the one meant for display. If the card's level is missing or
    // does not parse, whatever the raw data held is left as it was.
    if (const std::optional<int> level = IntIn(card->Data, "level")) m_dd->SetVariable("level", ShownLevel(*level));
    if (card->Name.empty()) m_dd->SetVariable("name", "TEXT_DefaultPlayerName");
    m_dd->SetVariable("is_self", *g_viewedPlayerId == PlayerData::Instance()->PlayerId());
    if (card->IsInClan) {
        PublishClan(*card);
    } else {
        // PublishClan is skipped for a player without a clan, so these two flags are cleared here;
        // otherwise they would keep the values of the card shown before.
        m_dd->SetVariables({{"clan_same", false}, {"can_view_manage", false}});
    }
    // A card that does not say when its player was last seen shows no time, rather than one counted from 1970.
    const bool seen = card->LastActiveTS > 0;
    m_dd->SetVariables(
        {{"last_active_known", seen},
         {"last_active", seen ? LastActive(KW::SyncedTime::GetCurrentTimeInSeconds() - card->LastActiveTS) : ""}});
    std::vector<Value> invites;
    // Each invite is boxed whole. GamerCardInviteItem::OnInitItem unboxes the same type, so the
    // two have to change together.
    for (const auto& invite : card->GetSortedInvites()) invites.push_back(Value::From(invite));
    m_dd->SetVariables({{"invite_list", invites},
                        {"invite_valid", card->GetInvitesValid()},
                        {"can_invite", card->GetCanInvite()},
                        {"invite_select", false},
                        {"busy", false}});
    // Turns an empty or zero time into a plain integer 0. The test for empty text comes first, so
    // GetDouble is asked only about a variable that has some.
    for (const char* key : {"clan_prev_ts", "create_time"})
        if (m_dd->GetVariable(key).ToString().empty() || m_dd->GetDouble(key) == 0) m_dd->SetVariable(key, 0);
    if (m_dd->GetVariable("join_ts").ToString().empty()) m_dd->SetVariable("join_ts", 0);
}

// Runs after the raw card data is published and overwrites part of it. "join_ts" becomes the
// seconds since joining: with a join time of 1000 and a clock at 4600 it is 3600.
void GamerCardDialog::PublishClan(const Card& card) {
    const auto clans = KW::Server::PlayerClanData::Instance();
    const auto& owned = PlayerData::GetCharterLeagueData()->OwnedRarityIds();
    const bool same = card.ClanId == clans->GetPlayerClanId();
    const std::string clanName = card.GetStringData("clan_name", "");
    const std::string role = RoleNameOf(card.ClanRole);
    // The clan can be managed when it is the player's own or when its id is among the owned
    // charter rarities. An unknown role is published as blank instead of the placeholder key.
    // "clan_leader_promote" needs three things at once: the right to promote, a card whose role is
    // MEMBER, and a named clan leader.
    m_dd->SetVariables({{"clan_same", same},
                        {"can_view_manage", same || std::ranges::find(owned, card.ClanId) != owned.end()},
                        {"clan_role_name", role == "TEXT_Unknown" ? "" : role},
                        {"clan_leader_promote", card.CanPromote && card.ClanRole == int(ClanRoles::eRole::MEMBER) &&
                                                    !card.GetStringData("clan_leader", "").empty()},
                        {"chatban_active", card.isChatBanned()},
                        {"clan_kick_default", Localization::Format("TEXT_Kicked_Default", clanName)},
                        {"clan_chatban_default", Localization::Format("TEXT_ChatBan_Default", clanName)},
                        {"can_score", card.ClanCanScore},
                        {"join_ts", KW::SyncedTime::GetCurrentTimeInSeconds() - card.ClanJoinTs}});
    // Copied because card is only a reference, while the league data may arrive after this method
    // has returned. If there is no valid table for the clan by then, "next_season_ts" is left
    // alone.
    const std::string clanId = card.ClanId;
    PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData(
        {this,
         [this, clanId] {
             if (const auto table = PlayerData::GetClanLeagueData()->GetValidClanLeagueData(clanId))
                 m_dd->SetVariable("next_season_ts", table->FinishTime());
         }},
        clanId);
}

std::string GamerCardDialog::ClanName() const { return m_data ? m_data->GetStringData("clan_name", "") : ""; }

// With two or more invites the player must first choose a clan, and the chosen item calls
// OnInvitePlayerToClan itself. A single invite goes straight there, and none does nothing.
void GamerCardDialog::OnInvitePlayer() {
    if (!m_data) return;
    const auto invites = m_data->GetSortedInvites();
    if (invites.size() >= 2) return m_dd->SetVariable("invite_select", true);
    if (invites.size() == 1) OnInvitePlayerToClan(invites.front().m_clanId);
}

void GamerCardDialog::OnInvitePlayerToClan(const std::string& clanId) {
    if (!m_data) return;
    const auto tweaks = ClientTweakParams::Instance();
    const FeatureUnlockCriteria* criteria =
        tweaks ? tweaks->GetFeatureUnlockCriteria(eUnlockableFeature::Clan) : nullptr;
    const std::optional<int> level = IntIn(m_data->Data, "level");
    const std::optional<int> trophies = IntIn(m_data->Data, "trophies");
    // Reaching either threshold is enough. With limits of level 10 and 500 trophies, a player at
    // level 8 with 600 trophies is invited without a question, while level 8 with unreadable
    // trophies brings up the question. If both numbers are unknown, or there are no criteria,
    // nothing is asked.
    const bool reachesLevel = criteria && level && *level >= criteria->m_level;
    const bool reachesTrophies = criteria && trophies && *trophies >= criteria->m_trophies;
    if (criteria && (level || trophies) && !reachesLevel && !reachesTrophies) {
        const std::string question =
            Localization::Format("TEXT_SendInviteToXUnderUnlockTrophiesY", m_data->Name, criteria->m_trophies);
        ConfirmationDialog::Show(question, "TEXT_Ok", "TEXT_Cancel", {this, [this, clanId](bool yes) {
                                                                          if (yes) SendInvite(clanId);
                                                                      }});
        return;
    }
    SendInvite(clanId);
}

// Closes the clan choice as well, which is why cancelling the question before it leaves that
// choice open. "busy" is cleared later by Refresh, through the InitCache in the reply.
void GamerCardDialog::SendInvite(const std::string& clanId) {
    m_dd->SetVariables({{"busy", true}, {"invite_select", false}});
    const auto request = Make<KW::Server::InvitePlayerToClanLogic>(clanId, *g_viewedPlayerId);
    // The callback holds the request so that its result can be read when the reply comes.
    request->Submit({this, [this, request] {
                         switch (request->GetResult()) {
                             case eClanInvitationResult::SUCCESS: {
                                 // Copied to a local so that the league update and the message
                                 // shown after it speak of the same clan, even if another clan is
                                 // viewed in between.
                                 const std::string viewed = KW::Server::PlayerClanData::Instance()->CurrentViewedClanId;
                                 PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData(
                                     {this,
                                      [viewed] {
                                          MessageTimerDialog::Show(
                                              "TEXT_ClanPointsDisclaimer_Title", "TEXT_ClanPointsDisclaimer_Message",
                                              "TEXT_ClanPointsDisclaimer_TimerTitle", ClanJoining::SeasonEnd(viewed),
                                              {}, "TEXT_OK", "TEXT_Cancel", false);
                                      }},
                                     viewed);
                                 break;
                             }
                             case eClanInvitationResult::INVITES_DISALLOWED:
                                 MessageDialog::Show("%Can't invite, player is not currently accepting invites.%",
                                                     "TEXT_OK");
                                 break;
                             case eClanInvitationResult::INVALID_PERMISSIONS:
                                 MessageDialog::Show("%Can't invite, insufficient permissions.%", "TEXT_OK");
                                 break;
                         }
                         InitCache();
                     }});
    // Makes the InitCache in the reply load the player again instead of showing the card from
    // before the request.
    Cache()->Expire(*g_viewedPlayerId);
}

void GamerCardDialog::OnCloseSelect() { m_dd->SetVariable("invite_select", false); }

void GamerCardDialog::OnViewSquad() {
    if (m_data && !m_data->ClanId.empty() && !ClanName().empty()) ClanCardDialog::Show(m_data->ClanId, ClanName());
}

void GamerCardDialog::OnReportPlayer() {
    // Works without a loaded card, in which case the name is empty. The report dialog is given its
    // player before the event that opens it.
    ReportDialog::Instance()->Init(*g_viewedPlayerId, m_data ? m_data->GetStringData("name", "") : "");
    // Over the card, so that the overlay stays free for what the report dialog has to say.
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_REPORT", "card_dialogs");
}

// The action is copied into the lambda because the answer comes after this call has returned.
// Cancelling drops it, so nothing an action does, such as setting "busy", has happened yet.
void GamerCardDialog::AskThenAct(const std::string& message, Callback<> act) {
    ConfirmationDialog::Show(message, "TEXT_Yes", "TEXT_Cancel", {this, [act](bool yes) {
                                                                      if (yes) act();
                                                                  }});
}

void GamerCardDialog::ShowModerationAnswer(int status) {
    static constexpr std::array kRefusals{"TEXT_ClanMessage_InvalidPlayer", "TEXT_ClanMessage_InvalidTarget",
                                          "TEXT_ClanMessage_InvalidPermissions"};
    // Statuses 1 to 3 map to entries 0 to 2 of the refusals, so 3 gives the permissions text.
    // Status 0 and anything above 3 show no message.
    if (status >= 1 && status <= 3) {
        MessageDialog::Show(kRefusals.at(std::size_t(status - 1)), "TEXT_OK");
    } else if (status < 0) {
        // A reply that did not say: the card, loaded again, shows what the server did.
        MessageDialog::Show("TEXT_ClanMessage_NoAnswer", "TEXT_OK");
    }
}

void GamerCardDialog::OnPromotePlayer(int role) {
    if (!m_data) return;
    const std::string leader = m_data->GetStringData("clan_leader", "");
    std::string message = "TEXT_Gamercard_Promote_Player";
    // Three texts are possible. A role other than LEADER gets the plain key; LEADER with no known
    // current leader gets "TEXT_Gamercard_Promote_Player_To_Leader"; with one known, the text
    // names both the player and that leader.
    if (role == int(ClanRoles::eRole::LEADER))
        message = leader.empty() ? message + "_To_Leader"
                                 : Localization::Format("TEXT_Gamercard_Promote_Leader", m_data->Name, leader);
    // Taken now, because m_data may have been replaced by a refresh by the time the question is
    // answered.
    const std::string clanId = m_data->ClanId;
    AskThenAct(message, {this, [this, clanId, role] {
                             m_dd->SetVariable("busy", true);
                             const auto request =
                                 Make<KW::Server::PromotePlayerInClanLogic>(*g_viewedPlayerId, clanId, role);
                             request->Submit({this, [this, request] {
                                                  ShowModerationAnswer(int(request->GetResult()));
                                                  InitCache();
                                              }});
                             Cache()->Expire(*g_viewedPlayerId);
                         }});
}

void GamerCardDialog::OnPromoteInactive() { MessageDialog::Show("TEXT_PromoteInactive", "TEXT_OK"); }

void GamerCardDialog::OnDemotePlayer(int role) {
    if (!m_data) return;
    const std::string next = m_data->GetStringData("clan_leader_next", "");
    // This looks at the role the player holds, not the one passed in, which is the role sent to
    // the server. The text naming a successor is used only when a leader is demoted and the card
    // gives the next leader.
    const bool isLeader = m_data->ClanRole == int(ClanRoles::eRole::LEADER);
    const std::string message = isLeader && !next.empty()
                                    ? Localization::Format("TEXT_Gamercard_Demote_Leader", m_data->Name, next)
                                    : "TEXT_Gamercard_Demote_Player";
    const std::string clanId = m_data->ClanId;
    AskThenAct(message, {this, [this, clanId, role] {
                             m_dd->SetVariable("busy", true);
                             const auto request =
                                 Make<KW::Server::DemotePlayerInClanLogic>(*g_viewedPlayerId, clanId, role);
                             request->Submit({this, [this, request] {
                                                  ShowModerationAnswer(int(request->GetResult()));
                                                  InitCache();
                                              }});
                             Cache()->Expire(*g_viewedPlayerId);
                         }});
}

// Trimming only decides whether something was typed. A text of spaces gives the default with the
// clan's name in it, while " hi " is returned with its spaces.
std::string GamerCardDialog::TextOr(const Handle<InputField>& input, const std::string& fallbackKey) const {
    const std::string text = input ? input->GetText() : "";
    return Trim(text).empty() ? Localization::Format(fallbackKey, ClanName()) : text;
}

// Sends at once, without AskThenAct. The reason and the message are read before the inputs are
// cleared at the end, so a later kick starts with empty controls.
void GamerCardDialog::OnKickPlayer(bool allowReapply) {
    if (!m_data) return;
    m_dd->SetVariable("busy", true);
    SetTab(eState::Overview, true);
    const std::string message = TextOr(m_kickReasonInput, "TEXT_Kicked_Default");
    // Keeps the index within the four codes used: a dropdown value of 5 becomes 3, and a missing
    // dropdown counts as 0. The array needs at least four entries, or at() throws.
    const int reason = m_kickReasonDropdown ? std::clamp(m_kickReasonDropdown->GetValue(), 0, 3) : 0;
    const auto request = Make<KW::Server::KickPlayerFromClanLogic>(
        m_data->ClanId, *g_viewedPlayerId, message, ClanData::BLOCK_REASON_SHORT.at(std::size_t(reason)), allowReapply);
    request->Submit({this, [this, request] {
                         // On success the clan part is switched off at once rather than when the
                         // reloaded card arrives.
                         if (request->GetResult() == eClanModerationResult::SUCCESS)
                             m_dd->SetVariable("in_clan", false);
                         ShowModerationAnswer(int(request->GetResult()));
                         m_dd->SetVariable("busy", false);
                         InitCache();
                     }});
    Cache()->Expire(*g_viewedPlayerId);
    if (m_kickReasonInput) m_kickReasonInput->SetText("");
    if (m_kickReasonDropdown) m_kickReasonDropdown->SetValue(0);
}

void GamerCardDialog::OnChatBanPlayer(bool reset) {
    if (!m_data) return;
    m_dd->SetVariable("busy", true);
    const std::string message = TextOr(m_chatBanReasonInput, "TEXT_ChatBan_Default");
    // A reset sends an empty duration through the same request, and the message still falls back
    // to the default text when none was typed.
    const std::string duration = reset ? "" : m_groupChatBan.Value();
    const auto request =
        Make<KW::Server::ChatBanPlayerInClanLogic>(*g_viewedPlayerId, m_data->ClanId, duration, message);
    request->Submit({this, [this, request] {
                         ShowModerationAnswer(int(request->GetResult()));
                         InitCache();
                     }});
    Cache()->Expire(*g_viewedPlayerId);
    if (m_chatBanReasonInput) m_chatBanReasonInput->SetText("");
    if (m_chatBanReasonDropdown) m_chatBanReasonDropdown->SetValue(0);
}

void GamerCardInviteItem::Describe(Type<GamerCardInviteItem>& type) {
    type.Handler("OnInviteClicked", &GamerCardInviteItem::OnInviteClicked);
}

void GamerCardInviteItem::OnInitItem(int, const Value& data) {
    const auto* invite = data.Unbox<PlayerProfileCache::PlayerProfileInvite>();
    const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // Data that is not a boxed invite leaves the item untouched, and the clan id is stored only
    // past this point.
    if (!invite || !dd) return;
    m_clanId = invite->m_clanId;
    const std::string role = RoleNameOf(invite->m_role);
    dd->SetVariables({{"rank", invite->m_rank},
                      {"clan_id", invite->m_clanId},
                      {"name", invite->m_name},
                      {"symbol", invite->m_symbol},
                      {"role", role == "TEXT_Unknown" ? "" : role},
                      {"can_invite", invite->m_canInvite}});
}

void GamerCardInviteItem::OnInviteClicked() {
    // Goes through the dialog rather than sending the invite itself, so the question about level
    // and trophies is asked here too. An item that has no clan id ignores the click.
    if (const auto dialog = GetComponentInParent<GamerCardDialog>(); dialog && !m_clanId.empty())
        dialog->OnInvitePlayerToClan(m_clanId);
}

}  // namespace Brim
