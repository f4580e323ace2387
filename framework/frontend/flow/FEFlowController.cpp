/*
 * Keeps the flows in stacks, and routes events, pushes, pops and state data to the right one. A
 * primary or secondary flow lies at the bottom of each stack, feature silos are pushed on top of
 * it, and a child is handed to a flow on the stack instead of being stacked itself. Events go to
 * the top flow. State data waits in a queue shared by all stacks until an active flow claims it,
 * so it is queued before the event or push that needs it.
 */
#include "framework/frontend/flow/FEFlowController.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FrontendTweaks.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace KW::Frontend {

using namespace Engine;
using eType = FEFlowFsm::eType;

namespace {

using Flows = std::vector<Handle<FEFlowFsm>>;

bool IsStackBottom(const FEFlowFsm& fsm) {
    return fsm.FlowType() == eType::Primary || fsm.FlowType() == eType::Secondary;
}

bool Holds(const Flows& stack, const Handle<FEFlowFsm>& fsm) { return std::ranges::count(stack, fsm) > 0; }

/// The flow that takes the children pushed to that name.
Handle<FEFlowFsm> HostOn(const Flows& stack, const std::string& stackName) {
    // Searched from the top, so the highest flow of that name takes the child. When none has the
    // name, the top flow does.
    const auto named = std::ranges::find(stack.rbegin(), stack.rend(), stackName, &FEFlowFsm::StackName);
    return named != stack.rend() ? *named : stack.back();
}

void ReportCannotFlow(const FEFlowFsm& fsm) {
    Debug::LogError("Can't flow fsm of type " + EnumName(fsm.FlowType()) + " " + fsm.GetName());
}

void ShutDown(FEFlowFsm& fsm) {
    fsm.RemoveAllChildFsms();
    fsm.GetSceneObject()->SetActive(false);
}

/// Drops the flows above this one, without their exit callbacks.
void CutBackTo(Flows& stack, const Handle<FEFlowFsm>& fsm) {
    // Shutting a flow down can change the stack, so each turn asks again whether this flow is
    // still there; without it the loop would empty the stack and then read its back.
    while (Holds(stack, fsm) && stack.back() != fsm) {
        // A copy of the handle, since the erase below would leave a reference dangling.
        const Handle<FEFlowFsm> top = stack.back();
        if (top->FlowType() == eType::FeatureSilo) FEScreenManager::Instance()->RemoveDynamicStack(top->StackName());
        ShutDown(*top);
        // Erased by value, as it need not be at the back any more after the shutdown.
        std::erase(stack, top);
    }
}

}  // namespace

ENGINE_REGISTER(FEFlowController);

void FEFlowController::Awake() {
    SingletonComponent::Awake();
    for (const Handle<FEFlowFsm>& fsm : GetComponentsInChildren<FEFlowFsm>(true)) Adopt(fsm);
    Assert::Test(static_cast<bool>(m_primaryFsm), "No primary FlowController fsm found");
    Assert::Test(!m_flowFsms.empty(), "No FlowController fsms found");
}

void FEFlowController::Adopt(const Handle<FEFlowFsm>& fsm) {
    // A second flow of the same name is left out altogether: it joins no stack and keeps its
    // active state.
    if (!m_flowFsms.emplace(fsm->GetName(), fsm).second) {
        return Debug::LogError("Two flow fsms are called " + fsm->GetName(), this);
    }
    if (fsm->FlowType() == eType::Primary) {
        Assert::Test(!m_primaryFsm, "Multiple primary FlowController fsms found");
        m_primaryFsm = fsm;
    } else if (fsm->FlowType() == eType::Secondary) {
        // An empty name stands for the primary's stack in TryGetStack, so a secondary flow without
        // one could not be addressed.
        Assert::TestFormat(!fsm->StackName().empty(), "Secondary fsm must have a stack name {0}", fsm->GetName());
    }
    // Only these start a stack. The others are merely known by name, and stay inactive until they
    // are pushed.
    if (IsStackBottom(*fsm)) m_stacks[fsm->StackName()].push_back(fsm);
    fsm->GetSceneObject()->SetActive(IsStackBottom(*fsm));
}

void FEFlowController::RegisterSubFsm(const Handle<FEFlowFsm>& fsm) {
    // A name that is already known keeps its first flow, and the newcomer is not touched.
    if (!m_flowFsms.emplace(fsm->GetName(), fsm).second) return;
    Assert::TestFormat(fsm->FlowType() != eType::Primary, "Can't register primary fsm {0}", fsm->GetName());
    fsm->GetSceneObject()->SetActive(false);
}

