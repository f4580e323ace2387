/*
 * Keeps the edited stacks apart from the composed one, and brings the two together once per
 * update. Edits change a list in m_stacks and mark it dirty, which also turns off input. Compose
 * then flattens the stacks into screens, derives the layers from them, and compares both with what
 * was shown before to start arrivals and departures. Later updates watch the moving layers, report
 * finished transitions, and turn input on again once nothing moves. Handlers run in the middle of
 * this and may destroy screens or layers, so lists are walked as copies and handles are tested
 * again after calls.
 */
#include "framework/frontend/screens/FEScreenManager.h"

#include <algorithm>

#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/input/FEInputModule.h"
#include "framework/frontend/screens/FEScreenProxy.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

// A physical distance, so that a drag starts after the same movement at any pixel density: at 160
// dots per inch it is 0.05 * 160 = 8 pixels.
constexpr float DragThresholdInches = 0.05f;
constexpr std::string_view ClearedWhileUpdating = "Cant clear stack while the stack is in the middle of updating";

template <class T>
bool Holds(const std::vector<Handle<T>>& list, const Handle<T>& item) {
    return std::ranges::find(list, item) != list.end();
}

/// Walks a copy and skips what has been destroyed, since a handler can do anything to the list.
template <class T, class Visit>
void ForEach(std::vector<Handle<T>> list, Visit visit) {
    for (const Handle<T>& item : list) {
        if (item) visit(item);
    }
}

template <class T>
std::vector<T> Reversed(const std::vector<T>& list) {
    return {list.rbegin(), list.rend()};
}

/// By value, not by name: another may have taken the name since.
template <class T>
void Forget(std::map<std::string, Handle<T>>& lookup, const Handle<T>& item) {
    std::erase_if(lookup, [&](const auto& entry) { return entry.second == item; });
}

std::vector<std::string> NamesOf(const FEScreenManager::Screens& screens) {
    std::vector<std::string> names;
    for (const Handle<FEScreen>& screen : screens) names.push_back(screen->GetName());
    return names;
}

}  // namespace

ENGINE_REGISTER(FEScreenManager);

void FEScreenManager::Stack::Describe(Type<Stack>& type) { type.Field("m_id", &Stack::m_id); }

void FEScreenManager::Describe(Type<FEScreenManager>& type) {
    type.Field("m_stacks", &FEScreenManager::m_stacks)
        .Field("m_defaultStack", &FEScreenManager::m_defaultStack)
        .Handler("AllowInputDuringTransition", &FEScreenManager::AllowInputDuringTransition)
        .Requires<EventSystem>();
}

void FEScreenManager::Awake() {
    SingletonComponent::Awake();
    // Lets these screens be found by name before their own Start has run. The registration that
    // Start makes later finds them in m_screens and does nothing.
    for (const Handle<FEScreen>& screen : GetComponentsInChildren<FEScreen>(true)) RegisterScreen(screen);
    GetComponent<EventSystem>()->pixelDragThreshold = RoundToInt(Screen::Dpi() * DragThresholdInches);
    if (const auto module = GetComponent<StandaloneInputModule>(); module && !module.Is<FEInputModule>()) {
        Debug::LogError("The screen manager should use FEInputModule instead of StandaloneInputModule", this);
    }
}

void FEScreenManager::RegisterScreen(const Handle<FEScreen>& screen) {
    if (Holds(m_screens, screen)) return;
    screen->Init();
    m_screens.push_back(screen);
    // The latest registration takes the name. A loaded screen relies on this to replace its
    // proxy's entry, and a new proxy to replace the entry of the screen that it follows.
    m_screenLookup[screen->GetName()] = screen;
}

void FEScreenManager::UnregisterScreen(const Handle<FEScreen>& screen) {
    Forget(m_screenLookup, screen);
    // The screen is about to vanish from the transition lists too, so FinishScreenTransitions
    // could no longer tell its handlers that it has gone.
    if (Holds(m_screenStack, screen)) screen->RemovedFromStack();
    for (Stack& stack : m_stacks) {
        std::erase(stack.m_screenStack, screen);
        std::erase(stack.m_disabledScreenStack, screen);
    }
    for (Screens* list : {&m_screens, &m_screenStack, &m_screensTransitioningIn, &m_screensTransitioningOut}) {
        std::erase(*list, screen);
    }
}

