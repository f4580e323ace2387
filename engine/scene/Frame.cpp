#include "engine/scene/Frame.h"

#include <chrono>
#include <map>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using SystemsByOrder = std::multimap<int, void (*)()>;

Global<bool> g_drawing;
Global<std::vector<double>> g_fixedStepDurations;

SystemsByOrder& SystemsOf(ePhase phase) {
    static std::map<ePhase, SystemsByOrder> systems;
    return systems[phase];
}

void RunPhase(ePhase phase) {
    for (const auto& [order, run] : SystemsOf(phase)) Guarded(nullptr, run);
}

}  // namespace

FrameSystem::FrameSystem(ePhase phase, void (*run)(), int order) { SystemsOf(phase).emplace(order, run); }

void Frame::Run(double deltaTime) {
    World& world = World::Instance();
    Time::BeginFrame(deltaTime);
    Log::DeliverFromOtherThreads();
    RunPhase(ePhase::Poll);
    RunPhase(ePhase::Input);
    world.RunSceneOperations();
    world.StartComponents();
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
    RunPhase(ePhase::Effects);
    RunPhase(ePhase::Layout);
    if (IsDrawing()) RunPhase(ePhase::Draw);
    Routines::StepEndOfFrameWaits();
    world.DestroyDue();
    RunPhase(ePhase::End);
}

std::span<const double> Frame::FixedStepDurations() { return *g_fixedStepDurations; }

void Frame::SetDrawing(bool drawing) { *g_drawing = drawing; }

bool Frame::IsDrawing() { return *g_drawing; }

void Frame::NotifyPause(bool paused) { World::Instance().NotifyPause(paused); }

void Frame::NotifyFocus(bool focused) { World::Instance().NotifyFocus(focused); }

void Frame::NotifyQuit() { World::Instance().NotifyQuit(); }

void ResetEngine() {
    World::Instance().DestroyEverything();
    Routines::StopAll();
    ResetGlobals();
}

}  // namespace Engine
