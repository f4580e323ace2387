// The debug menu's page of the packs on sale: the pools that each draws its cards from, as the server gives them.

#include <fmt/format.h>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/playerdata/packs/PlayerPacksData.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

/// The lines of the last answer; empty before one.
Global<std::vector<std::string>> g_dropTables;

// Builds one line such as "a: p 0.5, q 2" for a table "a" with pools p and q; a table without
// pools gives just "a:".
std::string Describe(const DropTable& table) {
    std::string line = table.m_id + ":";
    // The line ends in a colon only before its first pool, since later it ends in a score, so this
    // test leaves the comma out once.
    for (const DropTable::Pool& pool : table.m_pools)
        line += fmt::format("{} {} {:g}", line.back() == ':' ? "" : ",", pool.m_poolId, pool.m_score);
    return line;
}

void FetchDropTables() {
    std::vector<std::string> ids;
    for (const auto& pack : PlayerData::GetPacksData()->Packs()) {
        // Several packs can share a definition, so each id is asked for once, in the order of
        // first sight.
        if (!std::ranges::count(ids, pack->m_defId)) ids.push_back(pack->m_defId);
    }
    *g_dropTables = {"Waiting for the server..."};
    // The callback captures nothing and writes only to the global list, so the answer does not
    // depend on the page.
    Make<GetDropTablesLogic>(ids)->Submit(
        Callback<Ref<KW::Server::TransactionLogic>>::Unowned([](const Ref<KW::Server::TransactionLogic>& finished) {
            const auto& tables = finished.As<GetDropTablesLogic>()->DropTableData();
            // Drops the waiting line before the answer's own lines go in.
            g_dropTables->clear();
            for (const DropTable& table : tables) g_dropTables->push_back(Describe(table));
            if (tables.empty()) g_dropTables->push_back("No pack on sale draws from pools.");
        }));
}

class DebugMenuPacks final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuPacks() : DebugMenuPage("Packs") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        DebugMenu::Label(fmt::format("Packs on sale : {0}", PlayerData::GetPacksData()->Packs().size()));
        // A press replaces the list before the loop below draws it; the answer shows at a later
        // draw.
        if (DebugMenu::Button("Drop tables")) FetchDropTables();
        for (const std::string& line : *g_dropTables) DebugMenu::Label(line);
    }
};
ENGINE_REGISTER(DebugMenuPacks);

}  // namespace
}  // namespace Brim
