/*
 * Builds the score table of an event type by pairing its configured items with the starting values
 * in the rules script. A script that fails to load costs only the scores, not the rows.
 */
#include "game/match/rules/GameplayScoreRows.h"

#include "game/match/rules/Script.h"

namespace Brim {

Engine::List GameplayScoreRows(const EventParams::EventTypeDefinition* type, std::string_view scriptId) {
    const Engine::List rows;
    if (!type) return rows;
    const auto script = Script::Load(scriptId);
    // The values that the script declares, before anything has changed them.
    if (script) script->Reset(script->Definition());
    for (const auto& item : type->m_gameplayScoreItems) {
        const Engine::Dictionary row{
            {"title", item.m_title}, {"suffix", item.m_pointSuffix}, {"has_score", !item.m_scriptVariable.empty()}};
        // A row can have "has_score" true and no "score", when the script lacks the variable.
        if (const float* score =
                script && !item.m_scriptVariable.empty() ? script->FindFloat(item.m_scriptVariable) : nullptr)
            row.Set("score", *score);
        rows.Add(row);
    }
    return rows;
}

}  // namespace Brim
