/*
 * Checks how the tab names in a program's configuration become tabs, and which names draw a
 * warning. The fixture gathers logged warnings; one test compares them with a table of cases, the
 * other expects none from the shipped programs.
 */
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/ui/shop/programs/ProgramActivityScreen.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using eTabs = ProgramActivityScreen::eTabs;

class ProgramActivityTest : public ClientTest {
protected:
    ProgramActivityTest() {
        // The listener captures this fixture and is keyed by the address of a member, so the
        // destructor has to remove it with the same address.
        Log::OnMessage().Add(&m_warningListener, [this](const LogMessage& message) {
            if (message.level == eLogLevel::Warning) m_warnings.push_back(message.text);
        });
    }
    ~ProgramActivityTest() override { Log::OnMessage().Remove(&m_warningListener); }

    Object m_warningListener;
    std::vector<std::string> m_warnings;
};

TEST_F(ProgramActivityTest, TheTabOrderKeepsItsOwnTabsAndPassesOverTheLiveHubs) {
    // Of the seven names in the first case, four are dropped without a word; Arcade in the second
    // is dropped with a warning. An empty order yields the full default list.
    const struct {
        std::vector<std::string> order;
        std::vector<eTabs> tabs;
        std::vector<std::string> warnings;
    } cases[] = {
        {{"SeasonRewards", "SagaMap", "Tasks", "FeatureInfo", "Feature", "FtueTasks", "About"},
         {eTabs::SagaMap, eTabs::Feature, eTabs::About},
         {}},
        {{"Shop", "Arcade", "Events"}, {eTabs::Shop, eTabs::Events}, {"Invalid tab name Arcade in program kickoff"}},
        {{},
         {eTabs::SagaMap, eTabs::Events, eTabs::Crafting, eTabs::Shop, eTabs::About, eTabs::Feature, eTabs::Players},
         {}},
    };
    for (const auto& c : cases) {
        m_warnings.clear();
        EXPECT_EQ(ProgramActivityScreen::ReadTabOrder(c.order, "kickoff"), c.tabs);
        EXPECT_EQ(m_warnings, c.warnings);
    }
}

TEST_F(ProgramActivityTest, NoShippedProgramNamesATabThatNeitherHubHas) {
    // The returned tabs are ignored here, as the warnings they leave behind are what counts.
    for (const auto& program : SeasonalProgramsParams::Instance()->m_programs)
        ProgramActivityScreen::ReadTabOrder(program->m_tabOrder, program->m_id);
    for (const auto& program : SeasonalProgramsParams::Instance()->m_secondaryPrograms)
        ProgramActivityScreen::ReadTabOrder(program->m_tabOrder, program->m_id);
    EXPECT_EQ(m_warnings, std::vector<std::string>());
}

}  // namespace
}  // namespace Tests
