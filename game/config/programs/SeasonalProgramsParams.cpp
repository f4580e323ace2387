/*
 * Loads the season passes and secondary programs, and works out what to show for a pass: progress,
 * backgrounds, overlay colours and the skin in force. A pass has a free and a premium road, and
 * questions about a tier's position or points go to the longer one, while looks are asked for by
 * road. Looks fall back from the tier's own value to the pass's default. The entry doesn't know
 * when a program began, so GetActiveSkin needs the start time from its caller.
 */
#include "game/config/programs/SeasonalProgramsParams.h"

#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/presentation/textures/SkinningParams.h"

namespace Brim {

using Engine::Ref;
using ProgramDefinition = SeasonalProgramsParams::ProgramDefinition;
using SecondaryProgramDefinition = SeasonalProgramsParams::SecondaryProgramDefinition;

KW_REGISTER_PARAMS(SeasonalProgramsParams);

void SeasonalProgramsParams::BaseProgramDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("default_tab", m_defaultTab);
    s.Serialise("tab_order", m_tabOrder);
    s.Serialise("editions", m_editions);
    s.Serialise("shop_tabs", m_shopTabs);
}

void ProgramDefinition::SkinningParam::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("start_time_offset", m_startTimeOffset);
    s.Serialise("value", m_value);
}

std::optional<Engine::Color> ProgramDefinition::HexToColor(std::string_view hex) {
    // Both prefixes are stripped, so "#FF8000" and "0xFF8000" leave the same six digits.
    const std::string digits = Engine::Replace(Engine::Replace(hex, "0x", ""), "#", "");
    // Eight digits carry an alpha; any other length is cut to at most six, and fewer than three
    // bytes are refused below.
    const std::optional<std::string> bytes = Engine::FromHex(digits.substr(0, digits.size() == 8 ? 8 : 6));
    if (!bytes || bytes->size() < 3) return std::nullopt;
    // The cast to unsigned char matters where char is signed: the byte 80 would otherwise come out
    // negative instead of 128 / 255, about 0.5.
    const auto channel = [&](size_t index) { return static_cast<unsigned char>((*bytes)[index]) / 255.0f; };
    // Without a fourth byte the colour is opaque.
    return Engine::Color{channel(0), channel(1), channel(2), bytes->size() == 4 ? channel(3) : 1};
}

void ProgramDefinition::Serialise(KW::DictSerialiser& s) {
    // This Serialise hides the base's, so the shared fields are handled only because of this call.
    BaseProgramDefinition::Serialise(s);
    s.Serialise("bonus_reward_points", m_bonusRewardPoints);
    s.Serialise("skinning", m_skinning);
    s.Serialise("default_free_background", m_defaultFreeBackground);
    s.Serialise("default_free_gradient_overlay_color", m_defaultFreeGradientOverlayColor);
    s.Serialise("default_premium_background", m_defaultPremiumBackground);
    s.Serialise("default_premium_gradient_overlay_color", m_defaultPremiumGradientOverlayColor);
    s.Serialise("is_premium_enabled", m_isPremiumEnabled);
    s.Serialise("bonus_reward", m_bonusReward);
    // Each road is stored under its own key and numbers its tiers from 0, so the same index can
    // name a tier on both.
    m_rewardRoad.Serialise(s, "reward_road");
    m_premiumRewardRoad.Serialise(s, "premium_reward_road");
}

const RewardRoad& ProgramDefinition::GetLongestRewardRoad() const {
    // Passing the comparison as `premium` picks the road. With both roads empty it returns the
    // empty premium one, so the reference is always valid.
    return GetRoad(m_premiumRewardRoad.Count() >= m_rewardRoad.Count());
}

int ProgramDefinition::GetMaxPoints() const {
    // The larger end of the two roads, which needn't be the longer road's: if ten tiers end at 500
    // points and eight end at 800, the answer is 800.
    return std::max(m_rewardRoad.GetMaxPoints(), m_premiumRewardRoad.GetMaxPoints());
}

float ProgramDefinition::GetNextProgress(int index, int points) const {
    return GetLongestRewardRoad().GetNextProgress(index, points);
}

int ProgramDefinition::GetPointsToComplete(int index) const {
    const RewardRoad& road = GetLongestRewardRoad();
    // The empty road is dealt with first because std::clamp needs its lower bound not to exceed
    // the upper, and here the upper would be -1. After clamping, GetReward can't return null: on
    // five tiers, index 9 gives tier 4 and -2 gives tier 0.
    return road.Count() == 0 ? 0 : road.GetReward(std::clamp(index, 0, road.Count() - 1))->m_points;
}

