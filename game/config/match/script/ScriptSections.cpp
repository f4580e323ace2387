/*
 * Serialises the pieces of a rules script and walks its sections in the order of execution. Action
 * numbering, the developer's search and validation go through Walk by way of
 * RootSection::ForEachSection, so a change to its order also changes the line numbers and breaks
 * the search marks, which build on the subsections' marks.
 */
#include "game/config/match/script/ScriptSections.h"

#include "engine/core/Text.h"
#include "framework/core/DictSerialiser.h"

namespace Brim {
namespace {

// For A holding A1 and A2, followed by B, the order is A1, A2, A, B. The visitor must not add or
// remove sections in the list being walked, as that would invalidate the loop.
void Walk(std::vector<ScriptSection>& sections, Engine::FunctionRef<void(ScriptSection&)> visit) {
    for (ScriptSection& section : sections) {
        Walk(section.m_subsections, visit);
        visit(section);
    }
}

}  // namespace

void ScriptVariable::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("variable", m_variable);
    // m_variable is serialised first because, on reading, this test needs its new value.
    if (m_variable == eScriptVariable::Custom) serialiser.Serialise("custom", m_custom);
    serialiser.Serialise("number", m_number);
    serialiser.Serialise("string", m_string);
}

std::string ScriptVariable::DisplayText() const {
    if (m_variable == eScriptVariable::Custom) return m_custom;
    if (m_variable != eScriptVariable::None) return std::string(Engine::EnumName(m_variable));
    // A literal has both forms and the text wins, so a play state shows as its name even after
    // Init has filled in its number.
    return m_string.empty() ? Engine::NumberToString(m_number) : m_string;
}

void ScriptCondition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("primary", m_primary);
    serialiser.Serialise("comparison", m_comparison);
    serialiser.Serialise("secondary", m_secondary);
}

void ScriptAction::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("action", m_action);
    serialiser.Serialise("variables", m_variables);
}

void ScriptSection::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("else", m_else);
    serialiser.Serialise("or_conditions", m_orConditions);
    serialiser.Serialise("conditions", m_conditions);
    serialiser.Serialise("subsections", m_subsections);
    serialiser.Serialise("actions", m_actions);
}

void RootSection::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("event", m_event);
    serialiser.Serialise("custom_event", m_customEvent);
    serialiser.Serialise("sections", m_sections);
}

std::string RootSection::EventName() const { return HasCustomEvent() ? m_customEvent : Engine::EnumName(m_event); }

void RootSection::ForEachSection(Engine::FunctionRef<void(ScriptSection&)> visit) { Walk(m_sections, visit); }

}  // namespace Brim
