#include "game/app/GameManager.h"

#include "engine/core/Type.h"
#include "framework/frontend/app/GameManagerBaseTemplates.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/account/AccountLogic.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"

template class KW::Frontend::GameManagerBase<Brim::GameManager, Brim::eGameState>;

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Server::ServerTransactionController;

namespace {

/// The server picks the name, so another try may well get a free one.
constexpr int MaxCreateAccountAttempts = 5;

}  // namespace

ENGINE_REGISTER(GameManager);

void GameManager::Awake() {
    GameManagerBase::Awake();
    m_preloadingNewLevel.Add(this, [] { ClientLink::Get().preloadingNewLevel.Raise(); });
}

void GameManager::PreBoot() {
    DebugSetup();
    ServerTransactionController::RegisterClientCommand("setCrashData", {this, &GameManager::SetCrashData});
    ServerTransactionController::RegisterClientCommand("clearCrashData", {this, &GameManager::ClearCrashData});
    ServerTransactionController::RegisterClientCommand("addLocalisations", {this, &GameManager::AddLocalisations});
}

void GameManager::DebugSetup() {
    ServerTransactionController::RegisterClientCommand("setInGameMode", {this, &GameManager::SetInGameMode});
    ServerTransactionController::RegisterClientCommand("setInGameTeams", {this, &GameManager::SetInGameTeams});
}

void GameManager::SetInGameMode(const std::string& json) {
    KW::DictReader payload(json);
    InGameModeSetup::Current().Serialise(payload);
}

void GameManager::SetInGameTeams(const std::string& json) {
    KW::DictReader payload(json);
    InGameModeSetup::Current().SerialiseTeams(payload);
}

void GameManager::AddLocalisations(const std::string& json) {
    KW::DictReader payload(json);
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
    logic->Submit({this, [this, logic, callback, attempt] { OnCreateAccountAnswered(*logic, callback, attempt); }});
}

void GameManager::OnCreateAccountAnswered(const CreateAccountLogic& logic, const Callback<bool>& callback,
                                          int attempt) {
    using eResult = CreateAccountLogic::eResult;
    switch (logic.GetResult()) {
        case eResult::SUCCESS: callback(true); return;
        case eResult::PLAYER_NAME_NOT_UNIQUE:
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
            BannedMessage = logic.GetBannedMessage();
            BannedDurationHrs = logic.GetBanRemainingInHours();
            StartRoutine(LoadBannedClientScene());
            return;
        default: KW::Debug::LogError("Unhandled create account result " + EnumName(logic.GetResult()));
    }
    callback(false);
}

void GameManager::PlayerLoggedIn() {
    // TODO: refresh the analytics' user parameters.
    // TODO: have the pack reveal log one that was left unfinished.
    FEFlowController::Instance()->RemoveAllChildFsms();
    LogManagementLoadTimes();
    // TODO: a player with compulsory lessons to do first waits for a pending deep link, and is sent ON_PROMO_MESSAGE.
    ResumeTutorial();
}

void GameManager::ResumeTutorial() {
    if (!TutorialManager::Instance()->CheckForLoginTutorial())
        FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
}

Routine GameManager::HandleTransactionFailed(std::string) {
    if (const auto tutorial = TutorialManager::Instance()) tutorial->Reset();
    co_return;
}

void GameManager::ClearGameState() {
    InGameModeSetup::Current().Clear();
    m_resumeLogic = nullptr;
}

}  // namespace Brim
