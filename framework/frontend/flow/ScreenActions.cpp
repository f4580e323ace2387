// The graph actions that change what is on screen, or wait for it.

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowFsm.h"
#include "framework/frontend/flow/FlowActions.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Frontend::FsmActions {

using namespace Engine;

namespace {

FEScreenManager& Screens() { return *FEScreenManager::Instance(); }

}  // namespace

/// The base of the actions that concern one screen.
class ScreenAction : public FlowAction {
public:
    static void Describe(Type<ScreenAction>& type) {
        type.Field("m_screenName", &ScreenAction::m_screenName).Names("screen");
    }

protected:
    std::string m_screenName;
};

class CheckIfScreenOnStack final : public ScreenAction {
public:
    static void Describe(Type<CheckIfScreenOnStack>& type) {
        type.Base<ScreenAction>()
            .Field("m_isTrue", &CheckIfScreenOnStack::m_isTrue)
            .Field("m_isFalse", &CheckIfScreenOnStack::m_isFalse)
            .Field("m_everyFrame", &CheckIfScreenOnStack::m_everyFrame);
    }

private:
    void OnEnter() override {
        OnUpdate();
        if (!m_everyFrame) Finish();
    }
    void OnUpdate() override {
        if (FEScreenManager::Instance()) SendEvent(Screens().IsScreenOnStack(m_screenName) ? m_isTrue : m_isFalse);
    }

    std::string m_isTrue;
    std::string m_isFalse;
    bool m_everyFrame = false;
};
ENGINE_REGISTER(CheckIfScreenOnStack);

/// Loads a screen once nothing is moving, so that no transition stutters.
class PreloadScreen final : public ScreenAction {
    void OnUpdate() override {
        if (Screens().IsTransitioning()) return;
        Screens().ForceLoadScreenProxy(m_screenName);
        Finish();
    }
};
ENGINE_REGISTER(PreloadScreen);

class ForceProxyLoad final : public ScreenAction {
    void OnEnter() override {
        Screens().ForceLoadScreenProxy(m_screenName);
        Finish();
    }
};
ENGINE_REGISTER(ForceProxyLoad);

class PushScreen final : public ScreenAction {
    void OnEnter() override {
        Screens().PushScreen(m_screenName, OwnStack());
        Finish();
    }
};
ENGINE_REGISTER(PushScreen);

class RemoveScreen final : public ScreenAction {
    void OnEnter() override {
        if (Screens().IsScreenOnDirtyStack(m_screenName)) Screens().RemoveScreen(m_screenName, OwnStack());
        Finish();
    }
};
ENGINE_REGISTER(RemoveScreen);

/// For a graph inside a screen.
class RemoveThisScreen final : public GraphAction {
    void OnEnter() override {
        const FEScreen& screen = *Owner()->GetComponentInParent<FEScreen>(true);
        if (Screens().IsScreenOnDirtyStack(screen.GetName()))
            Screens().RemoveScreen(screen.GetName(), screen.StackName());
        Finish();
    }
};
ENGINE_REGISTER(RemoveThisScreen);

class SetStateOnScreenDictionary final : public ScreenAction {
public:
    static void Describe(Type<SetStateOnScreenDictionary>& type) {
        type.Base<ScreenAction>()
            .Field("m_dictionaryVariable", &SetStateOnScreenDictionary::m_dictionaryVariable)
            .Field("m_value", &SetStateOnScreenDictionary::m_value);
    }

private:
    void OnEnter() override {
        if (const Handle<FEScreen> screen = Screens().FindScreen(m_screenName)) {
            screen->GetComponent<UIDataDictionary>()->SetVariable(m_dictionaryVariable, m_value);
        }
        Finish();
    }

    std::string m_dictionaryVariable;
    std::string m_value;
};
ENGINE_REGISTER(SetStateOnScreenDictionary);

