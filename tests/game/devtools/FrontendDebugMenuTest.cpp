/*
 * Checks the text and the flags of the rows that the debug menu shows for pack offers. The rows
 * come from static functions given a pack, whether it was seen and when, so no menu is opened. One
 * overload makes the row for the global pause, and another function makes the header.
 */
#include "game/devtools/frontend/FrontendDebugMenu.h"

#include "framework/core/SyncedTime.h"
#include "game/playerdata/packs/PackData.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using Brim::eOfferLocation;
using Brim::FrontendDebugMenu;

class PackOfferRows : public FrameworkTest {
protected:
    PackOfferRows() {
        m_pack->m_id = "offer_1";
        m_pack->m_defId = "pro_pack";
        // Two hours is the wait that the times below are set against. The first and the repeat
        // locations differ, so a row shows which list it took.
        m_pack->m_offerData.m_debounceHours = 2;
        m_pack->m_offerData.m_initialLocations = {eOfferLocation::BOOT_PRE_CALENDAR};
        m_pack->m_offerData.m_repeatLocations = {eOfferLocation::POST_QUICK_MATCH, eOfferLocation::POST_UPGRADE};
    }

    Engine::Ref<Brim::PackData> m_pack = Engine::Make<Brim::PackData>();
    // Read once for each test, so all the offsets in it count from the same moment.
    double m_now = KW::SyncedTime::GetCurrentTimeInSeconds();
};

TEST_F(PackOfferRows, ASeenOfferWaitsItsHoursAndAnUnseenOneIsReadyWhereItFirstAppears) {
    const auto unseen = FrontendDebugMenu::PackOfferRow(*m_pack, false, 0);
    EXPECT_EQ(unseen.SeenStatus, "Unseen");
    EXPECT_EQ(unseen.Locations, "BOOT_PRE_CALENDAR");
    EXPECT_EQ(unseen.TimeUntilNextOffer, "READY");
    EXPECT_FALSE(unseen.CanClear || unseen.CanReset);

    // Seen an hour ago with a wait of two, so the offer isn't ready yet and the repeat locations
    // apply.
    const auto waiting = FrontendDebugMenu::PackOfferRow(*m_pack, true, m_now - 3600);
    EXPECT_EQ(waiting.SeenStatus, "Seen");
    EXPECT_EQ(waiting.Locations, "POST_QUICK_MATCH\nPOST_UPGRADE");
    EXPECT_NE(waiting.TimeUntilNextOffer, "READY");
    EXPECT_FALSE(waiting.NextOfferTime.empty());
    EXPECT_TRUE(waiting.CanClear && waiting.CanReset);

    // Three hours is past the wait of two, so the offer is ready again although it was seen.
    EXPECT_EQ(FrontendDebugMenu::PackOfferRow(*m_pack, true, m_now - 3 * 3600).TimeUntilNextOffer, "READY");
    // A time of zero counts as no time at all: there is nothing to reset and no next offer time to
    // print.
    const auto never = FrontendDebugMenu::PackOfferRow(*m_pack, true, 0);
    EXPECT_FALSE(never.CanReset) << "seen, but with no time to reset";
    EXPECT_TRUE(never.NextOfferTime.empty());
}

TEST_F(PackOfferRows, TheGlobalPauseHasItsOwnRowAndTheHeaderNamesTheColumns) {
    const auto global = FrontendDebugMenu::PackOfferRow(true, m_now - 60, 1);
    EXPECT_EQ(global.Id, "global");
    EXPECT_TRUE(global.CanReset);
    EXPECT_FALSE(global.CanClear);
    EXPECT_EQ(FrontendDebugMenu::PackOfferRow(false, 0, 1).TimeUntilNextOffer, "READY");
    const auto header = FrontendDebugMenu::PackOfferHeader();
    EXPECT_EQ((std::vector<std::string>{header.DefId, header.SeenStatus, header.NextOfferTime}),
              (std::vector<std::string>{"Def ID", "Pack Seen", "Next Offer Time"}));
}

}  // namespace
}  // namespace Tests
