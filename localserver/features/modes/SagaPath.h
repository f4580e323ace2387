#pragma once

#include <string>

#include "game/cards/league/BrimStructure.h"

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// A saga map of the game data walked as one path: the nodes before the ready one are complete, and those after it
/// wait. The quick match and the seasonal program's saga both walk their maps so.
struct SagaPath {
    std::string id;
    List nodes;     ///< As the game data has them, which is not to be changed.
    int ready = 0;  ///< The number of nodes once the path is finished.
    BrimStructure::eTeam ownClub{};

    bool IsFinished() const { return ready >= nodes.Count(); }
    /// The game data of a node. A match against the player's own club is played against the club after it instead.
    Dictionary Node(int index) const;
    /// The node that "node_index" and any "map_id" name. Rejects the request unless it is ready and of this type.
    Dictionary RequestedNode(const Request& request, const std::string& type) const;
    /// The map as the client reads it: its id, and each node with its index, state, links and cell of the grid.
    Dictionary Served() const;
};

}  // namespace Brim::LocalServer
