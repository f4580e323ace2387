/*
 * Checks the rules of OldThrowLesson that can be asked without a match: when the instructions
 * reopen, whether a linebacker blocks a pass, which timing message fits, and whom each defender
 * covers. The fixture builds players that are given nothing but a role and groups them into lists.
 * The order of those lists matters, since several of the rules go by a player's place in them. The
 * tests call static functions or a small counter and step no frames.
 */
#include "game/tutorial/OldThrowLesson.h"

#include "engine/scene/SceneObject.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/players/Player.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class OldThrowLessonTest : public GameDataTest {
protected:
    /// A player of that role, who is never put on the field.
    static PlayerHandle Figure(eRole role) {
        const Handle<SceneObject> figure = SceneObject::Create(EnumName(role));
        figure->SetActive(false);
        figure->AddComponent<KW::Frontend::UIDataDictionary>();
        const PlayerHandle player = figure->AddComponent<Player>();
        player->Role = role;
        return player;
    }
    // The players come out in the order of the roles, and a repeated role gives a separate player,
    // so a test can tell two of the same role apart by index.
    static PlayerList Side(std::initializer_list<eRole> roles) {
        PlayerList side;
        for (const eRole role : roles) side.push_back(Figure(role));
        return side;
    }
};

TEST_F(OldThrowLessonTest, TheInstructionsOpenAtTheThresholdOfFailedLeadingPassesAndThenAtEverySecondOne) {
    struct Case {
        int threshold;
        std::vector<bool> opens;  ///< At each failure in turn.
    };
    // A threshold of 3 opens at failures 3, 5 and 7. Zero and below never open, although counting
    // every second failure from 0 would otherwise hit failure 2.
    for (const auto& [threshold, opens] : {
             Case{3, {false, false, true, false, true, false, true}},
             Case{1, {true, false, true, false, true}},
             Case{2, {false, true, false, true}},
             Case{0, {false, false, false, false}},
             Case{-1, {false, false, false}},
         }) {
        // The counter remembers its failures, so each case needs a fresh one.
        OldThrowLesson::LeadingFails fails(threshold);
        for (size_t failure = 0; failure < opens.size(); ++failure)
            EXPECT_EQ(fails.Fail(), opens[failure]) << "threshold " << threshold << ", failure " << failure + 1;
    }
}

TEST_F(OldThrowLessonTest, TheLinebackerTakesTheMovingPassUntilTheReceiverIsPastHimAndClear) {
    const Vector3 linebacker{0, 0, 8};
    struct Case {
        Vector3 receiver;
        bool isBlocked;
    };
    // Short of the linebacker the lane is blocked at whatever distance; past him the distance
    // decides. The diagonal case lies 1.5 off on both axes, about 2.12 away and so within 2.3,
    // while 2.4 straight across is clear.
    for (const auto& [receiver, isBlocked] : {
             Case{{-10, 0, 6}, true},      // far off, yet to cross
             Case{{-0.5f, 0, 8}, true},    // just short of him
             Case{{1, 0, 8}, true},        // past him, but within reach
             Case{{1.5f, 0, 9.5f}, true},  // still within reach, on the diagonal
             Case{{2.4f, 0, 8}, false},    // past him and clear
             Case{{10, 0, 4}, false},
         })
        EXPECT_EQ(OldThrowLesson::IsLaneBlocked(receiver, linebacker, 2.3f), isBlocked)
            << receiver.x << ", " << receiver.z;
    // The receiver is 1 away, which a reach of 0.5 no longer covers.
    EXPECT_FALSE(OldThrowLesson::IsLaneBlocked({1, 0, 8}, linebacker, 0.5f));
}

TEST_F(OldThrowLessonTest, APassReachedByTheFirstDefenderWasLateAndByAnyOtherEarly) {
    const PlayerList defence = Side({eRole::cb, eRole::lb, eRole::cb});
    const PlayerHandle receiver = Figure(eRole::wr);
    EXPECT_EQ(OldThrowLesson::TimingMessage(defence[0], defence), "ThrowBall_ThrowBallTooLate");
    EXPECT_EQ(OldThrowLesson::TimingMessage(defence[1], defence), "ThrowBall_ThrowBallTooEarly");
    // Same role as the first defender, yet early: the place in the list decides, not the role.
    EXPECT_EQ(OldThrowLesson::TimingMessage(defence[2], defence), "ThrowBall_ThrowBallTooEarly");
    // A receiver who dropped it is no defender, however the defence is made up.
    EXPECT_EQ(OldThrowLesson::TimingMessage(receiver, defence), "ThrowBall_ThrowBallTooEarly");
    // With an empty defence there is no first defender to compare with, and the answer must still
    // be the early one.
    EXPECT_EQ(OldThrowLesson::TimingMessage(receiver, {}), "ThrowBall_ThrowBallTooEarly");
}

TEST_F(OldThrowLessonTest, EachDefenderCoversTheReceiverOfHisPlaceInOrderAndTheRestNobody) {
    const PlayerList offence = Side({eRole::qb, eRole::wr, eRole::ol, eRole::te, eRole::wr, eRole::rb, eRole::wr});
    const PlayerList defence = Side({eRole::cb, eRole::cb, eRole::lb, eRole::cb, eRole::cb});
    // Only wr and te count as receivers here, which leaves places 1, 3, 4 and 6 of the offence.
    // Every defender uses up a place, the lb too, so the fifth finds no receiver left.
    const PlayerList expected{offence[1], offence[3], offence[4], offence[6], nullptr};
    for (size_t index = 0; index < defence.size(); ++index)
        EXPECT_EQ(OldThrowLesson::ReceiverToCover(defence[index], defence, offence), expected[index]) << index;
    // A defender who is not in the list has no place in it, and so covers nobody.
    EXPECT_EQ(OldThrowLesson::ReceiverToCover(Figure(eRole::cb), defence, offence), nullptr);
    EXPECT_EQ(OldThrowLesson::ReceiverToCover(defence[0], defence, Side({eRole::qb, eRole::ol})), nullptr);
}

}  // namespace
}  // namespace Tests
