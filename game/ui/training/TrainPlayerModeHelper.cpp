/*
 * Builds the automatic picks and the preview lines of a training, as free functions that keep no
 * state of their own. AddWidgets fills a pick list until a target is met and may overshoot it;
 * RemoveWidgets then trims the surplus, and both keep the caller's running total in step with the
 * picks. ApplyAutoSelection hands a finished list to the selecter. The preview functions pass
 * their own head lines to GetUpgradeStats, which compares the ratings at two levels.
 */
#include "game/ui/training/TrainPlayerModeHelper.h"

#include <algorithm>
#include <unordered_map>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim::TrainPlayerModeHelper {

using namespace Engine;

namespace {

const TrainingParams& Params() { return *TrainingParams::Instance(); }

// Compares the entries themselves and not their Refs, so an equal entry held through another Ref
// counts as picked too.
bool IsPicked(const Picks& picks, const TrainPlayerWidgetData& entry) {
    return std::ranges::any_of(picks, [&](const TrainingPick& pick) { return *pick.entry == entry; });
}

/// Units of the resource that cover `xp`: rounded up to pick, down to trim.
int UnitsFor(const TrainPlayerWidgetData& entry, int xp, eTrainingType type, bool floor) {
    return Params().ConvertXPToResourceCount(entry.Resource(), xp, type, floor);
}

}  // namespace

// The target is tested only after an entry has been added, so a caller whose total already
// suffices must not call this, or it may get a pick too many. For a target of 100 and cards worth
// 10, 40 and 60 the total runs 10, 50, 110, and the loop stops 10 over.
void AddWidgets(const Entries& widgets, Picks& selectedWidgets, int& xpTotal, int requiredMin,
                std::optional<int> upperLimit, bool apply, eTrainingType trainingType) {
    for (const Ref<TrainPlayerWidgetData>& entry : widgets) {
        if (entry->HasPlayerItem() && entry->PlayerItem()->m_lockedByPlayer) continue;
        if (upperLimit && xpTotal + entry->XpContribution >= *upperLimit) continue;
        if (entry->MaxXpContribution() <= 0 || IsPicked(selectedWidgets, *entry)) continue;
        selectedWidgets.push_back({entry});
        if (entry->HasResource()) {
            const int count =
                std::min(UnitsFor(*entry, requiredMin - xpTotal, trainingType, false), entry->MaxResourceCount);
            // SetResourceCount changes XpContribution, so the points are read after it. A trial
            // run must leave the entry as it is and converts the count instead.
            if (apply) {
                entry->SetResourceCount(count);
                xpTotal += entry->XpContribution;
            } else {
                xpTotal += Params().ConvertToXP(entry->Resource(), count, trainingType);
            }
        } else {
            xpTotal += entry->XpContribution;
        }
        if (xpTotal >= requiredMin) return;
    }
}

void RemoveWidgets(Picks& selectedWidgets, int& xpTotal, int requiredMin, bool apply, eTrainingType trainingType) {
    for (auto pick = selectedWidgets.rbegin(); pick != selectedWidgets.rend();) {
        TrainPlayerWidgetData& entry = *pick->entry;
        if (entry.HasResource()) {
            // The surplus is rounded down to whole units, since giving up a unit it covers only in
            // part would take the total below requiredMin: 30 points over at 50 a unit spare none.
            const int spare =
                std::min(entry.ResourceCount(), UnitsFor(entry, xpTotal - requiredMin, trainingType, true));
            if (spare >= 1) {
                const int count = std::min(entry.ResourceCount() - spare, entry.MaxResourceCount);
                xpTotal -= entry.XpContribution;
                if (apply) entry.SetResourceCount(count);
                xpTotal += apply ? entry.XpContribution : Params().ConvertToXP(entry.Resource(), count, trainingType);
            }
            // A resource stays in the list whatever count is left; only cards are erased.
            ++pick;
        } else if (xpTotal - entry.XpContribution >= requiredMin) {
            xpTotal -= entry.XpContribution;
            // The base of a reverse iterator lies one past its element, hence the step before the
            // erase. What erase returns becomes the next pick towards the front.
            pick = decltype(pick)(selectedWidgets.erase(std::next(pick).base()));
        } else {
            ++pick;
        }
    }
}

Dictionary AddStat(const std::string& name, int current, int delta, int upgrade) {
    return Dictionary{{"name", "TEXT_" + name}, {"current", current}, {"increase", delta}, {"target", upgrade}};
}

