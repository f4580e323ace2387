#include "game/devtools/drive/Driver.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/net/BeforeSending.h"
#include "engine/net/Workers.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/scene/Frame.h"
#include "framework/core/PerPlayerPrefs.h"
#include "game/app/live/PhotonManager.h"
#include "game/devtools/drive/DriveProcess.h"
#include "game/ui/shell/hub/GameHUBScreen.h"

namespace Brim {

using namespace Engine;

namespace {

/// Enough for the first scene to load and be laid out.
constexpr int StartUpFrames = 2;
/// Wall seconds that a frame may wait for the live session service, as it waits for the server.
constexpr double SessionPatience = 30;
/// How much faster than real time a live match runs: the session service's clock, and so the frames of both clients,
/// which keep to it. A live frame costs a small part of its time even in a sanitized build.
constexpr double LivePace = 4;
/// Seconds of the virtual clock between savings of it as it runs. Each saves a time that far ahead, so that a run after
/// a driver killed from outside starts a little later than it stopped, never earlier: the game's requests are told
/// apart by their times.
constexpr double SecondsBetweenClockSavings = 60;

/// A second run on the same data carries on from where the clock stopped, since timers must not see it go back.
std::filesystem::path ClockFile(const DriveOptions& options) { return options.launch.dataFolder / "drive-clock"; }

double SavedUtc(const DriveOptions& options) {
    return ParseDouble(ReadFile(ClockFile(options)).value_or("")).value_or(options.firstUtc);
}

/// Reads the lines after a command that takes them, up to their "end", into it. One among them that takes lines gets
/// its own.
void ReadLines(std::istream& script, int& number, ScriptLine& head, const Driver& driver) {
    for (std::string text; std::getline(script, text);) {
        std::optional<ScriptLine> line = ScriptLine::Parse(text, ++number);
        if (!line) continue;
        if (line->command == "end") return;
        if (TakesLines(driver, line->command)) ReadLines(script, number, *line, driver);
        head.lines.push_back(std::move(*line));
    }
    throw StepFailure("its lines have no end");
}

bool Report(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) std::cerr << "brim-drive: " << problem << '\n';
    return problems.empty();
}

}  // namespace

Driver::Driver(const DriveOptions& options)
    : m_options(options), m_host(options.launch), m_server(m_host.ServerUrl(), SavedUtc(options)) {}

Driver::~Driver() {
    // The host stops the game once more as it goes, when the server's remote has gone.
    SetBeforeSending(nullptr);
}

bool Driver::Run(std::istream& script) {
    Start();

    std::vector<std::string> failures;
    int number = 0;
    for (std::string text; failures.empty() && std::getline(script, text);) {
        std::optional<ScriptLine> line = ScriptLine::Parse(text, ++number);
        if (!line) continue;
        m_errors.SetStep(line->ToString());
        try {
            if (TakesLines(*this, line->command)) ReadLines(script, number, *line, *this);
            RunDriveCommand(*this, *line);
        } catch (const std::exception& failure) {
            failures.push_back(line->ToString() + ": " + failure.what());
        }
    }

    Stop();
    const bool clean = Report(m_errors.Unexpected());
    return Report(failures.empty() ? m_errors.Missing() : failures) && clean;
}

void Driver::Start() {
    if (m_server.HasControls()) {
        // A journey through the lessons meets the first start whole, naming the coach too. Another player's client
        // finds the name that its starter chose.
        const Dictionary presets{{"lessons_done", !m_options.lessons}};
        if (m_options.lessons)
            presets.Set("name", Value());
        else if (!m_server.Control("document", {{"name", "new_accounts"}}).Get("name").IsText())
            presets.Set("name", "Coach");
        m_server.Control("document", {{"name", "new_accounts"}, {"set", presets}});
        m_server.Control("live", {{"pace", LivePace}});
    }
    StartGame(m_server.HasControls() ? SavedUtc(m_options) : Time::UtcNow());
}

void Driver::Stop() {
    m_errors.SetStep("shutdown");
    StopGame();
}

void Driver::Step() {
    if (Application::IsQuitRequested()) throw StepFailure("the game has quit");
    m_server.FollowClock(Time::UtcNow() + VirtualFrameTime);
    Frame::Run(VirtualFrameTime);
    if (!m_options.lessons) MarkExplanationsRead();
    Workers::WaitForAll();
    m_server.AwaitAnswers();
    if (const auto live = PhotonManager::Instance()) {
        live->AwaitService(SessionPatience);
        // Another player's client runs at the pace of the session's clock, and so does the search for a session, and
        // the live match.
        if (live->ConnectionState() != PhotonManager::eConnectionState::Shutdown)
            std::this_thread::sleep_until(
                m_lastStep + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(VirtualFrameTime / live->GetSessionPace())));
    }
    m_lastStep = std::chrono::steady_clock::now();
    if (m_opponent) m_opponent->Process().Poll();
    if (Time::UtcNow() >= m_savedUtc) SaveClock(SecondsBetweenClockSavings);
}

