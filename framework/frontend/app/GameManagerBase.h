#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "framework/core/SingletonComponent.h"
#include "framework/server/ServerController.h"
#include "framework/server/TransactionLogic.h"

namespace KW::Server {
class LoginLogic;
}

namespace KW::Frontend {

/// Boots the client, signs the player in, changes level, and starts the signed-in state afresh when a request fails for
/// good. T1 is the game's manager, and T2 the enum of its states, whose first is the one without a level.
/// The bodies are in GameManagerBaseTemplates.h, which only the file that instantiates the class includes.
template <class T1, class T2>
class GameManagerBase : public SingletonComponent<GameManagerBase<T1, T2>> {
public:
    ENGINE_ENUM(eLoginState, None, Login, UpdateClient, ConnectionIssues, BannedClient, LoggedIn);

    /// The game's manager, once it has woken.
    static Engine::Handle<T1> Instance() {
        return static_cast<T1*>(SingletonComponent<GameManagerBase>::Instance().Get());
    }

    void Boot();
    /// For a boot scene of a test's own, which must never be unloaded or loaded again. Call it before Boot.
    void ReplaceManagementScene(const std::string& scene, const std::string& replacement) {
        std::ranges::replace(m_managementScenes, scene, replacement);
    }
    /// Throws the player's data and the level away, and signs in again.
    void RebootPlayer() { RestartClient({}); }
    /// One that is asked for while another is loading is asserted, and waits its turn.
    void LoadGameState(T2 gameState);

    // These two change as a level starts to load.
    eLoginState LoginState() const { return m_loginState; }
    T2 GameState() const { return m_gameState; }
    /// Whether a change of level, or a restart, is under way.
    bool IsLoading() const { return m_isLoading; }
    /// Those stay loaded for the whole run.
    bool IsManagementScene(std::string_view sceneName) const;
    /// Real seconds that each scene took at its first load, by name.
    const std::map<std::string, float>& SceneLoadTimes() const { return m_sceneLoadTimes; }

    /// Does nothing while an earlier one runs, which is for a second after its work.
    Engine::Routine FreeUpMemory(bool preloadingLevel, bool forceUnloadAssets);
    /// Spares a device with plenty of memory, until it has run short.
    void UnloadTextures() const;

    // What the server said when it turned the client away.
    std::string BannedMessage;
    float BannedDurationHrs = 0;
    std::string StoreUrl;

    bool ShouldUnloadTexturesOnLoad = true;  ///< False spares the textures at the next change of level only.
    /// Raised between unloading one level and loading the next.
    Engine::Event<> m_preloadingNewLevel;

protected:
    void Awake() override;

    virtual void CreatePlayerData() = 0;
    virtual Engine::Ref<Server::LoginLogic> GetLoginLogic() = 0;
    /// The callback hears whether the account was made.
    virtual void DoCreateAccountLogic(Engine::Callback<bool> callback) = 0;
    /// Loads the scenes of that state. An empty routine when it has none.
    virtual Engine::Routine LoadState(T2 gameState) = 0;
    virtual void OnLoadComplete() {}
    /// The place to register client commands.
    virtual void PreBoot() {}
    virtual Engine::Routine ManagementLoaded() { co_return; }
    /// The first step of a restart. The id is empty unless the server named the failed transaction.
    virtual Engine::Routine HandleTransactionFailed(std::string /*transactionId*/) { co_return; }
    virtual void ClearGameState() {}
    virtual void AttemptLogin();
    virtual void DoLoginLogic(Server::TransactionLogic::TransactionFinishedFunc callback);
    /// Return true after setting out to find the account's key elsewhere.
    virtual bool RetrieveSecretKey() { return false; }
    virtual void PlayerLoggedIn();
    /// How the scenes of the level that ends are unloaded.
    virtual Engine::eUnloadOptions GetUnloadSceneOptions() const { return Engine::eUnloadOptions::None; }
    virtual void PreLoadLevel() {}
    virtual Engine::Routine UnloadAssets() { co_return; }

    Engine::Routine LoadUpdateClientScene();
    Engine::Routine LoadBannedClientScene();
    static void ShowLoadingScreen();

    std::vector<std::string> m_managementScenes{"BootGame", "Management", "SharedScreens"};
    std::map<std::string, float> m_sceneLoadTimes;      ///< Real seconds, of each scene's first load.
    Engine::Ref<Engine::SceneOperation> m_levelLoadOp;  ///< The next change of level waits for it.

private:
    using eConnectivityState = Server::ServerController::eConnectivityState;

    explicit GameManagerBase(bool autoCreateAccount) : m_autoCreateAccount(autoCreateAccount) {}
    friend T1;

    Engine::Routine BootCo();
    void ListenToServer();
    Engine::Routine LoadManagementScenes();
    Engine::Routine WaitForConnection();
    void ConnectionStateChanged(eConnectivityState state, const Engine::Dictionary& response);
    void ClearAuthToken(const std::string& json);
    void OpenURL(const std::string& json);

    void LoginCallback(const Engine::Ref<Server::TransactionLogic>& logic);
    void LoadAccountCreation();
    void CreateNewAccount();
    Engine::Routine DoThrottledCreateAccount();
    void CreateAccountCallback(bool created);
    Engine::Routine ConfirmSignIn();

    void TransactionFailedCallback(const std::string& response, const Engine::Ref<Server::TransactionLogic>& logic);
    void RestartClient(const std::string& transactionId);
    Engine::Routine TransactionFailedCo(std::string transactionId);
    Engine::Routine ClearGameStateCo();
    Engine::Routine DebounceLogin();

    Engine::Routine LoadGameStateCo(T2 gameState);
    Engine::Routine PrepareToLoadLevel(eLoginState loginState, T2 gameState = {});
    Engine::Routine LoadDeadEnd(eLoginState loginState, std::string scene);
    Engine::Routine UnloadLevel();
    void FinishLoading();
    void OnLowMemory();

    eLoginState m_loginState = eLoginState::None;
    T2 m_gameState{};
    bool m_isLoading = false;
    bool m_isSigningIn = false;  ///< From the start of a sign-in until the start that it leads to is confirmed.
    int m_failedSignIns = 0;     ///< Sign-ins in a row that a failed request cut short.
    std::string m_lastRefusal;   ///< What the server said when it refused the request that failed last.
    bool m_autoCreateAccount;
    int m_createAccountThrottleTime = 0;         ///< Seconds.
    double m_lastTransactionFailedTime = -1000;  ///< Real time of the last log-in after a restart.
    int m_sceneLoadCount = 0;
    bool m_isFreeingMemory = false;
    double m_lastLowMemWarnTime = 0;  ///< Real time of the last warning that was acted on.
};

}  // namespace KW::Frontend
