/*
 * Turns the server's list of nodes into typed objects and answers questions about progress along
 * them. Serialise creates each node through ReadNode and then has LinkSections tie the matches to
 * the sections before them. The order of the list carries meaning: the searches for the ready
 * node, the next reward and the active section all walk it from the front. CreateNodeLogic gives
 * the modes a common base for their requests.
 */
#include "game/playerdata/modes/SagaMapData.h"

#include "framework/core/Debug.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {
namespace {

Engine::Ref<SagaMapData::Node> CreateNode(const std::string& type) {
    if (type == "match") return Engine::Make<SagaMapData::MatchNode>();
    if (type == "task") return Engine::Make<SagaMapData::TaskNode>();
    if (type == "reward") return Engine::Make<SagaMapData::RewardNode>();
    if (type == "section") return Engine::Make<SagaMapData::SectionNode>();
    KW::Debug::LogError("Unknown node type " + type);
    // A plain node takes the place of the unknown one, so the list keeps its length and the loops
    // need no null check. CanProgress refuses to go on from such a node.
    return Engine::Make<SagaMapData::Node>(SagaMapData::eNodeType::unknown);
}

}  // namespace

void SagaMapData::Node::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("index", m_index);
    serialiser.Serialise("state", m_state);
    serialiser.Serialise("next", m_nextNodes);
    serialiser.Serialise("prev", m_previousNodes);
    serialiser.Serialise("pos", m_position);
}

void SagaMapData::SectionNode::Serialise(KW::DictSerialiser& serialiser) {
    Node::Serialise(serialiser);
    serialiser.Serialise("cost", m_cost);
    serialiser.Serialise("set_lineup", m_setLineup);
    serialiser.Serialise("restrictions", m_lineupRestrictions);
}

void SagaMapData::Scenario::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("gameplay_mods", m_gameplayMods);
}

void SagaMapData::MatchNode::Serialise(KW::DictSerialiser& serialiser) {
    Node::Serialise(serialiser);
    serialiser.Serialise("team_id", m_opponentTeam);
    serialiser.Serialise("skin", m_skin);
    serialiser.Serialise("power", m_power);
    // Most of a match is read unconditionally, but the scenario is optional; without the key, the
    // new node keeps the one it was constructed with.
    if (serialiser.HasKey("scenario")) serialiser.Serialise("scenario", m_scenario);
}

void SagaMapData::RewardNode::Serialise(KW::DictSerialiser& serialiser) {
    Node::Serialise(serialiser);
    serialiser.Serialise("rewards", m_rewardsDefinition);
    serialiser.Serialise("is_milestone", m_isMilestone);
}

// Builds new nodes on each read, so a Ref kept from before still points to an old node that later
// reads do not update.
void SagaMapData::Serialise(std::string_view key, KW::DictSerialiser& reader) {
    KW::DictReader map(reader.GetValue(key));
    std::vector<Engine::Ref<Node>> nodes;
    for (const Engine::Value& node : map.Read<Engine::List>("nodes")) nodes.push_back(ReadNode(node));

    const std::string previousId = m_id;
    map.Serialise("id", m_id);
    if (m_id != previousId) LastSeenNodeIndex = GetFirstReadyNodeIndex();
    m_nodes = std::move(nodes);
    // Has to follow the move above, because it walks m_nodes and the new nodes have no links yet.
    LinkSections();
}

Engine::Ref<SagaMapData::Node> SagaMapData::ReadNode(const Engine::Value& data) {
    KW::DictReader reader(data);
    const Engine::Ref<Node> node = CreateNode(reader.Read<std::string>("type"));
    node->Map = this;
    node->Serialise(reader);
    return node;
}

// Gives each match the nearest section before it, and the nearest one that sets a lineup. For
// section A (sets a lineup), section B (does not) and then a match, SectionNode is B and
// TeamSectionNode is A. A match that comes before any section gets empty links.
void SagaMapData::LinkSections() {
    Engine::Ref<SectionNode> lastSection;
    Engine::Ref<SectionNode> lastTeamSection;
    for (const auto& node : m_nodes) {
        if (const auto section = node.As<SectionNode>()) {
            lastSection = section;
            if (section->m_setLineup) lastTeamSection = section;
        } else if (const auto match = node.As<MatchNode>()) {
            match->SectionNode = lastSection;
            match->TeamSectionNode = lastTeamSection;
        }
    }
}

