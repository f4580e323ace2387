#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

// Any player's cards and lineups.

/// After changing one of these cards, call UpdateCards.
const ItemInventory<BrimPlayerItem>& RosterOf(Documents& player);
/// A copy, with every position empty if the player has no such lineup. It has no rules: those are the caller's to
/// check.
Engine::Ref<TeamLineup> LineupOf(Documents& player, const std::string& teamId = "default");
/// Stands for the player's cards and lineups as the store holds them, as Documents::Version does for one document:
/// equal versions, equal cards and lineups. Has a 0 once this request has opened either.
std::array<uint64_t, 2> RosterVersion(Documents& player);
/// Does not read the roster, so it is cheap. 0 without such a lineup.
int TeamPower(Documents& player, const std::string& teamId = "default");

// Changes for the player who asks. Each keeps synergy and lineup powers current, and tells the client.

/// Rejects the request unless the player owns the card.
Engine::Ref<BrimPlayerItem> OwnedCard(Request& request, const std::string& id);
/// A card of the roster or a blueprint; empty when the player has neither of that id.
Engine::Ref<BrimItem> FindOwnedItem(Documents& player, const std::string& id);
/// Locked by the player, or by the server while something else holds it: either way, not to be sold.
bool IsLocked(const BrimItem& card);
/// Whether the card plays in any of the player's lineups.
bool IsFielded(Documents& player, const std::string& id);
/// A card of the roster or a blueprint as it is stored, to be given to another player; empty when there is none.
Dictionary CardRecord(Documents& player, const std::string& id);
/// Gives the player a card that was made for someone else, under its own id.
void ReceiveCard(Request& request, const Dictionary& card);
/// Takes a card of the roster or a blueprint away.
void RemoveItem(Request& request, const std::string& id);
/// Makes a new card, or blueprint, of each definition.
std::vector<Engine::Ref<BrimItem>> AddCards(Request& request, const std::vector<std::string>& defIds, int level = 0);
void UpdateCards(Request& request, const TeamLineup::Cards& cards);
/// They leave their lineups too.
void RemoveCards(Request& request, const std::vector<std::string>& ids);
/// Puts the card in every position of the player's lineups that the other one fills, as when one card becomes another.
void TakePlaceOf(Request& request, const std::string& oldId, const std::string& newId);
/// Takes a lineup as the client writes it. Rejects one with a card that is not the player's, is out of position, or
/// has the definition of another.
Engine::Ref<TeamLineup> SaveLineup(Request& request, const Dictionary& lineup);

}  // namespace Brim::LocalServer
