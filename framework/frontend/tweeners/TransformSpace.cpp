/*
 * Reads and writes a transform's position and angles in a chosen space. The position functions
 * share IsAnchored and then test for World, with local as the remainder, so a value read in one
 * space is written back in the same one.
 */
#include "framework/frontend/tweeners/TransformSpace.h"

#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

// Only Auto looks at the transform's type. An explicit Anchor is taken at its word, so the caller
// must pass a RectTransform.
bool IsAnchored(eSpace space, Transform& transform) {
    return space == eSpace::Anchor || (space == eSpace::Auto && Handle(&transform).Is<RectTransform>());
}

}  // namespace

Vector3 PositionIn(eSpace space, Transform& transform) {
    if (IsAnchored(space, transform)) return Handle(&transform).As<RectTransform>()->AnchoredPosition3D();
    return space == eSpace::World ? transform.Position() : transform.LocalPosition();
}

void SetPositionIn(eSpace space, Transform& transform, Vector3 position) {
    if (IsAnchored(space, transform))
        Handle(&transform).As<RectTransform>()->SetAnchoredPosition3D(position);
    else if (space == eSpace::World)
        transform.SetPosition(position);
    else
        transform.SetLocalPosition(position);
}

Vector3 AnglesOf(const Transform& transform, bool local) {
    return local ? transform.LocalEulerAngles() : transform.EulerAngles();
}

void SetAnglesOf(Transform& transform, bool local, Vector3 angles) {
    if (local)
        transform.SetLocalEulerAngles(angles);
    else
        transform.SetEulerAngles(angles);
}

}  // namespace KW::Frontend
