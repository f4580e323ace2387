/*
 * Turns a graph's XML element into states, transitions and variables, and answers which state an
 * event leads to. The constructor walks the children twice: the first pass fills the variables and
 * the state names, the second reads each state's contents and the global transitions against them.
 * Transitions hold indices into `states`, so that list must keep its order once they are read.
 * Actions are tried out here but stored as XML, from which each machine builds its own.
 */
#include "engine/graph/Graph.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/graph/GraphReader.h"

namespace Engine {
namespace {

const XmlAssetLoader<Graph> g_loader("Graph", &Make<Graph, const XmlNode&>);

Value ReadValue(const XmlAttribute& text, eVariableKind kind) {
    const FieldReader reader;
    switch (kind) {
        case eVariableKind::Bool: return reader.As<bool>(text);
        case eVariableKind::Int: return reader.As<int>(text);
        case eVariableKind::Float: return reader.As<float>(text);
        case eVariableKind::Text: return text.value;
        case eVariableKind::Color: return reader.As<Color>(text);
        case eVariableKind::Vector2: return reader.As<Vector2>(text);
        case eVariableKind::Vector3: return reader.As<Vector3>(text);
        case eVariableKind::Quaternion: return reader.As<Quaternion>(text);
        case eVariableKind::Rect: return reader.As<Rect>(text);
        case eVariableKind::Object: break;
    }
    text.Fail("a variable for an object starts empty");
}

}  // namespace

Graph::Graph(const XmlNode& element) {
    element.AllowOnly({});
    // Names first, since transitions and actions refer forwards.
    for (const XmlNode& child : element.children) {
        if (child.name == "Variable") ReadVariable(child);
        if (child.name != "State") continue;
        const std::string& name = child.Require("name").value;
        if (std::ranges::count(states, name, &State::name)) child.Fail("there is already a state '" + name + "'");
        states.push_back({name});
    }
    if (states.empty()) element.Fail("a graph needs a state");

    // The first pass pushed one entry per <State> in document order, so stepping along the same
    // children pairs each element with its entry. Nothing may be added to `states` here, since
    // that could invalidate the iterator.
    auto state = states.begin();
    for (const XmlNode& child : element.children) {
        if (child.name == "State") {
            ReadState(child, *state++);
        } else if (child.name == "On") {
            globalTransitions.push_back(ReadTransition(child));
        } else if (child.name != "Variable") {
            child.Fail("a graph holds <Variable>, <State> and <On>, not <" + child.name + ">");
        }
    }
}

void Graph::ReadVariable(const XmlNode& element) {
    element.AllowOnly({"name", "kind", "value"});
    GraphVariable variable(element.Require("name").value, FieldReader().Get(element, "kind", eVariableKind::Text));
    if (variables.Find(variable.Name())) element.Fail("there is already a variable '" + variable.Name() + "'");
    // Without a value the variable keeps its kind's default, such as 0 for Int.
    if (const XmlAttribute* value = element.Find("value")) variable.Set(ReadValue(*value, variable.Kind()));
    variables.Add(std::move(variable));
}

void Graph::ReadState(const XmlNode& element, State& state) {
    element.AllowOnly({"name", "sequence"});
    state.isSequence = FieldReader().Get(element, "sequence", false);
    for (const XmlNode& child : element.children) {
        if (child.name == "On") {
            state.transitions.push_back(ReadTransition(child));
        } else {
            // The action made here is thrown away: making it reports bad fields and unknown
            // variables when the graph is read, not when a machine starts. Without an owner,
            // ErrorCheck is left to the machine's own reading.
            GraphReader(variables, nullptr).ReadAction(child);
            state.actions.push_back(child);
        }
    }
}

Graph::Transition Graph::ReadTransition(const XmlNode& element) const {
    element.AllowOnly({"event", "to"});
    const XmlAttribute& to = element.Require("to");
    const auto state = std::ranges::find(states, to.value, &State::name);
    if (state == states.end()) to.Fail("unknown state '" + to.value + "'");
    return {element.Require("event").value, static_cast<int>(state - states.begin())};
}

std::optional<int> Graph::Destination(int state, std::string_view event) const {
    // The state's own list is searched first, so its transition hides a global one for the same
    // event. Within a list the first match wins. A state out of range throws from at().
    for (const std::vector<Transition>* transitions : {&states.at(state).transitions, &globalTransitions}) {
        const auto transition = std::ranges::find(*transitions, event, &Transition::event);
        if (transition != transitions->end()) return transition->state;
    }
    return std::nullopt;
}

}  // namespace Engine
