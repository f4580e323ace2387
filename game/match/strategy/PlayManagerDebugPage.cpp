/*
 * Adds a debug menu page that names the current plays, tunes the heat bounds and forces particular
 * plays. Start registers the drawing callback and OnDestroy takes it off again. The buttons merely
 * set ForceDefensive and ForceOffensive; RestartOffer then picks and applies plays anew.
 */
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
    const bool isOpen = ImGui::TreeNode(heading);
    // Comes before the early return, so that a closed heading is recorded too.
    DebugMenu::RecordItem(heading, true);
    if (!isOpen) return false;
    bool pressed = false;
    for (const Ref<Play>& play : plays) {
        if (!test(*play)) continue;
        const bool isPressed = ImGui::RadioButton(NameOf(play), play == forced);
        DebugMenu::RecordItem(play->m_name, true);
        if (!isPressed) continue;
        // Pressing the forced play again lets it go. Passes and runs share one `forced`, so
        // choosing a run replaces a forced pass.
        forced = play == forced ? nullptr : play;
        pressed = true;
    }
    // ImGui wants a pop only for a node that is open, hence none on the early return.
    ImGui::TreePop();
    return pressed;
}

void DrawHeatBounds(HeatSettings& heat) {
    // The pointers lead into the configuration itself, so a slider changes it at once.
    for (const auto& [label, bound] : {std::pair("Play Heat Min", &heat.m_playMin),
                                       {"Play Heat Max", &heat.m_playMax},
                                       {"Play Type Heat Min", &heat.m_playTypeMin},
                                       {"Play Type Heat Max", &heat.m_playTypeMax}}) {
        ImGui::SliderFloat(label, bound, -1, 1);
        DebugMenu::RecordItem(label, true);
    }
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

    DebugMenu::Label(std::string("Offensive: ") + NameOf(LastOffensive) + ", Defensive: " + NameOf(LastDefensive));
    Game& game = *Game::Instance();
    // Outside Prep the switch still changes, but the play under way is not reset.
    if (DebugMenu::Toggle("Show Defensive Play", ShowDefensivePlay) && game.PlayState() == ePlayState::Prep)
        game.ResetPlay(false, false, false);
    DebugMenu::Toggle("Running Plays Only", RunningPlaysOnly);
    DrawHeatBounds(InGameModeSetup::Current().GameplayConfig->m_heatSettings);

    const auto isRun = [](const OffensivePlay& play) { return play.m_type == eOffensivePlayType::Run; };
    // Leaves long and short passes. Kicks and tutorials get no button.
    const auto isPass = [&](const OffensivePlay& play) { return IsScrimmagePlay(play.m_type) && !isRun(play); };
    bool forced =
        ForceButtons("Defences", RandomDefensivePlays, ForceDefensive, [](const DefensivePlay&) { return true; });
    // `|=` still draws the later lists after a press, where `||` would skip them for that frame.
    forced |= ForceButtons("Passes", m_offensivePlays, ForceOffensive, isPass);
    forced |= ForceButtons("Runs", m_offensivePlays, ForceOffensive, isRun);
    if (forced) RestartOffer();
}

// The pick comes first, since the offers are read right after it. at(0) throws if a side has none.
void PlayManager::RestartOffer() {
    PickRandomPlays(false, false);
    Game& game = *Game::Instance();
    game.ApplyPlay(OffensivePlays().at(0));
    game.ApplyPlay(DefensivePlays().at(0));
    game.ResetPlay(false, false, false);
}

}  // namespace Brim
