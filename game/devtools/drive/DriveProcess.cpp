/*
 * Runs a second client as a brim-drive child process and follows it through its printed lines and
 * exit status. The constructor settles the start clock before the child is launched, Poll drains
 * the output and counts marks, and Succeeded judges the end. LiveOpponent writes its steps as a
 * script into its temporary folder, then starts a DriveProcess on it with a data folder beneath.
 */
#include "game/devtools/drive/DriveProcess.h"

#include <fmt/format.h>

#include "engine/assets/AssetFolders.h"

namespace Brim {

const std::string_view LiveMatchSteps = R"(wait-screen GameHUBScreen
tap Events
wait-screen EventsScreen
tap Content/1/Button
wait-screen EventTermsAndConditionsScreen
tap AcceptTerms
tap Accept
wait-screen EditTeamScreen
tap AutoFill
wait 0.5
tap Enter
wait-screen LeagueScreen
wait 1
tap Play
wait 0.5
tap PlayOpponent
wait-screen MatchUpScreen
wait 0.5
tap KickOff
wait-screen PreGamePvpScreen
tap Play
wait-screen GameScreen
server live
autoplay
wait-screen ResultsScreen
server live
)";

const std::string_view StadiumMatchSteps = R"(wait-screen GameHUBScreen
tap Play
wait-screen ModeSelectScreen
wait 0.5
drag 1100 400 100 400 0.4
wait 1
drag 1100 400 100 400 0.4
wait 1
tap Stadiums
wait-screen GameHUBScreen
wait 1
tap Stadium_sandlot/Play
wait-screen StadiumPreMatchScreen
wait-screen GameScreen
server live
autoplay
wait-screen ResultsScreen
server live
)";

namespace {

constexpr double kClockApart = 0.25;  ///< Seconds.

std::vector<std::string> Arguments(const std::string& serverUrl, const std::filesystem::path& script,
                                   const std::filesystem::path& dataFolder, std::uint64_t seed) {
    return {script.string(), "--server", serverUrl, "--data-dir", dataFolder.string(), "--seed", std::to_string(seed)};
}

/// The driver carries its clock on from this file.
const std::filesystem::path& StartClock(const std::filesystem::path& dataFolder, std::optional<double> utcNow) {
    std::filesystem::create_directories(dataFolder);
    const std::filesystem::path file = dataFolder / "drive-clock";
    // A clock file that is already there wins over `utcNow`, so a later run on the same folder
    // does not see time go back. Without `utcNow` nothing is written, and the driver falls back to
    // its own first time.
    if (utcNow && !exists(file) && !Engine::WriteFileAtomically(file, fmt::format("{}", *utcNow)))
        throw std::runtime_error("cannot write " + file.string());
    // Handing the folder back lets the call sit inside the child's argument list, so the file is
    // written before the process starts.
    return dataFolder;
}

std::filesystem::path WriteSteps(const std::filesystem::path& folder, std::string_view steps) {
    const std::filesystem::path path = folder / "live-match.drive";
    if (!Engine::WriteFileAtomically(path, std::string(steps)))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

}  // namespace

DriveProcess::DriveProcess(const std::string& serverUrl, const std::filesystem::path& script,
                           const std::filesystem::path& dataFolder, std::uint64_t seed, std::optional<double> utcNow)
    : m_process(Engine::ProgramFolder() / "brim-drive",
                Arguments(serverUrl, script, StartClock(dataFolder, utcNow), seed)) {}

bool DriveProcess::Poll(double waitSeconds) {
    // Asked before the reading, so that a child that ends during the loop still counts as running,
    // and the next call collects its last lines before it returns false.
    const bool ended = m_process.HasEnded();
    while (const std::optional<std::string> line = m_process.ReadLine(waitSeconds))
        if (line->starts_with("{")) ++m_marks;
    return !ended;
}

bool DriveProcess::Succeeded() { return m_process.HasEnded() && m_process.ExitStatus() == 0; }

// The folder member is declared before the process, so it exists when the steps are written and
// outlives the process object on destruction.
LiveOpponent::LiveOpponent(const std::string& serverUrl, double utcNow, std::uint64_t seed, std::string_view steps) {
    m_process.emplace(serverUrl, WriteSteps(m_folder.Path(), steps), m_folder.Path() / "data", seed,
                      utcNow + kClockApart);
}

}  // namespace Brim
