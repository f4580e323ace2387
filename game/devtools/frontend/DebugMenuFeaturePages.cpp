// The debug menu's pages of the program hub, live play and stadiums mode: where each stands, and a way in.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <imgui.h>

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/live/PhotonManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

/// The season's program as the client holds it, and the hub of its activities.
class DebugMenuProgramHub final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuProgramHub() : DebugMenuPage("Program Hub") {}

private:
    // Redrawn from the player's data on each call, with nothing kept in the page between calls, so
    // what it shows changes as soon as that data does.
    void OnDebugGUI() override {
        // The program is dereferenced below without a check of its own, so this test has to stay
        // ahead of GetSeasonalProgramData. Label returns nothing, which lets a void method draw
        // the message and leave in one statement.
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        const auto program = PlayerData::GetSeasonalProgramData();
        DebugMenu::Label(fmt::format("Program : {0} ({1}), points : {2}", program->ProgramId(),
                                     EnumName(program->State()), program->Points()));
        DrawSaga(*program->SagaMap());
        DebugMenu::Label("The program's activities and its saga open from the mode select's program panel.");
        // The hub is entered through a flow event and not by opening a screen from here. The
        // payload goes with the event and names no particular tab.
        if (DebugMenu::Button("Open the program hub"))
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_LIVEHUB",
                                                                      Make<LiveHubStateData>(eLiveHubTab::None));
    }

    /// The saga's chests, and the currencies that it pays and that its sections cost.
    static void DrawSaga(const SagaMapData& saga) {
        // A saga without nodes ends here, so the counts, currencies and node lookup below deal
        // only with a map that has some.
        if (saga.Nodes().empty()) return DebugMenu::Label("Saga : none");
        // Joins the enum names with commas, and gives "nothing" for an empty list so that the
        // sentence built from it still reads whole: "It pays nothing, and its sections cost
        // nothing".
        const auto names = [](const std::vector<eResourceType>& types) {
            std::vector<std::string> names;
            for (const eResourceType type : types) names.push_back(EnumName(type));
            return names.empty() ? std::string("nothing") : fmt::format("{}", fmt::join(names, ", "));
        };
        // Both lists start empty and are filled by the two calls that follow, which take them as
        // arguments and whose results are read from there.
        std::vector<eResourceType> pays, costs;
        saga.GetRewardedResourceTypes(pays);
        saga.AddCostCurrencies(costs);
        DebugMenu::Label(fmt::format("Saga : {0}, chests {1} of {2} collected", saga.Id(),
                                     saga.GetNumCollectedRewards(), saga.GetNumRewards()));
        DebugMenu::Label(fmt::format("It pays {0}, and its sections cost {1}", names(pays), names(costs)));
        // Zero is a valid index, the first node, so only a negative value stands for no ready
        // node.
        const int ready = saga.GetFirstReadyNodeIndex();
        if (ready < 0) return DebugMenu::Label("No node is ready");
        // The cast below relies on this test: any other ready node is reported by its index alone
        // and never treated as a match.
        if (!saga.IsMatchNodeActive()) return DebugMenu::Label(fmt::format("Node {0} is ready", ready));
        const auto& match = *saga.Nodes().at(ready).As<SagaMapData::MatchNode>();
        // With node 4, a match power of 900, a lineup of 950 and a true HasAutowinPower, this
        // reads "Node 4 is a match against power 900: the lineup's 950 can auto-win it". The
        // verdict is the node's own answer, not a comparison of the two numbers made here.
        DebugMenu::Label(fmt::format("Node {0} is a match against power {1}: the lineup's {2} {3} auto-win it", ready,
                                     match.m_power, saga.GetLineupPower(), match.HasAutowinPower() ? "can" : "cannot"));
    }
};

/// The live session and the match setup's side of it.
class DebugMenuPvp final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuPvp() : DebugMenuPage("Live Play") {}

private:
    void OnDebugGUI() override {
        const auto live = PhotonManager::Instance();
        // Without a manager only this line changes; the match lines below come from the setup and
        // are drawn either way.
        DebugMenu::Label(fmt::format("Session : {0}", live ? EnumName(live->ConnectionState()) : "no live manager"));
        const InGameModeSetup& setup = InGameModeSetup::Current();
        DebugMenu::Label(fmt::format("Live match : {0}, opponent : {1}, opponent timed out : {2}",
                                     setup.IsPvp ? "True" : "False",
                                     setup.EventOpponentId.empty() ? "(none)" : setup.EventOpponentId,
                                     setup.HasOpponentTimedOut ? "True" : "False"));
        DebugMenu::Label("The session's own switches are on the page Live session.");
    }
};

/// The stadiums as the server last told them: trophies, the current stadium, crates and fuel.
class DebugMenuStadiums final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuStadiums() : DebugMenuPage("Stadiums") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        const auto stadiums = PlayerData::GetStadiumsModeData();
        // GetFuel requires this argument, but the page shows only the amount that the call
        // returns.
        float nextFuel = 0;
        DebugMenu::Label(fmt::format("Trophies : {0}, stadium : {1}", stadiums->TotalTrophies(),
                                     stadiums->CurrentStadium().empty() ? "(none)" : stadiums->CurrentStadium()));
        DebugMenu::Label(
            fmt::format("Crates : {0}, free crate : {1}, fuel : {2}", stadiums->HasCrate() ? "yes" : "none",
                        stadiums->FreeCrate().empty() ? "(none)" : stadiums->FreeCrate(), stadiums->GetFuel(nextFuel)));
        DebugMenu::Label("A made-up win at the second stadium, played over the hub's stadiums.");
        // Looked up again on every draw, so no handle outlives the screen. Without a hub the
        // figures above still show, and only the buttons are left out.
        const auto hub = Hub();
        if (!hub) return DebugMenu::Label("The hub is not loaded");
        if (DebugMenu::Button("Post-match rewards")) hub->DebugTestPostMatchUI();
        if (DebugMenu::Button("Post-match rewards, no crate")) hub->DebugTestPostMatchUINoCrate();
    }

    // Gives null when there is no screen manager, when the screen is not found, or when it lacks
    // the component, so the caller needs a single test.
    static Handle<GameHUBScreen> Hub() {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        const auto screen = screens ? screens->FindScreen("GameHUBScreen", false) : nullptr;
        return screen ? screen->GetComponent<GameHUBScreen>() : nullptr;
    }
};

// Nothing else here creates the pages or refers to them, so each class needs its own registration
// line.
ENGINE_REGISTER(DebugMenuProgramHub);
ENGINE_REGISTER(DebugMenuPvp);
ENGINE_REGISTER(DebugMenuStadiums);

}  // namespace Brim