void FEFlowController::UnregisterSubFsm(const Handle<FEFlowFsm>& fsm) {
    // An instance of a child has the name of its template, which stays.
    const auto entry = m_flowFsms.find(fsm->GetName());
    // The name alone is not enough: only the flow that is itself registered may take the entry
    // out.
    if (entry != m_flowFsms.end() && entry->second == fsm) m_flowFsms.erase(entry);
    for (auto stack = m_stacks.begin(); stack != m_stacks.end(); ++stack) std::erase(stack.value(), fsm);
}

// Finds a stack by the name of any flow now on it, not by its key. With the silo "shop" on the
// primary's stack "main", the names "shop" and "main" and an empty name all lead to the same
// stack; once the silo is popped, "shop" finds nothing. A stack found this way holds at least one
// flow, which is why callers may use back() without asking.
FEFlowController::Stack* FEFlowController::TryGetStack(const std::string& stackName) {
    if (stackName.empty() && !m_primaryFsm) return nullptr;
    const std::string& name = stackName.empty() ? m_primaryFsm->StackName() : stackName;
    for (auto stack = m_stacks.begin(); stack != m_stacks.end(); ++stack) {
        if (std::ranges::count(stack->second, name, &FEFlowFsm::StackName) > 0) return &stack.value();
    }
    return nullptr;
}

// For callers to whom a missing stack is an error; TryGetStack itself stays silent.
FEFlowController::Stack* FEFlowController::RequireStack(const std::string& stackName) {
    Stack* stack = TryGetStack(stackName);
    if (!stack) Debug::LogErrorFormat("Failed to find stack with name {0}", stackName);
    return stack;
}

Handle<FEFlowFsm> FEFlowController::RecipientOf(const std::string& eventName, const std::string& stackName) {
    if (const Stack* stack = TryGetStack(stackName)) return stack->back();
    Debug::LogErrorFormat("Failed to find fsm with stack name {0} for event {1}", stackName, eventName);
    return nullptr;
}

bool FEFlowController::SendFlowEvent(const std::string& eventName, const std::string& stackName,
                                     const Ref<IFlowStateData>& stateData) {
    // Queued first, so that a state entered by the event can already claim it. It stays queued
    // even if no flow takes the event.
    AddStateData(stateData);
    const Handle<FEFlowFsm> top = RecipientOf(eventName, stackName);
    return top && top->SendFlowEvent(eventName);
}

bool FEFlowController::HandlesTransition(const std::string& eventName, const std::string& stackName) {
    const Handle<FEFlowFsm> top = RecipientOf(eventName, stackName);
    return top && top->HandlesTransition(eventName);
}

void FEFlowController::PushFlowFsm(const std::string& fsmName, const std::string& overrideEnterEvent,
                                   const std::string& stackName, const Ref<IFlowStateData>& stateData,
                                   const FEFlowFsm::ExitCallback& exitCallback) {
    AddStateData(stateData);
    Stack* stack = RequireStack(stackName);
    // Without a stack nothing is loaded. The state data above has been queued all the same.
    const Handle<FEFlowFsm> fsm = stack ? FindOrLoad(fsmName) : nullptr;
    if (!fsm) return;

    if (fsm->FlowType() == eType::Child) {
        HostOn(*stack, stackName)->PushChildFsm(fsm, overrideEnterEvent, exitCallback);
    } else if (fsm->FlowType() == eType::FeatureSilo) {
        PushSilo(*stack, fsm, fsmName, overrideEnterEvent, exitCallback);
    } else {
        ReportCannotFlow(*fsm);
    }
}

Handle<FEFlowFsm> FEFlowController::FindOrLoad(const std::string& fsmName) {
    if (const auto known = m_flowFsms.find(fsmName); known != m_flowFsms.end()) return known->second;

    const Handle<FEFlowFsm> asset = Assets::Load<FEFlowFsm>("FEFlowFsms/" + fsmName);
    if (!asset) {
        Assert::LogError("Couldn't find fsm " + fsmName);
        return nullptr;
    }
    Handle<FEFlowFsm> fsm = asset;
    // A child stays the loaded asset, as a template for the flow that hosts it. Other kinds get
    // one instance under the controller, which later pushes use again.
    if (asset->FlowType() != eType::Child) {
        fsm = Instantiate(asset, GetTransform());
        // UnregisterSubFsm looks flows up by their own name, so the instance must bear the
        // asset's.
        fsm->GetSceneObject()->SetName(asset->GetName());
    }
    return m_flowFsms[fsmName] = fsm;
}

