#pragma once

#include <chrono>
#include <cstdint>
#include <istream>
#include <memory>

#include "engine/core/FunctionRef.h"
#include "game/app/ClientHost.h"
#include "game/devtools/drive/DriveCommands.h"
#include "game/devtools/drive/ErrorWatch.h"
#include "game/devtools/drive/ScriptLine.h"
#include "game/devtools/drive/ServerRemote.h"

namespace Brim {

class LiveOpponent;

/// Where the virtual clock starts on a data folder that has no time of its own saved.
inline constexpr double FirstDriveUtc = 1'800'000'000;

struct DriveOptions {
    LaunchOptions launch;
    std::uint64_t seed = 1;
    /// Where the clock starts on new data. Players who come one after another to one server start later each time,
    /// since the server tells a retry from a new request by its times.
    double firstUtc = FirstDriveUtc;
    /// A new account starts with the lessons to do, as a player's does; else they are done.
    bool lessons = false;
    /// The program supplies those that play a match, so that the game itself holds no bot.
    std::span<const DriveCommand> extraCommands = {};
};

/// Runs the real client from a script, on a virtual clock. Nothing is drawn until a screenshot asks.
class Driver {
public:
    explicit Driver(const DriveOptions& options);
    ~Driver();

    /// Runs each line as it arrives, and stops at one that fails. Reports problems on standard error, and returns
    /// whether there were none.
    bool Run(std::istream& script);

    // For a program that drives the game without a script.
    void Start();
    void Stop();

    // What commands are made of. They report failure by throwing StepFailure.

    /// One frame, after which the clock holds until requests and jobs are done.
    void Step();
    void Wait(double seconds);
    /// Steps until `obstacle` returns empty text. When time runs out, fails with the last text that it returned.
    void WaitUntilClear(Engine::FunctionRef<std::string()> obstacle, double seconds);
    /// Quits the game and starts it again on the same data, this many seconds later.
    void Restart(double secondsAway);
    /// Moves the game's clock and the server's on together, as if the game had been in the background that long.
    void Advance(double seconds);
    /// Ends the program at once, as a kill would, leaving the data folder as it is at this moment.
    [[noreturn]] void Crash();
    /// Kills the local server in the middle of whatever the game is doing, and starts it again this many seconds later.
    void CrashServer(double secondsDown);
    /// Starts another player's client on the same server, who goes to the live event and plays whoever he meets.
    /// The live event's match, or with "stadiums" the first stadium's.
    void StartOpponent(std::string_view mode = {});
    /// Steps until that client has ended, for this many seconds at most; fails unless it went through every step.
    void AwaitOpponent(double seconds);

    /// The lines that a monkey runs whenever this screen is on top before an action, to take the game back where the
    /// script wants it (`monkey-return`), or none.
    const ScriptLine* MonkeyReturn(std::string_view screen) const;
    /// Takes the place of the lines given before for the same screen.
    void SetMonkeyReturn(const ScriptLine& line);

    const DriveOptions& Options() const { return m_options; }
    ErrorWatch& Errors() { return m_errors; }
    ServerRemote& Server() { return m_server; }

private:
    void StartGame(double utcNow);
    void StopGame();
    void SaveClock(double secondsAhead = 0);
    /// A player who has done the lessons has read the explanations that go with them too.
    void MarkExplanationsRead();

    DriveOptions m_options;
    ErrorWatch m_errors;
    ClientHost m_host;
    ServerRemote m_server;
    int m_starts = 0;
    double m_savedUtc = 0;        ///< The clock's time when it was last saved.
    bool m_clockUnsaved = false;  ///< Said once, until the clock is saved again.
    std::string m_explainedTo;    ///< The player whose explanations are marked read.
    std::chrono::steady_clock::time_point m_lastStep;
    std::unique_ptr<LiveOpponent> m_opponent;
    std::vector<ScriptLine> m_monkeyReturns;
};

}  // namespace Brim
