#pragma once

namespace Brim {

/// A component under the lineup editor that follows the lineup: the editor tells it each time it has redrawn it.
class ILineupChangedHandler {
public:
    virtual void OnLineupChanged() = 0;

protected:
    ~ILineupChangedHandler() = default;
};

}  // namespace Brim
