#pragma once

#include <span>

namespace Engine {

/// The points of a frame at which the engine's other folders do their work.
enum class ePhase {
    Poll,       ///< First of all: finished network exchanges and worker jobs.
    Input,      ///< Then scene loads, Start, the fixed steps, Update and routines.
    Animation,  ///< Then LateUpdate.
    /// Then the Start of the components enabled since the frame's own, and after it this phase, which finishes what
    /// they began, such as the first values of bindings: both again while this enables more, so that what the frame
    /// showed is whole before it is laid out and drawn.
    Settle,
    Effects,  ///< Particles and sound, once everything is where it will be drawn.
    Layout,
    Draw,  ///< Skipped while drawing is off. Then end-of-frame routines and destruction.
    End,
};

/// Adds a function to every frame: `const FrameSystem g_layout(ePhase::Layout, &RebuildLayouts);`.
/// Within a phase the lower order runs first; give systems that depend on each other different orders.
struct FrameSystem {
    FrameSystem(ePhase phase, void (*run)(), int order = 0);
};

namespace Frame {

/// Runs one frame that lasted this many real seconds.
void Run(double deltaTime);

/// The wall time, in seconds, that each fixed step of the last frame took: what the game's own step costs.
std::span<const double> FixedStepDurations();

/// Off until a window turns it on.
void SetDrawing(bool drawing);
bool IsDrawing();

// Each tells every woken component on an active object.
void NotifyPause(bool paused);
void NotifyFocus(bool focused);
void NotifyQuit();

}  // namespace Frame

/// Destroys every scene and routine, then resets every Global: the engine is as it was when the program started.
void ResetEngine();

}  // namespace Engine