void Driver::Wait(double seconds) {
    for (int frames = std::max(RoundToInt(seconds / VirtualFrameTime), 1); frames > 0; --frames) Step();
}

void Driver::WaitUntilClear(FunctionRef<std::string()> obstacle, double seconds) {
    // The frames run faster than real time, but a live socket's answers come in real time, so a busy machine could
    // see them only after the frames ran out: the wait lasts at least as long on the wall clock too.
    const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int frames = RoundToInt(seconds / VirtualFrameTime);; --frames) {
        const std::string problem = obstacle();
        if (problem.empty()) return;
        if (frames <= 0 && std::chrono::steady_clock::now() >= wallDeadline) throw StepFailure(problem);
        Step();
    }
}

void Driver::Restart(double secondsAway) {
    const double utcNow = Time::UtcNow();
    StopGame();
    StartGame(utcNow + secondsAway);
}

void Driver::Advance(double seconds) {
    if (seconds < 0) throw StepFailure("the clocks never go back");
    if (!m_server.HasControls()) throw StepFailure("the server has no test controls to move its clock");
    Time::Skip(seconds);
    Step();
}

void Driver::CrashServer(double secondsDown) {
    // The server that goes down has had every second until now, as the one that comes up will be given them.
    m_server.SendClock();
    m_host.CrashServer([&] {
        m_server = ServerRemote(m_host.ServerUrl(), Time::UtcNow());
        Wait(secondsDown);
    });
    m_server = ServerRemote(m_host.ServerUrl(), Time::UtcNow());
}

void Driver::StartOpponent(std::string_view mode) {
    if (m_opponent) throw StepFailure("another player is already playing");
    if (!m_server.HasControls()) throw StepFailure("the server has no test controls to make a player without a club");
    // The other player goes straight to the hub.
    m_server.Control("document",
                     {{"name", "new_accounts"},
                      {"set", Dictionary{{"greetings", false}, {"club", "embers"}, {"name", "Rival Coach"}}}});
    if (mode != "" && mode != "event" && mode != "stadiums")
        throw StepFailure("no live match of the mode " + std::string(mode));
    m_opponent = std::make_unique<LiveOpponent>(m_host.ServerUrl(), Time::UtcNow(), m_options.seed + 1,
                                                mode == "stadiums" ? StadiumMatchSteps : LiveMatchSteps);
}

void Driver::AwaitOpponent(double seconds) {
    if (!m_opponent) throw StepFailure("no other player has been started");
    WaitUntilClear([&] { return m_opponent->Process().Poll() ? "the other player's client is still running" : ""; },
                   seconds);
    if (!m_opponent->Process().Succeeded()) throw StepFailure("the other player's client did not go through its steps");
}

const ScriptLine* Driver::MonkeyReturn(std::string_view screen) const {
    const auto found = std::ranges::find(m_monkeyReturns, screen, &ScriptLine::arguments);
    return found == m_monkeyReturns.end() ? nullptr : &*found;
}

void Driver::SetMonkeyReturn(const ScriptLine& line) {
    std::erase_if(m_monkeyReturns, [&](const ScriptLine& given) { return given.arguments == line.arguments; });
    m_monkeyReturns.push_back(line);
}

void Driver::StartGame(double utcNow) {
    Time::UseVirtualClock(utcNow);
    // Each start has its own seed, or a restarted game would repeat the nonces and ids of the last one.
    Random::SeedAll(m_options.seed + m_starts++);
    m_errors.Listen();
    // Lasts until the game stops: shutting it down may send something too.
    SetBeforeSending([this] { m_server.SendClock(); });
    m_host.StartGame();
    for (int frame = 0; frame < StartUpFrames; ++frame) Step();
}

void Driver::StopGame() {
    SaveClock();
    m_host.StopGame();
}

void Driver::MarkExplanationsRead() {
    const std::string player = KW::PerPlayerPrefs::GetPlayerId();
    if (player.empty() || player == m_explainedTo) return;
    m_explainedTo = player;
    GameHUBScreen::MarkMarketExplained();
}

void Driver::SaveClock(double secondsAhead) {
    m_savedUtc = Time::UtcNow() + secondsAhead;
    const bool saved = WriteFileAtomically(ClockFile(m_options), NumberToString(m_savedUtc));
    if (!saved && !m_clockUnsaved) Log::Error("Cannot write the virtual clock's time");
    m_clockUnsaved = !saved;
}

void Driver::Crash() {
    // The clock is the script's, not the game's: the next run must not see time go back.
    SaveClock();
    std::cout << std::flush;
    std::raise(SIGKILL);
    std::abort();
}

}  // namespace Brim
