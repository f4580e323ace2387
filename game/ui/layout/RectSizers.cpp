// Components that size or freeze a layout. Only assets name them.

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Brim {

using namespace Engine;

/// Asks the layout for at least the size that its rectangle has, unless another element has an opinion.
class ReportRectAsLayoutSize final : public LayoutComponent, public ILayoutElement {
public:
    float MinWidth() const override { return GetRectTransform().GetRect().width; }
    float MinHeight() const override { return GetRectTransform().GetRect().height; }
    int LayoutPriority() const override { return -1; }
};

/// Keeps its rectangle as wide, or as high, as its largest child, active or not.
class ResizeToMaxChildRect final : public Component {
public:
    static void Describe(Type<ResizeToMaxChildRect>& type) {
        type.Field("m_height", &ResizeToMaxChildRect::m_height).Field("m_width", &ResizeToMaxChildRect::m_width);
    }

private:
    void Update() override {
        RectTransform& rect = *GetComponent<RectTransform>();
        Vector2 largest(0);
        for (const Handle<Transform>& child : rect.Children()) {
            if (const auto childRect = child.As<RectTransform>())
                largest = glm::max(largest, childRect->GetRect().Size());
        }
        rect.SetSizeDelta({m_width ? largest.x : rect.SizeDelta().x, m_height ? largest.y : rect.SizeDelta().y});
    }

    bool m_height = false;
    bool m_width = false;
};

/// Lets the layout group of its object run once, and then freezes it.
class EnableDisableLayoutGroup final : public Component {
    void Start() override {
        if (const Handle<LayoutGroup> group = GetComponent<LayoutGroup>()) StartRoutine(RunOnce(group));
    }
    Routine RunOnce(Handle<LayoutGroup> group) {
        group->SetEnabled(true);
        co_await EndOfFrame();
        group->SetEnabled(false);
    }
};

ENGINE_REGISTER(ReportRectAsLayoutSize);
ENGINE_REGISTER(ResizeToMaxChildRect);
ENGINE_REGISTER(EnableDisableLayoutGroup);

}  // namespace Brim
