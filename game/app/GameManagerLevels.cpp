// Loading the front end and the match.

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/socket/ClientSocketController.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/Analytics.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/StadiumParams.h"
#include "game/match/figure/kits/LiveryCustomizer.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/social/ClanChatController.h"

namespace Brim {

using namespace Engine;

namespace {

/// What every match loads before its stadium.
constexpr const char* kCommonScene = "GameCommon";
// PrepareMatch and LoadMatch share this name, so what is warmed up early is the set that loading
// asks for again.
constexpr const char* kMatchShaders = "ShaderVariants/InGame";
/// The template that the common scene's pool copies for every player: reading his model is much of its building.
constexpr const char* kFootballer = "Match/Player";

// On such a device the shader warm-ups are skipped in all three routines that have one, and
// ScenesOf may pick the smaller stadium.
bool IsShortOfMemory() { return KW::Device::Instance().IsLowMemoryDevice(); }

/// Whether the match's camera post-processes what it draws, as the device's settings have it.
bool IsPostProcessing() {
    // Stays false if there are no settings yet, so the caller then skips the warm-up. Both the
    // lookup and the value it found must be true.
    bool isOn = false;
    const auto settings = KW::DeviceSettings::Instance();
    return settings && settings->GetSetting(KW::DeviceSettings::eSetting::POST_PROCESSING, isOn) && isOn;
}

// The main scene comes first, which LoadStadium relies on when it makes the front one active. Each
// group then adds at most one piece: indices {2, 0} ask for piece 2 of group 0 and piece 0 of
// group 1, and if the second has no scene, the result is two names.
std::vector<std::string> ScenesOf(const InGameModeSetup::StadiumSetup& stadium) {
    const std::string& smallStadium = ClientTweakParams::Instance()->m_lowMemoryStadiumSceneAndroid;
    // Only the main scene is swapped on a device short of memory; the modular pieces are added all
    // the same.
    std::vector<std::string> scenes{IsShortOfMemory() && !smallStadium.empty() ? smallStadium : stadium.m_scene};
    for (int group = 0; group < std::ssize(stadium.m_modularIndices); ++group) {
        std::string piece = StadiumParams::Instance()->GetModularScene(group, stadium.m_modularIndices[group]);
        if (!piece.empty()) scenes.push_back(std::move(piece));
    }
    return scenes;
}

}  // namespace

bool GameManager::IsStadiumScene(std::string_view sceneName) const {
    return std::ranges::count(m_stadiumSceneNames, sceneName) > 0;
}

// True as well while the list is empty, before a first stadium has been loaded.
bool GameManager::AllStadiumScenesLoaded() const { return std::ranges::all_of(m_stadiumSceneNames, Scenes::IsLoaded); }

Routine GameManager::PrepareMatch() {
    Scenes::Prepare(kCommonScene);
    // ScenesOf drops empty pieces but passes the main scene's name on as it is, so an empty one is
    // skipped here.
    for (const std::string& scene : ScenesOf(InGameModeSetup::Current().m_stadiumSetup))
        if (!scene.empty()) Scenes::Prepare(scene);
    // Such a device gets only the files read ahead. The steps after this each begin in a new
    // frame, so that no single frame bears them all.
    if (IsShortOfMemory()) co_return;
    co_await NextFrame();
    Graphics::WarmUp(kMatchShaders);
    co_await NextFrame();
    // Together, they cost a frame about what each frame before costs, and the kits, which the kick-off waits for, start
    // a frame sooner.
    Assets::Load<SceneObject>(kFootballer);
    if (IsPostProcessing()) Graphics::WarmUpPostProcessing();
    co_await NextFrame();
    // Awaited, so whoever waits for this routine also waits for the kits.
    if (const auto kits = LiveryCustomizer::Instance()) co_await kits->GenerateMatchKits();
}

Engine::eUnloadOptions GameManager::GetUnloadSceneOptions() const {
    const auto tweaks = ClientTweakParams::Instance();
    return tweaks && tweaks->m_unloadEmbeddedSceneObjects ? eUnloadOptions::UnloadEmbeddedSceneObjects
                                                          : eUnloadOptions::None;
}

// The live connection outlasts only a load into a match; a load of any other state shuts it down.
void GameManager::PreLoadLevel() {
    ClientLink::Get().gameState = GameState();
    const auto live = PhotonManager::Instance();
    if (live && GameState() != eGameState::InGame) live->Shutdown();
}

// Not a coroutine itself: the clocks start at the call, before the routine it returns has run. A
// state other than these two gets an empty routine.
Routine GameManager::LoadState(eGameState gameState) {
    // What happens in a match must not depend on how long the game took to reach it.
    Time::StartLevelClocks();
    if (gameState == eGameState::Frontend) return LoadFrontend();
    return gameState == eGameState::InGame ? LoadMatch() : Routine();
}

void GameManager::OnLoadComplete() { Analytics::OnLoadComplete(); }

// The kits' textures are freed before the scene is loaded, so they don't take up memory beside it.
Routine GameManager::LoadFrontend() {
    if (const auto kits = LiveryCustomizer::Instance()) kits->FreeKitTextures();
    if (!IsShortOfMemory()) Graphics::WarmUp("ShaderVariants/Frontend");
    co_await LoadScene("Frontend");
    KW::DeviceSettings::Instance()->ApplyTargetFramerate(true);
}

Routine GameManager::LoadMatch() {
    if (const auto clanChat = ClanChatController::Instance()) clanChat->LeaveClanChat();
    KW::Server::ClientSocketController::Instance()->Disconnect();
    if (!IsShortOfMemory()) Graphics::WarmUp(kMatchShaders);
    co_await LoadScene(kCommonScene);
    co_await LoadStadium();
    KW::DeviceSettings::Instance()->ApplyTargetFramerate(false);
}

// The names are stored before the first load, so IsStadiumScene already answers for the new
// stadium while its scenes come in. The loop refers into that list across its waits, so nothing
// may change the list until it ends.
Routine GameManager::LoadStadium() {
    m_stadiumSceneNames = ScenesOf(InGameModeSetup::Current().m_stadiumSetup);
    for (const std::string& scene : m_stadiumSceneNames) co_await LoadScene(scene);
    // ScenesOf gives at least one name, so there is a front one.
    Scenes::SetActive(Scenes::Find(m_stadiumSceneNames.front()));
}

// The name is taken by value because the coroutine still needs it after the wait. m_levelLoadOp is
// set only while a scene is loading.
Routine GameManager::LoadScene(std::string scene) {
    const double start = Time::RealtimeSinceStartup();
    m_levelLoadOp = Scenes::Load(scene);
    co_await m_levelLoadOp->Completion();
    m_levelLoadOp = nullptr;
    const auto seconds = static_cast<float>(Time::RealtimeSinceStartup() - start);
    // Only a scene's first load counts. If GameCommon takes 3 seconds and later 1, emplace refuses
    // the second time, the map keeps 3 and nothing more is logged.
    if (m_sceneLoadTimes.emplace(scene, seconds).second) LogSceneLoadTime(scene);
}

void GameManager::LogManagementLoadTimes() {
    // The exchange clears the flag as it reads it, so calls after the first return here.
    if (!std::exchange(m_logManagementLoadTimes, false)) return;
    for (const std::string& scene : m_managementScenes) {
        if (m_sceneLoadTimes.contains(scene)) LogSceneLoadTime(scene);
    }
}

// The scene must have a recorded time, since at() throws without one; both callers see to that.
void GameManager::LogSceneLoadTime(const std::string& scene) const {
    KW::CoreAnalytics::Log("scene_loaded", {{"scene", scene}, {"load_time", m_sceneLoadTimes.at(scene)}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

}  // namespace Brim
