/*
 * Builds a scrollable map from pooled node and line widgets and scrolls it to the node that is
 * ready. Init does the whole layout: nodes first, then the lines between them, then the root's
 * width and the scroll position. Refresh updates states in place and falls back to Init when the
 * map's id or its number of nodes has changed. Widgets and data are matched by index throughout.
 */
#include "game/ui/modes/saga/SagaMapPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Assert.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"
#include "game/ui/scrolling/ScrollRectUtility.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

/// In the map root's space: 0 is the widget's left edge, and 1 its right.
Vector3 PointAcross(const SagaMapNodeWidget& widget, float share) {
    const RectTransform& rect = *widget.GetComponent<RectTransform>();
    // Width is unscaled, so the local scale is applied too. A widget at x 400, 200 wide and scaled
    // by 0.5, has its middle at 450 and its right edge at 500.
    return rect.LocalPosition() + Axis::Right * (share * rect.GetRect().width * rect.LocalScale().x);
}

}  // namespace

ENGINE_REGISTER(SagaMapPanel);

void SagaMapPanel::Describe(Type<SagaMapPanel>& type) {
    type.Field("m_mapRoot", &SagaMapPanel::m_mapRoot)
        .Field("m_scrollDelay", &SagaMapPanel::m_scrollDelay)
        .Field("m_gridWidth", &SagaMapPanel::m_gridWidth)
        .Field("m_gridHeight", &SagaMapPanel::m_gridHeight)
        .Field("m_xOffset", &SagaMapPanel::m_xOffset)
        .Field("m_matchNodePool", &SagaMapPanel::m_matchNodePool)
        .Field("m_taskNodePrefab", &SagaMapPanel::m_taskNodePrefab)
        .Field("m_rewardNodePrefab", &SagaMapPanel::m_rewardNodePrefab)
        .Field("m_sectionNodePrefab", &SagaMapPanel::m_sectionNodePrefab)
        .Field("m_linePrefab", &SagaMapPanel::m_linePrefab);
}

void SagaMapPanel::Init(const Ref<SagaMapData>& mapData) {
    m_mapData = mapData;
    m_mapId = mapData->Id();
    for (auto* pool : {&m_matchNodePool, &m_taskNodePrefab, &m_rewardNodePrefab, &m_sectionNodePrefab, &m_linePrefab})
        pool->Init(m_mapRoot, 0);
    // AddNode appends and AddLine looks widgets up by node index, so leftovers here would shift
    // every index.
    m_nodes.clear();
    m_lines.clear();

    for (const auto& node : mapData->Nodes()) AddNode(node);
    // A second pass, because a line needs both of its widgets and a node may lead to one that
    // comes later in the list.
    for (int from = 0; const auto& node : mapData->Nodes()) {
        for (const int to : node->m_nextNodes) AddLine(from, to);
        ++from;
    }
    // The width comes from the placed nodes, and scrolling comes last so that it works with the
    // final width.
    FitRootToNodes();
    SetScrollPosition();
}

KW::SimpleSceneObjectPool& SagaMapPanel::PoolFor(SagaMapData::eNodeType type) {
    switch (type) {
        case SagaMapData::eNodeType::match: return m_matchNodePool;
        case SagaMapData::eNodeType::reward: return m_rewardNodePrefab;
        case SagaMapData::eNodeType::section: return m_sectionNodePrefab;
        // Any type without a pool of its own is shown by the task widget.
        default: return m_taskNodePrefab;
    }
}

void SagaMapPanel::AddNode(const Ref<SagaMapData::Node>& node) {
    const auto widget = PoolFor(node->NodeType).GetFreeGO<SagaMapNodeWidget>(m_mapRoot);
    const Vector2 cell = node->m_position;
    // With a grid width of 400 and an offset of 50, column 2 lies at x 850.
    widget->GetTransform()->SetLocalPosition({cell.x * m_gridWidth + m_xOffset, cell.y * m_gridHeight, 0});
    widget->GetSceneObject()->SetName(fmt::format("Node{}", m_nodes.size()));
    widget->Init(node);
    m_nodes.push_back(widget);
}

