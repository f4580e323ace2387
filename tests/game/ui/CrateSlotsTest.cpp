#include "framework/core/PerPlayerPrefs.h"
#include "game/ui/modes/crates/CrateChecks.h"
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using CrateSlots = ModelTest;

TEST_F(CrateSlots, ThePipShowsANewCrateFirstThenOneToOpenThenOneUnlocking) {
    const struct {
        const char* crates;
        std::vector<std::string> seen;
        const char* icon;
        const char* state;
    } cases[] = {
        {R"([{"id": "a_tier_1", "state": "unlocking"}, {"id": "b"}, {"id": "c_tier_2", "state": "unlocked"}])",
         {"a_tier_1", "b", "c_tier_2"},
         "c",
         "WaitingForAction"},
        {R"([{"id": "a_tier_1", "state": "unlocking"}, {"id": "b"}, {"id": "c_tier_2", "state": "unlocked"}])",
         {"a_tier_1", "c_tier_2"},
         "b",
         "NewCrate"},
        {R"([{"id": "a_tier_1", "state": "busy"}, {"id": "b_", "state": "unlocking"}])",
         {"a_tier_1", "b_"},
         "b",
         "Unlocking"},
        {R"([{"id": "a_tier_1"}, {"id": "b"}])", {"a_tier_1", "b"}, "a", "WaitingForAction"},
        {"[]", {}, "", ""},
    };
    for (const auto& c : cases) {
        Command("setPlayerStadiumsModeData", std::string(R"({"crates": )") + c.crates + "}");
        KW::PerPlayerPrefs::SetStringList(PlayerStadiumsModeCrates::SeenKey, c.seen);
        std::string icon = "stale", state = "stale";
        StadiumsModeCrateSlotCheck::GetPipData(icon, state);
        EXPECT_EQ(icon, c.icon) << c.crates;
        EXPECT_EQ(state, c.state) << c.crates;
    }
}

}  // namespace
}  // namespace Tests
