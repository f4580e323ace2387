#pragma once

#include <map>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/core/pools/SimpleSceneObjectPool.h"
#include "game/playerdata/modes/SagaMapData.h"

namespace Engine {
class RectTransform;
}

namespace Brim {

class SagaMapLineWidget;
class SagaMapNodeWidget;

/// Lays a saga map out in the content of a scroll view, and keeps the node that the player should act on in sight.
class SagaMapPanel final : public Engine::Component {
public:
    static void Describe(Engine::Type<SagaMapPanel>& type);

    void Init(const Engine::Ref<SagaMapData>& mapData);
    /// Keeps the widgets, unless this is another map.
    void Refresh(const Engine::Ref<SagaMapData>& mapData);
    /// Glides there from the node that the player saw last, if that is another.
    void SetScrollPosition();

    /// Widget i shows node i.
    const std::vector<Engine::Handle<SagaMapNodeWidget>>& Nodes() const { return m_nodes; }
    Engine::Handle<SagaMapNodeWidget> FirstNode() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }

private:
    KW::SimpleSceneObjectPool& PoolFor(SagaMapData::eNodeType type);
    void AddNode(const Engine::Ref<SagaMapData::Node>& node);
    void AddLine(int from, int to);
    void FitRootToNodes() const;
    int ClampToNodes(int index, std::string_view what) const;
    Engine::Routine ScrollAfterDelay();

    Engine::Handle<Engine::RectTransform> m_mapRoot;  ///< With its pivot on its left edge, and a ScrollRectUtility.
    float m_scrollDelay = 0.5f;                       ///< Seconds.
    float m_gridWidth = 400;
    float m_gridHeight = 400;
    float m_xOffset = 0;  ///< The margin at either end.
    KW::SimpleSceneObjectPool m_matchNodePool;
    KW::SimpleSceneObjectPool m_taskNodePrefab;
    KW::SimpleSceneObjectPool m_rewardNodePrefab;
    KW::SimpleSceneObjectPool m_sectionNodePrefab;
    KW::SimpleSceneObjectPool m_linePrefab;

    std::string m_mapId;  ///< The data is updated in place, so only this tells that the map has been replaced.
    Engine::Ref<SagaMapData> m_mapData;
    std::vector<Engine::Handle<SagaMapNodeWidget>> m_nodes;
    std::multimap<int, Engine::Handle<SagaMapLineWidget>> m_lines;  ///< By the node at which they end.
};

}  // namespace Brim
