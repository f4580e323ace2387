/*
 * Runs a controller's layers of states and lays the clips they play on the object. An evaluation
 * first enters states, takes transitions and calls behaviours; only then does it advance times,
 * gather weighted samples into the pose, move the object and apply the pose, and it sends clip
 * events last. Behaviours and event handlers may call back in and change the state or the
 * controller. SetController builds the layers and states that the rest index by number. What
 * blends and transitions depend on is remembered, so that they are worked out again only when it
 * differs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <ranges>

#include "engine/anim/Animated.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

const FrameSystem g_system(ePhase::Animation, &Animated<Animator>::AdvanceAll, AnimatorOrder);

// Kept between frames only for their memory, and shared, so that they stay at hand from one animator to the next: one
// animator is evaluated at a time, and neither is held across a call out of it.
Global<std::vector<ClipSample>> g_samples;
Global<std::vector<AnimatorController::WeightedClip>> g_collected;

void AddMotion(RootMotion& total, const RootMotion& motion, float weight) {
    total.offset += motion.offset * weight;
    total.yaw += motion.yaw * weight;
}

}  // namespace

ENGINE_REGISTER(Animator);

void Animator::Describe(Type<Animator>& type) {
    type.Property("controller", &Animator::Controller, &Animator::SetController)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Handler("SetTrigger", &Animator::SetTrigger)
        .Handler("Play", &Animator::Play);
}

// From here on AdvanceAll finds the animator. The behaviours told are those of the controller set
// by now.
void Animator::Awake() {
    Animated<Animator>::Add(*this);
    for (const Ref<StateBehaviour>& behaviour :
         m_states | std::views::transform(&StateRunning::behaviours) | std::views::join)
        behaviour->OnAnimatorAwake(*this);
}

void Animator::SetController(const Ref<AnimatorController>& controller) {
    // Runs before anything is replaced, so that the states being left get their OnStateExit while
    // their behaviours and controller are still there. The call at the end sets up the parameters
    // of the new controller.
    Rebind();
    m_controller = controller;
    m_layers.clear();
    m_states.clear();
    if (!controller) return;
    for (const AnimatorController::Layer& layer : controller->layers) {
        // The states of all layers lie in one list. After a first layer of three states the second
        // has firstState 3, and its state 1 is m_states[4].
        m_layers.push_back(LayerState{.weight = layer.weight, .firstState = static_cast<int>(m_states.size())});
        for (const AnimatorController::State& state : layer.states) {
            StateRunning& playable = m_states.emplace_back();
            state.behaviourFields.resize(state.behaviours.size());
            for (size_t i = 0; i < state.behaviours.size(); ++i) {
                playable.behaviours.push_back(
                    FieldReader().Create<StateBehaviour>(state.behaviours[i], state.behaviourFields[i]));
            }
            playable.updates = !playable.behaviours.empty();
        }
    }
    Rebind();
}

void Animator::Rebind() {
    for (int layer = 0; layer < std::ssize(m_layers); ++layer) {
        // Cleared before the callback, so that one which enters a state or rebinds does not cause
        // a second exit.
        if (std::exchange(m_layers[layer].isEntered, false)) Notify(layer, &StateBehaviour::OnStateExit);
        m_layers[layer].current = Playing();
        m_layers[layer].fadingOut.clear();
    }
    m_parameters.clear();
    m_tested.clear();
    m_overrides.clear();
    m_overrideMotion = {};
    if (!m_controller) return;
    for (const AnimatorController::Parameter& parameter : m_controller->parameters) {
        m_parameters.push_back(parameter.initial);
    }
    // One bit for each parameter, rounded up to whole words: 64 parameters take one word and 65
    // take two.
    m_parameterWords = (m_parameters.size() + 63) / 64;
    m_tested.assign(m_layers.size() * m_parameterWords, 0);
    for (LayerState& layer : m_layers) {
        layer.reachedExitTimes = -1;
        layer.isTestedSet = false;
    }
}

// An unknown name is logged and gives nothing: SetFloat then has no effect, and GetFloat returns
// 0.
std::optional<int> Animator::RequireParameter(std::string_view name) const {
    const std::optional<int> parameter = m_controller ? (*m_controller).FindParameter(name) : std::nullopt;
    if (!parameter) Log::Error("The animator has no parameter " + std::string(name), this);
    return parameter;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const std::optional<int> parameter = RequireParameter(name)) SetFloat(*parameter, value);
}

float Animator::GetFloat(std::string_view name) const {
    const std::optional<int> parameter = RequireParameter(name);
    return parameter ? m_parameters[*parameter] : 0;
}

// Only the first layer with a state of this name changes. Without a controller there are no
// layers, so the call ends in the log.
void Animator::Play(const std::string& state, float fadeSeconds, float normalizedTime) {
    for (int layer = 0; layer < std::ssize(m_layers); ++layer) {
        const auto& states = m_controller->layers[layer].states;
        const auto found = std::ranges::find(states, state, &AnimatorController::State::name);
        if (found == states.end()) continue;
        return Enter(layer, static_cast<int>(found - states.begin()), fadeSeconds, normalizedTime);
    }
    Log::Error("The animator has no state " + state, this);
}

// The time counts whole plays and is not wrapped: 2.25 is a quarter into the third. The length
// comes from the last advance, so it is not worked out yet when OnStateEnter is called.
AnimatorStateInfo Animator::CurrentState(int layer) const {
    const Playing& current = m_layers.at(layer).current;
    return {(*m_controller).layers[layer].states[current.state].name, layer, current.time, current.length};
}

void Animator::Advance() { Evaluate(speed * (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime())); }

void Animator::Evaluate(float seconds) {
    for (int layer = 0; layer < std::ssize(m_layers); ++layer) {
        if (!m_layers[layer].isEntered) Enter(layer, 0, 0, 0);
        const int state = m_layers[layer].current.state;
        if (IsTransitionDue(layer, (*m_controller).layers[layer].states[state])) TakeTransition(layer);
        if (m_layers[layer].updates) UpdateState(layer);
    }

    Pose& pose = m_pose ? *m_pose : m_pose.emplace(GetTransform(), Pose::eRelease::Restore);
    RootMotion motion;
    // Kept apart from the shared lists, because it is walked while event handlers run, and these
    // may evaluate an animator.
    std::vector<EventSpan> events;
    // Nothing that advances the layers calls out of the animator, so the controller and the layers stay. Only the
    // first layer's root motion counts. An animator without a controller has no layers.
    if (!m_layers.empty()) {
        const AnimatorController& controller = *m_controller;
        std::vector<ClipSample>& samples = *g_samples;
        for (int layer = 0; layer < std::ssize(m_layers); ++layer)
            AdvanceLayer(controller.layers[layer], m_layers[layer], seconds, pose, samples,
                         layer == 0 ? &motion : nullptr, events);
    }
    ApplyOverrides(pose, motion);
    if (applyRootMotion) Move(motion);
    pose.Apply();
    // Sent once the motion and the pose are in place, so a handler sees the object as it stands in
    // this frame.
    for (const EventSpan& span : events) span.clip->SendEventsBetween(span.from, span.to, *GetSceneObject());
}

bool Animator::IsTransitionDue(int layer, const AnimatorController::State& state) {
    // Nothing that the transitions test differs from when none held.
    const LayerState& running = m_layers[layer];
    return running.isTestedSet || ReachedExitTimes(state, running.current.time) != running.reachedExitTimes;
}

int Animator::ReachedExitTimes(const AnimatorController::State& state, float time) {
    // The exit times lie lowest first, so how many the time has reached tells which.
    int reached = 0;
    // Written as the opposite of the test that TakeTransition skips by, so that both agree on
    // every time. With exit times 0.5 and 0.9, a time of 0.7 has reached one.
    for (const float exitTime : state.exitTimes) reached += !(time < exitTime);
    return reached;
}

void Animator::TakeTransition(int layer) {
    LayerState& running = m_layers.at(layer);
    const Playing& current = running.current;
    const AnimatorController::State& state = (*m_controller).layers[layer].states[current.state];
    // Noted before the transitions are tested: if none holds, they are passed over until
    // IsTransitionDue finds a change.
    running.reachedExitTimes = ReachedExitTimes(state, current.time);
    running.isTestedSet = false;

    const auto holds = [this](const AnimatorController::Condition& condition) { return condition.Holds(m_parameters); };
    for (const AnimatorController::Transition& transition : state.transitions) {
        if (transition.exitTime && current.time < *transition.exitTime) continue;
        if (!std::ranges::all_of(transition.conditions, holds)) continue;
        // Only the transition taken uses up its triggers. They are cleared before Enter, so
        // OnStateEnter sees them unset, and so do the layers that come later in the same
        // evaluation.
        for (const AnimatorController::Condition& condition : transition.conditions) {
            const bool isTrigger = (*m_controller).parameters[condition.parameter].type == eParameterType::Trigger;
            if (isTrigger) SetFloat(condition.parameter, 0);
        }
        return Enter(layer, transition.to, transition.duration, transition.offset);
    }
}

void Animator::Enter(int layer, int state, float fadeSeconds, float normalizedTime) {
    // OnStateExit may change the controller, so the layer and the state are looked up only after
    // it.
    if (std::exchange(m_layers[layer].isEntered, false)) Notify(layer, &StateBehaviour::OnStateExit);
    LayerState& running = m_layers.at(layer);
    const AnimatorController::State& definition = m_controller->layers[layer].states.at(state);
    const std::optional<int> offset = definition.offsetParameter;
    const bool fades = fadeSeconds > 0;
    if (fades) {
        // The state left keeps the weight it has, even halfway through an earlier fade, and joins
        // those still fading.
        running.fadingOut.push_back(running.current);
    } else {
        running.fadingOut.clear();
    }
    running.current = {
        .state = state, .time = normalizedTime + (offset ? m_parameters[*offset] : 0), .weight = fades ? 0.0f : 1.0f};
    running.fadeLeft = fadeSeconds;
    running.isEntered = true;
    running.updates = m_states[running.firstState + state].updates;
    running.hasClips = definition.motion.clip || !definition.motion.blended.empty();
    // No count of exit times is negative, so the new state's transitions are tested at the next
    // chance.
    running.reachedExitTimes = -1;
    // Each layer has its own stretch of words: with two words a layer, layer 1 uses words 2 and 3.
    // The state's list may be shorter, so the rest is zeroed to drop the bits of the state before.
    const std::span<std::uint64_t> tested = std::span(m_tested).subspan(layer * m_parameterWords, m_parameterWords);
    std::ranges::fill(std::ranges::copy(definition.conditionParameters, tested.begin()).out, tested.end(), 0);
    Notify(layer, &StateBehaviour::OnStateEnter);
}

void Animator::Notify(int layer, void (StateBehaviour::*callback)(Animator&, const AnimatorStateInfo&)) {
    const LayerState& running = m_layers[layer];
    const std::vector<Ref<StateBehaviour>>& behaviours =
        m_states[running.firstState + running.current.state].behaviours;
    if (behaviours.empty()) return;
    // Taken once, so that every behaviour is told of the same state, even after one of them has
    // left it.
    const AnimatorStateInfo info = CurrentState(layer);
    // A copy, since a behaviour may change the state; a state has few, most often one, and this runs for each layer
    // in every frame.
    if (behaviours.size() == 1) {
        const Ref<StateBehaviour> behaviour = behaviours.front();
        Guarded(this, [&] { ((*behaviour).*callback)(*this, info); });
        return;
    }
    constexpr std::size_t kOnStack = 4;
    std::array<Ref<StateBehaviour>, kOnStack> onStack;
    std::vector<Ref<StateBehaviour>> onHeap;
    if (behaviours.size() > kOnStack) onHeap = behaviours;
    const std::span<const Ref<StateBehaviour>> copy =
        onHeap.empty() ? std::span(onStack.begin(), std::ranges::copy(behaviours, onStack.begin()).out)
                       : std::span<const Ref<StateBehaviour>>(onHeap);
    for (const Ref<StateBehaviour>& behaviour : copy) {
        Guarded(this, [&] { ((*behaviour).*callback)(*this, info); });
    }
}

// A state whose behaviours all decline updates is not asked again, even when it is entered later,
// as the answer is kept in m_states until SetController rebuilds them.
void Animator::UpdateState(int layer) {
    const int state = m_layers[layer].current.state;
    Notify(layer, &StateBehaviour::OnStateUpdate);
    // A behaviour may have changed the controller, and so the layers.
    if (layer >= std::ssize(m_layers) || state >= std::ssize((*m_controller).layers[layer].states)) return;
    StateRunning& running = m_states[m_layers[layer].firstState + state];
    running.updates = std::ranges::any_of(running.behaviours, &StateBehaviour::UpdatesState);
    // Unless a behaviour has left the state.
    if (m_layers[layer].current.state == state) m_layers[layer].updates = running.updates;
}

void Animator::Fade(LayerState& layer, float seconds) {
    if (layer.fadingOut.empty()) return;
    // Scales the weights so that a sum of 1 stays 1. With 0.4 seconds left and a step of 0.1, kept
    // is 0.75: an old weight of 1 becomes 0.75 and the new one 0.25. The next step, with 0.3 left,
    // keeps two thirds and gives 0.5 each.
    const float kept = seconds < layer.fadeLeft ? 1 - seconds / layer.fadeLeft : 0;
    layer.fadeLeft -= seconds;
    for (Playing& playing : layer.fadingOut) playing.weight *= kept;
    layer.current.weight *= kept;
    layer.current.weight += 1 - kept;
    if (kept == 0) layer.fadingOut.clear();
}

[[gnu::always_inline]] void Animator::AdvanceLayer(const AnimatorController::Layer& definition, LayerState& running,
                                                   float seconds, Pose& pose, std::vector<ClipSample>& samples,
                                                   RootMotion* root, std::vector<EventSpan>& events) {
    if (running.fadingOut.empty() && !running.hasClips) {
        // As a motion of no length: a frame is a whole play of it.
        running.current.length = 0;
        running.current.time += 1;
        return;
    }
    if (!running.fadingOut.empty()) Fade(running, seconds);
    StateRunning* const states = &m_states[running.firstState];
    samples.clear();
    // States fading out still play, so they add root motion and events too.
    for (Playing& playing : running.fadingOut)
        AdvanceState(definition, states, playing, seconds, samples, root, events);
    AdvanceState(definition, states, running.current, seconds, samples, root, events);
    if (samples.empty()) return;
    if (running.poseMask == kMaskUnknown) running.poseMask = pose.MaskOf(definition.mask);
    pose.AddLayer(samples, running.weight, running.poseMask);
}

[[gnu::always_inline]] void Animator::AdvanceState(const AnimatorController::Layer& definition, StateRunning* states,
                                                   Playing& playing, float seconds, std::vector<ClipSample>& samples,
                                                   RootMotion* motion, std::vector<EventSpan>& events) {
    const AnimatorController::State& state = definition.states[playing.state];
    // A blend's influences are worked out again only when what places it differs, and a single clip's never.
    Blended& blend = states[playing.state].blend;
    if (!blend.isKnown || !IsPlacedAsBefore(blend, state)) Collect(blend, state);

    playing.length = blend.length;
    const float stateSeconds = seconds * (state.speedParameter ? m_parameters[*state.speedParameter] : 1);
    const float before = playing.time;
    // Time is in plays of the blend: with a length of 2 seconds, a step of 0.1 adds 0.05.
    playing.time += playing.length > 0 ? stateSeconds / playing.length : 1;

    for (const BlendedClip& clip : blend.clips) {
        // Each clip goes through the same share of its own length: at time 0.5, clips of 1 and 2
        // seconds stand at 0.5 and 1 second.
        const float from = before * clip.length;
        const float to = playing.time * clip.length;
        samples.push_back({clip.clip, to, clip.weight * playing.weight});
        // A sum of motions begun at zero is never negative zero, so a clip without root motion would add nothing.
        if (motion && clip.hasRootMotion)
            AddMotion(*motion, clip.clip->MotionBetween(from, to), clip.weight * playing.weight);
        if (clip.sendsEvents) events.push_back({clip.clip, from, to});
    }
}

bool Animator::IsPlacedAsBefore(const Blended& blend, const AnimatorController::State& state) const {
    const std::vector<int>& parameters = state.blendParameters;
    if (parameters.size() > Blended::kKept) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Compares bits, so an unchanged NaN equals itself and does not bring on a new collection
        // in each frame, while 0 and -0 count as different.
        if (std::bit_cast<std::uint32_t>(m_parameters[parameters[i]]) != std::bit_cast<std::uint32_t>(blend.at[i]))
            return false;
    }
    return true;
}

void Animator::Collect(Blended& blend, const AnimatorController::State& state) {
    const std::vector<int>& parameters = state.blendParameters;
    for (std::size_t i = 0; i < std::min(parameters.size(), Blended::kKept); ++i)
        blend.at[i] = m_parameters[parameters[i]];
    std::vector<AnimatorController::WeightedClip>& weighted = *g_collected;
    weighted.clear();
    state.motion.Collect(m_parameters, 1, weighted);
    // Becomes the length of one play. Clips of 1 and 2 seconds at speed 1 with weights 0.75 and
    // 0.25 give 0.75 + 0.5 = 1.25 seconds; at speed 2 each would add half as much.
    blend.length = 0;
    blend.clips.clear();
    const AnimatorController::WeightedClip* strongest = nullptr;
    for (const AnimatorController::WeightedClip& collected : weighted) {
        const AnimationClip& clip = *collected.clip;
        // The clips of a blend share one normalised time, so that their steps stay together.
        blend.length += collected.weight * clip.length / collected.speed;
        if (!strongest || collected.weight > strongest->weight) strongest = &collected;
        blend.clips.push_back(
            {.clip = &clip, .weight = collected.weight, .length = clip.length, .hasRootMotion = clip.HasRootMotion()});
    }
    // The events of the first clip of the greatest weight are sent.
    if (strongest && !strongest->clip->events.empty()) {
        for (BlendedClip& clip : blend.clips) clip.sendsEvents = clip.clip == strongest->clip;
    }
    blend.isKnown = true;
}

void Animator::Override(const ClipSample& sample, float previousTime) {
    // AdvanceAll passes over a disabled animator, so overrides taken now would pile up instead of
    // being laid and cleared.
    if (!IsActiveAndEnabled()) return;
    m_overrides.push_back(sample);
    AddMotion(m_overrideMotion, sample.clip->MotionBetween(previousTime, sample.time), sample.weight);
    // Goes out at once, unlike the layers' events, so handlers run before this sample is posed.
    sample.clip->SendEventsBetween(previousTime, sample.time, *GetSceneObject());
}

void Animator::ApplyOverrides(Pose& pose, RootMotion& motion) {
    // Without overrides, the layers' motion stands as it is.
    if (m_overrides.empty()) return;
    // The layers' motion gives way by the same weight: overrides of 0.6 in all leave it 0.4, and 1
    // or more leave nothing.
    float overridden = 0;
    for (const ClipSample& sample : m_overrides) overridden += sample.weight;
    AddMotion(m_overrideMotion, motion, 1 - Clamp01(overridden));
    motion = std::exchange(m_overrideMotion, {});
    pose.AddLayer(m_overrides);
    m_overrides.clear();
}

void Animator::Move(const RootMotion& motion) const {
    if (motion.offset == Vector3(0) && motion.yaw == 0) return;
    Transform& transform = *GetTransform();
    // The offset is meant for the rotation from before the turn, so the position must be set
    // first. Scaling and then rotating bring the offset from the object's own space into its
    // parent's.
    if (motion.offset != Vector3(0)) {
        transform.SetLocalPosition(transform.LocalPosition() +
                                   transform.LocalRotation() * (motion.offset * transform.LocalScale()));
    }
    if (motion.yaw != 0) transform.SetLocalRotation(transform.LocalRotation() * AngleAxis(motion.yaw, Axis::Up));
}

}  // namespace Engine
