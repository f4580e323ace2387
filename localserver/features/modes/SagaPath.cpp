/*
 * Walks a saga map as a single line of nodes, passing both the check of a requested node and the
 * client's copy through the same club substitution, so the two agree on the opponent.
 */
#include "localserver/features/modes/SagaPath.h"

#include <array>

namespace Brim::LocalServer {
namespace {

/// The rows of the map's grid through which the path winds, node after node.
constexpr std::array kPathRows = {0, 1, 0, -1};

}  // namespace

Dictionary SagaPath::Node(int index) const {
    Dictionary node = nodes.At(index).AsDictionary();
    if (node.At("type").AsText() != "match" || node.At("team_id").To<BrimStructure::eTeam>() != ownClub) return node;
    const auto other = static_cast<BrimStructure::eTeam>((static_cast<int>(ownClub) + 1) % BrimStructure::kNumClubs);
    // Copied first, since `node` may still be the game data's own dictionary.
    const Dictionary substitute = node.Copy();
    substitute.Set("team_id", Engine::EnumName(other));
    return substitute;
}

Dictionary SagaPath::RequestedNode(const Request& request, const std::string& type) const {
    const int index = request.Int("node_index");
    // Without a "map_id" the field falls back to `id` and matches. A finished path of 5 nodes has
    // `ready` at 5, so index 5 would pass but for `IsFinished`.
    if (request.Field("map_id", id) != id || index != ready || IsFinished())
        Reject("That node of the map is not ready");
    if (Node(index).At("type").AsText() != type) Reject("That node of the map is no " + type);
    return Node(index);
}

Dictionary SagaPath::Served() const {
    const List served;
    for (int index = 0; index < nodes.Count(); ++index) {
        const Dictionary node = Node(index).Copy();
        node.Set("index", index);
        node.Set("state", index < ready ? "complete" : index == ready ? "ready" : "inactive");
        node.Set("prev", index > 0 ? List{index - 1} : List());
        node.Set("next", index + 1 < nodes.Count() ? List{index + 1} : List());
        // The column is the index and the rows repeat every four nodes: node 3 sits at [3, -1],
        // node 5 at [5, 1].
        node.Set("pos", List{index, kPathRows[index % kPathRows.size()]});
        served.Add(node);
    }
    return {{"id", id}, {"nodes", served}};
}

}  // namespace Brim::LocalServer