void FEScreenManager::RegisterLayer(const Handle<FELayer>& layer) {
    if (Holds(m_layers, layer)) return;
    m_layers.push_back(layer);
    m_layerLookup[layer->GetName()] = layer;
}

void FEScreenManager::UnregisterLayer(const Handle<FELayer>& layer) {
    Forget(m_layerLookup, layer);
    for (Layers* list : {&m_layers, &m_visibleLayers, &m_activeLayers}) std::erase(*list, layer);
}

void FEScreenManager::PushScreen(const std::string& screenName, const std::string& stackName) {
    Assert::Test(!m_updatingStack, "Cant add screen during while the stack is in the middle of updating");
    // Looking the screen up loads it if it is a proxy, so the stack receives the loaded screen and
    // not the placeholder.
    const Handle<FEScreen> screen = FindScreen(screenName);
    Stack* stack = screen ? GetStack(stackName) : nullptr;
    if (!stack) return;
    if (Holds(stack->m_screenStack, screen)) return Debug::LogError("Screen " + screenName + " added to stack twice");
    stack->m_screenStack.push_back(screen);
    SetDirty();
}

void FEScreenManager::RemoveScreen(const std::string& screenName, const std::string& stackName) {
    Assert::Test(!m_updatingStack, "Cant remove screen while the stack is in the middle of updating");
    Stack* stack = GetStack(stackName);
    if (!stack) return;
    Screens& screens = stack->m_screenStack;
    // Compares the names of the screens on this stack and does not go through FindScreen, so
    // removing a screen does not load anything.
    const auto found = std::ranges::find(screens, screenName, &FEScreen::GetName);
    if (found == screens.end()) return Debug::LogError("Couldn't find screen to remove " + screenName);
    screens.erase(found);
    SetDirty();
}

void FEScreenManager::SetScreenStack(const std::vector<std::string>& screenList, const std::string& stackName) {
    const Stack* stack = GetStack(stackName);
    // Order counts as well as content: a stack of A, B differs from a list of B, A and is rebuilt.
    if (!stack || NamesOf(stack->m_screenStack) == screenList) return;
    // Clearing and refilling happen before the next composition, so a screen in both lists does
    // not leave and return. Going from A, B to A, C keeps A, sends B out and brings C in.
    ClearScreenStack(stackName);
    for (const std::string& name : screenList) PushScreen(name, stackName);
}

void FEScreenManager::ClearScreenStack(const std::string& stackName) {
    Assert::Test(!m_updatingStack, ClearedWhileUpdating);
    if (Stack* stack = GetStack(stackName)) {
        stack->m_screenStack.clear();
        SetDirty();
    }
}

void FEScreenManager::ClearScreenStacksBelow(const std::string& stackName) {
    Assert::Test(!m_updatingStack, ClearedWhileUpdating);
    const auto top = std::ranges::find(m_stacks, stackName, &Stack::m_id);
    if (top == m_stacks.end()) return Debug::LogError("Unable to find stack " + stackName);
    // The named stack itself is left alone: with stacks a, b, c from the bottom and the name c, a
    // and b are emptied.
    for (auto stack = m_stacks.begin(); stack != top; ++stack) {
        stack->m_screenStack.clear();
        stack->m_disabledScreenStack.clear();
    }
    SetDirty();
}

void FEScreenManager::HideScreenStack(const std::string& stackName) {
    Assert::Test(!m_updatingStack, ClearedWhileUpdating);
    if (Stack* stack = GetStack(stackName)) {
        // The exchange empties the live list in the same step, and replaces whatever was set aside
        // before.
        stack->m_disabledScreenStack = std::exchange(stack->m_screenStack, {});
        SetDirty();
    }
}

