// Components that take part in layout. Only assets name them.

#include <algorithm>
#include <limits>

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/layout/LinearLayoutGroup.h"

namespace KW::Frontend {

using namespace Engine;

/// A row or column whose last child stands first.
class ReverseDirectionLayoutGroup : public LinearLayoutGroup {
protected:
    explicit ReverseDirectionLayoutGroup(int mainAxis) : LinearLayoutGroup(mainAxis, true) {
        m_forceExpand = {true, true};
    }
};

class ReverseHorizontalLayoutGroup final : public ReverseDirectionLayoutGroup {
public:
    ReverseHorizontalLayoutGroup() : ReverseDirectionLayoutGroup(0) {}
};

/// A group that only reports a size, and leaves its children where they are.
class MeasuringLayoutGroup : public LayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        Report(0);
    }
    void CalculateLayoutInputVertical() override { Report(1); }
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    /// Without the padding.
    virtual LayoutSize Measure(int axis) const = 0;

    static LayoutSize Largest(const std::vector<Handle<RectTransform>>& members, int axis) {
        LayoutSize largest;
        for (const Handle<RectTransform>& member : members) {
            if (!member || !member->GetSceneObject()->ActiveInHierarchy()) continue;
            const LayoutSize size = LayoutUtility::SizeOf(*member, axis);
            largest = {std::max(largest.min, size.min), std::max(largest.preferred, size.preferred)};
        }
        return largest;
    }

private:
    void Report(int axis) {
        const LayoutSize size = Measure(axis);
        SetTotalSize(axis, {size.min + PaddingAlong(axis), size.preferred + PaddingAlong(axis)});
    }
};

/// As large as the box around its children and their anchor point.
class ChildSizeLayoutElement final : public MeasuringLayoutGroup {
    LayoutSize Measure(int axis) const override {
        float low = 0;
        float high = 0;
        for (const Handle<RectTransform>& child : LayoutChildren()) {
            low = std::min(low, child->AnchoredPosition()[axis] + child->GetRect().Min()[axis]);
            high = std::max(high, child->AnchoredPosition()[axis] + child->GetRect().Max()[axis]);
        }
        return {high - low, high - low};
    }
};

class MaxChildSizeLayoutElement final : public MeasuringLayoutGroup {
    LayoutSize Measure(int axis) const override { return Largest(LayoutChildren(), axis); }
};

class MaxTargetSizeLayoutElement final : public MeasuringLayoutGroup {
public:
    static void Describe(Type<MaxTargetSizeLayoutElement>& type) {
        type.Base<LayoutGroup>().Field("m_targets", &MaxTargetSizeLayoutElement::m_targets);
    }

private:
    LayoutSize Measure(int axis) const override { return Largest(m_targets, axis); }

    std::vector<Handle<RectTransform>> m_targets;
};

/// Caps the preferred size of the last other layout element on its object.
class LimitLayoutElementSize final : public LayoutComponent, public ILayoutElement {
public:
    static void Describe(Type<LimitLayoutElementSize>& type) {
        type.Field("m_maxWidth", &LimitLayoutElementSize::m_maxWidth)
            .Field("m_maxHeight", &LimitLayoutElementSize::m_maxHeight);
    }

    float MinWidth() const override { return Wrapped(&ILayoutElement::MinWidth, 0); }
    float MinHeight() const override { return Wrapped(&ILayoutElement::MinHeight, 0); }
    float PreferredWidth() const override { return Capped(&ILayoutElement::PreferredWidth, m_maxWidth); }
    float PreferredHeight() const override { return Capped(&ILayoutElement::PreferredHeight, m_maxHeight); }
    float FlexibleWidth() const override { return Wrapped(&ILayoutElement::FlexibleWidth, -1); }
    float FlexibleHeight() const override { return Wrapped(&ILayoutElement::FlexibleHeight, -1); }
    int LayoutPriority() const override { return Layout() ? Layout()->LayoutPriority() + 1 : 0; }

private:
    /// Looked for when first asked, since a measure of this object may come before its own layout pass.
    const Handle<ILayoutElement>& Layout() const {
        if (!m_layout) {
            for (const Handle<ILayoutElement>& element : GetComponents<ILayoutElement>()) {
                if (element != this) m_layout = element;
            }
        }
        return m_layout;
    }
    float Wrapped(LayoutUtility::Property property, float fallback) const {
        return Layout() ? ((*Layout()).*property)() : fallback;
    }
    float Capped(LayoutUtility::Property property, float limit) const {
        return std::min(Wrapped(property, 0), limit != 0 ? limit : std::numeric_limits<float>::max());
    }

    float m_maxWidth = 0;  ///< 0 for no limit.
    float m_maxHeight = 0;
    mutable Handle<ILayoutElement> m_layout;
};

/// Scales its rectangle evenly to fit inside its parent's, or to cover it.
class ScaleToFitParentRect final : public Component {
public:
    static void Describe(Type<ScaleToFitParentRect>& type) {
        type.Field("m_envelop", &ScaleToFitParentRect::m_envelop);
    }

private:
    void Update() override {
        RectTransform& rect = *GetComponent<RectTransform>();
        const Handle<RectTransform> parent = rect.ParentRect();
        if (!parent || (rect.GetRect() == m_cachedRect && parent->GetRect() == m_cachedParentRect)) return;
        m_cachedRect = rect.GetRect();
        m_cachedParentRect = parent->GetRect();
        const Vector2 room = m_cachedParentRect.Size() / m_cachedRect.Size();
        const float scale = m_envelop ? std::max(room.x, room.y) : std::min(room.x, room.y);
        if (std::isfinite(scale)) rect.SetLocalScale(Vector3(scale));
    }

    bool m_envelop = false;
    Rect m_cachedRect;
    Rect m_cachedParentRect;
};

/// Narrows a centred panel that is wider than its parent allows, keeping a margin on each side, and gives it back its
/// own width once there is room again; its layout then re-flows its content to the width that it has.
class FitWidthWithinParent final : public Component {
public:
    static void Describe(Type<FitWidthWithinParent>& type) { type.Field("m_margin", &FitWidthWithinParent::m_margin); }

private:
    void Awake() override { m_wanted = GetComponent<RectTransform>()->SizeDelta().x; }

    void Update() override {
        RectTransform& rect = *GetComponent<RectTransform>();
        const Handle<RectTransform> parent = rect.ParentRect();
        if (!parent || parent->GetRect().width == m_parentWidth) return;
        m_parentWidth = parent->GetRect().width;
        const float width = std::min(m_wanted, std::max(m_parentWidth - 2 * m_margin, 0.0f));
        rect.SetSizeDelta({width, rect.SizeDelta().y});
    }

    float m_margin = 32;
    float m_wanted = 0;
    float m_parentWidth = -1;
};

ENGINE_REGISTER(ReverseHorizontalLayoutGroup);
ENGINE_REGISTER(FitWidthWithinParent);
ENGINE_REGISTER(ChildSizeLayoutElement);
ENGINE_REGISTER(MaxChildSizeLayoutElement);
ENGINE_REGISTER(MaxTargetSizeLayoutElement);
ENGINE_REGISTER(LimitLayoutElementSize);
ENGINE_REGISTER(ScaleToFitParentRect);

}  // namespace KW::Frontend
