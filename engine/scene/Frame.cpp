/*
 * Runs a frame by weaving the World's passes over components together with the systems registered
 * for each phase. FrameSystem objects fill the lists, and RunPhase walks them in order. The
 * drawing flag decides whether the Draw phase runs, and turning it on also resumes the late
 * updates that were waiting for it.
 */
#include "engine/scene/Frame.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/DrawnOnly.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

struct System {
    int order;
    void (*run)();
};

/// Each phase's systems, lowest order first and, within an order, as they were added.
using SystemsByOrder = std::vector<System>;

Global<bool> g_drawing;
Global<std::vector<double>> g_fixedStepDurations;
Global<std::vector<Handle<Component>>> g_waitingForDrawing;

// The lists are built on the first call, so a FrameSystem may register from any file's static
// initialisation. The array is sized by End, which must stay the last phase.
SystemsByOrder& SystemsOf(ePhase phase) {
    static std::array<SystemsByOrder, static_cast<std::size_t>(ePhase::End) + 1> systems;
    return systems[static_cast<std::size_t>(phase)];
}

void RunPhase(ePhase phase) {
    for (const System& system : SystemsOf(phase)) Guarded(nullptr, system.run);
}

}  // namespace

FrameSystem::FrameSystem(ePhase phase, void (*run)(), int order) {
    SystemsByOrder& systems = SystemsOf(phase);
    // Inserting at the upper bound keeps equal orders in the order of adding: into 0, 0, 5 another
    // 0 goes at index 2.
    systems.insert(std::ranges::upper_bound(systems, order, {}, &System::order), {order, run});
}

void Frame::Run(double deltaTime) {
    World& world = World::Instance();
    Time::BeginFrame(deltaTime);
    Log::DeliverFromOtherThreads();
    RunPhase(ePhase::Poll);
    RunPhase(ePhase::Input);
    world.RunSceneOperations();
    world.StartComponents();
    // A frame may take no fixed step at all, and then reports none.
    g_fixedStepDurations->clear();
    while (Time::NextFixedStep()) {
        const auto start = std::chrono::steady_clock::now();
        world.FixedUpdate();
        Routines::StepFixedWaits();
        g_fixedStepDurations->push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    world.Update();
    Routines::StepFrameWaits();
    RunPhase(ePhase::Animation);
    world.LateUpdate();
    // What the frame has enabled starts before anything lays it out, simulates or draws it.
    do {
        // Runs at least once and repeats while Settle leaves components to start, so a Settle
        // system must at some point stop enabling new ones.
        world.StartComponents();
        RunPhase(ePhase::Settle);
    } while (world.HasComponentsToStart());
    RunPhase(ePhase::Effects);
    RunPhase(ePhase::Layout);
    if (IsDrawing()) RunPhase(ePhase::Draw);
    Routines::StepEndOfFrameWaits();
    world.DestroyDue();
    RunPhase(ePhase::End);
}

std::span<const double> Frame::FixedStepDurations() { return *g_fixedStepDurations; }

void Frame::SetDrawing(bool drawing) {
    *g_drawing = drawing;
    if (!drawing) return;
    // The list is taken first, so a component that pauses again during the loop waits for the next
    // time.
    for (const Handle<Component>& component : std::exchange(*g_waitingForDrawing, {}))
        if (component) World::ResumeLateUpdates(*component);
}

void Frame::PauseLateUpdatesUntilDrawn(Component& component) {
    // Pauses whatever the drawing flag says, so the caller should ask IsDrawing first.
    World::PauseLateUpdates(component);
    g_waitingForDrawing->emplace_back(&component);
}

bool Frame::IsDrawing() { return *g_drawing; }

void Frame::NotifyPause(bool paused) { World::Instance().NotifyPause(paused); }

void Frame::NotifyFocus(bool focused) { World::Instance().NotifyFocus(focused); }

void Frame::NotifyQuit() { World::Instance().NotifyQuit(); }

void ResetEngine() {
    // Objects go first, while the globals that their OnDestroy may use still hold their values.
    // The registered systems are not Globals and stay.
    World::Instance().DestroyEverything();
    Routines::StopAll();
    ResetGlobals();
}

}  // namespace Engine
