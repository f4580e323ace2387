#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/Global.h"

namespace Engine::Time {
namespace {

/// A longer frame slows the game down rather than making it jump.
constexpr double DefaultMaxDeltaTime = 1.0 / 3;
/// Keeps a fixed step that is due to within rounding from slipping to the next frame.
constexpr double FixedStepTolerance = 1e-6;

/// Negative while the clock is the machine's. Apart from the other clocks because any thread reads it.
std::atomic<double> g_virtualUtc = -1;

template <class Clock>
double SecondsOf() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

struct Clocks {
    ~Clocks() { g_virtualUtc = -1; }

    double startedAt = SecondsOf<std::chrono::steady_clock>();
    double virtualRealtime = 0;
    double now = 0;
    double deltaTime = 0;
    double unscaledNow = 0;
    double unscaledDeltaTime = 0;
    double fixedNow = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double maxDeltaTime = DefaultMaxDeltaTime;
    int frameCount = 0;
    bool inFixedStep = false;
    /// Since StartLevelClocks, each moved by the same steps as its clock above.
    struct Level {
        double now = 0;
        double unscaledNow = 0;
        double fixedNow = 0;
        double realtime = 0;
    } level;
};

Global<Clocks> g_clocks;

}  // namespace

float Now() { return static_cast<float>(PreciseNow()); }

double PreciseNow() { return g_clocks->inFixedStep ? g_clocks->fixedNow : g_clocks->now; }

float DeltaTime() { return g_clocks->inFixedStep ? g_clocks->fixedDeltaTime : static_cast<float>(g_clocks->deltaTime); }

float UnscaledNow() { return static_cast<float>(g_clocks->unscaledNow); }

float UnscaledDeltaTime() { return static_cast<float>(g_clocks->unscaledDeltaTime); }

double RealtimeSinceStartup() {
    const Clocks& clocks = *g_clocks;
    return IsVirtual() ? clocks.virtualRealtime : SecondsOf<std::chrono::steady_clock>() - clocks.startedAt;
}

double UtcNow() { return IsVirtual() ? g_virtualUtc.load() : SecondsOf<std::chrono::system_clock>(); }

int FrameCount() { return g_clocks->frameCount; }

float LevelNow() { return static_cast<float>(PreciseLevelNow()); }

double PreciseLevelNow() { return g_clocks->inFixedStep ? g_clocks->level.fixedNow : g_clocks->level.now; }

float LevelUnscaledNow() { return static_cast<float>(g_clocks->level.unscaledNow); }

double LevelRealtime() {
    const Clocks& clocks = *g_clocks;
    return IsVirtual() ? clocks.level.realtime : RealtimeSinceStartup() - clocks.level.realtime;
}

void StartLevelClocks() {
    Clocks& clocks = *g_clocks;
    // On the machine's clock, real time is measured rather than added up, so the level's is kept as where it began.
    clocks.level = {.realtime = IsVirtual() ? 0 : RealtimeSinceStartup()};
    clocks.fixedNow = clocks.now;
}

float TimeScale() { return g_clocks->timeScale; }

void SetMaximumDeltaTime(float seconds) { g_clocks->maxDeltaTime = seconds; }

void SetTimeScale(float scale) { g_clocks->timeScale = std::max(0.0f, scale); }

float FixedDeltaTime() { return g_clocks->fixedDeltaTime; }

void SetFixedDeltaTime(float seconds) {
    constexpr float Shortest = 1e-4f;
    g_clocks->fixedDeltaTime = std::max(Shortest, seconds);
}

void UseVirtualClock(double utcNow) {
    *g_clocks = Clocks();
    g_virtualUtc = utcNow;
}

bool IsVirtual() { return g_virtualUtc >= 0; }

void Skip(double seconds) {
    if (!IsVirtual()) return;
    g_clocks->virtualRealtime += seconds;
    g_clocks->level.realtime += seconds;
    g_virtualUtc += seconds;
}

void BeginFrame(double realDeltaTime) {
    Skip(realDeltaTime);
    Clocks& clocks = *g_clocks;
    ++clocks.frameCount;
    clocks.unscaledDeltaTime = realDeltaTime;
    clocks.unscaledNow += realDeltaTime;
    clocks.level.unscaledNow += realDeltaTime;
    clocks.deltaTime = std::min(realDeltaTime, clocks.maxDeltaTime) * clocks.timeScale;
    clocks.now += clocks.deltaTime;
    clocks.level.now += clocks.deltaTime;
}

bool NextFixedStep() {
    Clocks& clocks = *g_clocks;
    clocks.inFixedStep = clocks.fixedNow + clocks.fixedDeltaTime <= clocks.now + FixedStepTolerance;
    if (clocks.inFixedStep) {
        clocks.fixedNow += clocks.fixedDeltaTime;
        clocks.level.fixedNow += clocks.fixedDeltaTime;
    }
    return clocks.inFixedStep;
}

}  // namespace Engine::Time
