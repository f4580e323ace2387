// The debug menu's page of the game data's switches that the shipped data keeps off, set on the server for everyone.

#include <string>

#include "engine/core/Type.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;

/// A switch as the client holds it now; a change goes to the server, whose new game data comes back with the answer.
void DrawSwitch(const std::string& text, bool current, const std::string& id, const std::string& key) {
    bool value = current;
    if (DebugMenu::Toggle(text, value))
        DevelopmentRequests::Hack("set_game_data_switch", {{"id", id}, {"key", key}, {"value", value}});
}

/// The quick sale for linked accounts only, and the earlier throw lesson.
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
    }
};
ENGINE_REGISTER(DebugMenuGameData);

}  // namespace
}  // namespace Brim
