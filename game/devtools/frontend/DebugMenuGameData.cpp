// The debug menu's page of the game data's switches that the shipped data keeps off, set on the server for everyone,
// and of the match tuning's configurations.

#include <string>

#include "engine/core/Type.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/config/match/GameplayParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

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

/// The quick sale for linked accounts only, the earlier throw lesson and the match tuning.
class DebugMenuGameData final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGameData() : DebugMenuPage("Game data") {}

private:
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
    }
};
ENGINE_REGISTER(DebugMenuGameData);

}  // namespace
}  // namespace Brim
