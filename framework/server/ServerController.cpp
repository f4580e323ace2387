/*
 * Runs a connection test that loops until the server gives a final answer, and keeps the identity
 * and addresses that requests are built from. Start loads the stored key, registers the commands
 * by which the server changes this object, and launches the test. Each round enters TESTING, sends
 * a ping and reads its reply. A failed ping leads to a probe of the internet, maintenance to a
 * wait, and a first redirect to another ping at the new address. The loop ends by itself only with
 * CONNECTED or NEEDS_UPDATE. Changes of state go through SetState, which tells the listeners.
 */
#include "framework/server/ServerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/Device.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/server/NTP.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTime.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Server {

namespace Preferences = Engine::Preferences;

ENGINE_REGISTER(ServerController);
ENGINE_REGISTER(TestConnectionOnResume);

Engine::Global<Engine::Callback<std::string, std::string>> ServerController::g_logMethod;

namespace {

constexpr int kPingTimeLimitMs = 5000;

// Seconds between tries.
constexpr double kMaintenanceDelay = 30;
constexpr double kSilentServerDelay = 10;
constexpr double kOfflineDelay = 5;
constexpr double kRefusedTimeDelay = 5;

// The first failed ping leaves the state at TESTING, so a single lost reply is not shown as a
// silent server.
constexpr int kFailedPingsToReport = 2;

constexpr std::string_view kSecretKeyName = "ServerController:m_secretKey";
/// Where earlier installations kept the key, among the plain preferences.
constexpr std::string_view kOldSecretKeyNames[] = {kSecretKeyName, "PRODUCTION:ServerController:m_secretKey",
                                                   "QA:ServerController:m_secretKey"};

Engine::Global<Engine::Handle<ServerController>> g_instance;

// The first type found in the order float, int, string, double is stored. A payload with none of
// them changes nothing.
void StorePerPlayer(const std::string& id, DictReader& payload) {
    if (payload.HasKey("float"))
        PerPlayerPrefs::SetFloat(id, payload.Read<float>("float"));
    else if (payload.HasKey("int"))
        PerPlayerPrefs::SetInt(id, payload.Read<int>("int"));
    else if (payload.HasKey("string"))
        PerPlayerPrefs::SetString(id, payload.Read<std::string>("string"));
    else if (payload.HasKey("double"))
        PerPlayerPrefs::SetDouble(id, payload.Read<double>("double"));
}

// Differs from StorePerPlayer in that a double is kept as text, so it has to be read back as a
// string.
void StoreForDevice(const std::string& id, DictReader& payload) {
    if (payload.HasKey("float"))
        Preferences::SetFloat(id, payload.Read<float>("float"));
    else if (payload.HasKey("int"))
        Preferences::SetInt(id, payload.Read<int>("int"));
    else if (payload.HasKey("string"))
        Preferences::SetString(id, payload.Read<std::string>("string"));
    else if (payload.HasKey("double"))
        Preferences::SetString(id, Engine::NumberToString(payload.Read<double>("double")));
}

}  // namespace

struct ServerController::PingReply {
    // A default reply counts as a failure, which is what ReadPingReply returns when there is
    // nothing it can read.
    std::string status = "FAILED";
    int api = std::numeric_limits<int>::max();  ///< The oldest version that the server still speaks.
    double serverTime = -1;
    std::string storeUrl;
    std::string redirect;
    double forcedUpdateTime = -1;

    void Serialise(DictSerialiser& serialiser) {
        serialiser.Serialise("status", status);
        serialiser.Serialise("api", api);
        serialiser.Serialise("sts", serverTime);
        serialiser.Serialise("store_url", storeUrl);
        serialiser.Serialise("redirect", redirect);
        serialiser.Serialise("forced_update_ts", forcedUpdateTime);
    }

    // A client at version 7 passes when api is 7 and must update when it is 8. A negative api
    // demands an update from every version.
    bool NeedsUpdate() const { return status == "NEEDS_UPDATE" || api < 0 || ServerSettings::ServerAPIVersion() < api; }
};

