#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"

namespace Brim {

/// From the hub to the live event, where the player meets whoever is looking too, has the bot play the match, and
/// goes on to its results. Each "server live" prints a line of JSON: the first once the match has begun, the second
/// once its results are in.
extern const std::string_view LiveMatchSteps;
/// The same in the first stadium: its pre-match finds the other player, and both are ready at once.
extern const std::string_view StadiumMatchSteps;

/// Another client, driven by a script in a brim-drive of its own on a given local server: another player's device.
class DriveProcess {
public:
    /// Its clock starts at `utcNow`, unless the data folder already has one of its own.
    DriveProcess(const std::string& serverUrl, const std::filesystem::path& script,
                 const std::filesystem::path& dataFolder, std::uint64_t seed, std::optional<double> utcNow = {});

    /// Reads what it has printed, waiting that long at most for each line; true while it runs.
    bool Poll(double waitSeconds = 0);
    /// The lines of JSON that it has printed, as "server" commands do.
    int Marks() const { return m_marks; }
    /// Whether it has ended by itself, with every step done.
    bool Succeeded();
    void Kill() { m_process.Kill(); }

private:
    Engine::ChildProcess m_process;
    int m_marks = 0;
};

/// A new player, in a data folder of its own, who goes through the steps of a live match.
class LiveOpponent {
public:
    /// Its clock starts a little after ours: two devices never share a clock to the millisecond, and the server tells
    /// requests apart by their times.
    LiveOpponent(const std::string& serverUrl, double utcNow, std::uint64_t seed,
                 std::string_view steps = LiveMatchSteps);

    DriveProcess& Process() { return *m_process; }

private:
    Engine::TemporaryFolder m_folder;
    std::optional<DriveProcess> m_process;
};

}  // namespace Brim
