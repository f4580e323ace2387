#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Xml.h"
#include "engine/graph/GraphVariables.h"

namespace Engine {

/// A state machine as an asset, shared by the StateMachines that run it. docs/assets.md gives the format.
class Graph final : public Object {
public:
    struct Transition {
        std::string event;
        int state = 0;
    };

    struct State {
        std::string name;
        bool isSequence = false;  ///< Each action is entered only when the one before has finished.
        std::vector<XmlNode> actions;
        std::vector<Transition> transitions;
    };

    /// Throws AssetError for any fault but a reference to an object, which only a machine can look for.
    explicit Graph(const XmlNode& element);

    /// The state that the event leads to: by the state's own transitions, or else by the global ones.
    std::optional<int> Destination(int state, std::string_view event) const;

    std::vector<State> states;  ///< The first is the start.
    std::vector<Transition> globalTransitions;
    GraphVariables variables;

private:
    void ReadVariable(const XmlNode& element);
    void ReadState(const XmlNode& element, State& state);
    Transition ReadTransition(const XmlNode& element) const;
};

}  // namespace Engine