/// Shows a screen on the default stack while the state's other actions run, or else until the state is left.
class ShowScreenDuringState final : public ScreenAction {
public:
    static void Describe(Type<ShowScreenDuringState>& type) {
        type.Base<ScreenAction>()
            .Field("m_minShowSeconds", &ShowScreenDuringState::m_minShowSeconds)
            .Field("m_exitWhenActionsFinish", &ShowScreenDuringState::m_exitWhenActionsFinish);
    }

private:
    void OnEnter() override {
        if (HasNothingToCover()) {
            if (StateActions().front() != this) return Finish();
            Debug::LogError(DebugName() +
                            ": ShowScreenDuringState is the first action and is set to exit when all finished. It "
                            "needs to be last");
        }
        m_minExitTime = Time::RealtimeSinceStartup() + m_minShowSeconds;
        Screens().PushScreen(m_screenName);
        m_isShowing = true;
    }
    void OnUpdate() override {
        if (Time::RealtimeSinceStartup() < m_minExitTime || !HasNothingToCover()) return;
        Hide();
        Finish();
    }
    void OnExit() override { Hide(); }

    bool HasNothingToCover() const {
        return m_exitWhenActionsFinish && std::ranges::none_of(StateActions(), [](const Ref<GraphAction>& action) {
                   return action->IsActive() && !action.Is<ShowScreenDuringState>();
               });
    }
    void Hide() {
        if (std::exchange(m_isShowing, false) && FEScreenManager::Instance()) Screens().RemoveScreen(m_screenName);
    }

    float m_minShowSeconds = 0.5f;
    bool m_exitWhenActionsFinish = true;
    double m_minExitTime = 0;
    bool m_isShowing = false;
};
ENGINE_REGISTER(ShowScreenDuringState);

/// Sets the screens of the flow's own stack. An entry may be a list that StoreScreenStack made.
class SetScreenStack final : public FlowAction {
public:
    static void Describe(Type<SetScreenStack>& type) {
        type.Field("m_screenStack", &SetScreenStack::m_screenStack).Names("screen");
    }

private:
    void OnEnter() override {
        if (!Owner()->GetComponent<FEFlowFsm>()) return Abandon("FEFlowFsm");
        if (!FEScreenManager::Instance()) return Abandon("FEScreenManager");

        std::vector<std::string> names;
        for (const std::string& entry : m_screenStack) {
            if (!entry.empty()) std::ranges::move(Split(entry, ','), std::back_inserter(names));
        }
        Screens().SetScreenStack(names, OwnStack());
        Finish();
    }
    void Abandon(const std::string& missing) {
        Breadcrumbs::Add({.message = missing + " is null in FSM: " + Owner()->Name()});
        Debug::LogError("SetScreenStack has no " + missing, this);
        Finish();
    }

    std::vector<std::string> m_screenStack;
};
ENGINE_REGISTER(SetScreenStack);

class SetNamedScreenStack final : public GraphAction {
public:
    static void Describe(Type<SetNamedScreenStack>& type) {
        type.Field("m_stackName", &SetNamedScreenStack::m_stackName)
            .Field("m_screenStack", &SetNamedScreenStack::m_screenStack)
            .Names("screen");
    }

private:
    void OnEnter() override {
        Screens().SetScreenStack(m_screenStack, m_stackName);
        Finish();
    }

    std::string m_stackName;
    std::vector<std::string> m_screenStack;
};
ENGINE_REGISTER(SetNamedScreenStack);

/// Writes the names on the flow's own stack, joined by commas, into a variable.
class StoreScreenStack final : public FlowAction {
public:
    static void Describe(Type<StoreScreenStack>& type) {
        type.Field("m_store", &StoreScreenStack::m_store).Names("variable");
    }

private:
    void OnEnter() override {
        std::vector<std::string> names;
        if (const FEScreenManager::Screens* stack = Screens().GetScreenStack(OwnStack())) {
            for (const Handle<FEScreen>& screen : *stack) names.push_back(screen->GetName());
        }
        Variables().Set(m_store, Join(names, ","));
        Finish();
    }

