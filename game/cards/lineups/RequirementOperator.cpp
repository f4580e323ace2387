/*
 * Expresses one requirement in two ways: as an inclusive range of counts, and as a direct test of
 * a value. A new operator needs a case in both switches.
 */
#include "game/cards/lineups/RequirementOperator.h"

#include "framework/core/Debug.h"
#include "game/cards/league/BrimTeamDefinition.h"

namespace Brim {

RequirementRange RequirementRange::Of(eRequirementOperator test, int count) {
    // The number of positions in a full lineup caps the open-ended operators: "gt 3" becomes 4 to
    // 21.
    const int all = static_cast<int>(BrimTeamDefinition::ALL_POSITIONS.size());
    switch (test) {
        case eRequirementOperator::eq: return {count, count};
        // "lt 3" becomes 0 to 2, and "lt 0" becomes 0 to -1, a range that contains nothing.
        case eRequirementOperator::lt: return {0, count - 1};
        case eRequirementOperator::gt: return {count + 1, all};
        case eRequirementOperator::lte: return {0, count};
        case eRequirementOperator::gte: return {count, all};
    }
    KW::Debug::LogErrorFormat("Unhandled Test Case: {0}", test);
    return {0, all};
}

bool TestRosterRequirements(int value, int count, eRequirementOperator test) {
    switch (test) {
        case eRequirementOperator::eq: return value == count;
        case eRequirementOperator::lt: return value < count;
        case eRequirementOperator::gt: return value > count;
        case eRequirementOperator::lte: return value <= count;
        case eRequirementOperator::gte: return value >= count;
    }
    // An unknown operator fails here, whereas RequirementRange::Of logs it and accepts 0 to 21.
    return false;
}

}  // namespace Brim
