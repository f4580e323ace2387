/*
 * Holds the list of touchdown celebrations and draws a debug page on which one of them, or a
 * player type, can be forced. Offer stores the list in a global and also gives it to the manager
 * if there is one, so either may come first. The page writes the selected index and the player
 * type, which other code reads through OverrideAnimation and OverridePlayerType. AnimData answers
 * for itself whether the stadium blocks it and which timeline suits a scorer.
 */
#include "game/match/figure/CelebrationManager.h"

#include <imgui.h>

#include "engine/core/Format.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;

constexpr const char* PAGE = "Celebrations";
Engine::Global<std::vector<AnimData>> g_offered;
constexpr eSpecialPlayerType PLAYER_TYPES[] = {eSpecialPlayerType::None, eSpecialPlayerType::Orvane,
                                               eSpecialPlayerType::Luminous};

void DrawStadium() {
    const std::string& scene = InGameModeSetup::Current().m_stadiumSetup.m_scene;
    DebugMenu::Label("Stadium: " + (scene.empty() ? std::string("Unknown") : scene));
    // A scene without metadata gets just the name line, since the details come from that record.
    if (const auto* stadium = StadiumParams::Instance()->GetStadiumMetadata(scene)) {
        DebugMenu::Label(Engine::Format("Indoor: {0} | Blocked: {1} animations", stadium->m_isIndoor ? "True" : "False",
                                        static_cast<int>(stadium->m_blockedTouchdownAnimations.size())));
    }
}

bool RadioButton(const std::string& text, bool isSelected) {
    const bool pressed = ImGui::RadioButton(text.c_str(), isSelected);
    DebugMenu::RecordItem(text, true);
    return pressed;
}

}  // namespace

void AnimData::Describe(Engine::Type<AnimData>& type) {
    type.Field("Timeline", &AnimData::Timeline)
        .Field("CameraId", &AnimData::CameraId)
        .Field("TeamCount", &AnimData::TeamCount)
        .Field("Weight", &AnimData::Weight)
        .Field("Variations", &AnimData::Variations);
}

bool AnimData::IsBlocked() const {
    const auto stadiums = StadiumParams::Instance();
    // Without stadium parameters nothing counts as blocked. Otherwise the base timeline name has
    // to match an entry of the stadium's list exactly.
    return stadiums && std::ranges::count(stadiums->GetBlockedAnimationsForCurrentStadium(), Timeline) > 0;
}

std::string AnimData::TimelineFor(eSpecialPlayerType scorer) const {
    // A scorer's type matters just when the celebration is flagged for it: "Dance" with the Orvane
    // flag becomes "Dance_Orvane", and without the flag it stays "Dance".
    if (scorer == eSpecialPlayerType::Orvane && HasVariation(eAnimVariations::Orvane)) return Timeline + "_Orvane";
    if (scorer == eSpecialPlayerType::Luminous && HasVariation(eAnimVariations::Luminous))
        return Timeline + "_Luminous";
    return Timeline;
}

ENGINE_REGISTER(CelebrationManager);

const AnimData* CelebrationManager::OverrideAnimation() const {
    // The pointer leads into m_data, so it must not be kept across an Offer, which replaces the
    // list.
    return m_selectedAnimIndex >= 0 ? &m_data.at(m_selectedAnimIndex) : nullptr;
}

void CelebrationManager::Offer(const std::vector<AnimData>& data) {
    *g_offered = data;
    if (const auto manager = Instance()) manager->m_data = data;
}

void CelebrationManager::Start() {
    // A list that has already arrived through Offer or been set directly is left alone.
    if (m_data.empty()) m_data = *g_offered;
    if (const auto menu = DebugMenu::Instance()) menu->Register(PAGE, {this, &CelebrationManager::DrawDebugPage});
}

void CelebrationManager::OnDestroy() {
    // The menu may be gone before this object is, hence the check. The page name and callback
    // match those given in Start.
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(PAGE, {this, &CelebrationManager::DrawDebugPage});
}

void CelebrationManager::DrawDebugPage() {
    DebugMenu::Label("Force Player Variation");
    // An empty optional means that no type is forced. That differs from the None button, which
    // forces the ordinary type.
    if (RadioButton("[Off]", !OverridePlayerType)) OverridePlayerType.reset();
    for (const eSpecialPlayerType type : PLAYER_TYPES) {
        ImGui::SameLine();
        if (RadioButton(std::string(Engine::EnumName(type)), OverridePlayerType == type)) OverridePlayerType = type;
    }

    DebugMenu::Label("Force Animation");
    DrawStadium();
    for (int index = 0; index < std::ssize(m_data); ++index) DrawCelebration(index);
}

void CelebrationManager::DrawCelebration(int index) {
    const AnimData& data = m_data[index];
    const bool isBlocked = data.IsBlocked();
    // Taken before the button is drawn, so that a click on the selected entry can be told from a
    // click on another one.
    const bool isSelected = index == m_selectedAnimIndex;
    // A colour is pushed in both cases, so the pop below needs no condition.
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(isBlocked ? ImGuiCol_TextDisabled : ImGuiCol_Text));
    if (RadioButton(data.Timeline + (isBlocked ? " (BLOCKED)" : ""), isSelected)) {
        if (isBlocked && !isSelected)
            Engine::Log::Warning("[Debug Override] Forcing blocked animation: " + data.Timeline);
        // Radio buttons do not switch off by themselves; a second click on the same entry puts the
        // index back to -1, which forces nothing.
        m_selectedAnimIndex = isSelected ? -1 : index;
    }
    ImGui::PopStyleColor();
    constexpr std::pair<eAnimVariations, const char*> VARIATION_LABELS[] = {
        {eAnimVariations::Orvane, "Has Orvane Variation"}, {eAnimVariations::Luminous, "Has Luminous Variation"}};
    for (const auto& [variation, label] : VARIATION_LABELS) {
        // Skipped before SameLine and the colour push, so an absent variation leaves neither a gap
        // nor an unmatched push.
        if (!data.HasVariation(variation)) continue;
        // Set apart and dimmed, so that it does not read as part of the celebration's name.
        ImGui::SameLine(0, 2 * ImGui::GetFontSize());
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        DebugMenu::Label(label);
        ImGui::PopStyleColor();
    }
}

}  // namespace Brim
