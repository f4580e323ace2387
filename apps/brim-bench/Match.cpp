#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "apps/brim-bench/OffscreenEngine.h"
#include "apps/brim-bench/Options.h"
#include "apps/brim-bench/ThreadClock.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/GameManager.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/Autoplay.h"
#include "game/match/flow/Game.h"

namespace Brim {
namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 1.0 / 30;      ///< Seconds.
constexpr double kMaxMeanStep = 0.001;  ///< Of a step, on average.
constexpr double kMaxSlowStep = 0.02;   ///< Of a step, at the 99th percentile.
constexpr double kMaxFrameRatio = 14;   ///< Times a frame that draws one full-screen textured quad.
constexpr int kMaxDrawCalls = 150;
constexpr int kMaxTriangles = 30'000;
constexpr double kMaxRaycastShare = 0.05;  ///< Of a frame in which a finger is down.
constexpr double kMaxLoadingSeconds = 2;   ///< Wall time.
constexpr double kMaxResidentMegabytes = 400;
constexpr double kMaxGrowth = 0.05;
constexpr double kRestartGap = 60;  ///< Seconds.
constexpr double kPatience = 60;    ///< Seconds.

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::ranges::nth_element(samples, at);
    return *at;
}

double Mean(const std::vector<double>& samples) {
    double sum = 0;
    for (const double sample : samples) sum += sample;
    return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

/// What the allocator has handed out and not taken back, large blocks included: the part of the resident set that the
/// game holds.
double HeapMegabytes() { return static_cast<double>(MeasureHeap().usedBytes) / (1024 * 1024); }

/// The resident set of this process: the client, without its local server.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

DriveOptions NewPlayer(const TemporaryFolder& folder, std::uint64_t seed, bool headless) {
    return {.launch = {.dataFolder = folder.Path(), .forTesting = true, .headless = headless}, .seed = seed};
}

/// The same match every time: ours slightly the stronger, so that both sides have the ball.
const Dictionary& Overrides() {
    static const Dictionary overrides{{"player_power", 1600}, {"opponent_power", 1500}};
    return overrides;
}

/// So that the road stays at its first match, which has no lesson for the bot to sit through.
const Dictionary kSureLoss{{"player_power", 1050}, {"opponent_power", 2100}};

/// How many times the system has taken this thread's core for other work.
long CoreTakenCount() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

/// The game's own fixed step, in the frames where a play is live, over a whole match played by the bot. The steps
/// are timed on the wall clock, and a frame in which the system gave this thread's core to other work is left out:
/// on a busy machine a few such pauses would decide the figures, and the steps' own time is what they judge.
void MatchStep(benchmark::State& state) {
    std::vector<double> steps;
    int framesLeftOut = 0;
    for (auto _ : state) {
        const TemporaryFolder newPlayer;
        Driver driver(NewPlayer(newPlayer, 1, true));
        driver.Start();
        LoadQuickMatch(driver, Overrides(), 1);
        const Handle<Game> game = Game::Instance();
        long coreTaken = CoreTakenCount();
        Autoplay(driver, 1, [&] {
            const long taken = std::exchange(coreTaken, CoreTakenCount());
            if (!game || !game->IsPlayActive() || Frame::FixedStepDurations().empty()) return;
            if (taken != coreTaken)
                ++framesLeftOut;
            else
                std::ranges::copy(Frame::FixedStepDurations(), std::back_inserter(steps));
        });
        driver.Stop();
        state.SetIterationTime(Mean(steps));
    }

    const double mean = Mean(steps) / kStep;
    const double slow = Percentile(steps, 0.99) / kStep;
    state.counters["live_steps"] = static_cast<double>(steps.size());
    state.counters["frames_left_out"] = framesLeftOut;
    state.counters["mean_percent"] = 100 * mean;
    state.counters["p99_percent"] = 100 * slow;
    if (steps.empty() || mean > kMaxMeanStep || slow > kMaxSlowStep)
        state.SkipWithError(
            fmt::format("a live step costs {:.2f}% on average, {:.2f}% at the 99th percentile", 100 * mean, 100 * slow)
                .c_str());
}

BENCHMARK(MatchStep)->Iterations(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

/// Finding what lies under each finger, against the whole frame, over the frames of a headless match in which the bot
/// has a finger down. Both are on the thread's own clock, so that neither counts waits for the server.
void TouchRaycast(benchmark::State& state) {
    std::vector<double> frames;
    std::vector<double> raycasts;
    std::vector<double> empties;
    for (auto _ : state) {
        const TemporaryFolder newPlayer;
        Driver driver(NewPlayer(newPlayer, 1, true));
        driver.Start();
        LoadQuickMatch(driver, Overrides(), 1);
        const double clockCost = ThreadClockCost();
        double frameStart = ThreadSeconds();
        Autoplay(driver, 1, [&] {
            const double frame = ThreadSeconds() - frameStart - clockCost;
            const std::vector<Touch>& touches = Input::Touches();
            if (!touches.empty()) {
                frames.push_back(frame);
                raycasts.push_back(SecondsFor([&] {
                    for (const Touch& touch : touches)
                        benchmark::DoNotOptimize(EventSystem::RaycastAll(touch.position));
                }));
                empties.push_back(SecondsFor([] {}));
            }
            frameStart = ThreadSeconds();
        });
        driver.Stop();
        state.SetIterationTime(Mean(raycasts));
    }
    // What the clock itself costs beyond its cost at the start, timed beside each raycast: on a busy machine a read of
    // the clock can take longer than when it was first timed.
    const double clockDrift = Mean(empties);
    const double raycast = Mean(raycasts) - clockDrift;
    const double frame = Mean(frames) - clockDrift;
    const double share = raycast / frame;
    state.counters["touch_frames"] = static_cast<double>(frames.size());
    state.counters["raycast_us"] = 1e6 * raycast;
    state.counters["frame_us"] = 1e6 * frame;
    state.counters["clock_us"] = 1e6 * (ThreadClockCost() + clockDrift);
    state.counters["percent"] = 100 * share;
    if (frames.empty() || share > kMaxRaycastShare)
        state.SkipWithError(fmt::format("the raycast is {:.2f}% of a touch frame ({:.2f} us of {:.1f} us)", 100 * share,
                                        1e6 * raycast, 1e6 * frame)
                                .c_str());
}

BENCHMARK(TouchRaycast)->Iterations(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

/// The median frame of an engine that draws nothing but one texture over the whole window.
double QuadFrameSeconds(int frames) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("Bench/FullScreenQuad")));
    engine.RunFrame();
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = Clock::now();
        engine.RunFrame();
        times.push_back(SecondsSince(start));
    }
    return Percentile(times, 0.5);
}

