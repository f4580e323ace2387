/*
 * Answers lookups of handlers, variables and curves on a script, and on its fallback scripts for
 * what it lacks. Init prepares the handler lookups: it turns the names of play states into
 * numbers, initialises the fallbacks and then builds the indexes that FindHandler reads. Those
 * indexes hold pointers into m_sections, so adding or removing sections calls for another Init.
 * The recursion through FallbackScripts ends because the links never form a circle.
 */
#include "game/config/match/script/ScriptDefinition.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/ListExtensions.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

using KW::ListExtensions::FindBy;

namespace {

eScriptSearchState SearchMark(bool isExact, bool holdsOne) {
    return isExact ? eScriptSearchState::Exact : holdsOne ? eScriptSearchState::Child : eScriptSearchState::None;
}

// Nothing holds an empty text, so a search for one sets the marks back to None.
bool Holds(std::string_view piece, std::string_view text) {
    return !text.empty() && Engine::ContainsIgnoreCase(piece, text);
}

/// Returns how many of the root's conditions and actions hold the text.
int MarkSearchIn(RootSection& root, std::string_view text) {
    int found = 0;
    // Subsections come before their section, so that each knows whether one below it holds the text.
    root.ForEachSection([&](ScriptSection& section) {
        bool holdsOne = std::ranges::any_of(section.m_subsections, [](const ScriptSection& subsection) {
            return subsection.SearchState != eScriptSearchState::None;
        });
        for (ScriptCondition& condition : section.m_conditions) {
            condition.DebugPrimaryVariable = condition.m_primary.DisplayText();
            condition.DebugSecondaryVariable = condition.m_secondary.DisplayText();
            const bool isExact =
                Holds(condition.DebugPrimaryVariable, text) || Holds(condition.DebugSecondaryVariable, text);
            condition.SearchState = SearchMark(isExact, false);
            // A condition counts once, even when both of its operands hold the text.
            found += isExact;
            holdsOne |= isExact;
        }
        for (ScriptAction& action : section.m_actions) {
            const bool isExact = Holds(Engine::EnumName(action.m_action), text) ||
                                 std::ranges::any_of(action.m_variables, [&](const ScriptVariable& operand) {
                                     return Holds(operand.DisplayText(), text);
                                 });
            action.SearchState = SearchMark(isExact, false);
            found += isExact;
            holdsOne |= isExact;
        }
        // A section has no text of its own, so it is never Exact.
        section.SearchState = SearchMark(false, holdsOne);
    });
    return found;
}

}  // namespace

void DynamicVariable::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("value", m_value);
    serialiser.Serialise("string", m_string);
}

void ScriptCurve::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("curve", m_curve, true);
}

// The fallbacks are stored as ids; GameScriptParams::LinkFallbacks fills FallbackScripts from
// them.
void ScriptDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("fallback_ids", m_fallbackIds);
    serialiser.Serialise("variables", m_variables);
    serialiser.Serialise("curves", m_curves);
    serialiser.Serialise("sections", m_sections);
}

bool ScriptDefinition::Init() {
    bool isFit = true;
    for (RootSection& root : m_sections) {
        const auto lookUpState = [&](ScriptVariable& operand) {
            // The name stays in m_string, so Init can run again and DisplayText still shows it.
            // After a failed lookup the walk goes on, so that one Init logs the bad names of the
            // whole script.
            if (const std::optional<ePlayState> state = Engine::ParseEnum<ePlayState>(operand.m_string)) {
                operand.m_number = static_cast<float>(*state);
            } else {
                KW::Debug::LogErrorFormat("Unknown play state '{0}' in {1}/{2}", operand.m_string, m_id,
                                          root.EventName());
                isFit = false;
            }
        };
        // Numbers start again at each event. Where a section with two actions has a subsection
        // with one, the subsection's action is 1 and the section's own are 2 and 3.
        int line = 0;
        root.ForEachSection([&](ScriptSection& section) {
            for (ScriptCondition& condition : section.m_conditions) {
                const bool isLiteral = condition.m_secondary.m_variable == eScriptVariable::None;
                if (isLiteral && HoldsPlayState(condition.m_primary.m_variable)) lookUpState(condition.m_secondary);
            }
            for (ScriptAction& action : section.m_actions) {
                action.LineNumber = ++line;
                // at throws when the operand is missing; on reading, the repair in ScriptValidator
                // supplies one.
                if (action.m_action == eScriptAction::ChangeState) lookUpState(action.m_variables.at(0));
            }
        });
    }
    // &= does not short-circuit, so later fallbacks are initialised even after a failure. This has
    // to precede IndexHandlers, whose Search asks the fallbacks for their own indexed handlers.
    for (const auto& fallback : FallbackScripts) isFit &= fallback->Init();
    IndexHandlers();
    return isFit;
}