void FEScreenManager::RestoreScreenStack(const std::string& stackName) {
    Assert::Test(!m_updatingStack, ClearedWhileUpdating);
    if (Stack* stack = GetStack(stackName)) {
        stack->m_screenStack = std::exchange(stack->m_disabledScreenStack, {});
        SetDirty();
    }
}

void FEScreenManager::CreateDynamicStack(const std::string& stackName, const std::string& parentStackName) {
    const auto parent = std::ranges::find(m_stacks, parentStackName, &Stack::m_id);
    // With stacks base, overlay and the parent base, the order becomes base, new, overlay. Nothing
    // is marked dirty, so the new stack has no effect on what is shown until an edit is composed.
    m_stacks.insert(parent != m_stacks.end() ? parent + 1 : m_stacks.begin(), {.m_id = stackName, .m_isDynamic = true});
}

void FEScreenManager::RemoveDynamicStack(const std::string& stackName) {
    const auto stack = std::ranges::find(m_stacks, stackName, &Stack::m_id);
    if (stack == m_stacks.end()) return;
    Assert::Test(stack->m_isDynamic);
    m_stacks.erase(stack);
    SetDirty();
}

void FEScreenManager::ClearDynamicStacks() {
    std::erase_if(m_stacks, [](const Stack& stack) { return stack.m_isDynamic; });
}

FEScreenManager::Stack* FEScreenManager::GetStack(const std::string& stackName) {
    const std::string& id = stackName.empty() ? m_defaultStack : stackName;
    const auto stack = std::ranges::find(m_stacks, id, &Stack::m_id);
    // Points into m_stacks, so the pointer must not be kept across a call that inserts or erases a
    // stack.
    if (stack != m_stacks.end()) return &*stack;
    Debug::LogError("Unable to find stack " + id);
    return nullptr;
}

void FEScreenManager::SetDirty() {
    m_dirty = true;
    // The first edit switches the active layers off; further edits find the flag set and skip that
    // work. The flag stays set through the whole transition, until Update gives the input back.
    if (std::exchange(m_inputDisabled, true)) return;
    ForEach(m_activeLayers, [](const Handle<FELayer>& layer) { layer->SetInputEnabled(false); });
}

// Looks up without loading, so that questions about a screen's state do not turn its proxy into
// the real screen as FindScreen does.
Handle<FEScreen> FEScreenManager::Registered(const std::string& screenName) const {
    const auto found = m_screenLookup.find(screenName);
    return found != m_screenLookup.end() ? found->second : nullptr;
}

Handle<FEScreen> FEScreenManager::FindScreen(const std::string& screenName, bool errorOnFailure) {
    const Handle<FEScreen> screen = Registered(screenName);
    if (!screen) {
        if (errorOnFailure) Debug::LogError("Screen not found. screen=" + screenName);
        return nullptr;
    }
    // A proxy shares its object with a plain FEScreen, which is what the lookup holds until the
    // real screen is loaded. If loading fails, the result is null and the proxy has already logged
    // the error.
    const Handle<FEScreenProxy> proxy = screen->GetComponent<FEScreenProxy>();
    // A screen that has just been loaded is looked up as much as one that was there, and so loads what it needs.
    const Handle<FEScreen> found = proxy ? proxy->ForceScreenLoad() : screen;
    if (const auto dependency = found ? found->GetComponent<FEScreenProxyDependency>() : nullptr) {
        dependency->LoadDependencies();
    }
    return found;
}

bool FEScreenManager::IsScreenRegistered(const std::string& screenName) const {
    return static_cast<bool>(Registered(screenName));
}

Handle<FELayer> FEScreenManager::FindLayer(const std::string& layerName, bool errorOnFailure) const {
    if (const auto found = m_layerLookup.find(layerName); found != m_layerLookup.end()) return found->second;
    if (errorOnFailure) Debug::LogError("Layer not found. layer=" + layerName);
    return nullptr;
}

const FEScreenManager::Screens* FEScreenManager::GetScreenStack(const std::string& stackName) {
    const Stack* stack = GetStack(stackName);
    return stack ? &stack->m_screenStack : nullptr;
}