void FEFlowController::PushSilo(Stack& stack, const Handle<FEFlowFsm>& silo, const std::string& fsmName,
                                const std::string& overrideEnterEvent, const FEFlowFsm::ExitCallback& exitCallback) {
    // A silo that is already on the stack keeps the parent it had. Pushing "shop" again on main,
    // shop, offer drops offer and starts shop afresh, still under its old parent.
    Handle<FEFlowFsm> parent = silo->Parent();
    if (Holds(stack, silo)) {
        CutBackTo(stack, silo);
    } else {
        // Read before the silo is added, or the silo would be at the back and be asked for its own
        // parent.
        parent = stack.back()->GetActiveFsm();
        stack.push_back(silo);
        FEScreenManager::Instance()->CreateDynamicStack(fsmName, parent->StackName());
    }
    // Clears the children of an earlier run, and switches an already active silo off and on again.
    // OnPushed comes last, when the silo is active.
    ShutDown(*silo);
    silo->GetSceneObject()->SetActive(true);
    silo->OnPushed(parent, fsmName, overrideEnterEvent, exitCallback);
}

void FEFlowController::PopFlowFsm(const std::string& fsmName, const std::string& exitEvent,
                                  const std::string& stackName) {
    Stack* stack = RequireStack(stackName);
    if (!stack) return;

    const Handle<FEFlowFsm> fsm = GetFlowFsm(fsmName);
    if (fsm->FlowType() == eType::Child) {
        // The host is sought by the same rule as in the push, so both should be given the same
        // stack name.
        HostOn(*stack, stackName)->PopChildFsm(fsmName, exitEvent);
    } else if (fsm->FlowType() == eType::FeatureSilo) {
        PopSilo(*stack, fsm, exitEvent);
    } else {
        ReportCannotFlow(*fsm);
    }
}

void FEFlowController::PopSilo(Stack& stack, const Handle<FEFlowFsm>& silo, const std::string& exitEvent) {
    FEScreenManager::Instance()->RemoveDynamicStack(silo->StackName());
    // The test's argument does the removing, so the line cannot be dropped as a mere check. The
    // silo leaves the stack before OnPopped, so that whatever answers the exit event sees the
    // stack without it and may push it again. Flows above it stay where they are.
    Assert::TestFormat(std::erase(stack, silo) > 0, "Failed to remove fsm {0} from stack", silo->GetName());
    silo->OnPopped(exitEvent);
    // Its parent may have answered the exit event by pushing it again.
    if (!Holds(stack, silo)) silo->GetSceneObject()->SetActive(false);
}

void FEFlowController::PopAllDynamicFlowFsm(const std::string& stackName) {
    Stack* stack = RequireStack(stackName);
    if (!stack) return;
    // Goes through a copy, as PopSilo erases from the stack itself. The copy runs from the top
    // down and leaves out the bottom flow: main, shop, offer gives offer, then shop.
    for (const Handle<FEFlowFsm>& fsm : Stack(stack->rbegin(), stack->rend() - 1)) {
        if (fsm->FlowType() == eType::FeatureSilo) PopSilo(*stack, fsm, "");
    }
    SendFlowEvent("ON_GAME");
}

void FEFlowController::RemoveAllChildFsms(const std::string& stackName) {
    const Stack* stack = TryGetStack(stackName);
    if (!stack) return;
    // With 1 spared, the flow at the bottom keeps its children: of main and shop, only shop loses
    // them. With 0, both do.
    const int spared = FrontendTweaks::Get().rebootRemovesBottomChildren ? 0 : 1;
    for (const Handle<FEFlowFsm>& fsm : Stack(stack->rbegin(), stack->rend() - spared)) fsm->RemoveAllChildFsms();
}

void FEFlowController::Reboot() {
    Flows bottoms;
    // Walks a copy, since removing children may unregister flows and so change the map.
    for (const auto& [name, fsm] : decltype(m_flowFsms)(m_flowFsms)) {
        if (fsm->FlowType() == eType::Child) continue;
        // A silo that lies on no stack finds none by its name, and nothing is removed for it.
        RemoveAllChildFsms(fsm->StackName());
        if (IsStackBottom(*fsm)) {
            // Only noted here. The event could push new flows, which must wait until the old ones
            // are gone.
            bottoms.push_back(fsm);
        } else {
            fsm->GetSceneObject()->SetActive(false);
        }
    }
    for (auto stack = m_stacks.begin(); stack != m_stacks.end(); ++stack) {
        // Leaves the bottom flow alone on its stack. An empty stack is skipped, as resizing it
        // would add an empty handle.
        if (!stack->second.empty()) stack.value().resize(1);
    }
    FEScreenManager::Instance()->ClearDynamicStacks();
    m_stateDataStack.clear();
    // Comes after the stacks, screens and queued data are cleared, so that what the flows do on a
    // reboot is not wiped again.
    for (const Handle<FEFlowFsm>& fsm : bottoms) SendFlowEvent("ON_REBOOT", fsm->StackName());
}

