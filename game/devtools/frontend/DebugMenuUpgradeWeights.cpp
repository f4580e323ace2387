// The debug menu's page for authoring the level weights of the upgrade tables: for a table and a role it shows the
// weights in the data and what every level of the table costs, generates weights that reach the whole upgrade at the
// last level (a limited edition's continuing those of its NAT table), and copies them as game data.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "framework/core/DictSerialiser.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;
using StatParams = UpgradePlayerParams::StatParams;
using UpgradeParams = UpgradePlayerParams::UpgradeParams;

struct Table {
    Engine::Ref<UpgradeParams> params;
    bool isThirdSeason = false;
};

std::vector<Table> AllTables(const UpgradePlayerParams& params) {
    std::vector<Table> tables;
    for (const auto& table : params.m_upgradeParams) tables.push_back({table, false});
    for (const auto& table : params.m_upgradeParamsS3) tables.push_back({table, true});
    return tables;
}

std::string NameOf(const Table& table) {
    const UpgradeParams& params = *table.params;
    std::string name = (table.isThirdSeason ? "S3 " : "") + Engine::EnumName(params.m_rarity);
    if (params.m_playerEdition != -1) name += fmt::format(", edition {}", params.m_playerEdition);
    if (params.m_leCardsOnly) name += ", LE";
    return name;
}

/// The NAT table that a third-season LE table carries on from: the first of its rarity for other cards.
Engine::Ref<UpgradeParams> NatTableOf(const UpgradePlayerParams& params, const UpgradeParams& leTable) {
    for (const auto& table : params.m_upgradeParamsS3) {
        if (table->m_rarity == leTable.m_rarity && !table->m_leCardsOnly) return table;
    }
    return nullptr;
}

std::string Describe(const ResourceCollection& cost) {
    std::vector<eResourceType> types;
    cost.AddTypesTo(types);
    if (types.empty()) return "nothing";
    std::string text;
    for (const eResourceType type : types) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{} {}", Engine::EnumName(type), cost.GetResourceAmount(type));
    }
    return text;
}

float MeanOf(const StatParams::LevelWeights& weights, const std::vector<int>& indices) {
    if (indices.empty()) return 0;
    float sum = 0;
    for (const int index : indices) sum += weights.m_stats.at(index);
    return sum / static_cast<float>(indices.size());
}

class DebugMenuUpgradeWeights final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuUpgradeWeights() : DebugMenuPage("Upgrade weights") {}

private:
    void OnDebugGUI() override {
        const auto params = UpgradePlayerParams::Instance();
        const std::vector<Table> tables = params ? AllTables(*params) : std::vector<Table>();
        if (tables.empty()) return DebugMenu::Label("No upgrade tables in the game data");

        std::vector<std::string> tableNames;
        for (const Table& table : tables) tableNames.push_back(NameOf(table));
        m_table = std::min(DebugMenu::ListField(m_table, "Table", tableNames), static_cast<int>(tables.size()) - 1);
        const Table& table = tables[m_table];
        const UpgradeParams& upgrade = *table.params;
        if (upgrade.m_statParams.empty()) return DebugMenu::Label("The table has no roles");

        std::vector<std::string> roleNames;
        for (const StatParams& stats : upgrade.m_statParams) roleNames.push_back(Engine::EnumName(stats.m_role));
        m_role = std::min(DebugMenu::ListField(m_role, "Role", roleNames), static_cast<int>(roleNames.size()) - 1);
        const StatParams& stats = upgrade.m_statParams[m_role];

        DebugMenu::Label(fmt::format("{} levels, a tier every {}, upgrade {:.0f}%", upgrade.m_numLevels,
                                     upgrade.m_numLevelsPerTier, upgrade.m_upgradePercentage * 100));
        DrawDataWeights(stats);
        ResourceCollection cost;
        upgrade.GetUpgradeCostToLevel(stats.m_role, 0, upgrade.m_numLevels - 1, cost);
        DebugMenu::Label("Every level costs : " + Describe(cost));

        DebugMenu::BoldLabel("\nGenerated");
        const std::string subject = tableNames[m_table] + " " + roleNames[m_role];
        if (DebugMenu::Button("Generate weights")) Generate(*params, table, stats, subject);
        const bool noted = m_notedFor == subject && !m_note.empty();
        if (noted) DebugMenu::Label(m_note);
        if (m_generatedFor != subject) {
            if (!noted) DebugMenu::Label("Not generated yet");
            return;
        }
        for (int level = 0; level < std::ssize(m_generated.m_weights); ++level) {
            const StatParams::LevelWeights& weights = m_generated.m_weights[level];
            DebugMenu::Label(fmt::format("Level {} : power {:.3f}, primary {:.3f}, secondary {:.3f}", level,
                                         weights.m_power, MeanOf(weights, m_generated.m_primaryStats),
                                         MeanOf(weights, m_generated.m_secondaryStats)));
        }
        if (DebugMenu::Button("Copy as game data")) {
            KW::DictWriter writer;
            m_generated.Serialise(writer);
            const std::string json = writer.ToJSON();
            Engine::Clipboard::SetText(json);
            m_note = fmt::format("Copied the role's \"stats\" entry, {} characters", json.size());
            m_notedFor = subject;
        }
    }

    static void DrawDataWeights(const StatParams& stats) {
        if (stats.m_weights.empty()) return DebugMenu::Label("Weights in the data : none");
        DebugMenu::Label(fmt::format("Weights in the data : {} levels, power {:.3f} at the last",
                                     stats.m_weights.size(), stats.m_weights.back().m_power));
    }

    void Generate(const UpgradePlayerParams& params, const Table& table, const StatParams& stats,
                  const std::string& subject) {
        m_generated = stats;
        m_generatedFor = subject;
        m_notedFor = subject;
        m_note.clear();
        const UpgradeParams& upgrade = *table.params;
        const auto nat = table.isThirdSeason && upgrade.m_leCardsOnly ? NatTableOf(params, upgrade) : nullptr;
        if (!nat) return m_generated.GenerateWeightData(upgrade.m_numLevels, upgrade);
        if (upgrade.m_upgradePercentage <= nat->m_upgradePercentage) {
            m_generatedFor.clear();
            m_note = "The LE table must upgrade by more than its NAT table";
            return;
        }
        m_generated.GenerateWeightData_S3LE(upgrade.m_numLevels, upgrade, *nat);
        m_note = fmt::format("Carries on from the NAT table's {} levels", nat->m_numLevels);
    }

    int m_table = 0;
    int m_role = 0;
    StatParams m_generated;
    std::string m_generatedFor;  ///< The table and role that the generated weights are for.
    std::string m_note;
    std::string m_notedFor;
};
ENGINE_REGISTER(DebugMenuUpgradeWeights);

}  // namespace
}  // namespace Brim