const FEScreenManager::Screens* FEScreenManager::GetTopDynamicScreenStack() const {
    // Searches from the end, because the last stack is the topmost.
    const auto stack = std::ranges::find_if(m_stacks.rbegin(), m_stacks.rend(), &Stack::m_isDynamic);
    return stack != m_stacks.rend() ? &stack->m_screenStack : nullptr;
}

Handle<FEScreen> FEScreenManager::GetCurrentScreen() const {
    return m_screenStack.empty() ? nullptr : m_screenStack.back();
}

bool FEScreenManager::IsAtScreen(const std::string& screenName) const {
    return !m_screenStack.empty() && m_screenStack.back() == Registered(screenName);
}

bool FEScreenManager::IsScreenOnStack(const std::string& screenName, bool includeDirty) const {
    return IsScreenOnStack(Registered(screenName), includeDirty);
}

bool FEScreenManager::IsScreenOnStack(const Handle<FEScreen>& screen, bool includeDirty) const {
    return Holds(m_screenStack, screen) || (includeDirty && IsOnAnyStack(screen));
}

bool FEScreenManager::IsScreenOnDirtyStack(const std::string& screenName) const {
    return IsOnAnyStack(Registered(screenName));
}

bool FEScreenManager::IsOnAnyStack(const Handle<FEScreen>& screen) const {
    // Reads the stacks as edited, including dynamic ones that are covered by another, so a screen
    // can be found here without being shown.
    return std::ranges::any_of(m_stacks, [&](const Stack& stack) { return Holds(stack.m_screenStack, screen); });
}

bool FEScreenManager::IsTransitioning() const {
    // The dirty flag covers the time from an edit to its composition. Compose clears it early, so
    // the updating flag covers handlers that ask while the composition is running.
    return m_dirty || m_updatingStack || std::ranges::any_of(m_layers, &FELayer::IsTransitioning);
}

bool FEScreenManager::IsTransitioning(const std::string& screenName) const {
    const Handle<FEScreen> screen = Registered(screenName);
    return Holds(m_screensTransitioningIn, screen) || Holds(m_screensTransitioningOut, screen);
}

bool FEScreenManager::IsTransitioningOut() const { return std::ranges::any_of(m_layers, &FELayer::IsTransitioningOut); }

bool FEScreenManager::MayTransitionIn() const {
    // The frame limit gives a newly loaded screen time to start; the second test makes arrivals
    // wait until the departing layers have gone.
    return Time::FrameCount() >= m_minFrameForTransitionIn && !IsTransitioningOut();
}

bool FEScreenManager::IsLayerVisible(const Handle<FELayer>& layer) const { return Holds(m_visibleLayers, layer); }

bool FEScreenManager::IsLayerActive(const Handle<FELayer>& layer) const { return Holds(m_activeLayers, layer); }

std::string FEScreenManager::DebugStateSummary() const {
    std::string summary = "ScreenStack : " + Join(NamesOf(m_screenStack), ", ");
    for (const Stack& stack : m_stacks) {
        summary += "\nDirtyScreenStack : " + stack.m_id + " : " + Join(NamesOf(stack.m_screenStack), ", ");
    }
    return summary;
}

void FEScreenManager::AllowInputDuringTransition() { GetComponent<EventSystem>()->SetEnabled(true); }

Handle<SceneObject> FEScreenManager::CurrentSelectedObject() const {
    return GetComponent<EventSystem>()->SelectedObject();
}

void FEScreenManager::Update() {
    if (m_dirty) Compose();
    // Runs in every update, since layers can move for many frames. A screen whose layers do not
    // move is finished in the same update that composed it.
    FinishScreenTransitions();

    if (const Handle<FEScreen> screen = GetCurrentScreen(); screen && !IsTransitioning()) {
        screen->UpdateCurrent();
        // The handle is tested again because the screen's own update handlers may have destroyed
        // it.
        if (screen && Input::WasKeyPressed(eKey::Escape)) RouteBackButton(*screen);
    }
    // Asked afresh, because the update or the back button may just have edited a stack. Input then
    // stays off through the transition that follows.
    if (m_inputDisabled && !IsTransitioning()) {
        m_inputDisabled = false;
        ForEach(m_activeLayers, [](const Handle<FELayer>& layer) { layer->SetInputEnabled(true); });
    }
}

