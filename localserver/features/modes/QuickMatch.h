#pragma once

#include <string>

#include "game/cards/league/BrimStructure.h"

#include "localserver/Request.h"
#include "localserver/features/modes/SagaPath.h"

namespace Brim::LocalServer {

/// Where the player who asks stands on the maps of the "quickmatch" entry. A map is one path: the nodes behind the
/// player are complete, and the next is ready. A finished map gives way to the following one, and the last repeats.
///
///     QuickMatch map(request);
///     const Dictionary match = map.RequestedNode("match");  // With "team_id" and "power".
///     if (won) map.CompleteReadyNode();
class QuickMatch {
public:
    explicit QuickMatch(Request& request);

    std::string MapId() const { return Map().At("id").AsText(); }
    /// The number of nodes once the map is finished.
    int ReadyNodeIndex() const { return m_state.Get("completed").ToInt(); }
    /// The node that "node_index" and any "map_id" name. Rejects the request unless it is ready and of this type.
    Dictionary RequestedNode(const std::string& type) const { return Path().RequestedNode(m_request, type); }

    /// Moves the player on, and sends the map.
    void CompleteReadyNode();
    /// Starts the next map if this one is finished and has expired.
    void ReplaceExpiredMap();
    /// Adds "setQuickMatchData" to the reply.
    void Send() const;

private:
    Dictionary Map() const;
    SagaPath Path() const;

    Request& m_request;
    Dictionary m_params;
    Dictionary m_state;  ///< "maps_finished", "completed" and "expire_ts"; each is 0 when absent.
    BrimStructure::eTeam m_ownClub;
};

}  // namespace Brim::LocalServer
