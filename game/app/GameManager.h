#pragma once

#include "framework/frontend/app/GameManagerBase.h"
#include "game/config/ResourceType.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

class CreateAccountLogic;

/// The game's part of booting, signing in, loading the front end or a match, and coming back from the background.
/// It fills the description of the next match, InGameModeSetup::Current(), from the server's commands.
class GameManager final : public KW::Frontend::GameManagerBase<GameManager, eGameState> {
public:
    GameManager() : GameManagerBase(true) {}

    /// These two are about the stadium that was loaded last.
    bool IsStadiumScene(std::string_view sceneName) const;
    bool AllStadiumScenesLoaded() const;
    /// Reads the files of the next match's scenes and, in the frames after, compiles its materials' programs, reads the
    /// footballer, readies the post-processing and makes the kits, so that its loading only builds: for a screen that
    /// comes just before a match to run while the player looks at it.
    static Engine::Routine PrepareMatch();

    /// Starts the first compulsory lesson that is not done, or else sends "ON_LOGGED_IN".
    void ResumeTutorial();

    /// Whether some shop item grants that resource, in whatever amount.
    static bool CanBuyInShop(const ResourceCollection::Item& item);
    static bool CanBeSolvedInShop(const ResourceCollection& cost);
    /// Has the player confirm a cost, unless there is no message for that, or else says what is missing. The callback
    /// hears whether to go ahead and spend.
    static void CanAffordFlow(const std::string& confirmSpendMessage, const std::string& cantAffordMessage,
                              const ResourceCollection& cost, const Engine::Callback<bool>& callback);

    /// For developer boots, which skip Boot: registers only the commands that describe a match.
    void DebugSetup();
    void SimulateReboot() { RebootPlayer(); }

    /// Whether the last run ended in the foreground.
    bool WasCrashDetected() const { return m_wasCrashDetected; }
    /// The JSON text that the server wants back after a crash, or empty text.
    static std::string GetCrashData();
    /// Does nothing while there is no such text.
    static void UpdateCrashData(const std::string& key, const Engine::Value& value);

private:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void CreatePlayerData() override;
    Engine::Ref<KW::Server::LoginLogic> GetLoginLogic() override;
    void DoCreateAccountLogic(Engine::Callback<bool> callback) override;
    Engine::Routine LoadState(eGameState gameState) override;
    void OnLoadComplete() override;
    void PreBoot() override;
    Engine::Routine HandleTransactionFailed(std::string transactionId) override;
    void ClearGameState() override;
    void PlayerLoggedIn() override;
    Engine::eUnloadOptions GetUnloadSceneOptions() const override;
    void PreLoadLevel() override;

    void ServeModel();
    void WelcomeNewPlayer();
    /// Once a run, since the game carries on without saving.
    void WarnIfNothingCanBeSaved();
    /// The folder can fill up during a session too, for the game's files and the local server's alike.
    Engine::Routine WatchDataFolder();
    Engine::Routine WarnOnceLoaded(std::string problem);
    /// The server keeps what it is sent in memory alone, so what the player does is undone when it stops: he is told
    /// until he has read it.
    void WarnThatTheServerCannotSave(const std::string& json);
    Engine::Routine WarnOfServerOnceLoaded();
    /// A damaged credentials file made a new account, while the old one stays on the server: the player is told how
    /// to get it back, at every sign-in until he has read it.
    void TellOfAnAccountLeftBehind();
    Engine::Routine TellOfAnAccountLeftBehindOnceLoaded(std::string playerId);
    Engine::Routine UntilLoaded();
    Engine::Routine ShowPromoMessageOnceResolved();
    void SubmitCreateAccount(const Engine::Callback<bool>& callback, int attempt);
    void OnCreateAccountAnswered(const CreateAccountLogic& logic, const Engine::Callback<bool>& callback, int attempt);

    void SetInGameMode(const std::string& json);
    void SetInGameTeams(const std::string& json);
    void AddLocalisations(const std::string& json);
    void SetCrashData(const std::string& json);
    void ClearCrashData(const std::string& json);

    Engine::Routine LoadFrontend();
    Engine::Routine LoadMatch();
    Engine::Routine LoadStadium();
    Engine::Routine LoadScene(std::string scene);
    void LogManagementLoadTimes();
    void LogSceneLoadTime(const std::string& scene) const;

    void LogPause(std::string_view type) const;
    void UpdateCrashState(bool exiting);
    void BeginPause();
    bool ShouldRefreshAfterPause(float pauseSeconds) const;
    void RefreshAfterPause(float pauseSeconds);
    void OnResumed();

    std::vector<std::string> m_stadiumSceneNames;  ///< The main scene first.
    bool m_logManagementLoadTimes = true;
    bool m_hasWarnedOfDataFolder = false;
    std::string m_serverCannotSave;  ///< Why, as the server says; empty while it saves.
    bool m_isServerWarningShown = false;
    bool m_hasWarnedOfServer = false;  ///< The player has read it.
    Engine::RoutineHandle m_serverWarning;
    Engine::RoutineHandle m_accountNotice;

    bool m_wasCrashDetected = false;
    bool m_isPaused = false;      ///< As the crash markers have it.
    double m_pauseStartTime = 0;  ///< Real time.
    Engine::Ref<KW::Server::TransactionLogic> m_resumeLogic;
    // As the pause began. The platform's own dialogs pause the game, though the player has not left it.
    bool m_showingIap = false;
    bool m_showingPermissionRequest = false;
};

}  // namespace Brim
