// The debug menu's page of the game data's switches that the shipped data keeps off, set on the server for everyone,
// of the match tuning's configurations, and of a test match in any stadium under any rules.

#include <string>

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/app/GameManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/config/match/GameplayParams.h"
#include "game/config/match/StadiumParams.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/requests/MatchLogic.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

/// A switch as the client holds it now; a change goes to the server, whose new game data comes back with the answer.
void DrawSwitch(const std::string& text, bool current, const std::string& id, const std::string& key) {
    bool value = current;
    if (DebugMenu::Toggle(text, value))
        DevelopmentRequests::Hack("set_game_data_switch", {{"id", id}, {"key", key}, {"value", value}});
}

/// The match tuning's configurations, the first being the default, and the one that the latest match set up took.
void DrawGameplayConfigurations() {
    const auto gameplay = GameplayParams::Instance();
    if (!gameplay) return;
    DebugMenu::BoldLabel("Gameplay configurations");
    const auto& current = InGameModeSetup::Current().GameplayConfig;
    for (const std::string& name : gameplay->GetConfigNames())
        DebugMenu::Label(current && current->m_id == name ? name + " : the latest match's" : name);
}

/// Every stadium that the game data describes, the default first.
std::vector<std::string> StadiumScenes() {
    const StadiumParams& stadium = *StadiumParams::Instance();
    std::vector<std::string> scenes{stadium.m_defaultScene};
    for (const StadiumParams::StadiumMetadata& metadata : stadium.m_stadiumMetadata)
        for (const std::string& scene : metadata.m_scenes)
            if (std::ranges::count(scenes, scene) == 0) scenes.push_back(scene);
    return scenes;
}

std::vector<std::string> RulesScripts() {
    std::vector<std::string> ids;
    for (const Ref<ScriptDefinition>& script : GameScriptParams::Instance()->m_scripts) ids.push_back(script->m_id);
    return ids;
}

/// The quick sale for linked accounts only, the earlier throw lesson, the match tuning and a test match.
class DebugMenuGameData final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGameData() : DebugMenuPage("Game data") {}

private:
    /// A match of no mode, between made-up sides of two fixed clubs, on the tuning for tests: it counts for nothing.
    Routine PlayTestMatch(std::string scene, std::string script) {
        InGameModeSetup& setup = InGameModeSetup::Current();
        setup.InitMatch(eGameMode::NONE, BrimStructure::eTeam::beacons, BrimStructure::eTeam::anvils,
                        "TEXT_Short_beacons", "TEXT_Short_anvils", 0, 0, true);
        setup.DebugSetup(scene, {});
        setup.InitTestMatch(script);
        Make<StartMatchLogic>()->Submit();
        const auto flow = KW::Frontend::FEFlowController::Instance();
        flow->PopAllDynamicFlowFsm();
        flow->SendFlowEvent("ON_GAME");
        co_await WaitUntil([] {
            const auto manager = GameManager::Instance();
            return manager && manager->GameState() == eGameState::InGame && !manager->IsLoading() && Game::Instance();
        });
        for (const std::vector<eRole>& roles : InGameModeSetup::ROLES_GROUPS) {
            setup.GenerateTeam(roles, true, 0, 0.5f, false);
            setup.GenerateTeam(roles, false, 0, 0.5f, false);
        }
    }

    void DrawTestMatch() {
        if (!StadiumParams::Instance() || !GameScriptParams::Instance()) return;
        const auto manager = GameManager::Instance();
        if (!manager || manager->GameState() != eGameState::Frontend) return;
        DebugMenu::BoldLabel("Test match");
        const std::vector<std::string> scenes = StadiumScenes();
        const std::vector<std::string> scripts = RulesScripts();
        if (scripts.empty()) return;
        m_scene = std::clamp(DebugMenu::ListField(m_scene, "Stadium", scenes), 0, static_cast<int>(scenes.size()) - 1);
        m_script =
            std::clamp(DebugMenu::ListField(m_script, "Rules", scripts), 0, static_cast<int>(scripts.size()) - 1);
        if (DebugMenu::Button("Play a test match", "PlayTestMatch") && !m_testMatch.IsRunning()) {
            if (const auto menu = DebugMenu::Instance()) menu->Close();
            m_testMatch = StartRoutine(PlayTestMatch(scenes[m_scene], scripts[m_script]));
        }
    }

    int m_scene = 0;
    int m_script = 0;
    RoutineHandle m_testMatch;

    void OnDebugGUI() override {
        DevelopmentRequests::DrawOutcome();
        if (const auto market = MarketplaceParams::Instance()) {
            DebugMenu::BoldLabel("Quick sale");
            DrawSwitch("Offers for linked accounts only", market->m_showOffersToLinkedAccountsOnly, "marketplace",
                       "offers_to_linked_only");
            DrawSwitch("Sales for linked accounts only", market->m_acceptOffersOnLinkedAccountsOnly, "marketplace",
                       "accept_offers_on_linked_only");
        }
        if (const auto tutorial = TutorialParams::Instance()) {
            DebugMenu::BoldLabel("Lessons");
            DrawSwitch("Three-phase throw lesson", tutorial->m_catchLesson.m_newCatchTutorial, "tutorial",
                       "catch_lesson/new_catch_tutorial");
        }
        DrawGameplayConfigurations();
        DrawTestMatch();
    }
};
ENGINE_REGISTER(DebugMenuGameData);

}  // namespace
}  // namespace Brim
