/*
 * Folds groups from the top of the hierarchy down: the recursion climbs to the root first, then
 * each enabled group on the way back applies its own values to the effect from above.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(CanvasGroup);

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Transform& transform) {
    const Effect above = transform.Parent() ? EffectOn(*transform.Parent()) : Effect{};
    const Handle<CanvasGroup> group = transform.GetComponent<CanvasGroup>();
    return group ? group->AppliedTo(above) : above;
}

CanvasGroup::Effect CanvasGroup::AppliedTo(Effect above) const {
    if (!IsEnabled()) return above;
    // Only an enabled group can cut off its parents. Otherwise alphas multiply: 0.5 below 0.5
    // gives 0.25.
    if (ignoreParentGroups) above = {};
    return {above.alpha * Clamp01(alpha), above.interactable && interactable, above.blocksRaycasts && blocksRaycasts};
}

}  // namespace Engine
