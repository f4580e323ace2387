#pragma once

#include <string>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "game/cards/items/BrimItem.h"
#include "localserver/Values.h"

namespace Engine {
class Random;
}

// Cards as the client reads them. Storing them, and telling the client, is the caller's business.
namespace Brim::LocalServer {

/// Rejects the request for an unknown id.
Engine::Ref<BrimItem> FindDefinition(const std::string& defId);
/// The definition of the club's own player in a position, such as "wr_1".
Engine::Ref<BrimItem> FindStarter(BrimStructure::eTeam club, const std::string& position);
/// Any one definition that passes the filter, shadow players and draft picks aside. Rejects the request if none does.
Engine::Ref<BrimItem> PickDefinition(Engine::Random& random, Engine::FunctionRef<bool(const BrimItem&)> filter);
/// The definitions that PickDefinition would draw from with this filter, in the order that it sees them.
std::vector<Engine::Ref<BrimItem>> AthleteDefinitions(Engine::FunctionRef<bool(const BrimItem&)> filter);
/// One of these definitions, drawn as PickDefinition draws among those that pass its filter. Rejects the request if
/// there are none.
Engine::Ref<BrimItem> PickAmong(Engine::Random& random, const std::vector<Engine::Ref<BrimItem>>& candidates);

/// A player card or a blueprint with all the keys of its definition, and the power of its level. `id` names this one
/// copy. A level beyond the card's last is lowered to that.
Dictionary MakeCard(const std::string& defId, const std::string& id, int level = 0);
/// Changes the level of a player card made here, and its power with it.
void SetCardLevel(const Dictionary& card, int level);

/// A club's starters and their progression, as BrimTeamDefinition reads them.
Dictionary ClubDefinition(BrimStructure::eTeam club);

}  // namespace Brim::LocalServer