/// Drawn frames of a match at 1280x720, from the kick-off on, against a frame of one quad drawn in the same run.
void MatchFrame(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    std::vector<double> times;
    int drawCalls = 0;
    int triangles = 0;
    for (auto _ : state) {
        const TemporaryFolder newPlayer;
        Driver driver(NewPlayer(newPlayer, 1, false));
        driver.Start();
        LoadQuickMatch(driver, Overrides(), 1);
        Frame::SetDrawing(true);
        auto start = Clock::now();
        // Once there are enough, the rest of the match goes by undrawn.
        Autoplay(driver, 1, [&] {
            if (!Frame::IsDrawing()) return;
            glFinish();
            times.push_back(SecondsSince(start));
            drawCalls = std::max(drawCalls, Gpu::Stats().drawCalls);
            triangles = std::max(triangles, Gpu::Stats().triangles);
            Frame::SetDrawing(std::ssize(times) < frames);
            start = Clock::now();
        });
        driver.Stop();
        state.SetIterationTime(Percentile(times, 0.5));
    }

    const double reference = QuadFrameSeconds(frames / 4);
    const double ratio = Percentile(times, 0.5) / reference;
    state.counters["quad_ms"] = 1000 * reference;
    state.counters["ratio"] = ratio;
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
    if (ratio > kMaxFrameRatio || drawCalls > kMaxDrawCalls || triangles > kMaxTriangles)
        state.SkipWithError(
            fmt::format("{:.1f} quads, {} draw calls, {} triangles", ratio, drawCalls, triangles).c_str());
}

