#pragma once

#include "engine/graph/GraphAction.h"

namespace KW::Frontend {

class FEFlowFsm;

namespace FsmActions {

/// The base of the actions that work on the flow that runs them.
class FlowAction : public Engine::GraphAction {
protected:
    /// Throws, which logs an error and finishes the action, in a graph that is not a flow.
    FEFlowFsm& OwnFlow() const;
    /// That flow's stack, of flows and of screens.
    std::string OwnStack() const;
};

}  // namespace FsmActions
}  // namespace KW::Frontend
