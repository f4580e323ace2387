#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Global.h"
#include "engine/core/Value.h"
#include "engine/net/HttpHeaders.h"
#include "engine/scene/Component.h"

namespace KW {
class HttpRequest;
}

namespace KW::Server {

class NTP;

/// Knows whether the game server can be used, where it is, and who the client is to it. Its connection test pings the
/// server until it gets through, and tells a silent server from a device that is offline.
class ServerController : public Engine::Component {
public:
    ENGINE_ENUM(eConnectivityState, UNINITIALISED, TESTING, FAILED_TO_CONNECT_TO_SERVER, NO_INTERNET_CONNECTION,
                NEEDS_UPDATE, CONNECTED, SCHEDULED_MAINTENANCE);

    /// The dictionary is the ping's reply for NEEDS_UPDATE and CONNECTED, and empty for the other states.
    using ConnectionStateChanged = Engine::Callback<eConnectivityState, Engine::Dictionary>;

    /// Empty until the controller has started.
    static Engine::Handle<ServerController> Instance();

    /// A listener is told before the change, so GetState still gives it the old state.
    void RegisterStateChangedCallback(const ConnectionStateChanged& callback) { m_stateChangedEvents.Add(callback); }
    template <class Owner, class Method>
    void UnregisterStateChangedCallback(Owner* owner, Method method) {
        m_stateChangedEvents.Remove(owner, method);
    }
    eConnectivityState GetState() const { return m_state; }
    bool IsConnected() const { return m_state == eConnectivityState::CONNECTED; }
    void SetState(eConnectivityState newState, const Engine::Dictionary& response = {});
    /// Whether the state is one in which the player can only wait for the server.
    static bool IsUnreachable(eConnectivityState state) {
        return state == eConnectivityState::FAILED_TO_CONNECT_TO_SERVER ||
               state == eConnectivityState::NO_INTERNET_CONNECTION ||
               state == eConnectivityState::SCHEDULED_MAINTENANCE;
    }
    /// Starts a new test, unless the state is TESTING or tests are switched off.
    void TestConnection();
    /// Why the server, though it answers, turned away the sign-ins since the last one that went through; empty when it
    /// did not. Each refusal in a row doubles the wait before the next test, from 5 seconds up to 5 minutes.
    void NoteRefusedSignIn(std::string reason);
    void ClearRefusedSignIns();
    const std::string& GetRefusal() const { return m_refusal; }
    float SecondsBetweenTests() const;
    void SetConnectionTestsEnabled(bool testsEnabled) { m_connectionTestsEnabled = testsEnabled; }

    /// The redirect when the server has given one. Ends with "/".
    const std::string& GetServerURL() const { return m_redirectURL.empty() ? m_serverURL : m_redirectURL; }
    const Engine::HttpHeaders& GetHeaders() const { return m_headers; }
    const Engine::Dictionary& GetLastResponse() const { return m_lastResponse; }
    const std::string& GetStoreUrl() const { return m_storeUrl; }
    /// -1 when there is none.
    double GetForcedUpdateTS() const { return m_forceUpdateTS; }
    double GetSessionTimestamp() const { return m_sessionTimestamp; }
    /// Writes the fields that tell the server which client, session and player a request is from.
    void AddServerData(const Engine::Dictionary& ht) const;

    bool HasAuth() const { return !m_playerId.empty() && !m_authToken.empty(); }
    bool IsLoggedIn() const { return HasAuth(); }
    const std::string& GetPlayerId() const { return m_playerId; }
    const std::string& GetAuthToken() const { return m_authToken; }
    void ClearAuthToken();

    /// The account's credential, kept in the protected store. It is not the key that signs requests.
    const std::string& GetSecretKey() const { return m_secretKey; }
    bool HasSecretKey() const { return !m_secretKey.empty(); }
    void SetSecretKey(std::string secretKey);
    void SaveSecretKey() const;
    void LoadSecretKey();

    Engine::Event<std::string> m_secretKeyChanged;
    /// Hears a label and a text at each change of state.
    static Engine::Global<Engine::Callback<std::string, std::string>> g_logMethod;

private:
    struct PingReply;

    void Start() override;
    void RegisterClientCommands();
    void OnSetAuthToken(const std::string& json);
    void OnSetSecretKey(const std::string& json);
    void OnSetPlayerPref(const std::string& json);
    void OnDeletePlayerPref(const std::string& json);
    void OnSetRedirectUrl(const std::string& json);

    void RestartConnectionTest();
    void EnterTesting();
    Engine::Routine RunConnectionTest();
    Engine::Ref<HttpRequest> CreatePing() const;
    PingReply ReadPingReply(const HttpRequest& ping);
    Engine::Routine DiagnoseFailedPing();
    Engine::Routine ProbeInternet();

    eConnectivityState m_state = eConnectivityState::UNINITIALISED;
    Engine::Event<eConnectivityState, Engine::Dictionary> m_stateChangedEvents;
    std::string m_serverURL;
    std::string m_redirectURL;
    Engine::HttpHeaders m_headers;
    Engine::Dictionary m_lastResponse;
    Engine::Handle<NTP> m_ntpTester;
    bool m_connectionTestsEnabled = true;
    int m_failedServerTests = 0;  ///< Pings in a row that failed although the internet was there.
    std::string m_refusal;
    int m_refusedSignIns = 0;
    bool m_isInternetReachable = false;
    std::string m_playerId;
    std::string m_authToken;
    std::string m_secretKey;
    std::string m_storeUrl;
    double m_forceUpdateTS = -1;
    double m_sessionTimestamp = 0;
};

/// Tests the connection whenever the application comes back from the background.
class TestConnectionOnResume : public Engine::Component {
private:
    void OnApplicationPause(bool paused) override;
};

}  // namespace KW::Server
