#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Fades, or takes input away from, everything at and below its object.
class CanvasGroup : public Component {
public:
    /// What all the groups at and above an object come to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    static void Describe(Type<CanvasGroup>& type);
    static Effect EffectOn(const Transform& transform);

    Effect AppliedTo(Effect above) const;

    float alpha = 1;
    bool interactable = true;    ///< False switches the controls off.
    bool blocksRaycasts = true;  ///< False lets pointers through.
    bool ignoreParentGroups = false;
};

}  // namespace Engine