BENCHMARK(MatchFrame)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void Run(Driver& driver, std::string_view command) {
    const std::optional<ScriptLine> line = ScriptLine::Parse(command, 1);
    if (!line) throw std::invalid_argument(fmt::format("not a command: {}", command));
    RunDriveCommand(driver, *line);
}

bool IsAtHub() {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    return screens && screens->IsAtScreen("GameHUBScreen") && !screens->IsTransitioning();
}

/// The kick-off as a player first sees it: every scene of the stadium loaded, the loading screen gone and the match's
/// screen in over the field, at rest. The play state comes to the kick-off's frames earlier, under the loading screen.
bool IsAtKickOff() {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    const auto game = Game::Instance();
    const auto manager = GameManager::Instance();
    return screens && game && manager && !manager->IsLoading() && game->PlayState() != ePlayState::None &&
           screens->IsAtScreen("GameScreen") && !screens->IsScreenOnDirtyStack("LoadingScreen") &&
           !screens->IsTransitioning();
}

/// Processor time in seconds of the threads of a process whose names start so (all by default), from the kernel's
/// counts in nanoseconds. 0 once it is gone.
double ProcessSeconds(const std::filesystem::path& process, std::string_view threadName = {}) {
    double seconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(process / "task", error)) {
        std::string name;
        if (!threadName.empty() &&
            !(std::getline(std::ifstream(task.path() / "comm"), name) && name.starts_with(threadName)))
            continue;
        std::ifstream schedule(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedule >> nanoseconds) seconds += nanoseconds / 1e9;
    }
    return seconds;
}

/// The names of the threads with which the software driver fills what is drawn.
constexpr std::string_view kDriverThreads = "llvmpipe";

/// The local server's processor time: that of this process's children.
double ChildrenSeconds() {
    double seconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        for (int child = 0; children >> child;) seconds += ProcessSeconds(fmt::format("/proc/{}", child));
    }
    return seconds;
}

/// One line a frame of what shows and loads, for `--loading_trace`: the steady clock (to match a profile's times), its
/// wall and game time since the start, what the frame before it took on the wall clock and of the processor (the main
/// thread, all of the client, the software driver's threads in it, the server), its draw calls and cameras drawn, the
/// top screen, the layers that move, whether a request is unanswered, the scenes in, and the requests sent and answered
/// since the line before.
class LoadingTrace {
public:
    explicit LoadingTrace(bool on) : m_on(on) {
        if (!m_on) return;
        *KW::Server::ServerTransactionController::g_logMethod = Callback<std::string, std::string>::Unowned(
            [requests = &m_requests](const std::string& label, const std::string& text) {
                if (label.ends_with("SendTransaction")) *requests += " >" + text;
                if (label.ends_with("request done")) *requests += " <" + text;
            });
    }
    ~LoadingTrace() {
        if (m_on) *KW::Server::ServerTransactionController::g_logMethod = nullptr;
    }
    LoadingTrace(const LoadingTrace&) = delete;
    LoadingTrace& operator=(const LoadingTrace&) = delete;
    bool IsOn() const { return m_on; }

