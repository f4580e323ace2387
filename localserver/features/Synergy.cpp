// Buying the next row of a card's synergy grid.

#include "game/cards/synergy/SynergyDefinition.h"
#include "game/config/cards/SynergyParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

void PurchaseSynergyRow(Request& request) {
    const auto card = OwnedCard(request, request.Text("item_id"));
    // A row bought since the client last heard is not bought again.
    if (card->m_synergyId != request.Text("synergy_id") || card->m_synergyLevel != request.Int("synergy_level"))
        Decline("OUT_OF_DATE");
    const auto definition = SynergyParams::Instance()->GetSynergyDefinition(*card);
    if (!definition || !SynergyParams::Instance()->CanRecieveSynergy(*card)) Decline("NO_SYNERGY");
    if (card->m_synergyLevel >= static_cast<int>(definition->m_rows.size())) Decline("ALL_ROWS_BOUGHT");

    Wallet(request).Spend(definition->m_rows.at(card->m_synergyLevel).m_cost, "synergy_row");
    ++card->m_synergyLevel;
    UpdateCards(request, {card});
    request.Reply({{"status", "SUCCESS"}, {"synergy_level", card->m_synergyLevel}});
}

const Feature kSynergy = Feature("synergy").Handle("purchaseSynergyRow", PurchaseSynergyRow);

}  // namespace
}  // namespace Brim::LocalServer