std::string FEFlowController::GetCurrentStateName(const std::string& stackName) {
    if (const Stack* stack = TryGetStack(stackName)) return stack->back()->GetCurrentStateName();
    Debug::LogErrorFormat("Failed to find fsm with stack name {0}", stackName);
    return "";
}

bool FEFlowController::IsAtState(const std::string& stateName, const std::string& stackName) {
    return GetCurrentStateName(stackName) == stateName;
}

bool FEFlowController::IsFlowFsmActive(const std::string& fsmName) {
    const auto known = m_flowFsms.find(fsmName);
    const Stack* stack = known != m_flowFsms.end() ? TryGetStack(known->second->StackName()) : nullptr;
    // True anywhere on the stack, not only at the top. A child is never put on a stack, so for one
    // this is false.
    return stack && Holds(*stack, known->second);
}

bool FEFlowController::IsTopFsm(const Handle<FEFlowFsm>& fsm) {
    const Stack* stack = TryGetStack(fsm->StackName());
    // Asks for the active flow within the top one, which may be a child. The silo that hosts it is
    // then not the top.
    return stack && stack->back()->GetActiveFsm() == fsm;
}

void FEFlowController::PopulateParams(Dictionary& params) { params.Set("flow_state", GetCurrentStateName()); }

void FEFlowController::AddStateData(const Ref<IFlowStateData>& stateData) {
    if (stateData) m_stateDataStack.push_back(stateData);
}

// Looks in three places: the active flow's own data, then the queue, then, for a child, its
// parents. Only data from the queue changes hands; what a parent holds is returned but stays with
// the parent.
Ref<IFlowStateData> FEFlowController::ClaimStateData(FlowDataTest wanted, const std::string& stackName) {
    const Stack* stack = RequireStack(stackName);
    if (!stack) return nullptr;
    const Handle<FEFlowFsm> active = stack->back()->GetActiveFsm();
    if (const Ref<IFlowStateData> own = active->GetFlowStateData(wanted)) return own;

    // From the back, so the data added last wins when several match.
    const auto queued = std::ranges::find_if(m_stateDataStack.rbegin(), m_stateDataStack.rend(), wanted);
    if (queued != m_stateDataStack.rend()) {
        Ref<IFlowStateData> claimed = std::move(*queued);
        // The base of a reverse iterator is one past its element, hence the step back.
        m_stateDataStack.erase(queued.base() - 1);
        // The flow now owns it, so a second claim by the same flow finds it at once, and no other
        // flow can take it from the queue.
        active->SetFlowStateData(claimed);
        return claimed;
    }

    // A silo or a bottom flow does not inherit, even if it has a parent.
    if (active->FlowType() != eType::Child) return nullptr;
    // Popping from the middle of a stack and pushing again can leave the parents in a ring.
    Flows visited;
    for (Handle<FEFlowFsm> fsm = active->Parent(); fsm && !Holds(visited, fsm); fsm = fsm->Parent()) {
        if (const Ref<IFlowStateData> inherited = fsm->GetFlowStateData(wanted)) return inherited;
        visited.push_back(fsm);
    }
    return nullptr;
}

// Only looks, and leaves out the queue. It walks from the active flow up through its parents and
// ends with the first that is not a child, whose data still counts.
Ref<IFlowStateData> FEFlowController::FindStateDataOnStack(FlowDataTest wanted, const std::string& stackName) {
    const Stack* stack = RequireStack(stackName);
    for (Handle<FEFlowFsm> fsm = stack ? stack->back()->GetActiveFsm() : nullptr; fsm; fsm = fsm->Parent()) {
        if (const Ref<IFlowStateData> found = fsm->GetFlowStateData(wanted)) return found;
        if (fsm->FlowType() != eType::Child) break;
    }
    return nullptr;
}

// Takes nothing out of the queue and, unlike ClaimStateData, prefers the data that was added
// first. After the queue it searches the stacks from the top down, a flow's own data before that
// of its children.
Ref<IFlowStateData> FEFlowController::FindStateData(FlowDataTest wanted) const {
    if (const auto queued = std::ranges::find_if(m_stateDataStack, wanted); queued != m_stateDataStack.end()) {
        return *queued;
    }
    for (const auto& [name, stack] : m_stacks) {
        for (const Handle<FEFlowFsm>& fsm : Stack(stack.rbegin(), stack.rend())) {
            if (const Ref<IFlowStateData> own = fsm->GetFlowStateData(wanted)) return own;
            if (const Ref<IFlowStateData> ofChild = fsm->GetStateDataFromChildren(wanted)) return ofChild;
        }
    }
    return nullptr;
}

}  // namespace KW::Frontend