void ScriptDefinition::IndexHandlers() {
    m_customEventLookup.clear();
    m_debugEventLookup.clear();
    for (RootSection& root : m_sections) {
        // insert_or_assign lets the last section of a name win, as the backward loop in Search
        // does for the other events.
        if (root.m_event == eScriptEvent::Custom) m_customEventLookup.insert_or_assign(root.m_customEvent, &root);
        if (root.m_event == eScriptEvent::Debug) m_debugEventLookup.insert_or_assign(root.m_customEvent, &root);
    }
    m_handlers.clear();
    for (const Engine::EnumInfo::Entry& entry : Engine::EnumInfoOf<eScriptEvent>().Entries()) {
        const auto event = static_cast<eScriptEvent>(entry.value);
        if (RootSection::IsNamed(event)) continue;
        // Slots go by enum value, so a skipped event below the highest one leaves an empty Handler
        // in its place.
        if (std::ssize(m_handlers) <= entry.value) m_handlers.resize(entry.value + 1);
        m_handlers[entry.value] = Search(event, {});
    }
}

ScriptDefinition::Handler ScriptDefinition::FindHandler(eScriptEvent event, std::string_view customEvent) {
    const auto index = static_cast<size_t>(event);
    // Before Init m_handlers is empty and the search is made afresh. Afterwards an empty entry is
    // itself the answer: neither this script nor its fallbacks handle the event.
    const bool isIndexed = !RootSection::IsNamed(event) && index < m_handlers.size();
    return isIndexed ? m_handlers[index] : Search(event, customEvent);
}

ScriptDefinition::Handler ScriptDefinition::Search(eScriptEvent event, std::string_view customEvent) {
    if (RootSection::IsNamed(event)) {
        const NamedLookup& lookup = event == eScriptEvent::Custom ? m_customEventLookup : m_debugEventLookup;
        if (const auto found = lookup.find(customEvent); found != lookup.end()) return {this, found->second};
    } else {
        for (auto root = m_sections.rbegin(); root != m_sections.rend(); ++root)
            if (root->Handles(event, customEvent)) return {this, &*root};
    }
    return FindInFallbacks(event, customEvent);
}

ScriptDefinition::Handler ScriptDefinition::FindFallback(eScriptEvent event, std::string_view customEvent) const {
    // The search goes depth first: with fallbacks A and B, where B falls back to C, the order is
    // B, C, A. It reads the sections directly and from the front, whereas FindHandler takes a
    // script's last section of the event.
    for (auto fallback = FallbackScripts.rbegin(); fallback != FallbackScripts.rend(); ++fallback) {
        for (RootSection& root : (*fallback)->m_sections)
            if (root.Handles(event, customEvent)) return {&**fallback, &root};
        if (const Handler handler = (*fallback)->FindFallback(event, customEvent)) return handler;
    }
    return {};
}

ScriptDefinition::Handler ScriptDefinition::FindInFallbacks(eScriptEvent event, std::string_view customEvent) const {
    for (auto fallback = FallbackScripts.rbegin(); fallback != FallbackScripts.rend(); ++fallback)
        if (const Handler handler = (*fallback)->FindHandler(event, customEvent)) return handler;
    return {};
}

void ScriptDefinition::ForEachVariable(Engine::FunctionRef<void(const DynamicVariable&)> visit) const {
    // With fallbacks A and B the visits go A, B, then this script. GetVariableDefaultValue asks in
    // the reverse order and stops at the first hit, so both favour the same script. A fallback
    // reached by two paths is visited twice.
    for (const auto& fallback : FallbackScripts) fallback->ForEachVariable(visit);
    for (const DynamicVariable& variable : m_variables) visit(variable);
}

std::optional<float> ScriptDefinition::GetVariableDefaultValue(std::string_view id) const {
    // The type is not looked at, so a String variable gives its m_value too. An empty result,
    // unlike 0, means that the name is declared nowhere in the chain.
    if (const DynamicVariable* variable = FindBy(m_variables, &DynamicVariable::m_id, id)) return variable->m_value;
    for (auto fallback = FallbackScripts.rbegin(); fallback != FallbackScripts.rend(); ++fallback)
        if (const std::optional<float> value = (*fallback)->GetVariableDefaultValue(id)) return value;
    return std::nullopt;
}

const Engine::Curve* ScriptDefinition::GetCurve(std::string_view id) const {
    if (const ScriptCurve* curve = FindBy(m_curves, &ScriptCurve::m_id, id)) return &curve->m_curve;
    for (auto fallback = FallbackScripts.rbegin(); fallback != FallbackScripts.rend(); ++fallback)
        if (const Engine::Curve* curve = (*fallback)->GetCurve(id)) return curve;
    return nullptr;
}

int ScriptDefinition::MarkSearch(std::string_view text) {
    int found = 0;
    for (RootSection& root : m_sections) {
        const bool isExact = Holds(root.EventName(), text);
        // This runs even when the event's name matches, since it also sets the marks inside. A
        // matching name with two matching pieces inside adds 3.
        const int inside = MarkSearchIn(root, text);
        root.SearchState = SearchMark(isExact, inside > 0);
        found += isExact + inside;
    }
    for (const auto& fallback : FallbackScripts) found += fallback->MarkSearch(text);
    const bool isExact = Holds(m_id, text);
    // By now found includes the fallbacks, so a script is marked Child even when the text is just
    // in one of them.
    SearchState = SearchMark(isExact, found > 0);
    return found + isExact;
}

// Follows indirect fallbacks too. A script is not its own fallback here, so LinkFallbacks tests
// for that case separately.
bool ScriptDefinition::FallsBackTo(const ScriptDefinition& other) const {
    return std::ranges::any_of(
        FallbackScripts, [&](const auto& fallback) { return fallback == &other || fallback->FallsBackTo(other); });
}

}  // namespace Brim
