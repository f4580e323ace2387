#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class ContentSizeFitter;
class LayoutGroup;
}  // namespace Engine

namespace Brim {

/// One link of a chain of nested lists that are laid out again at once when their content changes (a filter group
/// opening, a picker filling), children before parents, rather than at the end of the frame. Each node names the
/// node above it in the layout, and registers with it as it wakes.
class LayoutReloaderNode final : public Engine::Component {
public:
    static void Describe(Engine::Type<LayoutReloaderNode>& type);

    void AddChild(const Engine::Handle<LayoutReloaderNode>& child);
    /// This rectangle alone: its layout group, then its content-size fitter.
    void ReloadSingle();
    /// The registered children's subtrees first (the disabled ones too, when asked; never startNode's), then this.
    void ReloadChildren(const Engine::Handle<LayoutReloaderNode>& startNode, bool reloadDisabledChildren);
    /// This node, then each node above it in turn.
    void Reload();
    /// This node's subtree, then every other branch of each node above it, up to the top.
    void ReloadWholeTree();

    const Engine::Handle<LayoutReloaderNode>& Parent() const { return m_parent; }
    const std::vector<Engine::Handle<LayoutReloaderNode>>& Children() const { return m_children; }

private:
    void Awake() override;
    void CheckChain() const;
    void ReloadChildren(const Engine::Handle<LayoutReloaderNode>& startNode, bool reloadDisabledChildren, int depth);

    Engine::Handle<LayoutReloaderNode> m_parent;
    Engine::Event<> m_onLayoutReloadComplete;
    Engine::Handle<Engine::LayoutGroup> m_layoutGroup;
    Engine::Handle<Engine::ContentSizeFitter> m_contentSizeFitter;
    std::vector<Engine::Handle<LayoutReloaderNode>> m_children;
};

}  // namespace Brim