void SagaMapPanel::AddLine(int from, int to) {
    // A line shows the state of the node it leads to. The checked at() also rejects a link outside
    // the node list before m_nodes is indexed with it.
    const SagaMapData::eNodeState state = m_mapData->Nodes().at(to)->m_state;
    const auto line = m_linePrefab.GetFreeGO<SagaMapLineWidget>(m_mapRoot);
    // Puts the line ahead of the nodes among the root's children, although it is added after them.
    line->GetTransform()->SetAsFirstSibling();
    line->Init(state, PointAcross(*m_nodes[from], 0.5f), PointAcross(*m_nodes[to], 0.5f));
    // Several lines may end at one node: if nodes 1 and 2 both lead to 3, there are two entries
    // under 3.
    m_lines.emplace(to, line);
}

void SagaMapPanel::FitRootToNodes() const {
    // An empty map gets just the margin as its width.
    float right = 0;
    for (const auto& widget : m_nodes) right = std::max(right, PointAcross(*widget, 1).x);
    m_mapRoot->SetSizeWithCurrentAnchors(0, right + m_xOffset);
}

// When the widgets are kept, their positions and the links between them stay as Init laid them
// out; only what the nodes and lines display is renewed.
void SagaMapPanel::Refresh(const Ref<SagaMapData>& mapData) {
    if (mapData->Id() != m_mapId) return Init(mapData);
    const auto& nodes = mapData->Nodes();
    // With a different count, widget i would no longer stand for node i, so the map is rebuilt
    // after the mismatch is reported.
    if (nodes.size() != m_nodes.size()) {
        KW::Assert::TestFormat(false, "Node count mismatch {0} != {1}", m_nodes.size(), nodes.size());
        return Init(mapData);
    }

    m_mapData = mapData;
    for (size_t i = 0; i < nodes.size(); ++i) m_nodes[i]->Refresh(nodes[i]);
    for (const auto& [to, line] : m_lines) line->RefreshState(nodes[to]->m_state);
    StartRoutine(ScrollAfterDelay());
}

Routine SagaMapPanel::ScrollAfterDelay() {
    while (FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    co_await WaitSeconds(m_scrollDelay);
    // The map may have been hidden during the wait. Skipping the call then also leaves
    // LastSeenNodeIndex alone, so the glide can still happen later.
    if (m_mapRoot->GetSceneObject()->ActiveInHierarchy()) SetScrollPosition();
}

void SagaMapPanel::SetScrollPosition() {
    if (m_nodes.empty()) return;
    const int ready = m_mapData->GetFirstReadyNodeIndex();
    // When no node is ready the map shows its last one.
    const int target = ClampToNodes(ready < 0 ? static_cast<int>(m_mapData->Nodes().size()) - 1 : ready, "Target");
    // The mark is kept in the map data, so it outlasts the widgets. If 2 was seen and 5 is now the
    // target, the view snaps to 2 and glides to 5; a negative mark means nothing was seen yet, and
    // the view snaps straight to the target.
    const int seen = std::exchange(m_mapData->LastSeenNodeIndex, target);

    ScrollRectUtility& scroll = *m_mapRoot->GetComponent<ScrollRectUtility>();
    if (seen < 0 || seen == target) return scroll.SnapToElement(m_nodes[target]->GetSceneObject());
    scroll.SnapToElement(m_nodes[ClampToNodes(seen, "Snap")]->GetSceneObject());
    scroll.ScrollToElement(m_nodes[target]->GetSceneObject());
}

// Bounds the index only from above: SetScrollPosition has already ruled out negative indices and
// an empty map.
int SagaMapPanel::ClampToNodes(int index, std::string_view what) const {
    const int last = static_cast<int>(m_nodes.size()) - 1;
    if (index > last)
        Log::Error(fmt::format("{} node index {} is beyond max {} for map {}", what, index, last, m_mapId), this);
    return std::min(index, last);
}

}  // namespace Brim