template <class Kind>
std::vector<Engine::Ref<Kind>> SagaMapData::NodesOf() const {
    std::vector<Engine::Ref<Kind>> found;
    for (const auto& node : m_nodes)
        if (auto match = node.As<Kind>()) found.push_back(std::move(match));
    return found;
}

int SagaMapData::Count(eNodeType type, eNodeState state) const {
    return static_cast<int>(std::ranges::count_if(
        m_nodes, [&](const auto& node) { return node->NodeType == type && node->m_state == state; }));
}

// A ready reward goes ahead of other ready nodes, whatever its place. With a ready match at 2 and
// a ready reward at 4 the result is 4; without the reward it is 2. It is -1 when nothing is ready.
int SagaMapData::GetFirstReadyNodeIndex() const {
    int firstReady = -1;
    for (int i = 0; i < std::ssize(m_nodes); ++i) {
        if (!m_nodes[i]->IsReady()) continue;
        if (m_nodes[i]->NodeType == eNodeType::reward) return i;
        if (firstReady < 0) firstReady = i;
    }
    return firstReady;
}

Engine::Ref<SagaMapData::Node> SagaMapData::GetFirstReadyNode() const {
    const int index = GetFirstReadyNodeIndex();
    return index < 0 ? nullptr : m_nodes[index];
}

// A ready section has to be affordable, while a ready node of another known type is enough by
// itself. With no ready node the answer is false.
bool SagaMapData::CanProgress() const {
    const Engine::Ref<Node> node = GetFirstReadyNode();
    if (const auto section = node.As<SectionNode>()) return PlayerData::GetResources()->CanAfford(section->m_cost);
    return node && node->NodeType != eNodeType::unknown;
}

int SagaMapData::GetNumRewards() const { return static_cast<int>(NodesOf<RewardNode>().size()); }

// Takes the first chest in map order that is not complete. Once all are complete it goes on giving
// the last one, and a map without chests gives an empty definition.
RewardsDefinition SagaMapData::GetNextReward() const {
    const auto chests = NodesOf<RewardNode>();
    for (const auto& chest : chests)
        if (!chest->IsComplete()) return chest->m_rewardsDefinition;
    return chests.empty() ? RewardsDefinition() : chests.back()->m_rewardsDefinition;
}

// Looks at every chest, complete or not, and skips items that are not resources.
void SagaMapData::GetRewardedResourceTypes(std::vector<eResourceType>& resourceTypes) const {
    ResourceCollection granted;
    for (const auto& chest : NodesOf<RewardNode>())
        for (const RewardsDefinition::Item& item : chest->m_rewardsDefinition.m_items)
            if (item.m_type == RewardsDefinition::Item::eType::resource)
                granted.AddResource(item.m_resourceType, item.m_num);
    granted.AddTypesTo(resourceTypes);
}

// Covers all the sections, including those already paid for.
void SagaMapData::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    for (const auto& section : NodesOf<SectionNode>()) section->m_cost.AddTypesTo(resourceTypes);
}

// Finds the last lineup-setting section up to the first ready node in list order, without the
// preference for rewards that GetFirstReadyNodeIndex has. With such sections at 0 and 5, a ready
// node at 3 gives the one at 0. If nothing is ready, the walk reaches the end and gives the last
// one.
Engine::Ref<SagaMapData::SectionNode> SagaMapData::GetActiveTeamSectionNode() const {
    Engine::Ref<SectionNode> active;
    for (const auto& node : m_nodes) {
        if (const auto section = node.As<SectionNode>(); section && section->m_setLineup) active = section;
        // Tested after the section check, so a section that is itself the ready node is counted.
        if (node->IsReady()) break;
    }
    return active;
}

bool SagaMapData::IsActiveTeamSectionNodeComplete() const {
    const auto section = GetActiveTeamSectionNode();
    return section && section->IsComplete();
}

// Identifies the node by the index that the server sent, not by its position in m_nodes. The
// request is returned unsubmitted, so that a mode can add its own fields first.
SagaMapData::Logic SagaMapData::CreateNodeLogic(std::string handlerId, const Node& node) const {
    return Engine::Make<KW::Server::GenericServerTransactionLogic>(
        std::move(handlerId), Engine::Dictionary{{"map_id", m_id}, {"node_index", node.m_index}},
        KW::Server::TransactionLogic::ORDER_DEPENDENT);
}

}  // namespace Brim
