#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIBasePopulator;
}

namespace Brim {

/// What the training modes do alike: picking ingredients up to an amount of points and trimming the surplus, and the
/// previews of what a training changes.
namespace TrainPlayerModeHelper {

using Entries = std::vector<Engine::Ref<TrainPlayerWidgetData>>;
using Picks = std::vector<TrainingPick>;

/// Picks from `widgets`, in order, until `xpTotal` reaches `requiredMin`. With an upper limit, only entries that keep
/// the total below it. Without `apply`, resource amounts are only counted, not set.
void AddWidgets(const Entries& widgets, Picks& selectedWidgets, int& xpTotal, int requiredMin,
                std::optional<int> upperLimit, bool apply, eTrainingType trainingType);
/// Drops picks from the end, cards whole and resources unit by unit, while the total stays at `requiredMin` or above.
void RemoveWidgets(Picks& selectedWidgets, int& xpTotal, int requiredMin, bool apply, eTrainingType trainingType);

/// Lines of "name", "current", "increase" and "target": level and power first, then the ratings that change, then
/// those that do not.
Engine::List GetLevelUpUpgradeStats(const BrimPlayerItem& player, int increase);
/// With the level cap's line while the card can rise further. A target of 0 shows no change of cap.
Engine::List GetRankUpUpgradeStats(const BrimPlayerItem& player, int targetLevel);
/// The cap that a mint lifts, and the ratings, which it leaves as they are.
Engine::List GetMintUpgradeStats(const BrimPlayerItem& player);
/// The head lines come from the power now, its change and the power after.
using GetStats = std::function<Engine::List(const std::array<int, 3>& power)>;
Engine::List GetUpgradeStats(const BrimPlayerItem& player, int increase, const GetStats& getStats);
Engine::Dictionary AddStat(const std::string& name, int current, int delta, int upgrade);
/// Levels are counted from 0 and shown from 1.
inline int OneIndex(int value) { return value + 1; }

/// Puts the entries in the order that `order` gives their keys, keeping those it lacks at the end; answers whether any
/// moved.
bool PutInOrder(Entries& entries, const Entries& order);

/// Shows every entry in the grid, each with the tile of its kind.
void ShowInventory(KW::Frontend::UIBasePopulator& grid, const Entries& inventory, const std::string& resourceLayout);
/// Replaces the picks without telling the screen, and lets every tile redraw.
void ApplyAutoSelection(TrainPlayerStateData& stateData, const Picks& selected, const Entries& inventory);
/// The cards that the picks feed, in order.
std::vector<Engine::Ref<BrimItem>> SelectedCards(const TrainPlayerStateData& stateData);

}  // namespace TrainPlayerModeHelper
}  // namespace Brim