Engine::Handle<ServerController> ServerController::Instance() { return *g_instance; }

void ServerController::SetState(eConnectivityState newState, const Engine::Dictionary& response) {
    if (newState == m_state) return;
    (*g_logMethod)("ServerController SetState", Engine::EnumName(newState));
    // During Raise m_state is still the old one. A listener that calls TestConnection as the state
    // leaves TESTING therefore starts no test, and a state set from inside a listener is
    // overwritten by the assignment below.
    m_stateChangedEvents.Raise(newState, response);
    m_state = newState;
}

void ServerController::TestConnection() {
    // In a state such as FAILED_TO_CONNECT_TO_SERVER the loop may be sitting out a delay. A call
    // then cuts that short and pings at once.
    if (!m_connectionTestsEnabled || m_state == eConnectivityState::TESTING) return;
    RestartConnectionTest();
    if (!*g_instance) *g_instance = this;
}

void ServerController::AddServerData(const Engine::Dictionary& ht) const {
    ht.Set("api", ServerSettings::ServerAPIVersion());
    ht.Set("rt", static_cast<float>(Engine::Time::RealtimeSinceStartup()));
    ht.Set("session_ts", m_sessionTimestamp);
    // Player and token go out as a pair or not at all.
    if (!HasAuth()) return;
    ht.Set("player_id", m_playerId);
    ht.Set("authtoken", m_authToken);
}

// Signs the player out on this side only; the secret key stays.
void ServerController::ClearAuthToken() {
    m_playerId.clear();
    m_authToken.clear();
}

void ServerController::NoteRefusedSignIn(std::string reason) {
    m_refusal = std::move(reason);
    ++m_refusedSignIns;
}

void ServerController::ClearRefusedSignIns() {
    m_refusal.clear();
    m_refusedSignIns = 0;
}

float ServerController::SecondsBetweenTests() const {
    constexpr float kFirst = 5;
    constexpr float kLongest = 300;
    if (m_refusal.empty()) return kFirst;
    // The first refusal gives 5 * 2^0 = 5 seconds, the second 10, the sixth 160, and the seventh
    // 320, cut to 300. Limiting the count to 16 keeps the power small however long the refusals go
    // on.
    return std::min(kLongest, kFirst * std::exp2(static_cast<float>(std::min(m_refusedSignIns, 16) - 1)));
}

void ServerController::SetSecretKey(std::string secretKey) {
    m_secretKey = secretKey;
    // Saved before the event, so that listeners hear of a key that has already been handed to the
    // store.
    SaveSecretKey();
    m_secretKeyChanged.Raise(secretKey);
}

void ServerController::SaveSecretKey() const { Engine::ProtectedStore::Set(kSecretKeyName, m_secretKey); }

// The protected store wins. Only when it has no entry are the old names tried, in the order of
// their list. A key found there is not written to the protected store until SaveSecretKey runs.
// With no key anywhere, m_secretKey is left alone.
void ServerController::LoadSecretKey() {
    if (const auto stored = Engine::ProtectedStore::Get(kSecretKeyName)) {
        m_secretKey = *stored;
    } else if (const auto* name = std::ranges::find_if(kOldSecretKeyNames, Preferences::HasKey);
               name != std::end(kOldSecretKeyNames)) {
        m_secretKey = Preferences::GetString(*name);
    }
}

void ServerController::Start() {
    m_sessionTimestamp = std::floor(ServerTime::GetSystemClockCurrentUtcTime());
    m_serverURL = ServerSettings::GetServerURL();
    m_headers = {};
    ServerSettings::AddEnvironmentHeaders(m_headers);
    // The test needs this component, the URL and the headers, so all are set up before it is
    // launched at the end.
    m_ntpTester = GetSceneObject()->AddComponent<NTP>();
    LoadSecretKey();
    RegisterClientCommands();
    *g_instance = this;
    RestartConnectionTest();
}

