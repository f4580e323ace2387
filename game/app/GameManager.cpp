/*
 * Steers the game's own part of booting: it registers the commands that the server may send,
 * creates an account when asked, and decides after login where the player goes next.
 * PlayerLoggedIn is the centre, from which the checks on saving, the notice of a lost account and
 * the tutorial start. Warnings run as routines that first wait in UntilLoaded, and flags, routine
 * handles and stored preferences keep them from being shown twice or getting lost.
 */
#include "game/app/GameManager.h"

#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/frontend/app/GameManagerBaseTemplates.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/account/AccountLogic.h"
#include "game/app/analytics/Analytics.h"
#include "game/app/promotions/DeepLinkManager.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shop/PowerPassUtils.h"

// Compiles the base template's members here for this game's types, from the definitions in the
// templates header.
template class KW::Frontend::GameManagerBase<Brim::GameManager, Brim::eGameState>;

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Server::ServerTransactionController;

namespace {

/// The server picks the name, so another try may well get a free one.
constexpr int MaxCreateAccountAttempts = 5;
/// The player who signed in last on this device.
constexpr const char* kLastPlayerKey = "last_player_id";
/// The player whose account damaged credentials left behind, until he has read how to get it back.
constexpr const char* kLeftBehindKey = "left_behind_player_id";

}  // namespace

ENGINE_REGISTER(GameManager);

void GameManager::Awake() {
    GameManagerBase::Awake();
    ServeModel();
}

void GameManager::ServeModel() {
    m_preloadingNewLevel.Add(this, [] { ClientLink::Get().preloadingNewLevel.Raise(); });
    ClientLink::Get().messageRequested.Add(this, [](const std::string& message, const std::string& buttonText) {
        MessageDialog::Show(message, buttonText);
    });
    ClientLink::Get().crashDataChanged.Add(this,
                                           [](const std::string& key, int value) { UpdateCrashData(key, value); });
    // This is a single callback that is assigned, unlike the two events above, to which handlers
    // are added.
    ClientLink::Get().replacePowerPassItems = {
        this, [](const Handle<PackData>& pack) { PowerPassUtils::ReplacePowerPassWithPremiumItems(*pack); }};
}

void GameManager::PreBoot() {
    DebugSetup();
    // Each handler gets its command's payload as JSON text and parses it itself.
    ServerTransactionController::RegisterClientCommand("setCrashData", {this, &GameManager::SetCrashData});
    ServerTransactionController::RegisterClientCommand("clearCrashData", {this, &GameManager::ClearCrashData});
    ServerTransactionController::RegisterClientCommand("addLocalisations", {this, &GameManager::AddLocalisations});
    ServerTransactionController::RegisterClientCommand("setServerCannotSave",
                                                       {this, &GameManager::WarnThatTheServerCannotSave});
}

void GameManager::DebugSetup() {
    ServerTransactionController::RegisterClientCommand("setInGameMode", {this, &GameManager::SetInGameMode});
    ServerTransactionController::RegisterClientCommand("setInGameTeams", {this, &GameManager::SetInGameTeams});
}

void GameManager::SetInGameMode(const std::string& json) {
    KW::DictReader payload(json);
    // What is read here stays in the shared current setup until ClearGameState clears it.
    InGameModeSetup::Current().Serialise(payload);
}

void GameManager::SetInGameTeams(const std::string& json) {
    KW::DictReader payload(json);
    InGameModeSetup::Current().SerialiseTeams(payload);
}

void GameManager::AddLocalisations(const std::string& json) {
    KW::DictReader payload(json);
    // The payload is keyed by language: {"en":{"TEXT_Ok":"Fine"}} makes one call to Set, with "en"
    // and the inner table.
    payload.IterateHashtable(
        [&](const std::string& language) { KW::Frontend::Localization::Set(language, payload.GetHashtable(), true); });
}

void GameManager::CreatePlayerData() {
    const Handle<SceneObject> root = SceneObject::Create("PlayerData");
    GetSceneObject()->GetScene()->Adopt(root);
    root->AddComponent<PlayerData>();
}

Ref<KW::Server::LoginLogic> GameManager::GetLoginLogic() { return Make<LoginLogic>(); }

void GameManager::DoCreateAccountLogic(Callback<bool> callback) { SubmitCreateAccount(callback, 1); }

void GameManager::SubmitCreateAccount(const Callback<bool>& callback, int attempt) {
    const auto logic = Make<CreateAccountLogic>();
    // The answer comes after this method has returned, so the callback holds its own reference to
    // the logic and keeps it alive until then.
    logic->Submit({this, [this, logic, callback, attempt] { OnCreateAccountAnswered(*logic, callback, attempt); }});
}