// Both levels go through the same calculation, so an increase of 0 compares a level with itself. A
// power of 300 now and 320 after reaches getStats as 300, 20, 320.
List GetUpgradeStats(const BrimPlayerItem& player, int increase, const GetStats& getStats) {
    const UpgradePlayerParams& upgrades = *UpgradePlayerParams::Instance();
    BrimItem::Ratings before{};
    BrimItem::Ratings after{};
    const int power0 = upgrades.CalculateLevelStats(player, player.m_level, before, false).Total();
    const int power1 = upgrades.CalculateLevelStats(player, player.m_level + increase, after, false).Total();

    List lines = getStats({power0, power1 - power0, power1});
    List unchanged;
    for (int i = 0; i < BrimItem::kNumRatings; ++i) {
        const std::string name(EnumName(static_cast<BrimItem::eRating>(i)));
        (after.at(i) != before.at(i) ? lines : unchanged)
            .Add(AddStat(name, before.at(i), after.at(i) - before.at(i), after.at(i)));
    }
    for (const Value& line : unchanged) lines.Add(line);
    return lines;
}

List GetLevelUpUpgradeStats(const BrimPlayerItem& player, int increase) {
    const int level = OneIndex(player.m_level);
    return GetUpgradeStats(player, increase, [&](const std::array<int, 3>& power) {
        return List{AddStat("Level", level, increase, level + increase),
                    AddStat("Power", power[0], power[1], power[2])};
    });
}

List GetRankUpUpgradeStats(const BrimPlayerItem& player, int targetLevel) {
    const int level = player.m_level;
    return GetUpgradeStats(player, targetLevel - level, [&](const std::array<int, 3>& power) {
        List head{AddStat("Level", OneIndex(level), targetLevel - level, OneIndex(targetLevel))};
        if (targetLevel < player.MaxLevel()) {
            const int next = player.GetNextRankUpLevel();
            const int lift = targetLevel > 0 ? BrimItem::kLevelsPerRank : 0;
            head.Add(AddStat("LevelCap", OneIndex(next), lift, OneIndex(next + lift)));
        }
        head.Add(AddStat("Power", power[0], power[1], power[2]));
        return head;
    });
}

List GetMintUpgradeStats(const BrimPlayerItem& player) {
    // A mint keeps the level and lifts the cap by a rank.
    return GetUpgradeStats(player, 0, [&](const std::array<int, 3>& power) {
        const int cap = OneIndex(player.MaxLevel());
        return List{AddStat("MaxLevelCap", cap, BrimItem::kLevelsPerRank, cap + BrimItem::kLevelsPerRank),
                    AddStat("Power", power[0], power[1], power[2])};
    });
}

// With the order A, B, C the entries C, X, A have the places 2, 3, 0 and become A, C, X. A key
// that occurs twice in the order keeps its first place, and the stable sort leaves entries of
// equal place as they stood.
bool PutInOrder(Entries& entries, const Entries& order) {
    std::unordered_map<std::string, std::size_t> places;
    for (const Ref<TrainPlayerWidgetData>& entry : order) places.emplace(entry->Key(), places.size());
    const auto place = [&](const Ref<TrainPlayerWidgetData>& entry) {
        const auto found = places.find(entry->Key());
        return found != places.end() ? found->second : places.size();
    };
    if (std::ranges::is_sorted(entries, {}, place)) return false;
    std::ranges::stable_sort(entries, {}, place);
    return true;
}

// The callback captures its own copy of the layout name, so it does not depend on the argument
// living on.
void ShowInventory(KW::Frontend::UIBasePopulator& grid, const Entries& inventory, const std::string& resourceLayout) {
    std::vector<Value> items(inventory.begin(), inventory.end());
    grid.Populate(items, [resourceLayout](const Value& data) -> std::string {
        const auto entry = data.AsRef<TrainPlayerWidgetData>();
        return entry && entry->HasResource() ? resourceLayout : "TrainingItem";
    });
}

// The picks are replaced before the tiles are told, so that a tile finds the new ones. The whole
// inventory is told, because a tile that lost its pick must redraw as well.
void ApplyAutoSelection(TrainPlayerStateData& stateData, const Picks& selected, const Entries& inventory) {
    stateData.InventorySelecter->MassSelect(selected, true, false);
    for (const Ref<TrainPlayerWidgetData>& entry : inventory) entry->m_onAutoSelection();
}

// Resource picks are left out, so the list can be shorter than the picks or empty.
std::vector<Ref<BrimItem>> SelectedCards(const TrainPlayerStateData& stateData) {
    std::vector<Ref<BrimItem>> cards;
    for (const TrainingPick& pick : stateData.InventorySelecter->CurrentlySelected())
        if (pick.entry->HasPlayerItem()) cards.push_back(pick.entry->PlayerItem());
    return cards;
}

}  // namespace Brim::TrainPlayerModeHelper
