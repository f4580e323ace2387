/*
 * Decides, on a simulated clock, when the chained offer pop-up and the live hub report themselves
 * due after a login. The Take calls both answer and record: a true answer stores a time in the
 * player's prefs, and later answers are measured against it, so the order of calls within a test
 * matters. Each test sets the tweak parameters first, feeds player data in through the server
 * command path where it needs a chain, and then moves the clock between calls.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/hub/LoginPopups.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

constexpr double kHour = 3600;

/// A lesson that lasts until the test says that it is understood.
Routine TeachUntil(std::shared_ptr<bool> understood) {
    while (!*understood) co_await NextFrame();
    // Reached in the first frame that finds the flag set. The routine holds its own share of the
    // flag, so the flag lives as long as either the test or the routine needs it.
    TutorialManager::Instance()->EndGuide(TutorialManager::eLesson::Crafting, true, false);
}

// Has the same name as the class under test and hides it inside the tests, which is why they write
// Brim::LoginPopups in full.
class LoginPopups : public ClientTest {
protected:
    static double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }
    // Skips the clock first and then steps, so that the game has run on the new time before the
    // next check.
    void Pass(double seconds) {
        Time::Skip(seconds);
        Step();
    }

    /// One run of the game data's first chain, begun at `startTs`, with nothing of it bought yet.
    static void RunChain(double startTs) {
        // Takes whichever chain comes first, so no id is fixed here, but the game data must hold
        // at least one chain.
        const std::string chainId = ChainedOffersParams::Instance()->Offers().begin()->first;
        // The start, cut to whole seconds, is part of the schedule id, so a start of 5000.7 ends
        // it in "_5000" and runs begun at different seconds get different ids. The finish lies 100
        // hours ahead, well past the three hours that a test lets go by.
        const Dictionary run{{"id", chainId},
                             {"schedule_id", chainId + "_" + std::to_string(static_cast<int64_t>(startTs))},
                             {"start_ts", startTs},
                             {"finish_ts", Now() + 100 * kHour}};
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
            "setPlayerChainedOfferData", Json::Write(Dictionary{{"active_offers", List{run}}}), nullptr);
    }

    // Returns a reference, so what a test assigns through it changes the parameters that the game
    // reads.
    static LiveHubTweaks& LiveHub() { return ClientTweakParams::Instance()->m_liveHubTweaks; }
};

// If the first pop-up shows at T, the second run begins at about T + 3599 s, later than the stored
// T, and so is due after only one hour of the two. That showing stores a new time, from which the
// last two hours are counted.
TEST_F(LoginPopups, AChainedOfferGreetsOncePerDebounceUnlessANewOneBegan) {
    ClientTweakParams::Instance()->m_chainedOfferTweaks.m_loginDebounceHours = 2;
    EXPECT_FALSE(Brim::LoginPopups::TakeChainedOfferDue()) << "no chain runs for this player";

    RunChain(Now() - kHour);
    EXPECT_TRUE(Brim::LoginPopups::TakeChainedOfferDue());
    EXPECT_EQ(KW::PerPlayerPrefs::GetDouble("chained_offer_login_debounce"), Now());
    EXPECT_FALSE(Brim::LoginPopups::TakeChainedOfferDue()) << "inside the debounce, and begun before the last";

    Pass(kHour);
    RunChain(Now() - 1);
    EXPECT_TRUE(Brim::LoginPopups::TakeChainedOfferDue()) << "a run that began since the last pop-up";
    EXPECT_FALSE(Brim::LoginPopups::TakeChainedOfferDue());

    Pass(2 * kHour);
    EXPECT_TRUE(Brim::LoginPopups::TakeChainedOfferDue()) << "the debounce is over";
}

TEST_F(LoginPopups, NoChainedOfferComesUpOverALesson) {
    using eLesson = TutorialManager::eLesson;
    auto understood = std::make_shared<bool>(false);
    TutorialManager& lessons = *TutorialManager::Instance();
    lessons.RegisterLesson(eLesson::Crafting, std::bind_front(TeachUntil, understood));
    RunChain(Now() - kHour);
    lessons.StartLesson(eLesson::Crafting, false);
    ASSERT_TRUE(lessons.IsActive());
    EXPECT_FALSE(Brim::LoginPopups::TakeChainedOfferDue());
    // A refusal must leave no time behind, or the debounce would hold the offer back once the
    // lesson is over.
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey("chained_offer_login_debounce")) << "nothing was shown";

    *understood = true;
    // Setting the flag ends nothing by itself; frames have to run before the routine sees it.
    EXPECT_TRUE(StepUntil([&] { return !lessons.IsActive(); }));
    EXPECT_TRUE(Brim::LoginPopups::TakeChainedOfferDue()) << "the lesson is over";
}

TEST_F(LoginPopups, TheLiveHubOpensForNewsOrOncePerDebounce) {
    // As the season is new to this player, its tasks and pages are all news.
    LiveHub().m_loginShowForNewTask = LiveHub().m_loginShowForNewAboutInfo = false;
    // With all six kinds of news switched off, the debounce alone decides, until one kind is
    // switched on again below.
    LiveHub().m_loginShowForNewFeature = LiveHub().m_loginShowForNewShopOffers = false;
    LiveHub().m_loginShowForReward = LiveHub().m_loginShowForCollectableTask = false;

    LiveHub().m_loginDebounceHours = -1;
    EXPECT_FALSE(Brim::LoginPopups::TakeLiveHubDue()) << "a negative debounce opens only for news";
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey("show_livehub_debounce"));

    LiveHub().m_loginDebounceHours = 1;
    EXPECT_TRUE(Brim::LoginPopups::TakeLiveHubDue()) << "never opened by itself before";
    // The live hub keeps a dictionary as JSON text under its key, where the chained offer keeps a
    // bare number.
    const std::optional<Value> stored = Json::Parse(KW::PerPlayerPrefs::GetString("show_livehub_debounce"));
    ASSERT_TRUE(stored && stored->IsDictionary());
    EXPECT_EQ(stored->AsDictionary().Get("ts").ToDouble(), Now());
    EXPECT_FALSE(Brim::LoginPopups::TakeLiveHubDue());

    LiveHub().m_loginShowForNewTask = true;
    EXPECT_TRUE(Brim::LoginPopups::TakeLiveHubDue()) << "news open it inside the debounce";
    // No time has passed since the last opening, so without news the hub stays shut again.
    LiveHub().m_loginShowForNewTask = false;
    EXPECT_FALSE(Brim::LoginPopups::TakeLiveHubDue());

    Pass(kHour);
    EXPECT_TRUE(Brim::LoginPopups::TakeLiveHubDue()) << "the debounce is over";
}

}  // namespace
}  // namespace Tests
