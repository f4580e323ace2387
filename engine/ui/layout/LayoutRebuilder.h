#pragma once

namespace Engine {

class RectTransform;

/// Runs the layout: sizes are gathered from the leaves up and then handed out from the top down, first for widths and
/// then for heights.
namespace LayoutRebuilder {

/// Asks for the outermost layout that this rectangle takes part in to be rebuilt before the frame is drawn.
void MarkForRebuild(RectTransform& rect);
/// Lays out this rectangle and those that its controllers reach, now.
void ForceRebuildImmediate(RectTransform& rect);
/// Whether the outermost layout that this rectangle takes part in waits to be rebuilt.
bool IsMarked(RectTransform& rect);
/// Rebuilds whatever has been marked. The frame calls this in its layout phase.
void RebuildMarked();

/// How many rebuilds there have been; a still screen adds none.
int RebuildCount();

}  // namespace LayoutRebuilder
}  // namespace Engine
