#include "tests/apps/ProgramsTest.h"

namespace {

using testing::HasSubstr;

TEST_F(ProgramsTest, GameSaysInOneLineThatItHasNoDisplay) {
    const Outcome outcome = Run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "brim", "");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.output, "brim: There is no display to open a window on.\n");
}

TEST_F(ProgramsTest, DriverFailsWhereAPlayerWouldBeStuck) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap Covered", "line 1 (tap Covered): it is covered by"},
        {"tap Hidden", "no active object has that name"},
        {"tap \"Disabled\"", "it is disabled"},
        {"expect-text Hidden", "no such text"},
        {"tap Faulty\nwait 1", "line 1 (tap Faulty): unexpected error"},
        {"expect-error never logged", "no such error was logged"},
        {"\n# comment\nwait soon", "line 3 (wait soon): wait takes 1 number"},
        {"monkey-return no screen\nwait 1", "line 1 (monkey-return no screen): its lines have no end"},
        {"monkey-return no screen\ntap Hidden\nend\nmonkey 5",
         "line 4 (monkey 5): before monkey action 1, line 2 (tap Hidden): no active object has that name"},
    };
    for (auto [script, complaint] : cases) {
        const Outcome outcome = Drive(script);
        EXPECT_FALSE(outcome.succeeded) << script;
        EXPECT_THAT(outcome.output, HasSubstr(complaint));
    }
}

TEST_F(ProgramsTest, DriverAllowsExpectedErrorsAndCarriesTheServersClockAlong) {
    const Outcome first = Drive("tap Faulty\nexpect-error RectTransform\nrestart 1000\nwait 60\nserver clock");
    EXPECT_TRUE(first.succeeded) << first.output;
    EXPECT_THAT(first.output, HasSubstr(R"({"now":1800001060)"));
    EXPECT_THAT(Drive("wait 10\nserver clock").output, HasSubstr(R"({"now":1800001070)"));
    // An allowed error need not come.
    const Outcome allowed = Drive("allow-error never logged\ntap Faulty\nallow-error RectTransform\nwait 1");
    EXPECT_TRUE(allowed.succeeded) << allowed.output;
}

TEST_F(ProgramsTest, DriverKilledFromOutsideCarriesItsClockOnFromNoEarlierThanItStopped) {
    // The script's input stays open after its last line, so that the driver stands still at a known time, waiting for
    // more, when it is killed; what it saved of its clock as it ran is all that the next run has.
    ASSERT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "script", "wait 600\nserver clock\n"));
    const Outcome killed =
        Shell("mkfifo held\n"
              "\"$BIN/brim-drive\" --data-dir data --scene Obstacles - <held >running 2>&1 & driver=$!\n"
              "exec 3>held; cat script >&3\n"
              "for attempt in $(seq 600); do grep -q now running && break; sleep 0.1; done\n"
              "kill -9 $driver; wait $driver; exec 3>&-; cat running");
    ASSERT_THAT(killed.output, HasSubstr(R"({"now":1800000600)"));
    const std::string after = Drive("server clock").output;
    const size_t now = after.find(R"("now":)");
    ASSERT_NE(now, std::string::npos) << after;
    const double carriedOn = std::stod(after.substr(now + 6));
    EXPECT_GE(carriedOn, 1800000600) << "it never goes back";
    EXPECT_LT(carriedOn, 1800000600 + 3600);
}

TEST_F(ProgramsTest, MonkeyRunsTheWayBackWheneverItsScreenIsOnTop) {
    // The scene has no screens of the front end, so the lines for "no screen" run before every action, and once only,
    // although they leave it on top. The second lines for it take the place of the first; the monkey may open the list.
    const Outcome outcome =
        Drive("allow-error RectTransform\nmonkey-return no screen\ntap Hidden\nend\nmonkey-return Elsewhere\ntap "
              "Hidden\nend\nmonkey-return no screen\nexpect-text Covered\nend\nmonkey 3 7");
    EXPECT_TRUE(outcome.succeeded) << outcome.output;
    EXPECT_THAT(outcome.output,
                HasSubstr("top: no screen 3\nTaken back, by the screen they were taken from: no screen 3\n"));
}

}  // namespace
