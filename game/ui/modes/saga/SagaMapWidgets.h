#pragma once

#include "engine/scene/Component.h"
#include "game/playerdata/modes/SagaMapData.h"

namespace Brim {

/// Shows one node of a saga map. Its pivot is on its left edge, and its anchors on the map's, which grows to fit.
class SagaMapNodeWidget : public Engine::Component {
public:
    virtual void Init(const Engine::Ref<SagaMapData::Node>& node) { Refresh(node); }
    virtual void Refresh(const Engine::Ref<SagaMapData::Node>& node) = 0;
};

/// A task has nothing to show or press. This also holds the place of a node of an unknown type.
class SagaMapTaskNodeWidget final : public SagaMapNodeWidget {
public:
    /// Names its lesson target for whether the task is ready.
    void Refresh(const Engine::Ref<SagaMapData::Node>& node) override;
};

class SagaMapMatchNodeWidget final : public SagaMapNodeWidget {
public:
    static void Describe(Engine::Type<SagaMapMatchNodeWidget>& type);

    void Refresh(const Engine::Ref<SagaMapData::Node>& node) override;
    const Engine::Ref<SagaMapData::MatchNode>& Node() const { return m_node; }
    void OnStartMatchClicked();

private:
    void OnPreviewClicked();

    Engine::Ref<SagaMapData::MatchNode> m_node;
};

class SagaMapRewardNodeWidget final : public SagaMapNodeWidget {
public:
    static void Describe(Engine::Type<SagaMapRewardNodeWidget>& type);

    void Refresh(const Engine::Ref<SagaMapData::Node>& node) override;
    const Engine::Ref<SagaMapData::RewardNode>& Node() const { return m_node; }
    /// Collects a ready reward; where the map's flow shows rewards, what the server granted comes up over the map.
    void OnCollectClicked();

private:
    Engine::Ref<SagaMapData::RewardNode> m_node;
};

class SagaMapSectionNodeWidget final : public SagaMapNodeWidget {
public:
    static void Describe(Engine::Type<SagaMapSectionNodeWidget>& type);

    void Refresh(const Engine::Ref<SagaMapData::Node>& node) override;
    const Engine::Ref<SagaMapData::SectionNode>& Node() const { return m_node; }
    void OnBuyClicked();

private:
    void OnSpendAnswered(bool confirmed);
    std::string TextKey(const std::string& part) const;

    Engine::Ref<SagaMapData::SectionNode> m_node;
};

/// A stretch of the path, in the state of the node that it leads to. Its pivot is on its left edge.
class SagaMapLineWidget final : public Engine::Component {
public:
    void Init(SagaMapData::eNodeState state, Engine::Vector3 startPosition, Engine::Vector3 endPosition);
    void RefreshState(SagaMapData::eNodeState state);
};

/// Describes the node's match, with the player as the away side, sends `setupLogic`, and moves on to the match-up.
void SetUpSagaMatch(const SagaMapData::MatchNode& node, BrimStructure::eTeam playerClub,
                    const SagaMapData::Logic& setupLogic);

}  // namespace Brim
