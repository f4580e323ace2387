/*
 * Drives a graph's states through a single loop: events, updates, starting and disabling lead into
 * Run, which repeats TakeStep until nothing is left to do. While `m_busy` is set, a nested Run
 * returns at once, so what an action asks for from inside a call waits in the queue or in
 * `m_mustLeave` for the outer loop. Actions are built once, on the first Begin, and reused
 * whenever their state is entered again.
 */
#include "engine/graph/StateMachine.h"

#include <algorithm>

#include "engine/assets/Shorthands.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphReader.h"

namespace Engine {
namespace {

/// Far more than any graph needs to come to rest.
constexpr int MaxStepsAtOnce = 10'000;

const ElementShorthand g_inlineGraph("Graph", [](const XmlNode& graph, ObjectDraft& object) {
    object.Add({"Engine.StateMachine", graph.location, {}, {{"graph", graph.location, {}, {graph}}}});
});

}  // namespace

ENGINE_REGISTER(StateMachine);

void StateMachine::Describe(Type<StateMachine>& type) {
    type.Property("graph", &StateMachine::GetGraph, &StateMachine::SetGraph)
        .Handler("SendEvent", &StateMachine::SendEvent);
}

void StateMachine::SetGraph(const Ref<Graph>& graph) {
    if (!m_actions.empty()) throw std::logic_error("A state machine keeps the graph that it has run");
    m_graph = graph;
    // A copy, so machines that share a graph do not share values.
    m_variables = graph ? graph->variables : GraphVariables();
}

void StateMachine::SendEvent(const std::string& event) {
    if (event.empty() || !m_graph || !IsEnabled() || !GetSceneObject()->ActiveInHierarchy()) return;
    Begin();
    // Entering the first state may itself disable the machine, and the event is then dropped.
    if (!m_begun) return;
    m_events.push_back(event);
    Run();
}

bool StateMachine::HasTransition(std::string_view event) const {
    return m_graph && m_graph->Destination(std::max(m_state, 0), event);
}

std::string StateMachine::ActiveStateName() const { return m_state != NoState ? m_graph->states[m_state].name : ""; }

void StateMachine::OnEnable() {
    // The first start is left to Start or SendEvent; once the actions are built, enabling is
    // enough to begin again.
    if (!m_actions.empty()) Begin();
}

void StateMachine::Start() { Begin(); }

void StateMachine::Update() {
    if (m_state == NoState) return;
    {
        const ScopedValue busy(m_busy, true);
        // Only a call out holds its action.
        for (const Ref<GraphAction>& action : m_actions[m_state]) {
            if ((*action).IsActive() && !IsLeaving()) action->Perform(&GraphAction::OnUpdate);
        }
    }
    Run();
}

void StateMachine::OnDisable() {
    m_begun = false;
    m_mustLeave = true;
    m_events.clear();
    m_eventsFromBefore = 0;
    Run();
}

void StateMachine::OnDestroy() {
    for (const auto& actions : m_actions) {
        for (const Ref<GraphAction>& action : actions) action->Destroy();
    }
}

void StateMachine::Begin() {
    if (m_begun || !m_graph) return;
    if (m_actions.empty()) BuildActions();
    // Set after the build, so a throw there leaves the machine not begun, with `m_actions` still
    // empty.
    m_begun = true;
    Run();
}

void StateMachine::BuildActions() {
    const GraphReader reader(m_variables, GetSceneObject());
    std::vector<std::vector<Ref<GraphAction>>> built;
    for (const Graph::State& state : m_graph->states) {
        std::vector<Ref<GraphAction>>& actions = built.emplace_back();
        for (const XmlNode& element : state.actions) {
            const Ref<GraphAction>& action = actions.emplace_back(reader.ReadAction(element));
            action->m_machine = this;
            action->m_state = static_cast<int>(built.size()) - 1;
        }
    }
    m_actions = std::move(built);
}

void StateMachine::Run() {
    if (m_busy) return;
    const ScopedValue busy(m_busy, true);
    for (int steps = 0; !IsDestroyed() && TakeStep(); ++steps) {
        if (steps != MaxStepsAtOnce) continue;
        Log::Error("The graph loops without waiting, through state " + ActiveStateName(), this);
        // The loop goes on after this, so that the leave that OnDisable asks for is still carried
        // out.
        SetEnabled(false);
    }
}

// Does the most urgent thing and returns true, or returns false at rest. A requested leave comes
// first, then the start state, the next action, the oldest event, and last the finished event.
bool StateMachine::TakeStep() {
    if (std::exchange(m_mustLeave, false)) {
        Leave();
        return true;
    }
    if (!m_begun) return false;
    if (m_state == NoState) {
        Enter(0);
        return true;
    }
    if (!IsLeaving() && EnterNextAction()) return true;
    if (!m_events.empty()) {
        const std::optional<int> destination = m_graph->Destination(m_state, m_events.front());
        m_events.pop_front();
        m_eventsFromBefore = std::max(0, m_eventsFromBefore - 1);
        if (destination) Leave();
        // An OnExit may have disabled the machine, in which case the next state must not be
        // entered.
        if (destination && !m_mustLeave) Enter(*destination);
        return true;
    }
    const auto isFinished = [](const Ref<GraphAction>& action) { return (*action).IsFinished(); };
    // An action not yet entered is Idle, so a sequence finishes only after its last one. A state
    // without actions finishes at once.
    if (m_sentFinished || !std::ranges::all_of(m_actions[m_state], isFinished)) return false;
    m_sentFinished = true;
    m_events.emplace_back(FinishedEvent);
    return true;
}

bool StateMachine::EnterNextAction() {
    const std::vector<Ref<GraphAction>>& actions = m_actions[m_state];
    if (m_enteredActions == std::ssize(actions)) return false;
    if (m_graph->states[m_state].isSequence && m_enteredActions > 0 && actions[m_enteredActions - 1]->IsActive()) {
        return false;
    }
    // Counted and made active before the call, so that OnEnter can finish the action, and OnExit
    // follows even if OnEnter throws.
    GraphAction& action = *actions[m_enteredActions++];
    action.m_phase = GraphAction::ePhase::Active;
    action.Perform(&GraphAction::OnEnter);
    return true;
}

bool StateMachine::IsLeaving() const {
    // Every graph asks in each frame, mostly with no event queued, which needs no walk through the queue.
    return m_mustLeave || (!m_events.empty() && IsCutShortByAnEvent());
}

bool StateMachine::IsCutShortByAnEvent() const {
    // An event from before the state was entered waits for its actions; one sent since cuts them short.
    return std::any_of(m_events.begin() + m_eventsFromBefore, m_events.end(),
                       [this](const std::string& event) { return HasTransition(event); });
}

void StateMachine::Enter(int state) {
    m_state = state;
    m_sentFinished = false;
    m_eventsFromBefore = static_cast<int>(m_events.size());
}

void StateMachine::Leave() {
    for (int i = 0, entered = std::exchange(m_enteredActions, 0); i < entered; ++i) {
        GraphAction& action = *m_actions[m_state][i];
        action.m_phase = GraphAction::ePhase::Idle;
        action.Perform(&GraphAction::OnExit);
    }
    m_state = NoState;
}

}  // namespace Engine
