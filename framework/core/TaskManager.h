#pragma once

#include <functional>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"

namespace KW {

/// Takes work from other threads to the main one, and hosts routines for code that is not a component.
class TaskManager : public Engine::Component {
public:
    /// Made on first use, and kept through scene changes. Empty once it has been destroyed, as when the game quits.
    /// Main thread only: other threads use the static functions, and need the manager to exist already.
    static Engine::Handle<TaskManager> Instance();

    static bool IsMainThread();
    /// At once on the main thread; from any other, in the next Update, with actions before routines.
    static void RunOnMainThread(std::function<void()> method);
    static void RunOnMainThread(Engine::Routine routine);
    static bool HasPendingJobs();

    /// After `delay` seconds of game time.
    void RunDelayed(Engine::Callback<> method, float delay);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

namespace WaitForRealtimeSeconds {

/// Ignores the time scale. Unlike Engine::WaitRealSeconds, it does not wait a frame when the time is already up.
Engine::Routine Run(float seconds);

}  // namespace WaitForRealtimeSeconds
}  // namespace KW
