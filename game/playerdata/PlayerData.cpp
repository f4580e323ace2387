/*
 * Brings the root of the player's state up and down, and keeps the few values that belong to no
 * part. Awake publishes the root, has the parts made and registers the server's commands, which
 * arrive as JSON and each update one field. ReadLogin then binds the preferences to the player
 * before the parts hear of the log-in. The date of birth, the accepted terms and the throw
 * controls live in those preferences.
 */
#include "game/playerdata/PlayerData.h"

#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/cards/LevelingParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {
namespace {

namespace Prefs = KW::PerPlayerPrefs;
using KW::Server::ServerTransactionController;

constexpr const char* kDobKey = "player_dob";
constexpr const char* kTermsKey = "TermsOfServiceVersion";
constexpr const char* kInvertedKey = "are_controls_inverted";

Engine::Global<Engine::Handle<PlayerData>> g_root;
Engine::Global<bool> g_termsConfirmed;

}  // namespace

ENGINE_REGISTER(PlayerData);

Engine::Global<Engine::Event<>> PlayerData::g_onControlsInvertChange;

Engine::Handle<PlayerData> PlayerData::Instance() { return *g_root; }

void PlayerData::Awake() {
    PlayerDataBase::Awake();
    *g_root = this;
    // The root is already published, so a part may call Instance() while it is being made. The
    // subscription below needs m_resources, and its handler needs m_xpRoadData, so it has to wait
    // for this.
    CreateParts();
    m_resources->m_resourcesUpdatedEvent.Add(this, &PlayerData::CheckIfXpHasPassedThresholdForCurrentLevel);
    ServerTransactionController::RegisterClientCommand("setPlayerLevel", {this, &PlayerData::SetPlayerLevel});
    ServerTransactionController::RegisterClientCommand("setPlayerSettings", {this, &PlayerData::SetPlayerSettings});
    ServerTransactionController::RegisterClientCommand("setPlayerIsNew", {this, &PlayerData::SetPlayerIsNew});
    m_dob = Prefs::GetString(kDobKey);
}

void PlayerData::OnDestroy() {
    for (const auto& part : m_parts) part->Destroy();
    m_resources->m_resourcesUpdatedEvent.Remove(this);
}

void PlayerData::CheckIfXpHasPassedThresholdForCurrentLevel() const {
    // An update that comes while there are no leveling parameters is passed over.
    if (LevelingParams::Instance()) m_xpRoadData->CheckLevelUp();
}

void PlayerData::ReadLogin(KW::DictSerialiser& serialiser) {
    PlayerDataBase::ReadLogin(serialiser);
    Prefs::Init(PlayerId(), KW::SyncedTime::GetCurrentTimeInSeconds);
    // Until now the preferences were nobody's, or the previous player's.
    m_dob = Prefs::GetString(kDobKey);
    // Comes last, so that a part which reads the preferences finds this player's.
    LogInParts();
}

void PlayerData::SetPlayerLevel(const std::string& json) {
    KW::DictReader(json).Serialise("level", m_level);
    SignalPlayerDetailsUpdated();
}

void PlayerData::SetPlayerSettings(const std::string& json) {
    KW::DictReader(json).Serialise("invites_allowed", m_invitesAllowed);
}

void PlayerData::SetPlayerIsNew(const std::string& json) { KW::DictReader(json).Serialise("is_new", m_isNewPlayer); }

void PlayerData::SetDOB(const std::string& dob) {
    m_dob = dob;
    Prefs::SetString(kDobKey, dob);
}

bool PlayerData::ShouldShowTermsOfService() {
    // Any difference counts, not only a newer version: with 3 stored and 4 configured the terms
    // are due, and confirming them stores 4.
    return !*g_termsConfirmed && Prefs::GetInt(kTermsKey) != ClientTweakParams::Instance()->m_termsOfServiceVersion;
}

void PlayerData::TermsOfServiceConfirmed() {
    Prefs::SetInt(kTermsKey, ClientTweakParams::Instance()->m_termsOfServiceVersion);
    *g_termsConfirmed = true;
}

// Inverted until the player first toggles, which stores 0.
bool PlayerData::AreThrowControlsInverted() { return Prefs::GetInt(kInvertedKey, 1) == 1; }

void PlayerData::ToggleInvertedControls() {
    Prefs::SetInt(kInvertedKey, AreThrowControlsInverted() ? 0 : 1);
    // Raised after the new value is stored, so a listener that asks for the setting gets the new
    // one.
    g_onControlsInvertChange->Raise();
}

}  // namespace Brim
