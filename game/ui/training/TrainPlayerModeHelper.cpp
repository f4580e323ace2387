#include "game/ui/training/TrainPlayerModeHelper.h"

#include <algorithm>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim::TrainPlayerModeHelper {

using namespace Engine;

namespace {

const TrainingParams& Params() { return *TrainingParams::Instance(); }

bool IsPicked(const Picks& picks, const TrainPlayerWidgetData& entry) {
    return std::ranges::any_of(picks, [&](const TrainingPick& pick) { return *pick.entry == entry; });
}

/// Units of the resource that cover `xp`: rounded up to pick, down to trim.
int UnitsFor(const TrainPlayerWidgetData& entry, int xp, eTrainingType type, bool floor) {
    return Params().ConvertXPToResourceCount(entry.Resource(), xp, type, floor);
}

}  // namespace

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
            const int spare =
                std::min(entry.ResourceCount(), UnitsFor(entry, xpTotal - requiredMin, trainingType, true));
            if (spare >= 1) {
                const int count = std::min(entry.ResourceCount() - spare, entry.MaxResourceCount);
                xpTotal -= entry.XpContribution;
                if (apply) entry.SetResourceCount(count);
                xpTotal += apply ? entry.XpContribution : Params().ConvertToXP(entry.Resource(), count, trainingType);
            }
            ++pick;
        } else if (xpTotal - entry.XpContribution >= requiredMin) {
            xpTotal -= entry.XpContribution;
            pick = decltype(pick)(selectedWidgets.erase(std::next(pick).base()));
        } else {
            ++pick;
        }
    }
}

Dictionary AddStat(const std::string& name, int current, int delta, int upgrade) {
    return Dictionary{{"name", "TEXT_" + name}, {"current", current}, {"increase", delta}, {"target", upgrade}};
}

List GetLevelUpUpgradeStats(const BrimPlayerItem& player, int increase) {
    const UpgradePlayerParams& upgrades = *UpgradePlayerParams::Instance();
    BrimItem::Ratings before{};
    BrimItem::Ratings after{};
    const int power0 = upgrades.CalculateLevelStats(player, player.m_level, before, false).Total();
    const int power1 = upgrades.CalculateLevelStats(player, player.m_level + increase, after, false).Total();

    List lines;
    lines.Add(AddStat("Level", OneIndex(player.m_level), increase, OneIndex(player.m_level) + increase));
    lines.Add(AddStat("Power", power0, power1 - power0, power1));
    List unchanged;
    for (int i = 0; i < BrimItem::kNumRatings; ++i) {
        const std::string name(EnumName(static_cast<BrimItem::eRating>(i)));
        (after.at(i) != before.at(i) ? lines : unchanged)
            .Add(AddStat(name, before.at(i), after.at(i) - before.at(i), after.at(i)));
    }
    for (const Value& line : unchanged) lines.Add(line);
    return lines;
}

void ShowInventory(KW::Frontend::UIBasePopulator& grid, const Entries& inventory, const std::string& resourceLayout) {
    std::vector<Value> items(inventory.begin(), inventory.end());
    grid.Populate(items, [resourceLayout](const Value& data) -> std::string {
        const auto entry = data.AsRef<TrainPlayerWidgetData>();
        return entry && entry->HasResource() ? resourceLayout : "TrainingItem";
    });
}

void ApplyAutoSelection(TrainPlayerStateData& stateData, const Picks& selected, const Entries& inventory) {
    stateData.InventorySelecter->MassSelect(selected, true, false);
    for (const Ref<TrainPlayerWidgetData>& entry : inventory) entry->m_onAutoSelection();
}

std::vector<Ref<BrimItem>> SelectedCards(const TrainPlayerStateData& stateData) {
    std::vector<Ref<BrimItem>> cards;
    for (const TrainingPick& pick : stateData.InventorySelecter->CurrentlySelected())
        if (pick.entry->HasPlayerItem()) cards.push_back(pick.entry->PlayerItem());
    return cards;
}

}  // namespace Brim::TrainPlayerModeHelper
