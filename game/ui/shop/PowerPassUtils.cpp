/*
 * Works out which rewards the season's premium road grants and writes them into a pack's content
 * lines. The road is first merged into one entry per id, with the counts added up; the entries are
 * then sorted and turned into display lines at the end of the pack's list. The merged entries
 * carry "id", "num" and "type", and the ranking functions and Add read those keys by name.
 */
#include "game/ui/shop/PowerPassUtils.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/utils/StringUtils.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim::PowerPassUtils {

using namespace Engine;
using eType = RewardsDefinition::Item::eType;

namespace {

constexpr const char* kPowerPass = "power_pass";

// Ranks count from 1, so "player" in {"pack", "player", ...} gives 2. A key outside the list gives
// -1 and therefore sorts ahead of the listed ones.
int RankIn(const std::vector<std::string>& order, const std::string& key) {
    const auto found = std::ranges::find(order, key);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin()) + 1;
}

std::vector<Dictionary> MergePremiumRewards() {
    const auto program =
        SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
    if (!program) throw std::runtime_error("there is no season under way");

    std::vector<Dictionary> merged;
    for (const auto& tier : program->GetRoad(true).GetRewards()) {
        for (const auto& item : tier.m_reward.m_items) {
            // The id is the merge key: 100 gems on one tier and 50 on a later one end as a single
            // entry with num 150.
            const std::string id = ParseID(item);
            const auto entry = std::ranges::find_if(merged, [&](const auto& work) { return work.At("id") == id; });
            if (entry != merged.end()) {
                entry->Set("num", entry->At("num").ToInt() + item.m_num);
            } else {
                // The label stays empty because Add writes the final one from the summed count.
                merged.push_back({{"id", id}, {"label", ""}, {"num", item.m_num}, {"type", EnumName(item.m_type)}});
            }
        }
    }
    return merged;
}

}  // namespace

std::string ParseID(const RewardsDefinition::Item& reward) {
    switch (reward.m_type) {
        case eType::player: {
            const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(reward.m_id);
            if (!card) throw std::runtime_error("no card " + reward.m_id);
            // Two card kinds have ids of their own here; the others take the name of their enum
            // value, so a renamed value changes the id.
            switch (card->ItemType()) {
                case BrimItem::eItemType::base_card: return "player_standard";
                case BrimItem::eItemType::le: return "player_nft";
                default: return "player_" + EnumName(card->ItemType());
            }
        }
        case eType::resource: return PlayerResources::GetResourceIconString(reward.m_resourceType);
        default: return EnumName(reward.m_type);
    }
}

void Add(std::vector<Dictionary>& itemInfo, const Dictionary& data) {
    itemInfo.push_back(
        {{"id", data.At("id")}, {"label", "x" + KW::StringUtils::GetNiceNumber(data.At("num").ToInt())}});
}

int OrderByType(const Dictionary& item) {
    static const std::vector<std::string> order{"pack", "player", "avatar", "resource"};
    return RankIn(order, item.At("type").AsText());
}

int OrderByPlayerType(const Dictionary& item) {
    static const std::vector<std::string> order{"player_nft", "player_blueprint", "player_nat", "player_standard"};
    return RankIn(order, item.At("id").AsText());
}

void ReplacePowerPassWithPremiumItems(PackData& pack) {
    // Merging comes first because it can throw, and the pack must not have lost its line by then.
    // Run this once per content list: a second call would append the rewards again.
    std::vector<Dictionary> merged = MergePremiumRewards();
    std::erase_if(pack.m_itemInfo, [](const Dictionary& line) { return line.Get("id") == kPowerPass; });
    std::ranges::stable_sort(merged, [](const Dictionary& a, const Dictionary& b) {
        // Type decides first, then the larger count, then the kind of player. Two player entries
        // of 5 and 3 therefore show the 5 first, whatever their kinds.
        if (OrderByType(a) != OrderByType(b)) return OrderByType(a) < OrderByType(b);
        if (a.At("num").ToInt() != b.At("num").ToInt()) return a.At("num").ToInt() > b.At("num").ToInt();
        return OrderByPlayerType(a) < OrderByPlayerType(b);
    });
    for (const Dictionary& entry : merged) Add(pack.m_itemInfo, entry);
}

}  // namespace Brim::PowerPassUtils
