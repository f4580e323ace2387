#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/app/live/PhotonPlayerInfo.h"
#include "game/match/rules/PointHistory.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using Brim::PhotonPlayerInfo;
using Engine::List;

/// The other player's record, as this side holds it: its calls write the opponent's side of the match.
class LiveRecord : public StagedMatchTest {
protected:
    void SetUp() override {
        StartStagedMatch();
        m_record->Bind({}, 2, false);
    }

    static List Event(int eventCount, int score) { return {eventCount, "Points_Yards", score, 12.5f, 0, 1, 9}; }
    static std::vector<int> OpponentPoints() {
        std::vector<int> points;
        for (const auto& event : Match().PointHistory().OpponentEvents()) points.push_back(event.m_points);
        return points;
    }

    Engine::Ref<PhotonPlayerInfo> m_record = Engine::Make<PhotonPlayerInfo>();
};

TEST_F(LiveRecord, StoresOnlyTheNextEventAndBanksWhatWasScored) {
    m_record->Receive(PhotonPlayerInfo::ScoreEvent, Event(0, 5));
    // One that comes after a gap waits for the history, and a repeat is dropped; the first mismatch is reported.
    m_record->Receive(PhotonPlayerInfo::ScoreEvent, Event(2, 7));
    m_record->Receive(PhotonPlayerInfo::ScoreEvent, Event(0, 5));
    EXPECT_EQ(TakeLogged("event_count_mismatch").size(), 1u);
    m_record->Receive(PhotonPlayerInfo::BankEvent, Event(1, 40));
    EXPECT_EQ(OpponentPoints(), (std::vector{5, 40}));
    EXPECT_EQ(Score().second, 45);
    EXPECT_EQ(Match().State().UnbankedOpponentPoints, 0);

    m_record->Receive(PhotonPlayerInfo::ScoreEvent, Event(2, 3));
    m_record->Receive(PhotonPlayerInfo::WipeEvent, {3, "Points_Intercepted", 20.0f, 0, 2, 0});
    EXPECT_EQ(OpponentPoints(), (std::vector{5, 40, 3, -3}));
    EXPECT_EQ(Score().second, 45);
}

TEST_F(LiveRecord, RefusesCallsWhoseArgumentsDoNotFitAndPlaysOn) {
    for (const List& args :
         {List{"0", "text", 5, 1.0f, 0, 1, 0}, List{0, "text", 5}, List{0.5, "text", 5, 1.0f, 0, 1, 0}})
        m_record->Receive(PhotonPlayerInfo::ScoreEvent, args);
    m_record->Receive(99, List{});
    // A variable that the rules do not sync is not handed to them.
    m_record->Receive(PhotonPlayerInfo::SyncNetVariable, {"PLAYS_REMAINING", "", 0.0f});
    EXPECT_TRUE(OpponentPoints().empty());

    m_record->Receive(PhotonPlayerInfo::ScoreEvent, Event(0, 5));
    EXPECT_EQ(OpponentPoints(), (std::vector{5}));
}

TEST_F(LiveRecord, RefusesPointsThatNoMatchCanScoreAndPlaysOn) {
    std::vector<std::string> warnings;
    Engine::Log::OnMessage().Add(&m_owner, [&](const Engine::LogMessage& message) {
        if (message.level == Engine::eLogLevel::Warning) warnings.push_back(message.text);
    });
    for (const int call : {PhotonPlayerInfo::ScoreEvent, PhotonPlayerInfo::BankEvent})
        for (const int score : {-1, -40, 1001, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
            m_record->Receive(call, Event(0, score));
    EXPECT_EQ(warnings.size(), 10u) << testing::PrintToString(warnings);
    EXPECT_TRUE(OpponentPoints().empty());
    EXPECT_EQ(Score().second, 0);
    // Refused without asking for the history: the next event is still the first.
    EXPECT_TRUE(TakeLogged("event_count_mismatch").empty());

    // A flood of the largest events that pass stops where a match's total would, and the sums never wrap.
    for (int sent = 0; sent < 1200; ++sent)
        m_record->Receive(PhotonPlayerInfo::BankEvent, Event(static_cast<int>(OpponentPoints().size()), 1000));
    EXPECT_EQ(Score().second, 1'000'000);
    EXPECT_EQ(OpponentPoints().size(), 1000u);
}

TEST_F(LiveRecord, TheOwnRecordAnswersAHistoryRequestOnlyFromAPositionItHas) {
    const auto own = Engine::Make<PhotonPlayerInfo>();
    own->Bind({}, 1, true);
    Match().PointHistory().AddScoreEvent(true, "Points_Yards", 4, nullptr, 1, 4);
    // Out of range either way: refused, and the match goes on.
    for (const int position : {-1, 2, 1 << 30}) own->Receive(PhotonPlayerInfo::RequestHistory, {position});
    own->Receive(PhotonPlayerInfo::RequestHistory, {0});
    EXPECT_EQ(Match().PointHistory().PlayerEvents().size(), 1u);
}

TEST_F(LiveRecord, KnowsWhenItsPlayerHasLoadedAndFinished) {
    const auto own = Engine::Make<PhotonPlayerInfo>();
    own->Bind({}, 1, true);
    EXPECT_EQ(own->GetLoadTime(), -1);
    own->SetState(PhotonPlayerInfo::eState::Loading, 3);
    own->SetState(PhotonPlayerInfo::eState::Loaded, 7.5f);
    own->SetState(PhotonPlayerInfo::eState::Loaded, 9);
    EXPECT_EQ(own->GetLoadTime(), 4.5f);
    EXPECT_EQ(own->LastStateTime, 7.5f);
    EXPECT_TRUE(own->HasLoaded());
    EXPECT_FALSE(own->HasFinished());
    own->SetState(PhotonPlayerInfo::eState::ForfeitSubmitted, 20);
    EXPECT_TRUE(own->HasFinished());

    // A copy's state is unknown until its record has arrived.
    EXPECT_EQ(m_record->GetLoadTime(), -1);
    m_record->ApplyRecord({{"PlayerId", "100009"},
                           {"State", 2},
                           {"StateTimes", Engine::Dictionary{{"Loading", 1.0}, {"Loaded", 4.0}}},
                           {"LastStateTime", 4.0}});
    EXPECT_EQ(m_record->GetLoadTime(), 3);
    EXPECT_EQ(m_record->PlayerId, "100009");
}

}  // namespace
}  // namespace Tests
