#include <fmt/format.h>

#include "tests/apps/ProgramsTest.h"

namespace {

using testing::HasSubstr;
using testing::Not;

/// A new account would be asked for its club first. The club itself may change: the settings offer another.
constexpr const char* kSamePlayer = "wait-screen GameHUBScreen\n";

/// The warning, whole at 16:9, 4:3 and wide, then the hub behind it. When the local server cannot save either, its
/// warning stands in for the game's: what the player does is not kept at all.
constexpr const char* kWarnedPlayer = R"(expect-text {}
expect-text {}
wait 1
expect-whole-texts 1280x720 1024x768 1920x800
expect-error Cannot write
tap Confirm
wait-screen GameHUBScreen
expect-text Embers
)";
constexpr const char* kGameCannotSave = "Nothing can be saved";
constexpr const char* kServerCannotSave = "Nothing you do is kept";

class DataFolderTest : public ProgramsTest {
protected:
    /// Drives the game on the data folder, after `setUp` if given: commands that run with the right to mount. The
    /// local server's data, which lies in the same folder, meets the same trouble only if `serverToo`.
    Outcome Play(const std::string& script, const std::string& setUp = "", bool serverToo = false) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "script", script));
        const std::string drive = "\"$BIN/brim-drive\" --data-dir data script";
        if (setUp.empty()) return Shell(drive);
        if (serverToo) return Shell(fmt::format("unshare -rm sh -c '{} && exec {}'", setUp, drive));
        // The local server's data stays writable: it stands in for a server far away.
        return Shell(fmt::format("mv data/server server && mkdir data/server && "
                                 "unshare -rm sh -c '{} && mount --bind server data/server && exec {}'; status=$?; "
                                 "rmdir data/server && mv server data/server && exit $status",
                                 setUp, drive));
    }

    /// Where the game cannot save, the driver cannot keep its clock either, and the next run starts from the same time.
    /// Its requests are then those of the run before, sent again, which the server answers from the answers that it
    /// keeps, with nothing to write: it has no cause to find that it cannot. A device's clock moves on between
    /// sessions, and so does this one.
    void MoveClockOn() {
        const std::filesystem::path clock = m_folder.Path() / "data" / "drive-clock";
        const double saved = std::stod(Engine::ReadFile(clock).value_or("0"));
        ASSERT_TRUE(Engine::WriteFileAtomically(clock, fmt::format("{:.3f}", saved + 3600)));
    }

    bool CanMount() {
        const std::string command =
            fmt::format("unshare -rm mount -t tmpfs tmpfs '{}' >/dev/null 2>&1", m_folder.Path().string());
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(DataFolderTest, KeepsTheAccountWhenKilledAtAnyMoment) {
    ASSERT_TRUE(Play(kNewPlayer).succeeded);
    // Killed after that many random actions, on whichever screen they lead to: matches, dialogs, requests in flight.
    for (int actions : {0, 1, 6, 35, 120, 400}) {
        const Outcome killed = Play(fmt::format("{}monkey {} {}\ncrash\n", kSamePlayer, actions, actions + 1));
        EXPECT_FALSE(killed.succeeded) << actions;
        EXPECT_THAT(killed.output, Not(HasSubstr("brim-drive:"))) << actions;
    }
    const Outcome after = Play(kSamePlayer);
    EXPECT_TRUE(after.succeeded) << after.output;
}

TEST_F(DataFolderTest, SaysWhyItCannotSaveAndKeepsTheAccount) {
    if (!CanMount()) GTEST_SKIP() << "This system lets no one mount in a namespace of their own.";
    ASSERT_TRUE(Play(kNewPlayer).succeeded);
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"mount --bind -o ro data data", "Read-only file system", false},
        {"cp -a data full && mount -t tmpfs -o size=8m tmpfs data && cp -a full/. data/ && "
         "(head -c 20m /dev/zero >data/filler 2>/dev/null; true)",
         "No space left on device", false},
        // The local server keeps what it holds in memory then, and the account with it.
        {"mount --bind -o ro data data", "readonly database", true},
        {"rm -rf full && cp -a data full && mount -t tmpfs -o size=8m tmpfs data && cp -a full/. data/ && "
         "(head -c 20m /dev/zero >data/filler 2>/dev/null; true)",
         "disk is full", true},
    };
    for (auto [setUp, reason, serverToo] : cases) {
        MoveClockOn();
        const Outcome warned =
            Play(fmt::format(kWarnedPlayer, serverToo ? kServerCannotSave : kGameCannotSave, reason), setUp, serverToo);
        EXPECT_TRUE(warned.succeeded) << serverToo << warned.output;
    }
    const Outcome after = Play(kSamePlayer);
    EXPECT_TRUE(after.succeeded) << after.output;
    EXPECT_THAT(after.output, Not(HasSubstr("Nothing can be saved")));
}

TEST_F(DataFolderTest, SaysSoWhenTheFolderFillsUpDuringASession) {
    if (!CanMount()) GTEST_SKIP() << "This system lets no one mount in a namespace of their own.";
    ASSERT_TRUE(Play(kNewPlayer).succeeded);
    // The folder fills up once the hub has been reached, and its screenshot taken, for the game and its server alike.
    // The filling runs on the wall clock beside the game, whose clock is virtual and runs far ahead of it, so the
    // script waits long enough for it on a loaded machine.
    constexpr const char* kFillsUp =
        "cp -a data full && mount -t tmpfs -o size=8m tmpfs data && cp -a full/. data/ && "
        "{ (while [ ! -e hub.png ]; do sleep 0.1; done; head -c 20m /dev/zero >data/filler 2>/dev/null) & }";
    // The server, which keeps what it is sent in memory from then on, says that nothing the player does is kept.
    const Outcome warned = Play(R"(wait-screen GameHUBScreen
screenshot hub.png
wait 1800
allow-error Cannot write
allow-error The server failed
expect-text Nothing you do is kept
expect-text undone when the server stops
expect-text database or disk is full
wait 1
expect-whole-texts 1280x720 1024x768 1920x800
tap Confirm
wait-screen GameHUBScreen
tap Play
wait-screen ModeSelectScreen
)",
                                kFillsUp, true);
    EXPECT_TRUE(warned.succeeded) << warned.output;
    const Outcome after = Play(kSamePlayer);
    EXPECT_TRUE(after.succeeded) << after.output;
}

}  // namespace
