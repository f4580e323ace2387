/*
 * Tells which operands an action takes, and in what order. ScriptValidator holds entry i of the
 * list against m_variables[i], so the length of a list is the number of operands required, and its
 * order must follow that of the operands in the data.
 */
#include "game/config/match/script/ScriptVocabulary.h"

namespace Brim {
namespace {

// Each distinct list is a static array, so the span that OperandTypes returns stays valid after
// the call.
template <eScriptVariableType... Types>
constexpr eScriptVariableType kTypes[] = {Types...};

}  // namespace

std::span<const eScriptVariableType> OperandTypes(eScriptAction action) {
    using enum eScriptVariableType;
    using A = eScriptAction;
    switch (action) {
        case A::Set: return kTypes<AnyVariable, FirstVariableType>;
        case A::Increment:
        case A::Decrement:
        case A::Multiply:
        case A::Divide:
        case A::Max:
        case A::Min: return kTypes<FloatVariable, Float>;
        case A::Round:
        case A::Floor:
        case A::Ceil:
        case A::Random:
        case A::GenerateBiasedRandom:
        case A::GetDifficultyBias: return kTypes<FloatVariable>;
        case A::SampleCurve: return kTypes<FloatVariable, Float, Curve>;
        case A::GetListAtIndex: return kTypes<FloatVariable, FloatListVariable, Float>;
        case A::SetListAtIndex: return kTypes<FloatListVariable, Float, Float>;
        case A::GetListSize:
        case A::ClampToValidIndex:
        case A::WrapAroundListSize: return kTypes<FloatVariable, FloatListVariable>;
        // ScriptDefinition::Init reads the first operand of ChangeState, and this entry is what
        // makes the validator supply a missing one.
        case A::ChangeState:
        case A::StartSimulation:
        case A::Comment:
        case A::ApplyOffensivePlay:
        case A::ApplyDefensivePlay:
        case A::StartAiPlayer: return kTypes<String>;
        case A::Log:
        case A::LogWarning:
        // Unlike String, StringCast lets through a variable of any declared type.
        case A::LogError: return kTypes<StringCast>;
        case A::TriggerCustomEvent: return kTypes<FlowEvent>;
        case A::UpdateScrimmageToBall: return kTypes<Float>;
        case A::BankPoints:
        case A::AddUnbankedPoints: return kTypes<Float, String, Float>;
        case A::FocusFriendlyRole:
        case A::FocusOpponentRole: return kTypes<String, Curve>;
        case A::WipePoints:
        case A::SetHudFloat:
        case A::SetResultsFloat:
        case A::SetPauseFloat:
        case A::UpdateCrashDataInt:
        case A::UpdateCrashDataFloat: return kTypes<String, Float>;
        case A::SetHudString:
        case A::SetResultsString:
        case A::SetPauseString:
        case A::UpdateCrashDataString: return kTypes<String, String>;
        case A::NetSyncVariable: return kTypes<AnyVariable, FlowEvent, AnyVariable>;
        // With an empty list the validator looks at none of the action's operands, so a new action
        // that takes operands needs a case above. The lists there stay within kMaxScriptOperands.
        default: return {};
    }
}

}  // namespace Brim
