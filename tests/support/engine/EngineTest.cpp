/*
 * Starts the engine on a virtual clock with fixed random seeds, and moves it on frame by frame for
 * a test. A listener collects logged errors, and the destructor turns those that TakeErrors has
 * not removed into test failures. RestartEngine goes through the same start, so the listener is
 * attached anew.
 */
#include "tests/support/engine/EngineTest.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Frame.h"

namespace Tests {

using namespace Engine;

EngineTest::EngineTest() {
    ResetEngine();
    StartEngine(StartUtc);
}

EngineTest::~EngineTest() {
    ResetEngine();
    Log::SetPrinting(true);
    for (const std::string& error : m_errors) ADD_FAILURE() << "Unexpected error: " << error;
}

void EngineTest::RestartEngine() {
    // Read before the reset, so that the new clock carries on from it.
    const double utcNow = Time::UtcNow();
    ResetEngine();
    StartEngine(utcNow);
}

void EngineTest::StartEngine(double utcNow) {
    Time::UseVirtualClock(utcNow);
    Random::SeedAll(1);
    SetDataFolder(m_dataFolder.Path());
    Log::SetPrinting(false);
    Log::OnMessage().Add(&m_listener, [this](const LogMessage& message) {
        if (message.level == eLogLevel::Error) m_errors.push_back(message.text + " [" + message.context + "]");
    });
}

void EngineTest::StepFrame() { Frame::Run(FrameTime); }

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

void EngineTest::StepSeconds(double seconds) { Step(RoundToInt(seconds / FrameTime)); }

bool EngineTest::StepUntil(FunctionRef<bool()> condition, double seconds) {
    // The condition is checked before the first frame, and 60 seconds allow 1800 frames.
    for (int frames = RoundToInt(seconds / FrameTime); !condition(); --frames) {
        if (frames <= 0) return false;
        StepFrame();
    }
    return true;
}

int EngineTest::TakeErrors(std::string_view text) {
    return static_cast<int>(
        std::erase_if(m_errors, [text](const std::string& error) { return error.find(text) != std::string::npos; }));
}

}  // namespace Tests
