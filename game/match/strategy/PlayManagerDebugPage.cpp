#include <imgui.h>

#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using Engine::Ref;
using KW::Shared::DebugMenu;

constexpr const char* kPage = "Plays";

template <class Play>
const char* NameOf(const Ref<Play>& play) {
    return play ? play->m_name.c_str() : "";
}

/// A button for each play that passes the test, which forces it or lets it go. Says whether one was pressed.
template <class Play, class Test>
bool ForceButtons(const char* heading, const std::vector<Ref<Play>>& plays, Ref<Play>& forced, Test test) {
    if (!ImGui::TreeNode(heading)) return false;
    bool pressed = false;
    for (const Ref<Play>& play : plays) {
        if (!test(*play) || !ImGui::RadioButton(NameOf(play), play == forced)) continue;
        forced = play == forced ? nullptr : play;
        pressed = true;
    }
    ImGui::TreePop();
    return pressed;
}

void DrawHeatBounds(HeatSettings& heat) {
    ImGui::SliderFloat("Play Heat Min", &heat.m_playMin, -1, 1);
    ImGui::SliderFloat("Play Heat Max", &heat.m_playMax, -1, 1);
    ImGui::SliderFloat("Play Type Heat Min", &heat.m_playTypeMin, -1, 1);
    ImGui::SliderFloat("Play Type Heat Max", &heat.m_playTypeMax, -1, 1);
}

}  // namespace

void PlayManager::Start() {
    if (const auto menu = DebugMenu::Instance()) menu->Register(kPage, {this, &PlayManager::DrawDebugPage});
}

void PlayManager::OnDestroy() {
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(kPage, {this, &PlayManager::DrawDebugPage});
}

void PlayManager::DrawDebugPage() {
    if (!LastOffensive) return;

    ImGui::Text("Offensive: %s, Defensive: %s", NameOf(LastOffensive), NameOf(LastDefensive));
    Game& game = *Game::Instance();
    if (ImGui::Checkbox("Show Defensive Play", &ShowDefensivePlay) && game.PlayState() == ePlayState::Prep)
        game.ResetPlay(false, false, false);
    ImGui::Checkbox("Running Plays Only", &RunningPlaysOnly);
    DrawHeatBounds(InGameModeSetup::Current().GameplayConfig->m_heatSettings);

    const auto isRun = [](const OffensivePlay& play) { return play.m_type == eOffensivePlayType::Run; };
    const auto isPass = [&](const OffensivePlay& play) { return IsScrimmagePlay(play.m_type) && !isRun(play); };
    bool forced =
        ForceButtons("Defences", RandomDefensivePlays, ForceDefensive, [](const DefensivePlay&) { return true; });
    forced |= ForceButtons("Passes", m_offensivePlays, ForceOffensive, isPass);
    forced |= ForceButtons("Runs", m_offensivePlays, ForceOffensive, isRun);
    if (forced) RestartOffer();
}

void PlayManager::RestartOffer() {
    PickRandomPlays(false, false);
    Game& game = *Game::Instance();
    game.ApplyPlay(OffensivePlays().at(0));
    game.ApplyPlay(DefensivePlays().at(0));
    game.ResetPlay(false, false, false);
}

}  // namespace Brim
