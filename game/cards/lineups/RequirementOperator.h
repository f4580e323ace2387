#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// How the number of required cards in a lineup is compared with the number that an event or a saga section names.
ENGINE_ENUM(eRequirementOperator, eq, lt, gt, lte, gte);

/// The numbers of required cards that satisfy a requirement, both ends included.
struct RequirementRange {
    int min = 0;
    int max = 0;

    static RequirementRange Of(eRequirementOperator test, int count);
    bool Contains(int count) const { return min <= count && count <= max; }
};

bool TestRosterRequirements(int value, int count, eRequirementOperator test);

}  // namespace Brim
