#pragma once

namespace Brim {

/// The screen that holds a pass's panels: the live hub, or the older program screen. The panels find it among their
/// parents, mark it busy while they collect or buy, and have it refresh once they have.
class IPassPanelOwner {
public:
    virtual ~IPassPanelOwner() = default;

    virtual void SetBusy() = 0;
    virtual void ClearBusy() = 0;
    virtual void Refresh() = 0;
    /// Whether the tab was just switched to from another, so that the task lists are built again.
    virtual bool HasTabChanged() const = 0;
};

}  // namespace Brim
