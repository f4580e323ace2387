#pragma once

namespace Engine {

/// Tells the layout how much room an object wants. A negative size is no opinion; among the elements of one object,
/// the highest priority decides each size.
class ILayoutElement {
public:
    /// Called before the sizes of that axis are read. Widths are final by the time of the vertical one.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }

protected:
    ~ILayoutElement() = default;
};

}  // namespace Engine
