/*
 * Interprets one event's sections: it tests their conditions, runs their actions, and reads and
 * writes the variables these name. Execute guards the run against deep nesting and exceptions,
 * then CheckSubset walks the tree of sections and RunSection goes through the actions. An action
 * changes the flow, assigns through Calculate and Store, or is handed to the host with its
 * operands worked out. A true result means Stop and travels up through sections and triggering
 * events. The depth, the unwinding flag and the variables live in the Script, so nested runs share
 * them.
 */
#include "game/match/rules/ScriptRun.h"

#include "engine/core/Random.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "game/match/rules/BuiltInVariables.h"
#include "game/matchsetup/InGameState.h"

namespace Brim {
namespace {

using KW::Debug::LogErrorCat;
using KW::Debug::LogErrorFormat;

// Counts events that the script triggers itself and runs that the host starts from inside a
// callback.
constexpr int kMaxDepth = 32;

// Throwing here ends the event by way of Execute, so callers need no check of their own.
const ScriptVariable& Operand(const ScriptAction& action, size_t index) {
    if (index >= action.m_variables.size()) throw std::out_of_range("an operand is missing");
    return action.m_variables[index];
}

// Looks at the second operand only, which is where the actions that Assign handles name their
// list.
bool UsesList(eScriptAction action) {
    const std::span<const eScriptVariableType> types = OperandTypes(action);
    return types.size() > 1 && types[1] == eScriptVariableType::FloatListVariable;
}

void ClearMarks(std::vector<ScriptSection>& sections) {
    for (ScriptSection& section : sections) {
        ClearMarks(section.m_subsections);
        for (ScriptCondition& condition : section.m_conditions) condition.DebugState = eScriptDebugState::None;
        for (ScriptAction& action : section.m_actions) action.DebugState = eScriptDebugState::None;
    }
}

void LogVariableNotFound(const ScriptVariable& operand) {
    LogErrorCat("Custom variable ", operand.m_custom, " not found");
}

}  // namespace

bool ScriptRun::Execute(Script& script, ScriptDefinition::Handler handler, InGameState& state,
                        const RunActionDelegate& callback) {
    ScriptRun run(script, handler, state, callback);
    // Nothing is running at depth 0, so an earlier unwinding is over and must not block this run.
    if (script.m_depth == 0) script.m_isUnwinding = false;
    // The outermost event runs with the depth raised to 1, so 32 can be nested and the next is
    // refused. The exchange lets only the first refusal be logged.
    if (script.m_depth == kMaxDepth && !std::exchange(script.m_isUnwinding, true))
        run.LogFailure("events are nested too deeply");
    // Answering as a Stop makes the events that triggered this one stop too, instead of going on
    // to trigger more.
    if (script.m_isUnwinding) return true;

    // Restores the depth on every way out, exceptions included.
    const Engine::ScopedValue depth(script.m_depth, script.m_depth + 1);
    try {
        return run.RunRootSection();
    } catch (const std::exception& error) {
        run.LogFailure(error.what());
        // Not a Stop, so an event that triggered this one carries on with its next action.
        return false;
    }
}

bool ScriptRun::RunRootSection() {
    RootSection& root = *m_handler.root;
    root.DebugState = eScriptDebugState::Pass;
    // Must come before the sections run, since their actions can change the state that is to be
    // recorded.
    m_script.Inspect(m_handler, m_state);
    ClearMarks(root.m_sections);
    return CheckSubset(root.m_sections);
}

void ScriptRun::LogFailure(std::string_view reason) const {
    std::string place = m_script.Definition().m_id + "/" + m_handler.root->EventName();
    // There is no last action if the run failed before reaching one, as when it is refused for its
    // depth.
    if (m_lastAction) place += Engine::Format("/{0} ({1})", m_lastAction->LineNumber, m_lastAction->m_action);
    LogErrorFormat("ScriptException in {0}: {1}", place, reason);
}

bool ScriptRun::CheckSubset(std::vector<ScriptSection>& sections) {
    bool hasChainRun = false;
    for (ScriptSection& section : sections) {
        // Skipping leaves the flag set, so one passing section rules out all the else sections
        // that follow it directly. If A fails and else B passes, else C is skipped; a section D
        // without else is tested afresh and starts a new chain.
        if (section.m_else && hasChainRun) continue;
        hasChainRun = Passes(section);
        // Subsections go before the section's own actions, and a Stop in them keeps those actions
        // from running.
        if (hasChainRun && (CheckSubset(section.m_subsections) || RunSection(section))) return true;
    }
    return false;
}

bool ScriptRun::Passes(ScriptSection& section) const {
    const auto check = [this](ScriptCondition& condition) {
        const bool passes = CheckCondition(condition);
        condition.DebugState = passes ? eScriptDebugState::Pass : eScriptDebugState::Fail;
        return passes;
    };
    // Both stop at the first condition that decides, so the ones after it keep a cleared mark.
    // Without conditions a section passes, unless it is set to "or", when it never does.
    return section.m_orConditions ? std::ranges::any_of(section.m_conditions, check)
                                  : std::ranges::all_of(section.m_conditions, check);
}

bool ScriptRun::CheckCondition(const ScriptCondition& condition) const {
    // A condition with nothing on its left fails whatever the comparison, even NotEqual.
    if (condition.m_primary.m_variable == eScriptVariable::None) return false;
    const Reading left = GetVariable(condition.m_primary);
    // Text is compared only for equality, which relies on Equal and NotEqual coming first in the
    // enum. Two equal texts under NotEqual give true == false, so the condition fails. A right
    // side that has no text differs from any text.
    if (left.text && condition.m_comparison <= eScriptComparison::NotEqual)
        return (left.text == Read(condition.m_secondary).text) == (condition.m_comparison == eScriptComparison::Equal);

    // The ordering comparisons go by number even for text, and a custom string variable counts as
    // 0 there.
    const float right = Number(condition.m_secondary);
    switch (condition.m_comparison) {
        case eScriptComparison::Equal: return left.number == right;
        case eScriptComparison::NotEqual: return left.number != right;
        case eScriptComparison::LessThan: return left.number < right;
        case eScriptComparison::LessThanOrEqual: return left.number <= right;
        case eScriptComparison::GreaterThanOrEqual: return left.number >= right;
        case eScriptComparison::GreaterThan: return left.number > right;
    }
    return false;
}

bool ScriptRun::RunSection(ScriptSection& section) {
    for (ScriptAction& action : section.m_actions) {
        m_lastAction = &action;
        action.DebugState = eScriptDebugState::Pass;
        // Leaves only this section's actions. The result is still false, so a parent's actions and
        // later sections run.
        if (action.m_action == eScriptAction::Break) break;
        if (RunAction(action)) return true;
    }
    return false;
}

bool ScriptRun::RunAction(const ScriptAction& action) {
    using enum eScriptAction;
    switch (action.m_action) {
        case Stop: return true;
        case TriggerCustomEvent: return RunCustom(Operand(action, 0).m_string);
        case TriggerFallbackFlow: return RunFallback();
        case Comment: break;
        case Log:
        case LogWarning:
        case LogError: {
            const std::string text = Evaluate(Operand(action, 0), eScriptVariableType::StringCast).m_string;
            if (action.m_action == LogError) KW::Debug::LogError(text);
            break;
        }
        case NetSyncVariable:
            m_script.RegisterNetSync(Operand(action, 0).m_custom, Operand(action, 1).m_string,
                                     Operand(action, 2).m_custom);
            break;
        case SetListAtIndex:
            // If there is no such list, the index and the value are not even evaluated.
            if (std::vector<float>* list = m_script.FindFloatList(Operand(action, 0).m_custom))
                ElementAt(*list, Operand(action, 1)) = Number(Operand(action, 2));
            break;
        case Set:
        case Increment:
        case Decrement:
        case Multiply:
        case Divide:
        case Max:
        case Min:
        case Round:
        case Floor:
        case Ceil:
        case Random:
        case SampleCurve:
        case GetListAtIndex:
        case GetListSize:
        case ClampToValidIndex:
        case WrapAroundListSize: Assign(action); break;
        // Any action not named above belongs to the host.
        default: HandToHost(action);
    }
    return false;
}

bool ScriptRun::RunCustom(const std::string& name) {
    // Looks in the script being run, even when the current section was written in one of its
    // fallbacks.
    if (const auto handler = m_script.Definition().FindHandler(eScriptEvent::Custom, name))
        return Execute(m_script, handler, m_state, m_callback);
    LogErrorCat("Custom event ", name, " not found in script ", m_script.Definition().m_id);
    return false;
}

bool ScriptRun::RunFallback() {
    // Asks the script that the current section is written in, not the one being run, so a fallback
    // that falls back again goes on from its own place.
    if (const auto handler = m_handler.script->FindFallback(m_handler.root->m_event, m_handler.root->m_customEvent))
        return Execute(m_script, handler, m_state, m_callback);
    LogErrorCat("Unable to find fallback section for ", m_script.Definition().m_id);
    return false;
}

void ScriptRun::HandToHost(const ScriptAction& action) {
    const std::span<const eScriptVariableType> types = OperandTypes(action.m_action);
    std::array<ScriptVariableData, kMaxScriptOperands> operands;
    // All operands are worked out before the call, so a missing one ends the event without the
    // host having acted. The table of types must not list more than kMaxScriptOperands.
    for (size_t i = 0; i < types.size(); ++i) operands[i] = Evaluate(Operand(action, i), types[i]);
    // The span covers a local array, so the host must not keep it after the call.
    m_callback(m_script, action, ScriptOperands(operands).first(types.size()));
}

void ScriptRun::Assign(const ScriptAction& action) {
    // Also makes sure that there is a first operand, which Store takes without checking.
    const float current = GetVariable(Operand(action, 0)).number;
    const bool usesList = UsesList(action.m_action);
    // A list has no single value to read, and actions such as Round may have no second operand;
    // both get an empty reading.
    const Reading value = !usesList && action.m_variables.size() > 1 ? Read(action.m_variables[1]) : Reading();
    if (const auto number = usesList ? CalculateFromList(action, current) : Calculate(action, current, value.number))
        Store(action, *number, value);
}

std::optional<float> ScriptRun::Calculate(const ScriptAction& action, float current, float value) const {
    using enum eScriptAction;
    switch (action.m_action) {
        case Increment: return current + value;
        case Decrement: return current - value;
        case Multiply: return current * value;
        // Float division does not throw on zero, so the event goes on with an infinity or NaN.
        case Divide: return current / value;
        case Max: return std::max(current, value);
        case Min: return std::min(current, value);
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        case Round: return std::nearbyint(current);
        case Floor: return std::floor(current);
        case Ceil: return std::ceil(current);
        case Random: return Engine::Random::Shared().NextFloat();
        case SampleCurve: {
            const std::string& name = Operand(action, 2).m_string;
            if (const Engine::Curve* curve = m_script.GetCurve(name)) return curve->Evaluate(value);
            LogErrorCat("Curve ", name, " not found");
            // With no result Assign skips Store, so the target keeps its value.
            return std::nullopt;
        }
        // This is Set, which takes the operand as it is.
        default: return value;
    }
}

std::optional<float> ScriptRun::CalculateFromList(const ScriptAction& action, float current) const {
    std::vector<float>* list = m_script.FindFloatList(Operand(action, 1).m_custom);
    // Nothing is assigned, and the event goes on.
    if (!list) return std::nullopt;
    const auto size = static_cast<float>(list->size());
    // With four elements, a current value of 9 is clamped to 3 and wrapped to 1; a negative one is
    // clamped to 0.
    switch (action.m_action) {
        case eScriptAction::GetListAtIndex: return ElementAt(*list, Operand(action, 2));
        case eScriptAction::ClampToValidIndex: return current < 0 ? 0 : std::min(current, size - 1);
        case eScriptAction::WrapAroundListSize: return std::fmod(current, size);
        default: return size;
    }
}

void ScriptRun::Store(const ScriptAction& action, float number, const Reading& value) {
    const ScriptVariable& target = action.m_variables.front();
    const std::string text = value.text.value_or("");
    if (target.m_variable == eScriptVariable::None) {
        LogErrorFormat("No variable supplied for {0}", action.m_action);
    } else if (target.m_variable == eScriptVariable::Custom) {
        if (!m_script.Store(target.m_custom, number, text)) return LogVariableNotFound(target);
        // Reached only once the value has been stored.
        m_script.MarkChanged(target.m_custom);
    } else if (BuiltInVariables variables{m_state, m_script.AdditionalGameState};
               !variables.SetNumber(target.m_variable, number) &&
               !variables.SetFlag(target.m_variable, value.number == 1) &&
               !variables.SetText(target.m_variable, text)) {
        LogErrorFormat("Variable {0} can't be used in action {1}", target.m_variable, action.m_action);
    }
}

ScriptRun::Reading ScriptRun::GetVariable(const ScriptVariable& operand) const {
    if (operand.m_variable != eScriptVariable::Custom) {
        const BuiltInVariables variables{m_state, m_script.AdditionalGameState};
        return {variables.Number(operand.m_variable), variables.Text(operand.m_variable)};
    }
    // A float variable is found before a string variable of the same name.
    if (const float* number = m_script.FindFloat(operand.m_custom)) return {*number, {}};
    if (const std::string* text = m_script.FindString(operand.m_custom)) return {0, *text};
    LogVariableNotFound(operand);
    // An unknown variable reads as 0 without text; it does not end the event.
    return {};
}

ScriptRun::Reading ScriptRun::Read(const ScriptVariable& operand) const {
    // A literal brings both its number and its text, so its text is present even when empty.
    return operand.m_variable == eScriptVariable::None ? Reading{operand.m_number, operand.m_string}
                                                       : GetVariable(operand);
}

float ScriptRun::Number(const ScriptVariable& operand) const {
    return operand.m_variable == eScriptVariable::None ? operand.m_number : GetVariable(operand).number;
}

// Shapes an operand to what the action declares. A literal where a variable is required gives
// empty data, while Bool, Curve and FlowEvent take the literal fields without looking up a
// variable.
ScriptVariableData ScriptRun::Evaluate(const ScriptVariable& operand, eScriptVariableType type) const {
    using enum eScriptVariableType;
    const bool isLiteral = operand.m_variable == eScriptVariable::None;
    const auto fromVariable = [&] {
        const Reading reading = GetVariable(operand);
        return ScriptVariableData{reading.number, reading.text.value_or("")};
    };
    switch (type) {
        case Float: return isLiteral ? ScriptVariableData{operand.m_number, {}} : fromVariable();
        case FloatVariable:
        case StringVariable: return isLiteral ? ScriptVariableData{} : fromVariable();
        case Bool: return {operand.m_number, {}};
        case String: return isLiteral ? ScriptVariableData{operand.m_number, operand.m_string} : fromVariable();
        case Curve:
        case FlowEvent: return {operand.m_number, operand.m_string};
        case StringCast: {
            if (isLiteral) return {0, operand.m_string};
            const Reading reading = GetVariable(operand);
            const std::string text = reading.text.value_or("");
            // A variable that has no text is written out as its number.
            return {0, text.empty() ? Engine::NumberToString(reading.number) : text};
        }
        default: return {};
    }
}

float& ScriptRun::ElementAt(std::vector<float>& list, const ScriptVariable& index) const {
    const int position = Engine::ToInt(Number(index));
    // A list of three takes 0 to 2. Anything else throws, which ends the event before the list is
    // touched.
    if (position < 0 || position >= std::ssize(list)) throw std::out_of_range("the index is outside the list");
    return list[position];
}

}  // namespace Brim
