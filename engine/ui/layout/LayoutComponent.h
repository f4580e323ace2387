#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

/// The base of components that take part in layout: switching one on or off marks its layout for rebuilding.
class LayoutComponent : public Component {
public:
    RectTransform& GetRectTransform() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    void SetDirty();

    /// Marks the layout only when the value changes.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
};

}  // namespace Engine
