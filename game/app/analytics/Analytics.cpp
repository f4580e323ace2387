/*
 * Registers the game's event schemas and keeps the user id, install and session dates and base
 * parameters that accompany events. Start does what needs no player; DoStart waits for the player,
 * reads the dates and names the user. OnLoadComplete may come before or after that, so the two
 * meet in g_state, and whichever is later hands over the load time. DoUserUpdate can be called
 * again at any time and also notices a change of account.
 */
#include "game/app/analytics/Analytics.h"

#include <fmt/chrono.h>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/Locale.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerWaits.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/analytics/trackers/FramerateTracker.h"
#include "framework/server/analytics/trackers/SessionTracker.h"
#include "game/app/WaitForPlayer.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {
namespace {

using KW::CoreAnalytics;
using KW::Server::ServerController;

// The dates are kept per player, through PerPlayerPrefs, but the device id in the plain
// preferences, so that accounts on one device share it.
constexpr const char* INSTALL_DATE_KEY = "InstallDateKey";
constexpr const char* SESSION_DATE_KEY = "SessionDateKey";
constexpr const char* DEVICE_ID_KEY = "DeviceIdentifier";
constexpr double kSecondsPerDay = 24 * 60 * 60;

// An entry that gives only its name gets version "1-0-0".
struct Schema {
    const char* eventId;
    const char* version = "1-0-0";
};

constexpr Schema kFrameworkSchemas[] = {
    {"match_start", "3-2-0"}, {"match_end"}, {"match_join"}, {"user_app_navigation"}};

// clang-format off
constexpr Schema kGameSchemas[] = {
    {"account_created"}, {"account_login"}, {"achievement_collect"}, {"card_upgrade"}, {"card_obtain"},
    {"event_open", "1-0-1"}, {"event_join", "3-0-0"}, {"event_start_match", "2-1-0"},
    {"event_view_leaderboard", "1-0-1"}, {"event_view_rewards"}, {"event_bonus_funnel", "2-1-1"}, {"event_bonus_won"},
    {"event_join_funnel"},
    {"guild_join"}, {"guild_leave"}, {"guild_kick_player"}, {"guild_change_player_rank"}, {"guild_chat"},
    {"iap_purchase_fail", "1-0-1"}, {"iap_purchase_success", "1-0-1"},
    {"packs_open"}, {"packs_view"}, {"packs_purchase_successful", "1-0-2"},
    {"profile_open", "2-0-1"}, {"profile_level_up"}, {"profile_change_avatar"}, {"profile_change_name"},
    {"roster_open"}, {"roster_team_select", "2-0-0"}, {"roster_switch_player"}, {"roster_auto_assign"},
    {"roster_reset"}, {"synergy_level_unlocked", "1-0-1"},
    {"store_open"}, {"store_purchase_info"}, {"store_purchase_success"}, {"store_tab"},
    {"exchange_open"}, {"exchange_purchase", "2-0-1"}, {"exchange_tab"}, {"exchange_item_locked"},
    {"solo_open"}, {"solo_tab", "2-0-0"}, {"solo_start_match", "2-0-1"}, {"tiered_league_start_match"},
    {"match_completed", "6-2-0"}, {"matchmaking_abandoned"}, {"play_by_play_score"}, {"control_scheme_selected"},
    {"tutorial_completed", "1-0-2"}, {"tutorial_step_completed", "2-0-3"},
    {"stadium_entered"}, {"stadium_match_completed"}, {"stadium_crate_opened"}, {"stadium_crate_speed_up"},
    {"stadium_completed"}, {"stadium_ccu_tracking"},
    {"survey_response"}, {"app_paused", "1-0-1"}, {"motd_open"}, {"review_prompt_interaction"}, {"link_clicked"},
    {"player_drop_off"}, {"play_time_tracking"},
};
// clang-format on

struct State {
    // Starting at the present time makes both day counts 0 until the player's own dates are read.
    double installDate = Engine::Time::UtcNow();
    double sessionDate = installDate;  ///< Of the session before this one.
    std::string deviceId;
    std::string userId;  ///< Whom the events are about; empty until the start routine names the player.
    // Negative until loading has finished; OnLoadComplete relies on this to act only once.
    float bootTime = -1;
    std::optional<bool> firstBoot;  ///< Known once the player is.
};

Engine::Global<State> g_state;

// The lists are separate because framework and game events build their schema with different
// functions.
void RegisterSchemas() {
    for (const auto& [id, version] : kFrameworkSchemas)
        CoreAnalytics::RegisterSchema(id, CoreAnalytics::FrameworkSchema(id, version), true);
    for (const auto& [id, version] : kGameSchemas)
        CoreAnalytics::RegisterSchema(id, CoreAnalytics::GameSchema(id, version), true);
}

// The vendor id is only the fallback for a first run. Writing the result back pins it, so the
// device keeps its id even if the platform later reports another.
void ReadDeviceId() {
    g_state->deviceId = Engine::Preferences::GetString(DEVICE_ID_KEY, KW::Device::Instance().GetVendorID());
    Engine::Preferences::SetString(DEVICE_ID_KEY, g_state->deviceId);
}

// None when the date is absent or malformed: empty text fails at the first field. timegm reads the
// fields as UTC, as StoreDate wrote them; mktime would shift them by the local time zone.
std::optional<double> ReadDate(const char* key) {
    std::tm date{};
    const std::string text = KW::PerPlayerPrefs::GetString(key);
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%SZ", &date)) return std::nullopt;
    return static_cast<double>(timegm(&date));
}

// The format has to stay the one that ReadDate parses, or stored dates would read as absent and
// the player would look new. Fractions of a second are dropped.
void StoreDate(const char* key, double date) {
    KW::PerPlayerPrefs::SetString(key,
                                  fmt::format("{:%Y-%m-%d %H:%M:%S}Z", fmt::gmtime(static_cast<std::time_t>(date))));
}

// Reads both dates before it writes either, since the session date is replaced by the present
// time. On a player's first run both become now and firstBoot is true; on a start three days later
// firstBoot is false and the install date is written back unchanged. A second call in the same
// session would lose the previous session's date and the first boot, so it runs once per sign-in.
void ReadDates() {
    const double now = Engine::Time::UtcNow();
    const std::optional<double> installDate = ReadDate(INSTALL_DATE_KEY);
    g_state->firstBoot = !installDate;
    g_state->installDate = installDate.value_or(now);
    g_state->sessionDate = ReadDate(SESSION_DATE_KEY).value_or(now);
    StoreDate(INSTALL_DATE_KEY, g_state->installDate);
    StoreDate(SESSION_DATE_KEY, now);
}

/// Loading and signing in may finish in either order.
void ReportLoadTime() {
    const State& state = *g_state;
    // Called from both DoStart and OnLoadComplete: the earlier call finds one half missing and
    // does nothing.
    if (state.bootTime >= 0 && state.firstBoot)
        KW::SessionTracker::Instance()->SetLoadTime(*state.firstBoot, state.bootTime);
}

/// A restart may sign in another account, whose dates and events are its own.
void FollowSignedInPlayer() {
    const std::string& playerId = ServerController::Instance()->GetPlayerId();
    // An empty id means that DoStart has not named the player yet. It reads the dates itself, and
    // reading them here first would make a new player's first boot look like a later one.
    if (g_state->userId.empty() || g_state->userId == playerId) return;
    g_state->userId = playerId;
    ReadDates();
    CoreAnalytics::Instance()->SetUserID(playerId);
}

// Counts full spans of 24 hours, not calendar days: 47 hours give 1.
int DaysSince(double date) { return static_cast<int>((Engine::Time::UtcNow() - date) / kSecondsPerDay); }

// Built afresh for each update, as balances, connection and clan change during play. The server
// controller and the player data must exist, which DoUserUpdate checks first.
Engine::Dictionary BaseParams() {
    const KW::DeviceBase& device = KW::Device::Instance();
    const std::string& playerId = ServerController::Instance()->GetPlayerId();
    const auto clans = KW::Server::PlayerClanData::Instance();
    return {{"days_since_install", Analytics::DaysSinceInstall()},
            {"days_since_last_session", Analytics::DaysSinceLastSession()},
            {"user_id", playerId},
            {"player_id", playerId},
            {"player_social_name", PlayerData::Instance()->PlayerName()},
            {"device", device.GetDeviceModel()},
            {"language", KW::Locale::GetLanguageName()},
            {"connection_type", device.GetConnectionType()},
            {"clan_id", clans->GetPlayerClanId()},
            {"in_clan", clans->IsPlayerInClan()},
            {"game_version", KW::Server::ServerSettings::ServerAPIVersion()},
            {"device_performance", KW::DeviceSettings::CurrentPerformance()},
            {"gems_balance", PlayerData::GetResources()->GetResource(eResourceType::gems)},
            {"cash_balance", PlayerData::GetResources()->GetResource(eResourceType::cash)},
            {"device_id", g_state->deviceId},
            {"advertising_id", device.GetAdvertisingID()}};
}

// Adds to the caller's own dictionary, overwriting keys that it already has. It is reached through
// ClientLink.
void FillAttributionParams(const Engine::Dictionary& params) {
    for (const auto& [key, value] : KW::AnalyticsUtils::GetAttributionParams()) params.Set(key, value);
}

}  // namespace