void ServerController::RegisterClientCommands() {
    const auto add = ServerTransactionController::RegisterClientCommand;
    add("setAuthToken", {this, &ServerController::OnSetAuthToken});
    add("setSecretKey", {this, &ServerController::OnSetSecretKey});
    add("setPlayerPref", {this, &ServerController::OnSetPlayerPref});
    add("deletePlayerPref", {this, &ServerController::OnDeletePlayerPref});
    add("setRedirectUrl", {this, &ServerController::OnSetRedirectUrl});
    add("testServerConnection", {this, &ServerController::TestConnection});
}

void ServerController::OnSetAuthToken(const std::string& json) {
    DictReader payload(json);
    payload.Serialise("player_id", m_playerId);
    payload.Serialise("authtoken", m_authToken);
    // Must follow the reading of the player id, which selects whose preferences are opened.
    PerPlayerPrefs::Init(m_playerId, SyncedTime::GetCurrentTimeInSeconds);
}

void ServerController::OnSetSecretKey(const std::string& json) {
    // The current key is the fallback, so a payload without one leaves it as it was, though it is
    // saved and announced again.
    SetSecretKey(DictReader(json).Read("secretkey", m_secretKey));
}

void ServerController::OnSetPlayerPref(const std::string& json) {
    DictReader payload(json);
    const auto id = payload.Read<std::string>("id");
    // Without the flag a preference belongs to the player, here as in OnDeletePlayerPref.
    if (payload.Read("is_per_player", true))
        StorePerPlayer(id, payload);
    else
        StoreForDevice(id, payload);
}

void ServerController::OnDeletePlayerPref(const std::string& json) {
    DictReader payload(json);
    const auto id = payload.Read<std::string>("id");
    if (payload.Read("is_per_player", true))
        PerPlayerPrefs::DeleteKey(id);
    else
        Preferences::DeleteKey(id);
}

// Takes effect with the next use of GetServerURL and lasts until a test is restarted.
void ServerController::OnSetRedirectUrl(const std::string& json) {
    DictReader(json).Serialise("redirect", m_redirectURL);
}

void ServerController::RestartConnectionTest() {
    // Stops the loop that may still be running, since two of them would both set the state and the
    // redirect.
    StopAllRoutines();
    m_failedServerTests = 0;
    // A new test begins at the configured server again, which may then redirect it anew.
    m_redirectURL.clear();
    StartRoutine(RunConnectionTest());
}

void ServerController::EnterTesting() {
    SetState(eConnectivityState::TESTING);
    // The time from before the test is not relied on; a ping that succeeds sets it again.
    if (const auto clock = ServerTime::Installed()) clock->ForceNotSynced();
}

Engine::Routine ServerController::RunConnectionTest() {
    for (;;) {
        EnterTesting();
        const Engine::Ref<HttpRequest> ping = CreatePing();
        co_await ping->Exchange();
        const PingReply reply = ReadPingReply(*ping);

        if (reply.status == "FAILED") {
            co_await DiagnoseFailedPing();
            // Comes on top of the waits inside DiagnoseFailedPing, so a device that is back online
            // still pauses before the next ping.
            co_await Engine::WaitRealSeconds(kSilentServerDelay);
            continue;
        }
        if (reply.status == "SERVER_DOWN") {
            SetState(eConnectivityState::SCHEDULED_MAINTENANCE);
            co_await Engine::WaitSeconds(kMaintenanceDelay);
            continue;
        }

        m_storeUrl = reply.storeUrl;
        m_forceUpdateTS = reply.forcedUpdateTime;
        // Only one redirect is followed in a test. The next ping goes to the new address, and a
        // redirect in its reply is ignored because m_redirectURL is already set, so two servers
        // cannot send the client back and forth.
        if (m_redirectURL.empty() && !reply.redirect.empty()) {
            m_redirectURL = reply.redirect;
            continue;
        }
        // A reply without a positive time leaves the clock alone and may still connect. If the
        // clock refuses the time, the state stays TESTING and another ping is made.
        if (reply.serverTime > 0 &&
            !ServerTime::SetServerTimestamp(reply.serverTime, ping->SendTS(), ping->RecvTS(), "ping")) {
            co_await Engine::WaitRealSeconds(kRefusedTimeDelay);
            continue;
        }
        // Set last, so that listeners find the store URL, the update time and the clock already in
        // place.
        SetState(reply.NeedsUpdate() ? eConnectivityState::NEEDS_UPDATE : eConnectivityState::CONNECTED,
                 m_lastResponse);
        co_return;
    }
}

