/*
 * Works out what each card of a roster gains from synergy, and which cards provide it. Calculate
 * drops the earlier results, gathers the cards that can apply synergy, then fills the counts and
 * bonuses of each receiving card's grid. Matches are sets of definition ids, cached by row
 * condition, by column condition and by the pair, so cards that share a condition share the work.
 * ApplyPowers is a separate step for the calculated values, while IsContributing and
 * GetColumnDefIds answer from the last calculation.
 */
#include "game/cards/synergy/SynergyCalculator.h"

#include <algorithm>
#include <unordered_map>

#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {
namespace {

std::string PairKey(const std::string& rowConditionId, const std::string& columnConditionId) {
    return rowConditionId + ":" + columnConditionId;
}

// A power effect raises every rating, any other effect just the one it names for this card. Both
// also add to the synergy power, but a card without such a rating gets nothing at all.
void AddEffect(BrimItem& card, const SynergyEffect& effect, bool applyToCurrent) {
    if (effect.IsPower()) {
        for (int rating = 0; rating < BrimItem::kNumRatings; ++rating)
            card.AddSynergyRatingBonus(rating, effect.m_value, applyToCurrent);
    } else if (const std::optional<int> rating = effect.GetRating(card)) {
        card.AddSynergyRatingBonus(*rating, effect.GetDelta(card), applyToCurrent);
    } else {
        return;
    }
    card.AddSynergyPowerBonus(effect.m_value, applyToCurrent);
}

void CalculateLevelStats(BrimItem& card) {
    const auto power = UpgradePlayerParams::Instance()->CalculateLevelStats(card, card.m_level, card.m_ratings, true);
    card.CalculatedUpgradedPower = power.upgraded;
    card.CalculatedMorphPower = power.boost;
}

}  // namespace

void SynergyCalculator::Calculate(const Cards& roster) {
    *this = {};
    const SynergyParams& params = *SynergyParams::Instance();
    const bool enabled = ClientTweakParams::Instance()->m_synergyClientTweaks.m_synergyEnabled;
    // The list must be complete before the first grid, because Matches tests against it once and
    // caches the answer.
    for (const auto& card : roster)
        if (params.CanApplySynergy(*card)) m_appliers.push_back(card);

    for (const auto& card : roster) {
        if (params.CanRecieveSynergy(*card)) {
            ++m_receiveCount;
            const Engine::Ref<SynergyDefinition> definition = enabled ? params.GetSynergyDefinition(*card) : nullptr;
            // With synergy disabled or no definition, the card is cleared to zero rows, so no
            // bonus from an earlier run remains.
            card->ClearSynergy(definition ? static_cast<int>(definition->m_rows.size()) : 0);
            if (definition) CalculateGrid(*card, *definition);
        }
        if (!card->IsDraftPick) CalculateLevelStats(*card);
    }
    FindContributingPlayers();
}

void SynergyCalculator::ApplyPowers(const Cards& roster) {
    for (const auto& card : roster)
        if (!card->IsDraftPick) card->ApplyCalculatedPower();
}

void SynergyCalculator::CalculateGrid(BrimItem& card, const SynergyDefinition& definition) {
    for (int r = 0; r < std::ssize(definition.m_rows); ++r) {
        const SynergyRowDefinition& row = definition.m_rows[r];
        const auto rowCondition = SynergyParams::Instance()->GetRowCondition(row.m_conditionId, card);
        std::vector<int>& counts = card.GetSynergyRow(r);
        counts.assign(row.m_columns.size(), 0);

        for (int c = 0; c < std::ssize(row.m_columns); ++c) {
            const SynergyColumnDefinition& column = row.m_columns[c];
            // A skipped column keeps its 0, so the counts stay in line with the definition's
            // columns.
            if (!rowCondition || !column.IsActive || !column.m_condition || !column.m_effect) continue;

            const DefIds& matches = Matches(*rowCondition, *column.m_condition);
            const int matchCount = static_cast<int>(matches.size());
            // A card doesn't count towards its own column: three matches that include its own
            // definition give 2.
            counts[c] = matchCount - (matches.contains(card.m_defId) ? 1 : 0);
            // Takes the first matches in the set's own order, not by power. The clamp keeps the
            // range inside the set: a count of 5 with three matches takes three.
            m_contributingDefIds.insert(matches.begin(), matches.begin() + std::clamp(column.m_count, 0, matchCount));

            const bool isOpen = r < card.m_synergyLevel && definition.IsColumnUnlocked(card, c);
            // Called for closed or incomplete columns too, with the flag false, so their effect
            // still reaches the card's bonus calls.
            AddEffect(card, *column.m_effect, isOpen && counts[c] >= column.m_count);
        }
    }
}

// The entry is made before the tests, so a condition that nothing meets is also remembered and not
// tested again.
const SynergyCalculator::DefIds& SynergyCalculator::Matches(Cache& cache, const SynergyCondition& condition) const {
    const auto [entry, isNew] = cache.try_emplace(condition.m_id);
    if (!isNew) return entry->second;
    for (const auto& card : m_appliers)
        if (condition.Test(*card)) entry->second.insert(card->m_defId);
    return entry->second;
}

const SynergyCalculator::DefIds& SynergyCalculator::Matches(const SynergyCondition& row,
                                                            const SynergyCondition& column) {
    const auto [entry, isNew] = m_rowAndColumnConditionsCache.try_emplace(PairKey(row.m_id, column.m_id));
    if (!isNew) return entry->second;
    // The column and row lookups fill different caches, so inColumn stays valid while the row's
    // matches are found.
    const DefIds& inColumn = Matches(m_columnConditionsCache, column);
    for (const std::string& defId : Matches(m_rowConditionsCache, row))
        if (inColumn.contains(defId)) entry->second.insert(defId);
    return entry->second;
}

// Turns definitions into owned cards, picking the strongest applier of each; on equal power the
// first one stays. The at call finds every id, since they all came from m_appliers.
void SynergyCalculator::FindContributingPlayers() {
    std::unordered_map<std::string, Engine::Ref<BrimPlayerItem>> strongest;
    for (const auto& card : m_appliers)
        if (auto& best = strongest[card->m_defId]; !best || card->TotalPower > best->TotalPower) best = card;
    for (const std::string& defId : m_contributingDefIds) m_allContributingPlayers.insert(strongest.at(defId)->ID());
}

bool SynergyCalculator::IsContributing(const BrimItem& card) const {
    return m_allContributingPlayers.contains(card.ID());
}

const SynergyCalculator::DefIds& SynergyCalculator::GetColumnDefIds(const std::string& rowConditionId,
                                                                    const std::string& columnConditionId) const {
    // Static, so the reference returned for an unknown pair outlives the call. Unlike Matches,
    // this lookup adds no entry.
    static const DefIds kNone;
    const auto found = m_rowAndColumnConditionsCache.find(PairKey(rowConditionId, columnConditionId));
    return found != m_rowAndColumnConditionsCache.end() ? found->second : kNone;
}

}  // namespace Brim
