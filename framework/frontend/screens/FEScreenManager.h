#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"

namespace KW::Frontend {

/// Composes named stacks of screens into what is shown. An edit changes only its stack and blocks input; the next
/// update works out the layers, their order and the focus, and starts the transitions. Input returns when they end.
/// An empty stack name means the default stack.
class FEScreenManager final : public SingletonComponent<FEScreenManager> {
public:
    using Screens = std::vector<Engine::Handle<FEScreen>>;
    using Layers = std::vector<Engine::Handle<FELayer>>;

    struct Stack {
        static void Describe(Engine::Type<Stack>& type);

        std::string m_id;
        bool m_isDynamic = false;
        Screens m_screenStack;  ///< Bottom first.
        Screens m_disabledScreenStack;
    };

    static void Describe(Engine::Type<FEScreenManager>& type);

    void PushScreen(const std::string& screenName, const std::string& stackName = {});
    void RemoveScreen(const std::string& screenName, const std::string& stackName = {});
    /// Bottom first. Does nothing when the stack already holds just these.
    void SetScreenStack(const std::vector<std::string>& screenList, const std::string& stackName = {});
    void ClearScreenStack(const std::string& stackName = {});
    /// Empties every stack below this one, the screens that they hide too: after a restart no screen of before may
    /// come back, since what it shows is gone with the flows.
    void ClearScreenStacksBelow(const std::string& stackName);
    /// Sets the stack's screens aside, for RestoreScreenStack.
    void HideScreenStack(const std::string& stackName = {});
    void RestoreScreenStack(const std::string& stackName = {});

    /// Goes right above its parent, or else to the bottom. Of neighbouring dynamic stacks only the topmost shows.
    void CreateDynamicStack(const std::string& stackName, const std::string& parentStackName);
    void RemoveDynamicStack(const std::string& stackName);
    /// Their screens stay on show until the next edit.
    void ClearDynamicStacks();

    /// Loads the screen if it is still a proxy.
    Engine::Handle<FEScreen> FindScreen(const std::string& screenName, bool errorOnFailure = true);
    void ForceLoadScreenProxy(const std::string& screenName) { FindScreen(screenName); }
    bool IsScreenRegistered(const std::string& screenName) const;
    Engine::Handle<FELayer> FindLayer(const std::string& layerName, bool errorOnFailure = true) const;

    /// These two are null when there is no such stack, and last until a stack is added or removed.
    const Screens* GetScreenStack(const std::string& stackName = {});
    const Screens* GetTopDynamicScreenStack() const;

    // Of the composed stack, which lags a frame behind the edits. "Dirty" counts the edits too.
    Engine::Handle<FEScreen> GetCurrentScreen() const;
    int GetStackSize() const { return static_cast<int>(m_screenStack.size()); }
    bool IsAtScreen(const std::string& screenName) const;
    bool IsScreenOnStack(const std::string& screenName, bool includeDirty = false) const;
    bool IsScreenOnStack(const Engine::Handle<FEScreen>& screen, bool includeDirty = false) const;
    bool IsScreenOnDirtyStack(const std::string& screenName) const;

    /// From an edit until every layer has arrived or left.
    bool IsTransitioning() const;
    bool IsTransitioning(const std::string& screenName) const;
    bool IsTransitioningOut() const;

    bool IsLayerVisible(const std::string& layerName) const { return IsLayerVisible(FindLayer(layerName, false)); }
    bool IsLayerVisible(const Engine::Handle<FELayer>& layer) const;
    /// Active layers are the visible ones that take input and focus.
    bool IsLayerActive(const std::string& layerName) const { return IsLayerActive(FindLayer(layerName, false)); }
    bool IsLayerActive(const Engine::Handle<FELayer>& layer) const;
    const Layers& GetActiveLayers() const { return m_activeLayers; }

    template <class T>
    Engine::Handle<T> GetComponentOnScreen(const std::string& screenName, bool errorOnFailure = true) {
        return FirstOn<T>(Screens{FindScreen(screenName, errorOnFailure)});
    }
    template <class T>
    Engine::Handle<T> GetComponentInChildrenOfScreen(const std::string& screenName) {
        const Engine::Handle<FEScreen> screen = FindScreen(screenName);
        return screen ? screen->GetComponentInChildren<T>(true) : nullptr;
    }
    template <class T>
    Engine::Handle<T> GetComponentOnLayer(const std::string& layerName) const {
        return FirstOn<T>(Layers{FindLayer(layerName)});
    }
    template <class T>
    Engine::Handle<T> GetComponentOnLayer() const {
        return FirstOn<T>(m_layers);
    }
    template <class T>
    Engine::Handle<T> GetComponentOnActiveLayer() const {
        return FirstOn<T>(m_activeLayers);
    }
    /// On the composed stack from the bottom, or else on any stack.
    template <class T>
    Engine::Handle<T> GetComponentOnActiveScreen() const {
        Engine::Handle<T> found = FirstOn<T>(m_screenStack);
        for (const Stack& stack : m_stacks) {
            if (!found) found = FirstOn<T>(stack.m_screenStack);
        }
        return found;
    }

    std::string DebugStateSummary() const;
    void AllowInputDuringTransition();
    Engine::Handle<Engine::SceneObject> CurrentSelectedObject() const;

    // For screens, layers and proxies.
    void RegisterScreen(const Engine::Handle<FEScreen>& screen);
    void UnregisterScreen(const Engine::Handle<FEScreen>& screen);
    void RegisterLayer(const Engine::Handle<FELayer>& layer);
    void UnregisterLayer(const Engine::Handle<FELayer>& layer);
    int MinFrameForTransitionIn() const { return m_minFrameForTransitionIn; }
    void SetMinFrameForTransitionIn(int frame) { m_minFrameForTransitionIn = frame; }
    /// False until that frame, and while a layer is leaving.
    bool MayTransitionIn() const;

private:
    template <class T, class Owners>
    static Engine::Handle<T> FirstOn(const Owners& owners) {
        for (const auto& owner : owners) {
            if (const Engine::Handle<T> found = owner ? owner->template GetComponent<T>() : nullptr) return found;
        }
        return nullptr;
    }

    void Awake() override;
    void Update() override;

    Engine::Handle<FEScreen> Registered(const std::string& screenName) const;
    bool IsOnAnyStack(const Engine::Handle<FEScreen>& screen) const;
    Stack* GetStack(const std::string& stackName);
    void SetDirty();

    void Compose();
    Screens CollectScreens() const;
    Layers CollectLayers(const Screens& screens) const;
    void AssignDepths(const Layers& layers) const;
    void ShowLayers(const Layers& layers);
    void AssignFocus(const Screens& screens);
    void ShowScreens(const Screens& screens);

    bool HasMovingLayer(const FEScreen& screen) const;
    void FinishScreenTransitions();
    void RouteBackButton(const FEScreen& screen) const;

    std::vector<Stack> m_stacks;  ///< Bottom first.
    std::string m_defaultStack;

    Screens m_screens;
    std::map<std::string, Engine::Handle<FEScreen>> m_screenLookup;
    Layers m_layers;
    std::map<std::string, Engine::Handle<FELayer>> m_layerLookup;

    Screens m_screenStack;  ///< The composed stack, bottom first.
    Screens m_screensTransitioningIn;
    Screens m_screensTransitioningOut;
    Layers m_visibleLayers;
    Layers m_activeLayers;
    int m_minFrameForTransitionIn = 0;
    bool m_dirty = false;
    bool m_updatingStack = false;
    bool m_inputDisabled = false;
};

}  // namespace KW::Frontend