    void Frame() {
        if (!m_on) return;
        const auto now = Clock::now();
        const double virtualNow = Time::RealtimeSinceStartup();
        const double mainNow = ThreadSeconds();
        const double clientNow = ProcessSeconds("/proc/self");
        const double driverNow = ProcessSeconds("/proc/self", kDriverThreads);
        const double serverNow = ChildrenSeconds();
        if (m_frame == 0) {
            m_start = m_last = now;
            m_virtualStart = virtualNow;
            m_main = mainNow;
            m_client = clientNow;
            m_driver = driverNow;
            m_server = serverNow;
        }
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        const auto manager = GameManager::Instance();
        const auto game = Game::Instance();
        std::string moving;
        if (screens) {
            for (const auto& layer : screens->GetActiveLayers()) {
                if (layer && layer->IsTransitioning())
                    moving +=
                        fmt::format(" {}:{}", layer->GetSceneObject()->Name(),
                                    layer->State() == KW::Frontend::FELayer::eState::TRANSITIONING_IN ? "in" : "out");
            }
        }
        const auto current = screens ? screens->GetCurrentScreen() : nullptr;
        const auto transactions = KW::Server::ServerTransactionController::Instance();
        fmt::print(
            stderr,
            "frame {:3} at {:.4f} s wall {:7.1f} ms (+{:6.1f}; busy {:5.1f} {:5.1f} {:5.1f} {:5.1f}) game {:6.1f} ms "
            "draws {:3} cameras {} top {} loading {} {}{}{}{} scenes {} play {}{}\n",
            m_frame, std::chrono::duration<double>(now.time_since_epoch()).count(),
            1000 * std::chrono::duration<double>(now - m_start).count(),
            1000 * std::chrono::duration<double>(now - m_last).count(),
            1000 * (mainNow - std::exchange(m_main, mainNow)), 1000 * (clientNow - std::exchange(m_client, clientNow)),
            1000 * (driverNow - std::exchange(m_driver, driverNow)),
            1000 * (serverNow - std::exchange(m_server, serverNow)), 1000 * (virtualNow - m_virtualStart),
            Gpu::Stats().drawCalls, Gpu::Stats().cameras, current ? current->GetSceneObject()->Name() : "-",
            screens && screens->IsScreenOnDirtyStack("LoadingScreen") ? "shown" : "gone",
            manager && manager->IsLoading() ? "level" : "-", moving,
            screens && screens->IsTransitioningOut() ? " (one leaves)" : "",
            transactions && transactions->IsBusy(true) ? " (asks the server)" : "", Scenes::Loaded().size(),
            game ? EnumName(game->PlayState()) : "-", std::exchange(m_requests, {}));
        m_last = now;
        ++m_frame;
    }

private:
    bool m_on;
    int m_frame = 0;
    Clock::time_point m_start;
    Clock::time_point m_last;
    double m_virtualStart = 0;
    double m_main = 0;       ///< Processor seconds of the main thread,
    double m_client = 0;     ///< of the whole client,
    double m_driver = 0;     ///< of the software driver's threads in it
    double m_server = 0;     ///< and of the server, at the line before.
    std::string m_requests;  ///< Those sent (>) and answered (<) since the last line.
};

/// Wall time from the start of the client to the first drawn frame of a hub at rest, and from the match-up screen's
/// button to the first drawn frame of the kick-off with the loading screen gone, each drawn as the game draws them and
/// finished by the driver. The figures are those of the first run, the first start of a new process, as a
/// player meets it; the starts after it find what outlasts a restart already read, and their medians stand beside.
void Loading(benchmark::State& state) {
    std::vector<double> toHub;
    std::vector<double> toKickOff;
    std::vector<double> toPlayState;
    std::vector<double> virtualToKickOff;
    std::vector<double> pacedToKickOff;
    for (auto _ : state) {
        const TemporaryFolder newPlayer;
        Driver driver(NewPlayer(newPlayer, 1, false));
        driver.Server().Control(
            "document", {{"name", "new_accounts"}, {"set", Dictionary{{"club", "beacons"}, {"greetings", false}}}});
        Frame::SetDrawing(true);
        auto start = Clock::now();
        // Its first line is the start and the game's first frames, which the driver runs at once.
        LoadingTrace hubTrace(Options().loadingTrace && toHub.empty());
        hubTrace.Frame();
        driver.Start();
        driver.WaitUntilClear(
            [&] {
                hubTrace.Frame();
                return IsAtHub() ? "" : "no hub came";
            },
            kPatience);
        glFinish();
        toHub.push_back(SecondsSince(start));

        for (const char* command :
             {"tap Play", "wait-screen ModeSelectScreen", "tap QuickMatch", "wait-screen QuickMatchScreen",
              "tap Node0/PlayNode", "wait-screen MatchUpScreen", "wait 0.5"})
            Run(driver, command);
        Frame::SetDrawing(true);
        start = Clock::now();
        const double virtualStart = Time::RealtimeSinceStartup();
        LoadingTrace trace(Options().loadingTrace && toKickOff.empty());
        bool playStarted = false;
        // As a game that keeps to the clock would take them: no frame in less time than its step of the game's clock.
        double paced = 0;
        auto frameStart = start;
        double virtualFrameStart = virtualStart;
        const auto pace = [&] {
            const auto now = Clock::now();
            const double virtualNow = Time::RealtimeSinceStartup();
            paced += std::max(std::chrono::duration<double>(now - frameStart).count(), virtualNow - virtualFrameStart);
            frameStart = now;
            virtualFrameStart = virtualNow;
        };
        trace.Frame();
        Run(driver, "tap KickOff");
        driver.WaitUntilClear(
            [&] {
                pace();
                trace.Frame();
                const auto game = Game::Instance();
                if (!playStarted && game && game->PlayState() != ePlayState::None) {
                    playStarted = true;
                    toPlayState.push_back(SecondsSince(start));
                }
                return IsAtKickOff() ? "" : "no kick-off came";
            },
            kPatience);
        glFinish();
        toKickOff.push_back(SecondsSince(start));
        virtualToKickOff.push_back(Time::RealtimeSinceStartup() - virtualStart);
        pace();
        pacedToKickOff.push_back(paced);
        // The frames after it, for what the match's own frames cost beside those of the kick-off.
        for (int frame = 0; trace.IsOn() && frame < 10; ++frame) {
            driver.Step();
            glFinish();
            trace.Frame();
        }
        driver.Stop();
        state.SetIterationTime(toHub.back());
    }

    state.counters["to_hub_s"] = toHub.front();
    state.counters["to_kick_off_s"] = toKickOff.front();
    state.counters["to_kick_off_virtual_s"] = virtualToKickOff.front();
    state.counters["to_play_state_s"] = toPlayState.front();
    state.counters["to_kick_off_paced_s"] = pacedToKickOff.front();
    state.counters["restarted_to_hub_s"] = Median({toHub.begin() + 1, toHub.end()});
    state.counters["restarted_to_kick_off_s"] = Median({toKickOff.begin() + 1, toKickOff.end()});
    if (toHub.front() > kMaxLoadingSeconds || toKickOff.front() > kMaxLoadingSeconds)
        state.SkipWithError("a loading is too slow");
}

