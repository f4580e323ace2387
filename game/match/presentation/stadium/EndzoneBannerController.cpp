/*
 * Puts a material on each end zone through the last two slots of the field's renderer. Refresh,
 * which Start runs, looks in the stadium's dressing for an "end_zones" entry. If there is one,
 * ShowCustomised loads the materials it names; if not, SelectBanner builds a path from each team.
 * Both ways end in Paint, which changes one slot and keeps the others.
 */
#include "game/match/presentation/stadium/EndzoneBannerController.h"

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/Assert.h"
#include "framework/core/ListExtensions.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using eTeam = BrimStructure::eTeam;
using Engine::Material;

ENGINE_REGISTER(EndzoneBannerController);

namespace {

/// Whose banner a side without a club plays under.
constexpr auto FREE_AGENTS_HOST = static_cast<eTeam>(17);

// Trimming allows spaces around the commas of a list, so "a, b" loads "a" and "b". A missing
// material is reported and still returned, empty, so the caller has to test it.
Engine::Ref<Material> LoadCustomised(const std::string& name) {
    auto material = Engine::Assets::Load<Material>("StadiumCustomisation/" + Engine::Trim(name));
    KW::Assert::TestFormat(static_cast<bool>(material), "Failed to find endzone material {0}", name);
    return material;
}

}  // namespace

void EndzoneBannerController::Describe(Engine::Type<EndzoneBannerController>& type) {
    type.Field("m_showBothTeamsBanners", &EndzoneBannerController::m_showBothTeamsBanners)
        .Field("m_field", &EndzoneBannerController::m_field)
        .Field("m_pathToDecal", &EndzoneBannerController::m_pathToDecal)
        .Field("m_bannerPrefix", &EndzoneBannerController::m_bannerPrefix);
}

void EndzoneBannerController::Refresh() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const auto& dressing = setup.m_stadiumSetup.m_customisation;
    if (const auto names = dressing.find("end_zones"); names != dressing.end()) return ShowCustomised(names->second);
    SelectBanner(setup.HomeTeam, true);
    // With the flag off, the home team's banner fills both ends.
    SelectBanner(m_showBothTeamsBanners ? setup.AwayTeam : setup.HomeTeam, false);
}

void EndzoneBannerController::SelectBanner(eTeam team, bool home) {
    if (team == eTeam::free_agent) team = FREE_AGENTS_HOST;
    Paint(home, Engine::Assets::Load<Material>(Engine::Format("{0}/{1}_{2}", m_pathToDecal, m_bannerPrefix, team)));
}

void EndzoneBannerController::ShowCustomised(const std::string& materialNames) {
    std::vector<std::string> names = Engine::Split(materialNames, ',');
    // The dressing is only seen: it must not move the play's own stream, or a dressed stadium would play another match.
    if (names.size() > 2) KW::ListExtensions::Reshuffle(names, [] { return Engine::Random::Cosmetic().NextFloat(); });
    // Two names keep their order, home then away. A single name serves both ends, and of three or
    // more the shuffle decides which two come first.
    const auto home = LoadCustomised(names.at(0));
    const auto away = LoadCustomised(names.at(names.size() > 1 ? 1 : 0));
    // Both are loaded before either is painted, so one missing material leaves both end zones as
    // they were.
    if (!home || !away) return;
    Paint(true, home);
    Paint(false, away);
}

void EndzoneBannerController::Paint(bool home, Engine::Ref<Material> material) {
    auto materials = m_field->SharedMaterials();
    // Counted from the end: of five materials, the home end zone is index 3 and the away one index
    // 4. The renderer needs at least two.
    materials.at(materials.size() - (home ? 2 : 1)) = std::move(material);
    m_field->SetSharedMaterials(std::move(materials));
}

}  // namespace Brim
