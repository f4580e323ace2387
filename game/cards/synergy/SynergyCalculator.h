#pragma once

#include <tsl/ordered_set.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"

namespace Brim {

class BrimItem;
class BrimPlayerItem;
class SynergyCondition;
class SynergyDefinition;

/// Works out the synergy grid, ratings and calculated powers of every card of one roster, on the client and on the
/// server alike. Each condition is run over the roster once, however many grids name it.
class SynergyCalculator {
public:
    using Cards = std::vector<Engine::Ref<BrimPlayerItem>>;
    using DefIds = tsl::ordered_set<std::string>;

    /// Leaves each card's TotalPower as it was, until ApplyPowers.
    void Calculate(const Cards& roster);
    static void ApplyPowers(const Cards& roster);

    int ReceiveCount() const { return m_receiveCount; }
    int ApplyCount() const { return static_cast<int>(m_appliers.size()); }
    bool IsContributing(const BrimItem& card) const;
    /// The definitions that meet both conditions, in roster order; empty for a pair that no card's grid has.
    const DefIds& GetColumnDefIds(const std::string& rowConditionId, const std::string& columnConditionId) const;

private:
    using Cache = std::map<std::string, DefIds>;

    void CalculateGrid(BrimItem& card, const SynergyDefinition& definition);
    const DefIds& Matches(Cache& cache, const SynergyCondition& condition) const;
    const DefIds& Matches(const SynergyCondition& row, const SynergyCondition& column);
    void FindContributingPlayers();

    Cards m_appliers;
    int m_receiveCount = 0;
    Cache m_columnConditionsCache;
    Cache m_rowConditionsCache;
    Cache m_rowAndColumnConditionsCache;
    std::unordered_set<std::string> m_contributingDefIds;
    std::unordered_set<std::string> m_allContributingPlayers;
};

}  // namespace Brim
