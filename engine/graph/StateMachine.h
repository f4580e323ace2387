#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graph/Graph.h"
#include "engine/graph/GraphAction.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Runs a graph on its object. It enters the first state when it starts or is first sent an event, and again
/// whenever it is re-enabled. Its variables keep their values throughout.
class StateMachine final : public Component {
public:
    static constexpr std::string_view FinishedEvent = "FINISHED";

    static void Describe(Type<StateMachine>& type);

    const Ref<Graph>& GetGraph() const { return m_graph; }
    /// Only before the machine has first run.
    void SetGraph(const Ref<Graph>& graph);
    GraphVariables& Variables() { return m_variables; }

    /// Follows the event's transition, if it has one, inside this call; or, when an action is running, in order of
    /// sending once that has returned. An inactive or disabled machine ignores it.
    void SendEvent(const std::string& event);
    /// Whether the active state, or the graph as a whole, has a transition for the event.
    bool HasTransition(std::string_view event) const;
    /// Empty while the machine is not running.
    std::string ActiveStateName() const;

private:
    friend class GraphAction;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Begin();
    void BuildActions();
    void Run();
    bool TakeStep();
    bool EnterNextAction();
    bool IsLeaving() const;
    bool IsCutShortByAnEvent() const;
    void Enter(int state);
    void Leave();

    static constexpr int NoState = -1;

    Ref<Graph> m_graph;
    GraphVariables m_variables;
    std::vector<std::vector<Ref<GraphAction>>> m_actions;  ///< By state.
    std::deque<std::string> m_events;
    int m_state = NoState;
    int m_enteredActions = 0;
    int m_eventsFromBefore = 0;  ///< How many of the queued events were sent before this state was entered.
    bool m_begun = false;
    bool m_mustLeave = false;
    bool m_sentFinished = false;
    bool m_busy = false;
};

}  // namespace Engine