void FEScreenManager::Compose() {
    const ScopedValue updating(m_updatingStack, true);
    // Cleared first, so that an edit that a handler makes in the meantime is composed in the next frame.
    m_dirty = false;

    Screens screens = CollectScreens();
    const Layers layers = CollectLayers(screens);
    // Must come before ShowLayers, which removes the departing layers from m_visibleLayers; their
    // old neighbours are needed here to place them.
    AssignDepths(layers);
    ShowLayers(layers);
    // Layer transitions may have destroyed screens, whose handles then compare equal to null. They
    // are dropped before AssignFocus uses each handle without a test.
    std::erase(screens, nullptr);
    AssignFocus(screens);
    ShowScreens(screens);
    ForEach(m_visibleLayers, [](const Handle<FELayer>& layer) {
        // Layers in any other state are left out of this step.
        if (layer->State() == FELayer::eState::IN) layer->UpdateFocus(false);
    });
    std::erase(screens, nullptr);
    // Replaced last, because ShowScreens compares the new list with this one to find out who
    // arrives and who leaves. Until here, questions about the composed stack get the previous
    // answer.
    m_screenStack = std::move(screens);
}

FEScreenManager::Screens FEScreenManager::CollectScreens() const {
    Screens screens;
    for (auto stack = m_stacks.begin(); stack != m_stacks.end(); ++stack) {
        const auto above = stack + 1;
        // Skips a dynamic stack that has another directly above it. Of base, d1, d2 with both d's
        // dynamic, d1 is skipped; in d1, base, d2 both show, since base separates them.
        if (stack->m_isDynamic && above != m_stacks.end() && above->m_isDynamic) continue;
        for (const Handle<FEScreen>& screen : stack->m_screenStack) {
            // Decides where the screen's flow events go. Screens on a skipped stack keep the name
            // that they had.
            screen->SetStackName(stack->m_id);
            screens.push_back(screen);
        }
    }
    return screens;
}

/// A layer takes its place and its stack name from the topmost screen that requires it.
FEScreenManager::Layers FEScreenManager::CollectLayers(const Screens& screens) const {
    Layers layers;
    for (const Handle<FEScreen>& screen : screens) {
        for (const std::string& name : screen->RequiredLayers()) {
            const Handle<FELayer> layer = FindLayer(name);
            if (!layer) continue;
            layer->SetStackName(screen->StackName());
            // Moves a layer that was already collected up to the higher screen's place. If the
            // lower screen needs bg, menu and the upper one bg, popup, the list goes from bg, menu
            // to menu, bg, popup.
            std::erase(layers, layer);
            layers.push_back(layer);
        }
    }
    return layers;
}

/// A layer that is about to leave stays right above the one that it was above.
void FEScreenManager::AssignDepths(const Layers& layers) const {
    Layers drawOrder = layers;
    Handle<FELayer> below;
    for (const Handle<FELayer>& layer : m_visibleLayers) {
        if (!Holds(drawOrder, layer)) {
            // The layer in below is always found, as it was either kept or inserted in an earlier
            // round. With a, b, c visible and a, d wanted, b goes after a and c after b, which
            // gives a, b, c, d and the depths 0 to 3.
            drawOrder.insert(below ? std::ranges::find(drawOrder, below) + 1 : drawOrder.begin(), layer);
        }
        below = layer;
    }
    for (int depth = 0; const Handle<FELayer>& layer : drawOrder) layer->SetDepth(depth++);
}

void FEScreenManager::ShowLayers(const Layers& layers) {
    // Departures start before arrivals, from the top layer down.
    ForEach(Reversed(m_visibleLayers), [&](const Handle<FELayer>& layer) {
        if (Holds(layers, layer)) return;
        layer->TransitionOut();
        std::erase(m_activeLayers, layer);
        std::erase(m_visibleLayers, layer);
    });
    for (std::ptrdiff_t index = 0; const Handle<FELayer>& layer : layers) {
        if (layer && !IsLayerVisible(layer)) {
            layer->TransitionIn();
            // Tested again, since the transition may have destroyed the layer. With a, c visible
            // and a, b, c wanted, b goes in at index 1. The minimum keeps the position inside a
            // list that handlers have made shorter.
            if (layer) m_visibleLayers.insert(m_visibleLayers.begin() + std::min(index, ssize(m_visibleLayers)), layer);
        }
        ++index;
    }
}

