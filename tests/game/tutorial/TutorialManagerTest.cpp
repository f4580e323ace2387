#include "game/tutorial/TutorialManager.h"

#include "framework/core/PerPlayerPrefs.h"

#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;

// The parameters are taken by value because the coroutine lives on across frames, after its caller
// has returned. The shared pointer keeps the awaited value alive for as long.
Routine TeachUntil(std::shared_ptr<eLesson> understood, eLesson lesson, bool isCompulsory) {
    while (*understood != lesson) co_await NextFrame();
    TutorialManager::Instance()->EndGuide(lesson, true, isCompulsory);
}

/// A player who has done no lesson, with lessons that last until the test says that they are understood.
class Tutorial : public ClientTest {
protected:
    // Emptying the tutorial record on the server and signing in again makes the player start with
    // every lesson undone.
    Tutorial() {
        for (const eLesson lesson : TutorialManager::COMPULSORY_LESSONS) Teach(lesson, true);
        for (const eLesson lesson : {eLesson::Kicking, eLesson::Crafting, eLesson::Achievements}) Teach(lesson, false);
        ServerDocument("tutorial", {{"tutorial_bits", List()}});
        SignInAgain();
    }

    void Teach(eLesson lesson, bool isCompulsory) {
        Lessons().RegisterLesson(lesson, std::bind_front(TeachUntil, m_understood, lesson, isCompulsory));
    }
    // One frame is enough for the waiting routine to see the value and end. The value stays set
    // afterwards, so the same lesson started again would end without waiting.
    void Understand(eLesson lesson) {
        *m_understood = lesson;
        Step();
    }
    // Directly after the reboot no lesson may be running; the login then has to start one by
    // itself.
    void SignInAgain() {
        Settle();
        Manager()->RebootPlayer();
        EXPECT_EQ(Lessons().CurrentLesson(), eLesson::None);
        EXPECT_TRUE(StepUntil([] { return Lessons().IsActive(); }));
    }
    static TutorialManager& Lessons() { return *TutorialManager::Instance(); }

    // All registered routines share this one value, so only the lesson it names can end.
    std::shared_ptr<eLesson> m_understood = std::make_shared<eLesson>();
};

TEST_F(Tutorial, TheXPRoadLessonEndsAtOnceEachTimeItStarts) {
    // The compulsory lessons are done first, so that nothing else takes the slot once this lesson
    // leaves it.
    for (const eLesson lesson : TutorialManager::COMPULSORY_LESSONS) Understand(lesson);
    for (int run = 0; run < 2; ++run) {
        Lessons().StartLesson(eLesson::ForceXPRoadCollection, false);
        // Already done before a frame has passed, whereas the slot is checked only after the next
        // one.
        EXPECT_TRUE(Lessons().IsLessonDone(eLesson::ForceXPRoadCollection)) << run;
        Step();
        EXPECT_EQ(Lessons().CurrentLesson(), eLesson::None) << run;
    }
}

TEST_F(Tutorial, CompulsoryLessonsFollowOneAnotherAcrossRestarts) {
    for (const eLesson lesson : TutorialManager::COMPULSORY_LESSONS) {
        // A restart in the middle must resume at this lesson, not at the first.
        if (lesson == eLesson::SelectAffiliation) SignInAgain();
        EXPECT_EQ(Lessons().CurrentLesson(), lesson);
        Understand(lesson);
    }
    EXPECT_FALSE(Lessons().IsActive());
    EXPECT_FALSE(Lessons().CheckForLoginTutorial());
    const auto logged = TakeLogged("tutorial_completed");
    ASSERT_EQ(logged.size(), 5u);
    // The index counts from 0, so the fifth and last lesson is logged as 4.
    EXPECT_EQ(logged.back().At("lesson_index").ToInt(), 4);
}

TEST_F(Tutorial, OnlyKickingJoinsACompulsoryLesson) {
    EXPECT_FALSE(Lessons().CanStartContextual(eLesson::Crafting));
    ASSERT_TRUE(Lessons().CanStartContextual(eLesson::Kicking));
    Lessons().StartLesson(eLesson::Kicking, false);
    EXPECT_EQ(Lessons().CurrentLesson(), eLesson::Kicking);
    Understand(eLesson::Kicking);
    // The compulsory lesson that was interrupted gets the slot back.
    EXPECT_EQ(Lessons().CurrentLesson(), eLesson::RunBall);
    EXPECT_FALSE(Lessons().CanStartContextual(eLesson::Kicking));
}

TEST_F(Tutorial, ALessonThatEndsInItsFirstStepLeavesTheSlotToTheNext) {
    *m_understood = eLesson::RunBall;
    // The value already names RunBall, so its routine ends without waiting a frame. ThrowBall must
    // hold the slot when the call returns, and the lesson that has just ended must not clear it.
    EXPECT_TRUE(Lessons().CheckForLoginTutorial());
    EXPECT_EQ(Lessons().CurrentLesson(), eLesson::ThrowBall);
    Lessons().Reset();
    Understand(eLesson::ThrowBall);
    // Reset dropped the routine, so naming its lesson no longer marks anything done.
    EXPECT_FALSE(Lessons().IsLessonDone(eLesson::ThrowBall));
}

TEST_F(Tutorial, AReplacedLessonMarksOnlyItselfDone) {
    Lessons().Reset();
    Lessons().StartLesson(eLesson::Crafting, false);
    Lessons().StartLesson(eLesson::Achievements, false);
    // The replaced routine is still waiting and ends now, while Achievements holds the slot.
    Understand(eLesson::Crafting);
    EXPECT_TRUE(Lessons().IsLessonDone(eLesson::Crafting));
    EXPECT_FALSE(Lessons().IsLessonDone(eLesson::Achievements));
    EXPECT_EQ(Lessons().CurrentLesson(), eLesson::Achievements);

    Understand(eLesson::Achievements);
    EXPECT_TRUE(Lessons().IsLessonDone(eLesson::Achievements));
    EXPECT_EQ(Lessons().CurrentLesson(), eLesson::None);
}

TEST_F(Tutorial, StepsAreCountedForTheirOwnLesson) {
    Lessons().LogTutorialStep(eLesson::Crafting, 0, "Intro");
    Lessons().LogTutorialStep(eLesson::Crafting, 0, "Intro");
    Lessons().LogTutorialStep(eLesson::Achievements, 0, "Intro");
    const auto logged = TakeLogged("tutorial_step_completed");
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1].At("lesson_count").ToInt(), 2);
    EXPECT_EQ(logged[2].At("lesson_name").AsText(), "Achievements");
    EXPECT_EQ(logged[2].At("lesson_count").ToInt(), 1);
    // The counts are kept per player under the lesson's name and the step's index.
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("Crafting_0"), 2);
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("Achievements_0"), 1);
}

}  // namespace
}  // namespace Tests
