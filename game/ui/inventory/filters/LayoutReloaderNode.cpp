/*
 * Lays out nested lists again at once, by walking a tree of nodes joined through m_parent and
 * m_children. A node registers with its parent as it wakes, which is what lets the parent reach
 * down to it later. Upward walks follow m_parent, downward ones m_children, and both do the work
 * through ReloadSingle, one rectangle at a time. Each walk is bounded by kLongestChain, so a loop
 * in the links still comes to an end.
 */
#include "game/ui/inventory/filters/LayoutReloaderNode.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/frontend/layout/UiUtils.h"

namespace Brim {

using namespace Engine;

namespace {

/// Past this many nodes above one, a chain is taken to be a mistake of the layout.
constexpr int kLongestChain = 11;

}  // namespace

ENGINE_REGISTER(LayoutReloaderNode);

void LayoutReloaderNode::Describe(Type<LayoutReloaderNode>& type) {
    type.Field("m_parent", &LayoutReloaderNode::m_parent)
        .Field("m_onLayoutReloadComplete", &LayoutReloaderNode::m_onLayoutReloadComplete);
}

void LayoutReloaderNode::Awake() {
    m_layoutGroup = GetComponent<LayoutGroup>();
    if (!m_layoutGroup) Log::Error("Layout Group not found", this);
    m_contentSizeFitter = GetComponent<ContentSizeFitter>();
    // The parent need not have woken yet, since AddChild touches nothing but its list of children.
    if (m_parent) m_parent->AddChild(Handle<LayoutReloaderNode>(this));
    CheckChain();
}

void LayoutReloaderNode::CheckChain() const {
    int depth = 0;
    for (Handle<LayoutReloaderNode> node = m_parent; node; node = node->m_parent) {
        // Catches a loop back to this node, and a node that is its own parent. A loop further up
        // matches neither: with A under B, B under C and C under B, the walk from A ends by the
        // depth count.
        if (node.Get() == this || node->m_parent.Get() == node.Get()) {
            const auto& other = node.Get() == this ? m_parent : node;
            return Log::Error(
                "Infinite Loop found between " + GetSceneObject()->Name() + " and " + other->GetSceneObject()->Name(),
                this);
        }
        if (++depth > kLongestChain) return Log::Error("Over 10 parents in chain, this is way too big", this);
    }
}

void LayoutReloaderNode::AddChild(const Handle<LayoutReloaderNode>& child) {
    if (child && std::ranges::find(m_children, child) == m_children.end()) m_children.push_back(child);
}

// The engine lays out only what has changed, so the groups stay switched on between reloads: a switched-off group
// would give its parent no size to lay out.
void LayoutReloaderNode::ReloadSingle() {
    // A node reloaded before it has woken has no group yet, so it is looked up here.
    if (!m_layoutGroup) m_layoutGroup = GetComponent<LayoutGroup>();
    if (m_layoutGroup) m_layoutGroup->SetEnabled(true);
    LayoutRebuilder::ForceRebuildImmediate(*GetComponent<RectTransform>());
    if (m_contentSizeFitter) KW::Frontend::UiUtils::ManualProcessContentSizeFitter(*m_contentSizeFitter);
}

void LayoutReloaderNode::ReloadChildren(const Handle<LayoutReloaderNode>& startNode, bool reloadDisabledChildren) {
    ReloadChildren(startNode, reloadDisabledChildren, 0);
}

// A chain that loops, which waking has reported, is followed no deeper than the longest chain allowed.
void LayoutReloaderNode::ReloadChildren(const Handle<LayoutReloaderNode>& startNode, bool reloadDisabledChildren,
                                        int depth) {
    if (depth > kLongestChain) return;
    // Runs over a copy, so that a node registering during the layout cannot invalidate the loop.
    // Skipping startNode skips its whole subtree.
    for (const auto& child : std::vector(m_children)) {
        if (!child || child == startNode) continue;
        if (reloadDisabledChildren || (child->IsEnabled() && child->GetSceneObject()->ActiveInHierarchy()))
            child->ReloadChildren(startNode, reloadDisabledChildren, depth + 1);
    }
    ReloadSingle();
}

void LayoutReloaderNode::Reload() {
    int depth = 0;
    // Covers twelve nodes at most: this one and eleven above it.
    for (Handle<LayoutReloaderNode> node(this); node && depth++ <= kLongestChain; node = node->m_parent)
        node->ReloadSingle();
}

void LayoutReloaderNode::ReloadWholeTree() {
    if (!m_children.empty()) ReloadChildren(Handle<LayoutReloaderNode>(this), false);
    Handle<LayoutReloaderNode> below(this);
    int depth = 0;
    // `below` must take the old node before `node` moves up, so that each ancestor leaves out the
    // branch just finished. With C under B under A, a call on C goes on to B's other children, B,
    // A's other children, then A.
    for (Handle<LayoutReloaderNode> node = m_parent; node && depth++ < kLongestChain;
         below = node, node = node->m_parent)
        node->ReloadChildren(below, false);
}

}  // namespace Brim
