#pragma once

#include <cstddef>

#include "engine/core/Math.h"

/// Lines for developers, drawn in the main camera's view over the scene until their time is up. Any code may add one
/// from the main thread; headless, they are kept and expire just the same.
namespace Engine::DebugLines {

struct Line {
    Vector3 start{0};
    Vector3 end{0};
    Color color = Color::White();
    float until = 0;  ///< Scaled game time; the line is drawn in the frame it was added in even when it has passed.
    int frame = 0;    ///< The frame that added it.
    bool depthTest = true;  ///< Hidden behind what lies nearer; otherwise drawn over everything.
};

/// A duration of zero draws the line in this frame only.
void Add(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
/// The lines that are still to be drawn, once those whose time is up have gone.
std::size_t Count();
void Clear();

}  // namespace Engine::DebugLines
