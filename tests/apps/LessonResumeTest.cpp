/*
 * Plays the tutorial in three runs on one data folder, the first two ending in a kill in the
 * middle of a lesson, and checks that the next run takes that lesson up from its start. Each
 * script has the server print the requests it got, just before the kill or at the end.
 * `LessonsRecorded` picks the finished lessons out of that output, and the test compares them with
 * those expected of each run, then counts the requests behind each lesson over all three.
 */
#include <fmt/format.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/core/Json.h"
#include "tests/apps/ProgramsTest.h"

namespace {

using testing::HasSubstr;

/// A new player's first start, killed once the pass lesson has begun.
constexpr const char* kUntilThePass = R"(# options: --lessons
server document {"name": "new_accounts", "set": {"greetings": false}}
coin-toss
expect-text about to kick off
tap TutorialMaskLayer/Background
wait 1
tap 640 360
expect-text You have the ball
tap TutorialMaskLayer/Background
drag 200 200 200 400 10
expect-text Tap to continue
tap 640 360
expect-text You ran the length
tap TutorialMaskLayer/Background
wait-screen GameScreen
wait 2
tap 640 300
expect-text Now you are the quarterback
server requests
crash
)";

/// The pass lesson from its start to its third phase's end, the club, and the lineup lesson until it points at the
/// lineup; killed there.
constexpr const char* kUntilTheLineup = R"(wait-screen GameScreen
wait 2
tap 640 300
expect-text Now you are the quarterback
tap TutorialMaskLayer/Background
wait-screen SelectControlSchemeDialog
tap Standard
wait 0.5
throw-to wr
expect-text Caught!
tap TutorialMaskLayer/Background
wait-match state Prep
wait 1
tap 640 300
expect-text each to a different receiver
tap TutorialMaskLayer/Background
expect-text Throw to where a receiver is going
tap TutorialMaskLayer/Background
expect-text Complete 3 passes
throw-to wr
wait-match state Prep
wait 1
tap 640 300
wait 0.5
throw-to wr
wait-match state Prep
wait 1
tap 640 300
wait 0.5
throw-to wr
expect-text Three passes, three receivers
tap TutorialMaskLayer/Background
wait-match state Prep
wait 1
tap 640 300
expect-text a defender covers each receiver
tap TutorialMaskLayer/Background
wait 0.5
throw-to wr
wait-match state Prep
wait 1
tap 640 300
wait 0.5
throw-to wr
wait-match state Prep
wait 1
tap 640 300
wait 0.5
throw-to wr
expect-text Three passes past the coverage
tap TutorialMaskLayer/Background
wait-screen ForceSetNameScreen
tap NameField
type Night Owl
key Return
wait-screen PlayerAffiliationScreen
tap "Embers"
tap Confirm
wait-screen RewardsScreen
wait 3
tap Finish
expect-text Welcome to your club
tap TutorialMaskLayer/Background
expect-text Tap it to set your lineup
server requests
crash
)";

/// The lineup lesson from its start, to the hub.
constexpr const char* kToTheHub = R"(expect-text Welcome to your club
tap TutorialMaskLayer/Background
tap MyTeam
expect-text three sections
tap TutorialMaskLayer/Background
tap AutoFill
wait 1
tap Defense
wait 0.5
tap AutoFill
wait 1
tap Backup
wait 0.5
tap AutoFill
expect-text Your team is ready
tap TutorialMaskLayer/Background
wait 1
tap BackButton
wait-screen CollectRewardedPacksDialog
server requests
)";

class LessonResumeTest : public ProgramsTest {
protected:
    // Leaves `data` as the run before left it, which is what lets a later script begin in the
    // middle of the tutorial. The order of the calls therefore matters.
    Outcome Play(const std::string& script) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "script", script));
        return Shell("\"$BIN/brim-drive\" --data-dir data script");
    }

    /// Each lesson that the runs told the server of, with the requests (by their nonces) that told it.
    static std::map<int, std::set<std::string>> LessonsRecorded(const std::string& output) {
        // A set of nonces, so that a request sent again under its old nonce counts once, while a
        // lesson told under two nonces counts twice.
        std::map<int, std::set<std::string>> recorded;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // The driver's other output shares the text, so only lines that open like the answer
            // to `server requests` are parsed. A line or body that fails to parse is passed over,
            // and its lessons then show up as missing in the test.
            if (!line.starts_with("{\"requests\"")) continue;
            const auto answer = Engine::Json::Parse(line);
            if (!answer) continue;
            for (const Engine::Value& request : answer->AsDictionary().Get("requests").AsList()) {
                const Engine::Dictionary& fields = request.AsDictionary();
                if (!fields.Get("path").AsText().ends_with("completeTutorialLesson")) continue;
                // The body is JSON held as text inside the JSON of the answer, so it takes a
                // second parse.
                const auto body = Engine::Json::Parse(fields.Get("body").AsText());
                if (!body) continue;
                const Engine::Dictionary& sent = body->AsDictionary();
                // Written back as JSON, the nonce can serve as a key without the code relying on
                // its type.
                recorded[sent.Get("lesson_id").To<int>()].insert(Engine::Json::Write(sent.Get("nonce")));
            }
        }
        return recorded;
    }
};

TEST_F(LessonResumeTest, AKilledGameTakesUpTheLessonItWasInAndRecordsEachLessonOnce) {
    const Outcome first = Play(kUntilThePass);
    EXPECT_FALSE(first.succeeded);
    // A run that ends in `crash` fails just as one that got stuck on an earlier step does. The
    // printed requests tell them apart, since the script asks for them right before the kill.
    ASSERT_THAT(first.output, HasSubstr("{\"requests\"")) << first.output;
    const Outcome second = Play(kUntilTheLineup);
    EXPECT_FALSE(second.succeeded);
    ASSERT_THAT(second.output, HasSubstr("{\"requests\"")) << second.output;
    const Outcome third = Play(kToTheHub);
    ASSERT_TRUE(third.succeeded) << third.output;

    constexpr int kRunBall = 2, kThrowBall = 1, kSelectAffiliation = 4, kAddPackToRoster = 10;
    constexpr int kSeason3ReturningIntro = 52;
    // No lesson stands under two runs, so one that is told again after a restart fails as an extra
    // in the later run.
    const struct {
        const Outcome& run;
        std::set<int> lessons;
    } runs[] = {{first, {kRunBall}},
                {second, {kThrowBall, kSeason3ReturningIntro, kSelectAffiliation}},
                {third, {kAddPackToRoster}}};
    // Requests for each lesson, added up over the runs. Lesson 1 told under two nonces in the
    // second run would give 2 and fail below, though that run's set of lessons would still match.
    std::map<int, int> times;
    for (const auto& [run, expected] : runs) {
        std::set<int> lessons;
        for (const auto& [lesson, nonces] : LessonsRecorded(run.output)) {
            lessons.insert(lesson);
            times[lesson] += static_cast<int>(nonces.size());
        }
        EXPECT_EQ(lessons, expected) << run.output;
    }
    // Sees only lessons that were recorded at least once; one that is missing altogether is caught
    // by the comparison of sets above.
    for (const auto& [lesson, count] : times) EXPECT_EQ(count, 1) << "lesson " << lesson;
}

}  // namespace
