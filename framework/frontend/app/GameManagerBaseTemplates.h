/*
 * Brings the game up, signs the player in, restarts it after a failed request and changes level,
 * all as routines spread over frames. Boot waits for the screen manager and the server objects,
 * registers handlers, loads the management scenes and makes the player data before it tries to log
 * in. A failed transaction ends in RestartClient, which stops the running routines, tears the
 * session down and comes back to AttemptLogin. Level changes go through PrepareToLoadLevel, which
 * raises m_isLoading, and whoever called it has to see the flag lowered again. m_isSigningIn and
 * m_failedSignIns carry the fate of a sign-in from one restart to the next.
 */
#pragma once

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/net/HttpStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/app/GameManagerBase.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerScheduledTransactions.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/account/AccountLogic.h"
#include "framework/server/analytics/trackers/EngineErrorTracker.h"
#include "framework/server/player/PlayerDataBase.h"
#include "framework/server/socket/ClientSocketController.h"

namespace KW::Frontend {

namespace Detail {

inline constexpr double ConnectionPollSeconds = 3;
inline constexpr double SecondsBetweenLogins = 5;
// Compared after RestartClient has raised m_failedSignIns, so the second sign-in cut short since
// the last confirmed one is the first to bring up the warning.
inline constexpr int FailedSignInsBeforeWarning = 2;
/// Real seconds without a request under way, once the level that a sign-in leads to has loaded, that confirm it.
inline constexpr double QuietSecondsThatConfirmASignIn = 1;
/// Enough of a failure's body to tell what it was.
inline constexpr size_t LoggedFailureBytes = 500;
// Stored in m_createAccountThrottleTime when an account is asked for, so it delays the next
// request and not the present one.
inline constexpr int SecondsBetweenNewAccounts = 60;
inline constexpr double SecondsBetweenMemoryWarnings = 5;

// Needs the screen manager to exist, which BootCo waits for before anything here is used.
inline Engine::Wait TransitionsEnd() {
    return Engine::WaitUntil([] { return !FEScreenManager::Instance()->IsTransitioning(); });
}

/// What the server said when it answered and refused, rather than failed: its "error", or the start of its answer.
inline std::string RefusalIn(int status, const std::string& response) {
    using namespace Engine::HttpStatus;
    // Other statuses, such as 500 or the 0 passed when there is no logic, give an empty string,
    // and RestartClient then notes no refusal.
    const bool isRefusal =
        status == BadRequest || status == Unauthorised || status == Forbidden || status == TooManyRequests;
    if (!isRefusal || response.empty()) return {};
    const std::optional<Engine::Value> parsed = Engine::Json::Parse(response);
    // A body of {"error": "bad token"} gives just bad token. One that does not parse, is no
    // dictionary or has no text under "error" falls through to the raw answer. Both are cut to 500
    // bytes before Printable sees them.
    if (parsed && parsed->IsDictionary() && parsed->AsDictionary().Get("error").IsText())
        return Engine::Printable(parsed->AsDictionary().Get("error").AsText().substr(0, LoggedFailureBytes));
    return Engine::Printable(response.substr(0, LoggedFailureBytes));
}

// Gives an empty string for an empty body, for one that is not JSON and for one without a text
// "trans_id". The restart goes ahead in each case, with or without an id.
inline std::string TransactionIdIn(const std::string& response) {
    if (response.empty()) return {};
    std::string error;
    const std::optional<Engine::Value> body = Engine::Json::Parse(response, &error);
    if (!body) Debug::LogError("TransactionFailedCallback " + error);
    // The null stands in when there is no dictionary to look in, so that the one test for text
    // below covers that case too.
    const Engine::Value id = body && body->IsDictionary() ? body->AsDictionary().Get("trans_id") : nullptr;
    return id.IsText() ? id.AsText() : "";
}

}  // namespace Detail

template <class T1, class T2>
void GameManagerBase<T1, T2>::Awake() {
    SingletonComponent<GameManagerBase>::Awake();
    // Subscribed here rather than in Boot, so that a warning during start-up is handled as well.
    Engine::Application::LowMemory().Add(this, &GameManagerBase::OnLowMemory);
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::Boot() {
    this->StartRoutine(BootCo());
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::BootCo() {
    Engine::Instantiate(Engine::Assets::Require<Engine::SceneObject>("GameParams"));
    while (!FEScreenManager::Instance()) co_await Engine::NextFrame();
    ShowLoadingScreen();
    // ListenToServer registers with the one and dereferences the other, so both have to be there
    // first.
    while (!Server::ServerController::Instance() || !Server::ServerTransactionController::Instance())
        co_await Engine::NextFrame();
    ListenToServer();
    PreBoot();
    co_await LoadManagementScenes();
    co_await ManagementLoaded();
    // Comes before AttemptLogin, because the answer to a sign-in needs a player to go to.
    CreatePlayerData();
    co_await WaitForConnection();
    AttemptLogin();
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::ListenToServer() {
    using Transactions = Server::ServerTransactionController;
    Transactions::RegisterTransactionFailedHandler({this, &GameManagerBase::TransactionFailedCallback});
    Transactions::RegisterClientCommand("rebootPlayer", {this, &GameManagerBase::RebootPlayer});
    Transactions::RegisterClientCommand("clearAuthToken", {this, &GameManagerBase::ClearAuthToken});
    Transactions::RegisterClientCommand("openURL", {this, &GameManagerBase::OpenURL});

    const auto server = Server::ServerController::Instance();
    server->RegisterStateChangedCallback({this, &GameManagerBase::ConnectionStateChanged});
    // Runs the handler once for the state that the server is in already. One reached before the
    // registration could otherwise go unhandled, and a player without a connection at start would
    // see no connection screen.
    ConnectionStateChanged(server->GetState(), {});
}

// Loads the scenes one at a time, each awaited before the next, and keeps the real seconds that
// each took under its name. A scene that is loaded already is skipped and gets no time.
template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::LoadManagementScenes() {
    for (const std::string& scene : m_managementScenes) {
        if (Engine::Scenes::IsLoaded(scene)) continue;
        const double start = Engine::Time::RealtimeSinceStartup();
        const Engine::Ref<Engine::SceneOperation> load = Engine::Scenes::Load(scene);
        co_await load->Completion();
        m_sceneLoadTimes[scene] = static_cast<float>(Engine::Time::RealtimeSinceStartup() - start);
    }
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::WaitForConnection() {
    const auto server = Server::ServerController::Instance();
    while (!server->IsConnected()) {
        const eConnectivityState state = server->GetState();
        // A test under way can end at any moment, so these two states are looked at every frame.
        // In the others a look every three seconds or so will do, and a connection made in between
        // is noticed when the wait is over.
        if (state != eConnectivityState::UNINITIALISED && state != eConnectivityState::TESTING)
            co_await Engine::WaitSeconds(Detail::ConnectionPollSeconds);
        co_await Engine::NextFrame();
    }
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::ConnectionStateChanged(eConnectivityState state, const Engine::Dictionary&) {
    // A test in progress leaves the connection screen as it is. Clearing it here would take it
    // away at each retry and bring it back when the retry failed.
    if (state == eConnectivityState::TESTING) return;
    // Cleared before the state is looked at, so that a second unreachable state leaves one
    // connection screen rather than two, and a working connection leaves none.
    FEScreenManager::Instance()->ClearScreenStack("connection_issues");
    if (Server::ServerController::IsUnreachable(state)) {
        FEScreenManager::Instance()->PushScreen("ConnectionIssuesScreen", "connection_issues");
    } else if (state == eConnectivityState::NEEDS_UPDATE && m_loginState != eLoginState::UpdateClient) {
        // PrepareToLoadLevel records UpdateClient on the way to that scene, so a NEEDS_UPDATE that
        // comes after that starts no second load.
        this->StartRoutine(LoadUpdateClientScene());
    }
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::ClearAuthToken(const std::string&) {
    Server::ServerTransactionController::Instance()->ClearTransactions();
    Server::ServerController::Instance()->ClearAuthToken();
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::OpenURL(const std::string& json) {
    Engine::OpenUrl(json);
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::ShowLoadingScreen() {
    const auto screens = FEScreenManager::Instance();
    // Boot, a restart and a dead end all ask for this screen and can follow on one another, so one
    // that is up already is kept rather than doubled.
    if (!screens->IsScreenOnDirtyStack("LoadingScreen")) screens->PushScreen("LoadingScreen", "loading");
}

// Signing in.

template <class T1, class T2>
void GameManagerBase<T1, T2>::AttemptLogin() {
    // Raised before any request goes out, so that a failure at any point from here on counts as a
    // failed sign-in in RestartClient.
    m_isSigningIn = true;
    // With a key at hand the login goes out at once. Without one RetrieveSecretKey has the first
    // chance, and only if it returns false does account creation follow.
    if (Server::ServerController::Instance()->HasSecretKey()) {
        DoLoginLogic({this, &GameManagerBase::LoginCallback});
    } else if (!RetrieveSecretKey()) {
        LoadAccountCreation();
    }
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::DoLoginLogic(Server::TransactionLogic::TransactionFinishedFunc callback) {
    GetLoginLogic()->Submit(std::move(callback));
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::LoginCallback(const Engine::Ref<Server::TransactionLogic>& logic) {
    using eResult = Server::LoginLogic::eResult;
    const Engine::Ref<Server::LoginLogic> login = logic.As<Server::LoginLogic>();
    // Success keeps the flag up, since ConfirmSignIn has still to see the level come up. With any
    // other outcome the attempt is over, and a later restart must not count it as a failed
    // sign-in.
    if (!login->HasSucceded() || login->GetResult() != eResult::SUCCESS) m_isSigningIn = false;
    // A status that cannot be read says nothing of the account: making a new one would lose the player's.
    if (!login->HasSucceded() || login->GetResult() == eResult::INVALID) {
        FEFlowController::Instance()->SendFlowEvent("ON_LOGIN_REQUIRED");
    } else if (login->GetResult() == eResult::SUCCESS) {
        PlayerLoggedIn();
        this->StartRoutine(ConfirmSignIn());
    } else if (login->GetResult() == eResult::INVALID_CLIENT_VERSION) {
        StoreUrl = login->GetStoreURL();
        this->StartRoutine(LoadUpdateClientScene());
    } else if (login->GetResult() == eResult::BANNED) {
        // The message and the hours are filled in before the routine starts, so that they are
        // there for whatever the scene shows first.
        BannedMessage = login->GetBannedMessage();
        BannedDurationHrs = login->GetBanRemainingInHours();
        this->StartRoutine(LoadBannedClientScene());
    } else {
        LoadAccountCreation();
    }
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::LoadAccountCreation() {
    if (m_autoCreateAccount) return CreateNewAccount();
    FEFlowController::Instance()->SendFlowEvent("ON_LOGIN_REQUIRED");
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::CreateNewAccount() {
    // LoginCallback lowers the flag before a result leads here, so it has to be raised again for
    // the new request.
    m_isSigningIn = true;
    this->StartRoutine(DoThrottledCreateAccount());
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::DoThrottledCreateAccount() {
    // A fixed delay, not what is left of one: with 60 in the field a request waits the full 60
    // seconds, however long ago the last one was. The field is set before the request goes out, so
    // one that fails slows the next as well.
    if (m_createAccountThrottleTime > 0) co_await Engine::WaitSeconds(m_createAccountThrottleTime);
    m_createAccountThrottleTime = Detail::SecondsBetweenNewAccounts;
    DoCreateAccountLogic({this, &GameManagerBase::CreateAccountCallback});
}

// Success leaves m_isSigningIn for ConfirmSignIn to lower, as with a login. Failure lowers it here
// and sends the player back to the login prompt, with no retry.
template <class T1, class T2>
void GameManagerBase<T1, T2>::CreateAccountCallback(bool created) {
    if (created) {
        PlayerLoggedIn();
        this->StartRoutine(ConfirmSignIn());
        return;
    }
    m_isSigningIn = false;
    FEFlowController::Instance()->SendFlowEvent("ON_LOGIN_REQUIRED");
}

// Waits first for a level load to begin and end, seen in m_sceneLoadCount moving on and
// m_isLoading falling. RestartClient stops this routine with the others, which is how an early
// failure finds m_isSigningIn still raised.
template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::ConfirmSignIn() {
    // The answer to the sign-in proves little: a start is made only once the requests that the level sends as it comes
    // up have been answered too. A restart before then counts as a sign-in that failed.
    const int levelsBefore = m_sceneLoadCount;
    while (m_sceneLoadCount == levelsBefore || m_isLoading) co_await Engine::NextFrame();
    const auto transactions = Server::ServerTransactionController::Instance();
    // A frame that finds a request under way starts the second anew: if the last answer comes at
    // 4.3 seconds, the loop ends at about 5.3. Real time keeps the time scale out of it.
    for (double quietSince = Engine::Time::RealtimeSinceStartup();
         Engine::Time::RealtimeSinceStartup() - quietSince < Detail::QuietSecondsThatConfirmASignIn;) {
        co_await Engine::NextFrame();
        if (transactions->IsBusy(true)) quietSince = Engine::Time::RealtimeSinceStartup();
    }
    // From here on a restart no longer counts against the sign-in, and the next one to fail counts
    // from one again.
    m_isSigningIn = false;
    m_failedSignIns = 0;
    Server::ServerController::Instance()->ClearRefusedSignIns();
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::PlayerLoggedIn() {
    // Done before the event goes out, so that no child flow from before the sign-in is left when
    // ON_LOGGED_IN arrives.
    FEFlowController::Instance()->RemoveAllChildFsms();
    FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
}

// Being turned away.

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::LoadDeadEnd(eLoginState loginState, std::string scene) {
    ShowLoadingScreen();
    // Returns with m_isLoading raised. Callers have to end in FinishLoading, or the next level
    // change would wait for ever.
    co_await PrepareToLoadLevel(loginState);
    // This can come in the middle of play, and the flows' screens would cover the scene's.
    FEFlowController::Instance()->Reboot();
    // Kept in a member because a restart can stop this routine halfway. UnloadLevel then still has
    // the operation to wait for.
    m_levelLoadOp = Engine::Scenes::Load(scene);
    co_await m_levelLoadOp->Completion();
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::LoadUpdateClientScene() {
    co_await LoadDeadEnd(eLoginState::UpdateClient, "UpdateClient");
    // The screen may not have registered yet when the load completes, so it is looked for each
    // frame before it is pushed.
    const auto screens = FEScreenManager::Instance();
    while (!screens->IsScreenRegistered("UpdateClientScreen")) co_await Engine::NextFrame();
    screens->PushScreen("UpdateClientScreen");
    // The loading screen stays underneath until the new one has finished coming in, so that no gap
    // shows between them.
    co_await Detail::TransitionsEnd();
    screens->RemoveScreen("LoadingScreen", "loading");
    FinishLoading();
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::LoadBannedClientScene() {
    co_await LoadDeadEnd(eLoginState::BannedClient, "BannedClient");
    // No screen is pushed here, so there is no transition to wait for before the loading screen
    // goes.
    FEScreenManager::Instance()->RemoveScreen("LoadingScreen", "loading");
    FinishLoading();
}

// Restarting.

template <class T1, class T2>
void GameManagerBase<T1, T2>::TransactionFailedCallback(const std::string& response,
                                                        const Engine::Ref<Server::TransactionLogic>& logic) {
    // The logic can be null, and the line then reads "A request failed with status 0".
    Debug::LogWarningFormat(
        "{0} failed with status {1}: {2}", logic ? logic->GetHandlerID() : "A request",
        logic ? logic->GetStatusCode() : 0,
        response.empty() ? "no answer" : Engine::Printable(response.substr(0, Detail::LoggedFailureBytes)));
    const std::string transactionId = Detail::TransactionIdIn(response);
    EngineErrorTracker::LogError(response);
    // Has to be set before RestartClient runs, which passes it on only if a sign-in was under way
    // and empties it in either case.
    m_lastRefusal = Detail::RefusalIn(logic ? logic->GetStatusCode() : 0, response);
    RestartClient(transactionId);
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::RestartClient(const std::string& transactionId) {
    // Comes first, so that level loads, a waiting login, ConfirmSignIn and an earlier restart all
    // end here and just one restart is running.
    this->StopAllRoutines();
    // The answer to a sign-in that is under way would arrive while there is no player to give it to.
    if (std::exchange(m_isSigningIn, false)) {
        Server::ServerTransactionController::Instance()->ClearTransactions();
        ++m_failedSignIns;
        if (!m_lastRefusal.empty()) Server::ServerController::Instance()->NoteRefusedSignIn(m_lastRefusal);
    }
    m_lastRefusal.clear();
    // FreeUpMemory lowers this itself a second after its work, but it may have just been stopped.
    // Left up, the flag would turn every later call away.
    m_isFreeingMemory = false;
    this->StartRoutine(TransactionFailedCo(transactionId));
}

// Takes the id by value, because the routine outlives the call that starts it and a reference
// could be dangling when it resumes.
template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::TransactionFailedCo(std::string transactionId) {
    // Marks the game as loading while the failure is handled. ClearGameStateCo has to lower the
    // flag before it prepares a level itself.
    m_isLoading = true;
    // A server that answers the ping but cannot sign the player in is as good as down. The player is told so, rather
    // than left on the loading screen, and the connection screen tries again by itself.
    if (m_failedSignIns >= Detail::FailedSignInsBeforeWarning)
        Server::ServerController::Instance()->SetState(eConnectivityState::FAILED_TO_CONNECT_TO_SERVER);
    else
        Server::ServerController::Instance()->TestConnection();
    co_await HandleTransactionFailed(transactionId);
    co_await ClearGameStateCo();
    co_await DebounceLogin();
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::ClearGameStateCo() {
    ShowLoadingScreen();
    while (FEScreenManager::Instance()->IsTransitioning()) {
        // A game paused at a time scale of 0 could hold a transition still and keep this loop
        // going for ever. It is set every frame in case something pauses the game again meanwhile.
        Engine::Time::SetTimeScale(1);
        co_await Engine::NextFrame();
    }
    // Dialogs, overlays and card screens too: each would read the state of a flow that the restart takes away.
    FEScreenManager::Instance()->ClearScreenStacksBelow("loading");
    // PrepareToLoadLevel waits for this flag to fall and then raises it itself. Left up, it would
    // have the restart waiting for itself.
    m_isLoading = false;
    co_await PrepareToLoadLevel(eLoginState::Login);

    // The level has been unloaded by now, so nothing in it is left to read the data that is
    // emptied from here on.
    ServerGameParams::Instance()->Clear();
    // This one and the scheduler may not exist, so they are tested; the objects used without a
    // test have to be there.
    if (const auto scheduled = Server::ServerScheduledTransactions::Instance()) scheduled->Clear();
    if (const auto scheduler = Server::LocalScheduler::Instance()) scheduler->Clear();
    Server::ClientSocketController::Instance()->Disconnect();
    FEFlowController::Instance()->Reboot();
    ClearGameState();

    // A restart that was itself cut short may have left none.
    if (const auto player = Server::PlayerDataBase::Instance()) player->GetSceneObject()->Destroy();
    while (Server::PlayerDataBase::Instance()) co_await Engine::NextFrame();
    // Made only once the old instance is gone, since Destroy may not take effect at once and two
    // would then be alive together.
    CreatePlayerData();
    // The restart loads no scene here and does not go through FinishLoading, so it lowers the flag
    // itself.
    m_isLoading = false;
    Engine::Time::SetTimeScale(1);
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::DebounceLogin() {
    // Despite its name the field holds the time of the last login attempt made here. With that at
    // 100, a restart that gets here at 102 waits 3 seconds and logs in at 105, while one that gets
    // here at 106 goes straight on.
    const double elapsed = Engine::Time::RealtimeSinceStartup() - m_lastTransactionFailedTime;
    if (elapsed < Detail::SecondsBetweenLogins)
        co_await Engine::WaitRealSeconds(Detail::SecondsBetweenLogins - elapsed);
    m_lastTransactionFailedTime = Engine::Time::RealtimeSinceStartup();
    AttemptLogin();
}

// Changing level.

template <class T1, class T2>
bool GameManagerBase<T1, T2>::IsManagementScene(std::string_view sceneName) const {
    // Compares whole names. The scenes listed are the ones that UnloadLevel leaves in place.
    return std::ranges::count(m_managementScenes, sceneName) > 0;
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::LoadGameState(T2 gameState) {
    this->StartRoutine(LoadGameStateCo(gameState));
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::LoadGameStateCo(T2 gameState) {
    // Passes the present login state along, so that only the game state changes.
    co_await PrepareToLoadLevel(m_loginState, gameState);
    if (Engine::Routine load = LoadState(gameState)) {
        // Started rather than called, so that a throw in it cannot leave the game loading for ever.
        co_await this->StartRoutine(std::move(load));
    } else {
        // An empty routine means that the state has nothing to wait for. The frame keeps
        // OnLoadComplete from coming in the same one as the preparation.
        co_await Engine::NextFrame();
    }
    FinishLoading();
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::FinishLoading() {
    // Lowered before OnLoadComplete, so that a level change begun from there does not wait for
    // this one.
    m_isLoading = false;
    // Loading makes and drops much along the way: the pages it leaves idle go back before the new scenes run.
    Engine::ReturnFreeHeap();
    OnLoadComplete();
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::PrepareToLoadLevel(eLoginState loginState, T2 gameState) {
    using Engine::EnumName;
    // Two changes at once are reported, and the loop below then holds the later one back until the
    // flag falls.
    Assert::TestFormat(!m_isLoading, "PrepareToLoadLevel called twice? Current: {0} {1}, Target: {2} {3}",
                       EnumName(m_loginState), EnumName(m_gameState), EnumName(loginState), EnumName(gameState));
    while (m_isLoading) co_await Engine::NextFrame();

    // Nothing is awaited between the count and the flag, so ConfirmSignIn cannot see the new count
    // with the flag still down and take the level for loaded.
    ++m_sceneLoadCount;
    m_isLoading = true;
    m_loginState = loginState;
    m_gameState = gameState;
    PreLoadLevel();
    co_await Detail::TransitionsEnd();
    PerPlayerPrefs::Save();
    co_await UnloadAssets();
    co_await UnloadLevel();
    // Follows UnloadLevel, so that what only the old level used can go. It is started rather than
    // awaited because it keeps its own flag up for a further second, which would hold up every
    // level.
    this->StartRoutine(FreeUpMemory(true, DeviceSettings::ForceUnloadAssetsBetweenScenes()));
    m_preloadingNewLevel.Raise();
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::UnloadLevel() {
    // A load whose routine was stopped still runs on. Waiting for it puts its scene among the
    // loaded ones, so that it is unloaded with the rest.
    if (m_levelLoadOp) co_await m_levelLoadOp->Completion();
    m_levelLoadOp = nullptr;
    for (const Engine::Handle<Engine::Scene>& scene : Engine::Scenes::Loaded()) {
        // A scene can go while an earlier one is being awaited, which leaves its handle empty.
        if (!scene || IsManagementScene(scene->Name())) continue;
        const Engine::Ref<Engine::SceneOperation> unload =
            Engine::Scenes::Unload(scene->Name(), GetUnloadSceneOptions());
        co_await unload->Completion();
    }
}

template <class T1, class T2>
Engine::Routine GameManagerBase<T1, T2>::FreeUpMemory(bool preloadingLevel, bool forceUnloadAssets) {
    // A call that comes during another, or within the second after its work, does nothing.
    if (std::exchange(m_isFreeingMemory, true)) co_return;
    // Setting ShouldUnloadTexturesOnLoad to false spares the textures for one level load: the
    // exchange puts it back to true, and the next load drops them. A memory warning passes false
    // for the first operand and so leaves the flag alone.
    if (preloadingLevel && std::exchange(ShouldUnloadTexturesOnLoad, true)) UnloadTextures();
    if (forceUnloadAssets || Device::Instance().ShouldUnloadUnusedAssets(m_sceneLoadCount))
        Engine::Assets::UnloadUnused();
    Engine::ReturnFreeHeap();
    co_await Engine::WaitSeconds(1);
    m_isFreeingMemory = false;
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::UnloadTextures() const {
    // A device with much memory keeps its textures until a first low-memory warning is acted on.
    // The time is no longer 0 after that, so later level loads unload them there too.
    if (Device::Instance().IsHighMemoryDevice() && m_lastLowMemWarnTime == 0) return;
    if (const auto textures = TextureManager::Instance()) textures->UnloadAllTextures();
}

template <class T1, class T2>
void GameManagerBase<T1, T2>::OnLowMemory() {
    Breadcrumbs::Add({"OS reports LowMemory", "os.warning", Engine::eLogLevel::Warning});
    const double now = Engine::Time::RealtimeSinceStartup();
    // With the last warning acted on at 100, one at 104 is dropped and one at 106 goes through. A
    // dropped warning does not move the time, so a steady stream still frees memory every five
    // seconds or so.
    if (now - m_lastLowMemWarnTime <= Detail::SecondsBetweenMemoryWarnings) return;
    m_lastLowMemWarnTime = now;
    this->StartRoutine(FreeUpMemory(false, true));
}

}  // namespace KW::Frontend
