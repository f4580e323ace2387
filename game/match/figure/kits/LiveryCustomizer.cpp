#include "game/match/figure/kits/LiveryCustomizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/device/DeviceSettings.h"
#include "game/match/figure/kits/PlayerNumberWidget.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/matchsetup/teams/TeamData.h"

namespace Brim {

using namespace Engine;

namespace {

/// Made ahead of a match, on a still screen. Each costs a software driver some 2.5 ms of filling, mostly its number.
constexpr int kKitsAheadPerFrame = 3;
/// About as many as a match wears: both sides' starters, then those first to come on. The rest are made when they are
/// first worn, as they would be without any made ahead, so that the squads' benches add nothing to a match's memory.
constexpr std::size_t kKitsAhead = 24;

/// This club's lettering has a second set of digits, for the first of two.
constexpr int TEAM_WITH_LEADING_DIGITS = 22;

Ref<RenderTexture> MakeTexture(int size, std::string name) {
    const Ref<RenderTexture> texture = Make<RenderTexture>(size, size, 0);
    texture->name = std::move(name);
    return texture;
}

const TeamParams::PlayerNumber* NumberStyle(BrimStructure::eTeam team, TeamParams::eKitType kitType) {
    const TeamParams::Team* club = TeamParams::Instance()->GetTeam(team);
    if (!club) return nullptr;
    if (kitType == TeamParams::eKitType::home) return &club->m_homeNumber;
    return kitType == TeamParams::eKitType::away ? &club->m_awayNumber : &club->m_altNumber;
}

/// Both sides' players in the order in which plays take them, the first of each role before the second of any, so that
/// those who start the match come first.
std::vector<Ref<PlayerStats>> InTurnToPlay() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const Ref<TeamData> sides[] = {setup.PlayerTeam(), setup.OpponentTeam()};
    struct Turn {
        int rank;  ///< Among the players of his role on his side.
        std::size_t place;
        int side;
        Ref<PlayerStats> player;
    };
    std::vector<Turn> turns;
    for (int side = 0; side < 2; ++side) {
        std::map<eRole, int> ofRole;
        for (std::size_t place = 0; place < sides[side]->m_allocationOrder.size(); ++place) {
            const Ref<PlayerStats>& player = sides[side]->m_players.at(sides[side]->m_allocationOrder[place]);
            turns.push_back({ofRole[player->m_role]++, place, side, player});
        }
    }
    std::ranges::sort(turns, {}, [](const Turn& turn) { return std::tuple(turn.rank, turn.place, turn.side); });
    std::vector<Ref<PlayerStats>> players;
    for (const Turn& turn : turns) players.push_back(turn.player);
    return players;
}

TeamParams::eKitType KitTypeOf(const PlayerStats& player) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    if (setup.AreKitsOverridden) return player.m_isPlayerTeam ? setup.OverridePlayerKit : setup.OverrideOpponentKit;
    const bool isHome = setup.HomeTeam == setup.AwayTeam ? player.m_isPlayerTeam : player.m_team == setup.HomeTeam;
    return TeamParams::Instance()->GetKitType(setup.HomeTeam, setup.AwayTeam, isHome);
}

}  // namespace

void LiveryCustomizer::Describe(Type<LiveryCustomizer>& type) {
    type.Field("m_playerNumberStyles", &LiveryCustomizer::m_playerNumberStyles)
        .Field("m_editMode", &LiveryCustomizer::m_editMode);
}

ENGINE_REGISTER(LiveryCustomizer);

std::string LiveryCustomizer::NumberText(int playerNumber, eTeam team) {
    std::string text = playerNumber < 0 ? "00" : std::to_string(playerNumber);
    if (static_cast<int>(team) == TEAM_WITH_LEADING_DIGITS && text.size() > 1)
        text[0] = PlayerNumberWidget::LEADING_DIGITS[text[0] - '0'];
    return text;
}

void LiveryCustomizer::Start() { StartRoutine(Prepare()); }

Routine LiveryCustomizer::Prepare() {
    while (!KW::DeviceSettings::Initialized()) co_await NextFrame();
    TakeTextureSize();
    for (const Handle<SceneObject>& style : m_playerNumberStyles)
        m_canvasObjects.emplace_back(Instantiate(style, GetTransform()))->SetActive(false);
    m_bakeMaterial = Make<Material>(*Assets::Load<Material>("Materials/BakePlayerNumber"));
    m_bakeMaterial->name = "LiveryCustomizer";
}

Ref<Material> LiveryCustomizer::GenerateKit(int playerNumber, eTeam team, TeamParams::eKitType kitType,
                                            bool isPlayerTeam) {
    const std::string key = fmt::format("{}_{}_{}", EnumName(team), EnumName(kitType), playerNumber);
    if (m_generatedKits.empty()) TakeTextureSize();
    Ref<Material>& kit = m_generatedKits[key];
    if (kit && !m_editMode) return kit;

    kit = Make<Material>(*LoadKit(team, kitType, isPlayerTeam));
    kit->name = key;
    const Ref<RenderTexture> texture = MakeTexture(m_decalTexSize, key);
    BakePlayerNumber(*texture, kit->MainTexture(), NumberText(playerNumber, team), NumberStyle(team, kitType));
    kit->SetMainTexture(texture);
    return kit;
}

