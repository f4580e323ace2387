#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/platform/Files.h"
#include "engine/scene/Transform.h"

namespace Tests {

/// A fresh engine on a virtual clock, with seeded streams and an empty data folder.
/// A logged error that the test has not taken fails it.
class EngineTest : public testing::Test {
protected:
    static constexpr double FrameTime = 1.0 / 30;
    static constexpr double StartUtc = 1'800'000'000;

    EngineTest();
    ~EngineTest() override;

    /// Resets the engine as a new start of the program would. The data folder stays, and the device clock runs on.
    virtual void RestartEngine();

    virtual void StepFrame();
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    /// Returns false when the condition still does not hold after that much virtual time.
    [[nodiscard]] bool StepUntil(Engine::FunctionRef<bool()> condition, double seconds = 60);

    /// A new active object with this component on it.
    template <class T>
    static Engine::Handle<T> Spawn(std::string name = "Object", const Engine::Handle<Engine::Transform>& parent = {}) {
        return Engine::SceneObject::Create(std::move(name), parent)->AddComponent<T>();
    }

    /// Takes the logged errors that contain the text, and returns how many there were.
    int TakeErrors(std::string_view text);

private:
    void StartEngine(double utcNow);

    Engine::TemporaryFolder m_dataFolder;
    Engine::Object m_listener;
    std::vector<std::string> m_errors;
};

}  // namespace Tests