ENGINE_REGISTER(Analytics);

void Analytics::Start() {
    RegisterSchemas();
    ReadDeviceId();
    ClientLink::Get().fillAttributionParams = {this, &FillAttributionParams};
    StartRoutine(KW::Server::RegisterCommandWhenReady("sendSnowplowLog", {this, &Analytics::SendServerLog}));
    StartRoutine(DoStart());
}

Engine::Routine Analytics::DoStart() {
    co_await WaitForPlayer();
    // The dates come before DoUserUpdate, whose base parameters include the day counts, and the
    // user id is set only after both, as FollowSignedInPlayer takes a filled id to mean that the
    // dates have been read.
    ReadDates();
    ReportLoadTime();
    DoUserUpdate();
    g_state->userId = PlayerData::Instance()->PlayerId();
    CoreAnalytics::Instance()->SetUserID(g_state->userId);
    AeoEvents::Instance()->OnLoggedIn();
    CoreAnalytics::Log("client_device", KW::AnalyticsUtils::GetClientDeviceParams(), CoreAnalytics::ELASTICSEARCH);
    if (!GetComponent<StadiumAnalytics>()) KW::Debug::LogError("The stadium analytics component is missing");
}

void Analytics::DoUserUpdate() {
    if (!ServerController::Instance() || !ServerController::Instance()->HasAuth() || !PlayerData::Instance()) return;
    // Has to precede BaseParams, so that after a change of account the day counts are the new
    // player's.
    FollowSignedInPlayer();
    for (const auto& [key, value] : BaseParams()) CoreAnalytics::SetBaseParam(key, value);
    // The tracker may be absent, in which case the bracket is left as it was.
    if (const auto framerate = KW::FramerateTracker::Instance())
        CoreAnalytics::SetBaseParam("fps_bracket", framerate->GetFpsBracket());
    CoreAnalytics::UpdateDeviceContext();
}

bool Analytics::OnLoadComplete() {
    if (g_state->bootTime >= 0) return false;
    g_state->bootTime = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    // Before sign-in this does nothing, and DoStart makes the same call once the player is known.
    DoUserUpdate();
    ReportLoadTime();
    return true;
}

int Analytics::DaysSinceInstall() { return DaysSince(g_state->installDate); }

// Measured from the previous session's date, which stays fixed during this session; on a first run
// it is "0".
std::string Analytics::DaysSinceLastSession() { return std::to_string(DaysSince(g_state->sessionDate)); }

// The server names the event, its contents and its schema. Without "send_to_es" the event goes to
// the event stream only; with it true, to all targets.
void Analytics::SendServerLog(const std::string& json) {
    KW::DictReader reader(json);
    CoreAnalytics::Log(reader.Read<std::string>("event_id"), reader.Read<Engine::Dictionary>("event_dict"),
                       reader.Read("send_to_es", false) ? CoreAnalytics::ALL : CoreAnalytics::EVENT_STREAM,
                       reader.Read<std::string>("schema"));
}

}  // namespace Brim
