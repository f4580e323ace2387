#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/assets/AssetFolders.h"
#include "engine/platform/Files.h"

namespace {

using testing::HasSubstr;

class ProgramsTest : public testing::Test {
protected:
    struct Outcome {
        bool succeeded = false;
        std::string output;
    };

    Outcome Run(const std::string& environment, const std::string& program, const std::string& arguments) {
        const std::string command =
            fmt::format("cd '{}' && env {} '{}' --data-dir data {} >output 2>&1", m_folder.Path().string(), environment,
                        (Engine::ProgramFolder() / program).string(), arguments);
        const bool succeeded = std::system(command.c_str()) == 0;
        return {succeeded, Engine::ReadFile(m_folder.Path() / "output").value()};
    }

    Outcome Drive(const std::string& script) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "script", script));
        return Run("", "brim-drive", "--scene Obstacles - <script");
    }

    Engine::TemporaryFolder m_folder;
};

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
}

}  // namespace