BENCHMARK(Loading)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

/// Plays a whole match drawn in every frame, as a player sees it, then restarts the client on the same window, as a
/// player would. Returns the resident set at its peak during the match, and the heap in use after the restart.
std::pair<double, double> MatchAndRestart(Driver& driver, std::uint64_t seed) {
    LoadQuickMatch(driver, kSureLoss, seed);
    double peak = ResidentMegabytes();
    Autoplay(driver, seed, [&] {
        Frame::SetDrawing(true);
        peak = std::max(peak, ResidentMegabytes());
    });
    driver.Restart(kRestartGap);
    return {peak, HeapMegabytes()};
}

/// The client's memory in a match, and how much it has grown after many matches and restarts in one process.
void Memory(benchmark::State& state) {
    std::vector<double> resident;
    std::vector<double> heap;
    for (auto _ : state) {
        const TemporaryFolder player;
        Driver driver(NewPlayer(player, 1, false));
        driver.Start();
        for (int match = 0; match <= Options().memoryMatches; ++match) {
            const auto [inMatch, afterRestart] = MatchAndRestart(driver, match + 1);
            resident.push_back(inMatch);
            heap.push_back(afterRestart);
            // The whole run takes the best part of an hour, drawn.
            fmt::print(stderr, "Memory: match {}, {:.0f} MB at the peak, {:.0f} MB of heap after the restart\n", match,
                       inMatch, afterRestart);
        }
        driver.Stop();
        state.SetIterationTime(resident.back());
    }
    state.counters["heap_after_first_restart_mb"] = heap.front();
    state.counters["heap_after_last_restart_mb"] = heap.back();
    const double first = resident.front();
    const double last = resident.back();
    state.counters["first_match_mb"] = first;
    state.counters["peak_mb"] = std::ranges::max(resident);
    state.counters["last_match_mb"] = last;
    state.counters["growth_percent"] = 100 * (last - first) / first;
    if (std::ranges::max(resident) > kMaxResidentMegabytes || last > first * (1 + kMaxGrowth))
        state.SkipWithError(fmt::format("{:.0f} MB in the first match, {:.0f} MB at the most, {:.0f} MB in the last; "
                                        "heap after the first restart {:.0f} MB, after the last {:.0f} MB",
                                        first, std::ranges::max(resident), last, heap.front(), heap.back())
                                .c_str());
}

BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
}  // namespace Brim
