#pragma once

#include "engine/core/Math.h"

namespace Brim {

/// What shows a player's steps: it is told of each part of every fixed step of his in turn, before his events are
/// raised. Every step of every player has these parts, so his figure is called directly rather than listening.
class IPlayerFigure {
public:
    virtual ~IPlayerFigure() = default;

    /// Before his plan runs, when he may still be moved.
    virtual void StepStarted() = 0;
    /// Before he turns towards `target`, with the squared distance that he still has to go, and whether he then
    /// faces the way that he runs.
    virtual void TurningTowards(Engine::Quaternion target, float maxDistSquared, bool isFacingMotionDirection) = 0;
    virtual void Moved() = 0;
    /// After his plan has run, with the side to which he turns his head, from -1 to 1.
    virtual void StepEnded(float headLook) = 0;
};

}  // namespace Brim