/// Focus reaches down from the top screen for as long as each shares it.
void FEScreenManager::AssignFocus(const Screens& screens) {
    for (const Handle<FELayer>& layer : std::exchange(m_activeLayers, {})) layer->SetFocus(false);
    // This changes only the wanted value, so a screen that gets its focus back below never hears
    // of the gap.
    for (const Handle<FEScreen>& screen : screens) screen->SetFocus(false);

    for (const Handle<FEScreen>& screen : Reversed(screens)) {
        screen->SetFocus(true);
        for (const Handle<FELayer>& layer : m_visibleLayers) {
            // A layer that several focused screens require is added once, for the highest of them.
            if (IsLayerActive(layer) || !screen->IsLayerRequired(layer->GetName())) continue;
            m_activeLayers.push_back(layer);
            layer->SetFocus(true);
        }
        // With A, B, C from the bottom, where C shares its focus and B does not, C and B get focus
        // and A does not.
        if (!screen->SharesFocus()) break;
    }
}

void FEScreenManager::ShowScreens(const Screens& screens) {
    ForEach(m_screenStack, [&](const Handle<FEScreen>& screen) {
        if (Holds(screens, screen)) return;
        // AssignFocus only saw the new list, so a departing screen still has its old wanted focus.
        // Withdrawing it here lets TransitionOut notify the unfocus handlers.
        screen->SetFocus(false);
        m_screensTransitioningOut.push_back(screen);
        screen->TransitionOut();
    });
    ForEach(screens, [this](const Handle<FEScreen>& screen) {
        if (!Holds(m_screenStack, screen)) {
            m_screensTransitioningIn.push_back(screen);
            screen->TransitionIn();
        } else if (!Holds(m_screensTransitioningIn, screen)) {
            screen->UpdateFocus(false);
        }
    });
}

bool FEScreenManager::HasMovingLayer(const FEScreen& screen) const {
    return std::ranges::any_of(screen.RequiredLayers(), [this](const std::string& name) {
        // Asked in every update while a transition lasts, so a missing layer is not logged; it
        // counts as not moving.
        const Handle<FELayer> layer = FindLayer(name, false);
        return layer && layer->IsTransitioning();
    });
}

void FEScreenManager::FinishScreenTransitions() {
    ForEach(Reversed(m_screensTransitioningIn), [this](const Handle<FEScreen>& screen) {
        if (HasMovingLayer(*screen) || !Holds(m_screensTransitioningIn, screen)) return;
        // A screen can be taken off the stack while it is still arriving. It then leaves this list
        // without being told that it has arrived.
        if (IsScreenOnStack(screen)) screen->TransitionInFinished();
        std::erase(m_screensTransitioningIn, screen);
    });
    ForEach(Reversed(m_screensTransitioningOut), [this](const Handle<FEScreen>& screen) {
        if (HasMovingLayer(*screen) || !Holds(m_screensTransitioningOut, screen)) return;
        // A screen that was pushed again before its layers had finished leaving is back on the
        // stack, so its disabled handlers must not run.
        if (!IsScreenOnStack(screen)) screen->RemovedFromStack();
        std::erase(m_screensTransitioningOut, screen);
    });
}

void FEScreenManager::RouteBackButton(const FEScreen& screen) const {
    if (screen.BackButtonPressed()) return;
    for (const std::string& name : screen.RequiredLayers()) {
        // A handler may decline the button and still edit a stack. The remaining layers are then
        // not asked, since what is shown is about to change.
        if (m_dirty) return;
        if (const Handle<FELayer> layer = FindLayer(name); layer && layer->BackButtonPressed()) return;
    }
}

}  // namespace KW::Frontend
