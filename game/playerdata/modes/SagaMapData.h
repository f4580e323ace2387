#pragma once

#include "engine/core/Math.h"
#include "game/cards/league/BrimStructure.h"
#include "game/cards/lineups/TeamLineupRestrictions.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/matchsetup/GameplayMods.h"
#include "game/matchsetup/MatchEnums.h"

namespace KW::Server {
class GenericServerTransactionLogic;
}

namespace Brim {

/// A path of matches, tasks, chests and paid sections that the player works through. The server owns every node's
/// state; a subclass names the requests that act on a node.
class SagaMapData : public Engine::Object {
public:
    /// A node of an unknown type is kept, inert, so that the others keep their places.
    ENGINE_ENUM(eNodeType, unknown = -1, match, task, reward, section);
    ENGINE_ENUM(eNodeState, inactive, ready, complete);

    using Logic = Engine::Ref<KW::Server::GenericServerTransactionLogic>;

    struct Node : Engine::Object {
        explicit Node(eNodeType type) : NodeType(type) {}
        virtual void Serialise(KW::DictSerialiser& serialiser);

        bool IsReady() const { return m_state == eNodeState::ready; }
        bool IsComplete() const { return m_state == eNodeState::complete; }

        Engine::Handle<SagaMapData> Map;
        eNodeType NodeType;
        int m_index = 0;  ///< As the server numbers it.
        eNodeState m_state = eNodeState::inactive;
        std::vector<int> m_nextNodes;
        std::vector<int> m_previousNodes;
        Engine::Vector2 m_position;  ///< In cells of the map's grid.
    };

    /// A gate with a price, which may set rules for the lineup of the matches behind it.
    struct SectionNode : Node {
        SectionNode() : Node(eNodeType::section) {}
        void Serialise(KW::DictSerialiser& serialiser) override;

        ResourceCollection m_cost;
        bool m_setLineup = true;  ///< The section is played with a lineup of its own.
        TeamLineupRestrictions m_lineupRestrictions;
    };

    struct Scenario {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_id;
        GameplayMods m_gameplayMods;
    };

    struct MatchNode : Node {
        MatchNode() : Node(eNodeType::match) {}
        void Serialise(KW::DictSerialiser& serialiser) override;

        bool CanAutoWin() const { return !IsComplete() && HasAutowinPower(); }
        bool HasAutowinPower() const { return m_power < Map->GetLineupPower(); }

        BrimStructure::eTeam m_opponentTeam{};
        std::string m_skin;
        int m_power = 0;
        Scenario m_scenario;
        Engine::Ref<SagaMapData::SectionNode> SectionNode;      ///< The nearest section before it, if any.
        Engine::Ref<SagaMapData::SectionNode> TeamSectionNode;  ///< The nearest that sets a lineup.
    };

    struct TaskNode : Node {
        TaskNode() : Node(eNodeType::task) {}
    };

    struct RewardNode : Node {
        RewardNode() : Node(eNodeType::reward) {}
        void Serialise(KW::DictSerialiser& serialiser) override;

        RewardsDefinition m_rewardsDefinition;
        bool m_isMilestone = false;
    };

    /// Replaces the map with the one under the key, or with an empty one. Reads only.
    void Serialise(std::string_view key, KW::DictSerialiser& reader);

    virtual Logic CreateCollectRewardNodeLogic(const RewardNode& node) const = 0;
    virtual Logic CreateBuyCostNodeLogic(const SectionNode& node) const = 0;
    virtual Logic CreateSetupMatchNodeLogic(const MatchNode& node) const = 0;
    virtual int GetLineupPower() const = 0;
    virtual eGameMode GameMode() const = 0;

    const std::string& Id() const { return m_id; }
    const std::vector<Engine::Ref<Node>>& Nodes() const { return m_nodes; }

    /// Where the player stands: at a ready chest before any other ready node. -1 when none is ready.
    int GetFirstReadyNodeIndex() const;
    /// False for a map without nodes.
    bool IsComplete() const { return !m_nodes.empty() && m_nodes.back()->IsComplete(); }
    bool IsMatchNodeActive() const { return GetFirstReadyNode().Is<MatchNode>(); }
    bool IsAtTaskNode() const { return Count(eNodeType::task, eNodeState::ready) > 0; }
    bool HasTaskToCollect() const { return false; }
    /// Whether a node is ready and, if it is a section, affordable.
    bool CanProgress() const;

    bool HasRewardsToCollect() const { return Count(eNodeType::reward, eNodeState::ready) > 0; }
    int GetNumRewards() const;
    int GetNumCollectedRewards() const { return Count(eNodeType::reward, eNodeState::complete); }
    /// The last chest's once all are collected; empty for a map without chests.
    RewardsDefinition GetNextReward() const;
    /// Both append the types that the list lacks.
    void GetRewardedResourceTypes(std::vector<eResourceType>& resourceTypes) const;
    void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;

    /// The last section that sets a lineup, up to and including the first ready node.
    Engine::Ref<SectionNode> GetActiveTeamSectionNode() const;
    bool IsActiveTeamSectionNodeComplete() const;

    int LastSeenNodeIndex = 0;  ///< Where the map screen animates from.

protected:
    /// An order-dependent request with "map_id" and "node_index".
    Logic CreateNodeLogic(std::string handlerId, const Node& node) const;

private:
    Engine::Ref<Node> ReadNode(const Engine::Value& data);
    void LinkSections();
    Engine::Ref<Node> GetFirstReadyNode() const;
    int Count(eNodeType type, eNodeState state) const;
    template <class Kind>
    std::vector<Engine::Ref<Kind>> NodesOf() const;

    std::string m_id;
    std::vector<Engine::Ref<Node>> m_nodes;
};

}  // namespace Brim
