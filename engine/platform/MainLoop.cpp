/*
 * Drives frames in real time: each pass handles window events, updates Screen, runs and presents a
 * frame, then sleeps out the remaining time.
 */
#include "engine/platform/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr Seconds PausedPollInterval{0.05};

// At 60 Hz with a sync count of 1 and no target, the limit is 0.9 / 60 s, or 15 ms, so the display
// decides. With a target of 30 it is the full 33.3 ms.
Seconds ShortestFrame() {
    const int refreshRate = Screen::RefreshRate();
    const int vSyncCount = Application::VSyncCount();
    const int displayPace = vSyncCount > 0 ? std::max(1, refreshRate / vSyncCount) : refreshRate;
    const int target = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : displayPace;
    // The display should set the pace when it can, but some drivers ignore vertical sync, so a looser limit stays.
    const bool pacedByDisplay = vSyncCount > 0 && target >= displayPace;
    return Seconds((pacedByDisplay ? 0.9 : 1.0) / target);
}

}  // namespace

void MatchScreenTo(const Window& window) {
    Screen::SetSize(window.Width(), window.Height());
    Screen::SetRefreshRate(window.RefreshRate());
}

void RunMainLoop(Window& window) {
    Frame::SetDrawing(true);
    // Empty at first, so the first frame always sets the swap interval.
    std::optional<int> vSyncCount;
    Clock::time_point lastFrame = Clock::now();
    for (PumpWindowEvents(); !Application::IsQuitRequested(); PumpWindowEvents()) {
        if (Application::IsPaused()) {
            // lastFrame stands still meanwhile, so the first frame after a pause is given the
            // whole pause as elapsed time.
            std::this_thread::sleep_for(PausedPollInterval);
            continue;
        }
        MatchScreenTo(window);
        if (vSyncCount != Application::VSyncCount())
            window.SetSwapInterval(vSyncCount.emplace(Application::VSyncCount()));

        const Clock::time_point now = Clock::now();
        Frame::Run(Seconds(now - std::exchange(lastFrame, now)).count());
        window.Present();
        // Counted from the frame's start, so its work is included; a late frame does not sleep.
        std::this_thread::sleep_until(now + ShortestFrame());
    }
}

}  // namespace Engine
