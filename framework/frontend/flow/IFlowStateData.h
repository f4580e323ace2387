#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace KW::Frontend {

/// Marks a payload that travels with a flow event or a push, and is asked for by its type:
/// `struct PackFlowData : Engine::Object, IFlowStateData { ... }`.
class IFlowStateData {
protected:
    virtual ~IFlowStateData() = default;
};

/// A payload with this is told when the flow that claimed it is popped or cleared.
class IDisposable {
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

using FlowStateDataList = std::vector<Engine::Ref<IFlowStateData>>;

/// Picks the payloads of one type, for searches that are not templates.
using FlowDataTest = bool (*)(const Engine::Ref<IFlowStateData>&);

template <class T>
bool IsFlowData(const Engine::Ref<IFlowStateData>& stateData) {
    return stateData.Is<T>();
}

}  // namespace KW::Frontend