// The callback hears true on success and false once a failure is final. It is not called when the
// client is out of date or the player is banned, since another scene then takes over.
void GameManager::OnCreateAccountAnswered(const CreateAccountLogic& logic, const Callback<bool>& callback,
                                          int attempt) {
    using eResult = CreateAccountLogic::eResult;
    switch (logic.GetResult()) {
        case eResult::SUCCESS: callback(true); return;
        case eResult::PLAYER_NAME_NOT_UNIQUE:
            // Counting starts at 1, so with a limit of 5 the attempts 1 to 4 lead to another one,
            // and a fifth taken name falls through to the failure below.
            if (attempt < MaxCreateAccountAttempts) return SubmitCreateAccount(callback, attempt + 1);
            break;
        case eResult::OGS_CREATE_FAILED:
        case eResult::ACCESS_TOKEN_INVALID: break;
        case eResult::INVALID_CLIENT_VERSION:
            StoreUrl = logic.GetStoreURL();
            StartRoutine(LoadUpdateClientScene());
            return;
        case eResult::BANNED:
            FEFlowController::Instance()->RemoveAllChildFsms();
            FEFlowController::Instance()->SendFlowEvent("ON_BANNED");
            // The message and the hours are stored before the routine starts, so that they are in
            // place by the time the scene opens.
            BannedMessage = logic.GetBannedMessage();
            BannedDurationHrs = logic.GetBanRemainingInHours();
            StartRoutine(LoadBannedClientScene());
            return;
        // A result with no case of its own is logged and then treated as a failure, so the caller
        // is not left waiting.
        default: KW::Debug::LogError("Unhandled create account result " + EnumName(logic.GetResult()));
    }
    callback(false);
}

void GameManager::PlayerLoggedIn() {
    Analytics::DoUserUpdate();
    // The controller may not exist at this point, hence the test.
    if (const auto reveal = RevealController::Instance()) reveal->LogActiveReveal();
    FEFlowController::Instance()->RemoveAllChildFsms();
    LogManagementLoadTimes();
    WarnIfNothingCanBeSaved();
    // The check just above sets the flag when it finds a problem, so the watch starts only while
    // none has been reported.
    if (!m_hasWarnedOfDataFolder) StartRoutine(WatchDataFolder());
    TellOfAnAccountLeftBehind();
    // A player who has finished the compulsory tutorials goes straight on; only a new one may be
    // held back for a pending link.
    if (PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete()) {
        ResumeTutorial();
    } else {
        WelcomeNewPlayer();
    }
}

void GameManager::WarnIfNothingCanBeSaved() {
    const std::string problem = DataFolderProblem();
    // The flag is exchanged only when there is a problem, because the first test cuts the second
    // short. A good result leaves it false, so that a later look can still warn.
    if (problem.empty() || std::exchange(m_hasWarnedOfDataFolder, true)) return;
    KW::Debug::LogWarning("Nothing can be saved in " + DataFolder().string() + ": " + problem);
    StartRoutine(WarnOnceLoaded(problem));
}

Routine GameManager::WatchDataFolder() {
    constexpr double kSecondsBetweenLooks = 30;
    // The folder may stop taking files in the middle of a game, which is then noticed within about
    // 30 seconds. The loop ends with the first warning, wherever it was raised.
    while (!m_hasWarnedOfDataFolder) {
        co_await WaitRealSeconds(kSecondsBetweenLooks);
        WarnIfNothingCanBeSaved();
    }
}

// The text is taken by value because the routine outlives the caller's local string; a reference
// would dangle after the first wait.
Routine GameManager::WarnOnceLoaded(std::string problem) {
    // The server's reason is looked at after the wait, so one that arrives during loading still
    // counts.
    co_await UntilLoaded();
    // The server's warning says more: what the player does is not kept at all.
    if (!m_serverCannotSave.empty()) co_return;
    TitledMessageDialog::Show(
        "TEXT_CannotSaveTitle",
        KW::Frontend::Localization::Format("TEXT_CannotSaveMessage", DataFolder().string(), problem), "TEXT_Ok");
}

void GameManager::WarnThatTheServerCannotSave(const std::string& json) {
    // Every reply says so until the player has read it: one that a restart took away is shown again.
    const bool isShown = m_isServerWarningShown &&
                         KW::Frontend::FEScreenManager::Instance()->IsScreenOnDirtyStack("TitledMessageDialog");
    // Nothing more is done once the player has answered the warning, while a routine waits to show
    // it, or while it is on screen. If a restart removed the dialog, none of the three holds and
    // the warning is started again.
    if (m_hasWarnedOfServer || m_serverWarning.IsRunning() || isShown) return;
    // The first reason is kept; later replies neither replace it nor log it again.
    if (m_serverCannotSave.empty()) {
        m_serverCannotSave = KW::DictReader(json).Read<std::string>("reason");
        KW::Debug::LogWarning("The server cannot save: " + m_serverCannotSave);
    }
    m_serverWarning = StartRoutine(WarnOfServerOnceLoaded());
}