Engine::Ref<HttpRequest> ServerController::CreatePing() const {
    const Engine::Dictionary body;
    AddServerData(body);
    body.Set("gv", ServerSettings::GameVersion());
    const auto localization = Frontend::LocalizationInit::Instance();
    // Null when there is no localisation yet.
    body.Set("lang", localization ? Engine::Value(localization->Lang()) : nullptr);
    body.Set("platform", Engine::PlatformName(Engine::SystemInfo::Get().platform));
    body.Set("device_id", Device::Instance().GetDeviceID());
    body.Set("sysclock", Engine::Time::RealtimeSinceStartup());

    const auto ping = Engine::Make<HttpRequest>(GetServerURL() + "ping", Engine::Json::Write(body));
    ping->SetConnectTimeout(kPingTimeLimitMs);
    ping->AddHeader("Content-Type", "application/json");
    ping->AddHeader("Accept", "*/*");
    ping->AddHeaders(m_headers);
    return ping;
}

ServerController::PingReply ServerController::ReadPingReply(const HttpRequest& ping) {
    // An error or an empty text leaves m_lastResponse at the previous reply, while a reply that
    // fails to convert below has already replaced it.
    if (ping.HasError() || ping.Text().empty()) return {};
    DictReader reader(ping.Text());
    m_lastResponse = reader.GetHashtable();
    try {
        PingReply reply;
        reply.Serialise(reader);
        return reply;
    } catch (const Engine::ConversionError& error) {
        Debug::LogWarning(std::string("The reply to a ping cannot be read: ") + error.what());
        return {};
    }
}

/// Waits for the internet. The server is only to blame when that was there all along.
Engine::Routine ServerController::DiagnoseFailedPing() {
    co_await ProbeInternet();
    if (m_isInternetReachable) {
        // The count goes on through the rounds of one test. It returns to 0 when a test is
        // restarted or the internet turns out to be missing.
        if (++m_failedServerTests >= kFailedPingsToReport) SetState(eConnectivityState::FAILED_TO_CONNECT_TO_SERVER);
        co_return;
    }

    m_failedServerTests = 0;
    while (!m_isInternetReachable) {
        SetState(eConnectivityState::NO_INTERNET_CONNECTION);
        co_await Engine::WaitRealSeconds(kOfflineDelay);
        // Going back to TESTING makes each failed probe a change of state again; SetState would
        // otherwise drop the repeated NO_INTERNET_CONNECTION.
        SetState(eConnectivityState::TESTING);
        co_await ProbeInternet();
    }
}

Engine::Routine ServerController::ProbeInternet() {
    // Starts nothing if a query is already running; the loop below then waits for that one.
    m_ntpTester->GetUtcTime();
    while (m_ntpTester->IsBusy()) co_await Engine::NextFrame();

    // A build that names no page to try has a server that needs no internet.
    const std::string pageUrl = ServerSettings::Instance()->m_reachabilityUrl;
    m_isInternetReachable = m_ntpTester->LastCallSucceeded() || pageUrl.empty();
    if (m_isInternetReachable) co_return;

    const auto page = Engine::Make<HttpRequest>(pageUrl);
    co_await page->Exchange();
    // The page is asked only after the time server failed, so a network that blocks such datagrams
    // is not taken for being offline.
    m_isInternetReachable = !page->HasError();
}

void TestConnectionOnResume::OnApplicationPause(bool paused) {
    const auto server = ServerController::Instance();
    // Pausing also raises this call, and only the return is of interest. TestConnection itself
    // ignores it when a test is under way.
    if (server && !paused) server->TestConnection();
}

}  // namespace KW::Server