    std::string m_store;
};
ENGINE_REGISTER(StoreScreenStack);

/// The base of the actions that work a wipe: a screen that covers the display while the stacks below it change.
class WipeAction : public GraphAction {
public:
    static void Describe(Type<WipeAction>& type) {
        type.Field("m_wipeStack", &WipeAction::m_wipeStack)
            .Field("m_wipeName", &WipeAction::m_wipeName)
            .Names("screen");
    }

protected:
    void PushWipe() const { Screens().PushScreen(m_wipeName, m_wipeStack); }
    void RemoveWipe() const { Screens().RemoveScreen(m_wipeName, m_wipeStack); }
    /// Every frame in which nothing is in transition.
    virtual void OnSettled() { Finish(); }

private:
    void OnUpdate() final {
        if (!Screens().IsTransitioning()) OnSettled();
    }

    std::string m_wipeStack = "wipe";
    std::string m_wipeName;
};

class PushFullscreenWipe final : public WipeAction {
    void OnEnter() override { PushWipe(); }
};
ENGINE_REGISTER(PushFullscreenWipe);

class RemoveFullscreenWipe final : public WipeAction {
    void OnEnter() override { RemoveWipe(); }
};
ENGINE_REGISTER(RemoveFullscreenWipe);

/// Replaces the default stack behind a wipe, which stays up until the server has answered what the new screens asked.
class SetScreenStackWithFullscreenWipe final : public WipeAction {
public:
    static void Describe(Type<SetScreenStackWithFullscreenWipe>& type) {
        using Self = SetScreenStackWithFullscreenWipe;
        type.Base<WipeAction>()
            .Field("m_screenStack", &Self::m_screenStack)
            .Names("screen")
            .Field("m_waitForServerTransations", &Self::m_waitForServerTransations);
    }

private:
    enum class eState { TRANSITION_IN_WIPE, SET_NEW_STACK, TRANSITION_OUT_WIPE };

    void OnEnter() override {
        m_state = eState::TRANSITION_IN_WIPE;
        PushWipe();
    }
    void OnSettled() override {
        if (m_state == eState::TRANSITION_IN_WIPE) {
            m_state = eState::SET_NEW_STACK;
            Screens().ClearScreenStack();
            for (const std::string& name : m_screenStack) Screens().PushScreen(name);
        } else if (IsWaitingForServer()) {
            return;
        } else if (m_state == eState::SET_NEW_STACK) {
            m_state = eState::TRANSITION_OUT_WIPE;
            RemoveWipe();
        } else {
            Finish();
        }
    }
    bool IsWaitingForServer() const {
        const auto transactions = Server::ServerTransactionController::Instance();
        return m_waitForServerTransations && transactions && transactions->IsBusy(false);
    }

    std::vector<std::string> m_screenStack;
    bool m_waitForServerTransations = true;
    eState m_state = eState::TRANSITION_IN_WIPE;
};
ENGINE_REGISTER(SetScreenStackWithFullscreenWipe);

class WaitForScreenManagerInstance final : public GraphAction {
    void OnUpdate() override {
        if (FEScreenManager::Instance()) Finish();
    }
};
ENGINE_REGISTER(WaitForScreenManagerInstance);

class WaitForScreenTransitions final : public GraphAction {
public:
    static void Describe(Type<WaitForScreenTransitions>& type) {
        type.Field("m_finishEvent", &WaitForScreenTransitions::m_finishEvent);
    }

private:
    void OnEnter() override { OnUpdate(); }
    void OnUpdate() override {
        if (Screens().IsTransitioning()) return;
        SendEvent(m_finishEvent);
        Finish();
    }

    std::string m_finishEvent;
};
ENGINE_REGISTER(WaitForScreenTransitions);

}  // namespace KW::Frontend::FsmActions