Ref<Material> LiveryCustomizer::GenerateKit(const PlayerStats& player) {
    const int number = player.IsShadowPlayer ? NO_NUMBER : player.m_playerNumber;
    return GenerateKit(number, player.m_team, KitTypeOf(player), player.m_isPlayerTeam);
}

Routine LiveryCustomizer::GenerateMatchKits() {
    if (m_editMode) co_return;
    int madeThisFrame = 0;
    for (const Ref<PlayerStats>& player : InTurnToPlay()) {
        if (m_madeAhead.size() >= kKitsAhead) break;
        const std::size_t made = m_generatedKits.size();
        const Ref<Material> kit = GenerateKit(*player);
        if (m_generatedKits.size() == made) continue;
        m_madeAhead.insert(kit->name);
        if (++madeThisFrame < kKitsAheadPerFrame) continue;
        madeThisFrame = 0;
        co_await NextFrame();
    }
}

void LiveryCustomizer::FreeKitsMadeAhead() {
    for (const std::string& key : std::exchange(m_madeAhead, {})) {
        if (const auto kit = m_generatedKits.extract(key)) Release(kit.mapped());
    }
}

void LiveryCustomizer::TakeTextureSize() {
    // The server's overrides for this device may have come since the start, and often before the first kit.
    const int size = KW::DeviceSettings::PlayerKitTextureSize();
    if (m_renderTexture && size == m_decalTexSize) return;
    m_decalTexSize = size;
    m_renderTexture = MakeTexture(size / 2, "PlayerNumberTexture");
}

Ref<Material> LiveryCustomizer::LoadKit(eTeam team, TeamParams::eKitType kitType, bool isPlayerTeam) {
    const std::string path = fmt::format("Materials/Kits/{}_{}", EnumName(team), EnumName(kitType));
    if (Assets::Exists(path)) return Assets::Load<Material>(path);
    if (m_teamWarnings.insert(team).second) Log::Warning("There is no kit " + path);
    return Assets::Load<Material>(isPlayerTeam ? "Materials/Player/Home" : "Materials/Player/Away");
}

bool LiveryCustomizer::RenderNumber(const std::string& text, const TeamParams::PlayerNumber* numberDef) {
    // The style comes with the game data, which may name one that this build does not have.
    int style = numberDef ? numberDef->m_style : 0;
    if (style < 0 || style >= std::ssize(m_canvasObjects)) {
        if (m_canvasObjects.empty()) return false;
        Log::Warning(fmt::format("There is no number style {}, so the first is used", style));
        style = 0;
    }
    SceneObject& canvas = *m_canvasObjects[style];
    const Handle<Camera> camera = canvas.GetComponentInChildren<Camera>(true);
    camera->targetTexture = m_renderTexture;
    canvas.SetActive(true);
    const Handle<PlayerNumberWidget> widget = canvas.GetComponent<PlayerNumberWidget>();
    widget->Init(numberDef);
    widget->SetText(text);
    camera->Render();
    canvas.SetActive(false);
    return true;
}

Gpu::PixelRect DecalFootprint(const TeamParams::PlayerNumberDecal& decal, int size) {
    // The shader turns the kit's coordinates about the decal's middle and scales them by its size; the rectangle that
    // it prints into, turned back, reaches this far from the middle.
    const float turn = glm::radians(decal.m_rot);
    const float c = std::abs(std::cos(turn));
    const float s = std::abs(std::sin(turn));
    const Vector2 scale = glm::abs(decal.m_scale);
    const Vector2 reach = Vector2(c * scale.x + s * scale.y, s * scale.x + c * scale.y) / 2.0f;
    const auto inside = [size](float at) { return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size))); };
    const int left = inside(std::floor((decal.m_pos.x - reach.x) * size) - 1);
    const int bottom = inside(std::floor((decal.m_pos.y - reach.y) * size) - 1);
    const int right = inside(std::ceil((decal.m_pos.x + reach.x) * size) + 1);
    const int top = inside(std::ceil((decal.m_pos.y + reach.y) * size) + 1);
    return {.x = left, .y = bottom, .width = right - left, .height = top - bottom};
}

void LiveryCustomizer::BakePlayerNumber(RenderTexture& target, const Ref<Texture>& tintMap, const std::string& text,
                                        const TeamParams::PlayerNumber* numberDef) {
    if (tintMap) Graphics::Blit(*tintMap, target);
    if (!numberDef || !RenderNumber(text, numberDef)) return;
    for (const TeamParams::PlayerNumberDecal& decal : numberDef->m_decals) {
        m_bakeMaterial->SetFloat("_PlayerNumberPosX", decal.m_pos.x);
        m_bakeMaterial->SetFloat("_PlayerNumberPosY", decal.m_pos.y);
        m_bakeMaterial->SetFloat("_PlayerNumberRot", decal.m_rot);
        m_bakeMaterial->SetVector("_PlayerNumberScale", {decal.m_scale, 0, 0});
        // A decal covers a tenth of the kit or so: shading only its part spares most of a bake.
        Graphics::Blit(*m_renderTexture, target, *m_bakeMaterial, DecalFootprint(decal, target.Width()));
    }
}

void LiveryCustomizer::Release(const Ref<Material>& kit) {
    if (const auto texture = kit ? kit->MainTexture().As<RenderTexture>() : nullptr) texture->Release();
}

void LiveryCustomizer::FreeKitTextures() {
    m_madeAhead.clear();
    for (const auto& [key, kit] : std::exchange(m_generatedKits, {})) Release(kit);
}

}  // namespace Brim