Routine GameManager::WarnOfServerOnceLoaded() {
    co_await UntilLoaded();
    // Other messages use the same dialog screen, WarnOnceLoaded among them. Without this flag, one
    // of those on screen would be taken for the server's warning.
    m_isServerWarningShown = true;
    // The matter counts as settled in the dialog's callback, not on showing it, so a dialog that
    // vanished unanswered does not count.
    TitledMessageDialog::Show("TEXT_ServerCannotSaveTitle",
                              KW::Frontend::Localization::Format("TEXT_ServerCannotSaveMessage", m_serverCannotSave),
                              "TEXT_Ok", {this, [this] { m_hasWarnedOfServer = true; }});
}

// Finds out whether damaged credentials cost the player his account. Suppose A signed in last, the
// file was damaged, and B signs in now: A is stored as left behind, B becomes the last player, and
// the notice names A. The stored key, not the damaged file, is what brings the notice back at
// later logins.
void GameManager::TellOfAnAccountLeftBehind() {
    const std::string current = PlayerData::Instance()->PlayerId();
    // Read before the next line overwrites it with the current player.
    const std::string previous = Preferences::GetString(kLastPlayerKey);
    Preferences::SetString(kLastPlayerKey, current);
    // While a notice is still unanswered its key exists, and the player it names must not be
    // replaced by a later one.
    if (const auto keptAs = ProtectedStore::DamagedFileKeptAs(); keptAs && !Preferences::HasKey(kLeftBehindKey)) {
        // Only a file that held an account leaves one behind; one that another player's id follows has already told.
        if (previous.empty() || previous == current) return;
        KW::Debug::LogWarning(fmt::format("The credentials were damaged, and are kept as {}: the player {} is left "
                                          "behind, and {} starts anew",
                                          keptAs->string(), previous, current));
        Preferences::SetString(kLeftBehindKey, previous);
    }
    const std::string leftBehind = Preferences::GetString(kLeftBehindKey);
    // No notice is due when nobody was left behind or when that very player is signed in again.
    // The running routine is tested so that a second login during loading does not queue another
    // notice.
    if (leftBehind.empty() || leftBehind == current || m_accountNotice.IsRunning()) return;
    m_accountNotice = StartRoutine(TellOfAnAccountLeftBehindOnceLoaded(leftBehind));
}

Routine GameManager::TellOfAnAccountLeftBehindOnceLoaded(std::string playerId) {
    co_await UntilLoaded();
    ConfirmationDialog::Show(
        KW::Frontend::Localization::Format("TEXT_AccountLeftBehind", playerId), "TEXT_Ok", "TEXT_ContactSupport",
        {this, [](bool isRead) {
             if (!isRead) KW::HttpUtils::OpenWebPage(KW::Frontend::Localization::Get("TEXT_AccountSupportUrl"));
             // Either answer ends the matter, and the other button opens the support page first.
             // Until then the key stays, and a later login shows the notice again.
             Preferences::DeleteKey(kLeftBehindKey);
         }});
}

// Returns without waiting when the loading screen is gone and no transition is running; otherwise
// it looks again each frame.
Routine GameManager::UntilLoaded() {
    // Over the loading screen, a message would stay hidden until the player had already gone on.
    while (KW::Frontend::FEScreenManager::Instance()->IsScreenOnDirtyStack("LoadingScreen") ||
           KW::Frontend::FEScreenManager::Instance()->IsTransitioning())
        co_await NextFrame();
}

void GameManager::WelcomeNewPlayer() {
    const auto links = SceneObject::FindFirst<DeepLinkManager>(true);
    if (!links) {
        KW::Debug::LogError("Deep Link Manager could not be found - Earlying out for regular flow");
    } else if (links->LinkPending()) {
        // The flow waits here until the link is resolved, and then gets ON_PROMO_MESSAGE in place
        // of the usual step into the tutorial or the game.
        StartRoutine(ShowPromoMessageOnceResolved());
    } else {
        ResumeTutorial();
    }
}

Routine GameManager::ShowPromoMessageOnceResolved() {
    while (DeepLinkManager::Instance()->LinkPending()) co_await NextFrame();
    FEFlowController::Instance()->SendFlowEvent("ON_PROMO_MESSAGE");
}

void GameManager::ResumeTutorial() {
    // When a login tutorial takes over, ON_LOGGED_IN is held back, so that the flow does not move
    // on beneath it.
    if (!TutorialManager::Instance()->CheckForLoginTutorial())
        FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
}

Routine GameManager::HandleTransactionFailed(std::string) {
    if (const auto tutorial = TutorialManager::Instance()) tutorial->Reset();
    // Nothing here waits; this statement is what makes the body a coroutine, as its return type
    // requires.
    co_return;
}

void GameManager::ClearGameState() {
    InGameModeSetup::Current().Clear();
    // Lets go of the resume logic, so that none is carried over from the state being cleared.
    m_resumeLogic = nullptr;
    // Either controller may be absent when the state is cleared, so each is told only if it
    // exists.
    if (const auto purchases = PurchaseController::Instance()) purchases->OnReboot();
    if (const auto reveal = RevealController::Instance()) reveal->OnReboot();
}

}  // namespace Brim