std::string ProgramDefinition::GetBackgroundImage(int tierIndex, bool premium) const {
    std::string image = GetRoad(premium).GetBackgroundImage(tierIndex);
    // Empty covers both a tier without an image and an index off the road, so either gets the
    // default.
    if (image.empty()) image = premium ? m_defaultPremiumBackground : m_defaultFreeBackground;
    // The program's id goes in front of the default as well, so each program needs its own copy of
    // that image under its id.
    return m_id + "/" + image;
}

std::optional<Engine::Color> ProgramDefinition::GetGradientOverlayColor(int tierIndex, bool premium) const {
    const std::string own = GetRoad(premium).GetGradientOverlayColor(tierIndex);
    // Only an empty value falls back to the default. A tier whose own text isn't a colour gives
    // none.
    return HexToColor(own.empty() ? GetDefaultGradientOverlay(premium) : own);
}

const std::string& ProgramDefinition::GetDefaultGradientOverlay(bool premium) const {
    return premium ? m_defaultPremiumGradientOverlayColor : m_defaultFreeGradientOverlayColor;
}

const ProgramDefinition::SkinningParam* ProgramDefinition::GetActiveSkin(std::string_view skinId,
                                                                         double programStartTs) const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const SkinningParam* latest = nullptr;
    for (const SkinningParam& skin : m_skinning) {
        // A skin that starts exactly now already counts.
        if (skin.m_id != skinId || skin.GetStartTime(programStartTs) > now) continue;
        // Every candidate shares the program's start, so comparing offsets is enough. With offsets
        // 0 and 3600 and a start at 1000, the second takes over at 4600. On equal offsets the one
        // listed first stays.
        if (!latest || skin.m_startTimeOffset > latest->m_startTimeOffset) latest = &skin;
    }
    return latest;
}

void SecondaryProgramDefinition::Serialise(KW::DictSerialiser& s) {
    BaseProgramDefinition::Serialise(s);
    s.Serialise("priority", m_priority);
    s.Serialise("is_timer_shown", m_isTimerShown);
    s.Serialise("enabled", m_enabled);
}

void SeasonalProgramsParams::Awake() {
    // The base's Awake runs first, and then the global list of program textures is replaced as a
    // whole, not added to.
    GameParams::Awake();
    *KW::Frontend::SkinningParams::g_programTextures = {"livehub_about_image",
                                                        "livehub_feature_image",
                                                        "livehub_background_image",
                                                        "activity_about_image",
                                                        "activity_feature_image",
                                                        "activity_background_image",
                                                        "panel_primary_background",
                                                        "panel_primary_icon",
                                                        "panel_secondary_background",
                                                        "panel_secondary_icon",
                                                        "panel_gamehub_shop_background",
                                                        "panel_gamehub_shop_icon",
                                                        "panel_gamehub_program_background",
                                                        "panel_gamehub_program_icon"};
}

void SeasonalProgramsParams::Serialise(KW::DictSerialiser& s) {
    s.SerialiseAsDict("programs", "id", m_programs);
    s.SerialiseAsDict("secondary_programs", "id", m_secondaryPrograms);
}

Ref<ProgramDefinition> SeasonalProgramsParams::GetProgram(std::string_view id) const {
    return KW::ListExtensions::FirstOrDefault(m_programs, &ProgramDefinition::m_id, id);
}

Ref<SecondaryProgramDefinition> SeasonalProgramsParams::GetSecondaryProgramDefinition(std::string_view id) const {
    return KW::ListExtensions::FirstOrDefault(m_secondaryPrograms, &SecondaryProgramDefinition::m_id, id);
}

std::vector<Ref<SecondaryProgramDefinition>> SeasonalProgramsParams::GetSecondaryDefinitions(
    const std::vector<std::string>& ids) const {
    auto programs = m_secondaryPrograms;
    // Erasing from a copy leaves the entry's own list alone and keeps its order. An id that is
    // repeated in `ids` gives its program once, and an unknown one gives nothing.
    std::erase_if(programs, [&](const auto& program) { return std::ranges::count(ids, program->m_id) == 0; });
    return programs;
}

}  // namespace Brim
