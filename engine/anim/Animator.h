#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/anim/StateBehaviour.h"

namespace Engine {

/// Runs a controller over the objects below it. It runs whether or not anything is drawn, since root motion and the
/// places of bones feed the game. Disabling it returns it to its first states and parameters.
class Animator final : public Component {
public:
    /// What a controller may skip while nothing draws it. Every animator is evaluated in every frame all the same,
    /// since the game reads its root motion and bones; a controller asks for the mode that it needs on screen.
    ENGINE_ENUM(eCullingMode, AlwaysAnimate, CullUpdateTransforms, CullCompletely);

    static void Describe(Type<Animator>& type);

    const Ref<AnimatorController>& Controller() const { return m_controller; }
    void SetController(const Ref<AnimatorController>& controller);

    // An unknown name is logged as an error, and reads as zero.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetBool(std::string_view name, bool value) { SetFloat(name, value); }
    /// It stays set until a transition uses it.
    void SetTrigger(const std::string& name) { SetFloat(name, 1); }
    void ResetTrigger(std::string_view name) { SetFloat(name, 0); }
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const { return ToInt(GetFloat(name)); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }

    /// The index by which a parameter is set many times a frame without its name being looked up; it holds while the
    /// controller stays. An unknown name is logged as an error, and gives none.
    std::optional<int> ParameterIndex(std::string_view name) const { return RequireParameter(name); }
    void SetFloat(int parameter, float value) {
        float& held = m_parameters.at(parameter);
        if (held != value) MarkSet(parameter);
        held = value;
    }
    void SetBool(int parameter, bool value) { SetFloat(parameter, value); }
    float GetFloat(int parameter) const { return m_parameters.at(parameter); }

    /// Goes to the state, in the first layer that has it, at once or over `fadeSeconds`.
    void Play(const std::string& state, float fadeSeconds = 0, float normalizedTime = 0);
    /// During a transition, its destination.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return !m_layers.at(layer).fadingOut.empty(); }
    void SetLayerWeight(int layer, float weight) { m_layers.at(layer).weight = weight; }

    /// Returns to the first states and parameters.
    void Rebind();
    /// Moves on by this much time and poses the objects, at once.
    void Evaluate(float seconds);
    void Advance();

    /// Lays a clip over the controller's pose, and over its root motion, for the next evaluation only.
    void Override(const ClipSample& sample, float previousTime);

    float speed = 1;
    eCullingMode cullingMode = eCullingMode::AlwaysAnimate;
    bool unscaledTime = false;
    /// Whether the first layer's root motion moves and turns this object.
    bool applyRootMotion = true;

private:
    struct Playing {
        int state = 0;
        float time = 0;  ///< Normalised.
        float length = 0;
        float weight = 1;
    };

    /// A clip of a blend, with what each frame reads of it, so that the clip itself is looked at only for its root
    /// motion and events.
    struct BlendedClip {
        const AnimationClip* clip = nullptr;
        float weight = 0;
        float length = 0;  ///< The clip's.
        bool hasRootMotion = false;
        /// Whether it is the blend's first clip of the greatest weight, whose events are sent, and has any.
        bool sendsEvents = false;
    };

    /// A state's clips, and the values of the parameters that placed them among its blends, bit for bit.
    struct Blended {
        /// The most parameters whose values are kept beside the clips; a blend placed by more, which no controller
        /// has yet, is collected in every frame.
        static constexpr std::size_t kKept = 4;

        bool isKnown = false;
        float length = 0;  ///< Seconds, of the clips weighed together.
        std::array<float, kKept> at{};
        std::vector<BlendedClip> clips;
    };

    /// What a state needs in every frame that it plays, together, since the states of many animators are met in
    /// turn within a frame.
    struct StateRunning {
        /// Whether a behaviour of it may act in every frame; each tells once that it does not.
        bool updates = false;
        Blended blend;
        std::vector<Ref<StateBehaviour>> behaviours;
    };

    /// A layer's mask before the pose has been asked its number, which is never below `Pose::kNoMask`.
    static constexpr int kMaskUnknown = Pose::kNoMask - 1;

    /// What each frame reads of a layer, in a cache line of its own, so that a layer whose state neither updates nor
    /// lays a clip reads nothing else of the animator's own.
    struct alignas(64) LayerState {
        Playing current;
        std::vector<Playing> fadingOut;  ///< Oldest first; mostly none.
        float fadeLeft = 0;
        float weight = 1;
        /// The pose's number for the layer's mask, once it has laid the layer.
        int poseMask = kMaskUnknown;
        int firstState = 0;  ///< In `m_states`.
        /// How many of the current state's exit times its time had reached when its transitions were last tried and
        /// none was taken (none: try them).
        int reachedExitTimes = -1;
        bool isEntered = false;
        /// The current state's: whether it updates, as its record says, and whether its motion has any clip to lay
        /// (one without only counts its frames).
        bool updates = false;
        bool hasClips = false;
        /// Whether a parameter that the current state's transitions test has been set to another value since they
        /// were last tried.
        bool isTestedSet = false;
    };
    static_assert(sizeof(LayerState) == 64);

    struct EventSpan {
        Ref<const AnimationClip> clip;
        float from, to;
    };

    void Awake() override;
    void OnDisable() override { Rebind(); }

    std::optional<int> RequireParameter(std::string_view name) const;
    void MarkSet(int parameter) {
        const std::uint64_t bit = std::uint64_t(1) << (parameter % 64);
        std::size_t word = parameter / 64;
        for (LayerState& layer : m_layers) {
            if ((m_tested[word] & bit) != 0) layer.isTestedSet = true;
            word += m_parameterWords;
        }
    }
    /// Whether the current state's transitions may hold where none did when they were last tried.
    bool IsTransitionDue(int layer, const AnimatorController::State& state);
    static int ReachedExitTimes(const AnimatorController::State& state, float time);
    /// Tries the current state's transitions, and takes the first that holds.
    void TakeTransition(int layer);
    void Enter(int layer, int state, float fadeSeconds, float normalizedTime);
    void Notify(int layer, void (StateBehaviour::*callback)(Animator&, const AnimatorStateInfo&));
    /// Tells the current state's behaviours of the frame, and learns whether any of them still acts in it.
    void UpdateState(int layer);
    /// Whether the parameters that place the state's motion among its blends are those that placed its clips, bit
    /// for bit.
    bool IsPlacedAsBefore(const Blended& blend, const AnimatorController::State& state) const;
    void Collect(Blended& blend, const AnimatorController::State& state);
    static void Fade(LayerState& layer, float seconds);
    /// Moves the layer's states on and lays their samples on the pose, gathering in `samples`; given where, adds their
    /// root motion to it.
    void AdvanceLayer(const AnimatorController::Layer& definition, LayerState& running, float seconds, Pose& pose,
                      std::vector<ClipSample>& samples, RootMotion* root, std::vector<EventSpan>& events);
    /// Moves a state that plays in the layer on, and gathers its samples, its events and, given where, its root motion.
    void AdvanceState(const AnimatorController::Layer& definition, StateRunning* states, Playing& playing,
                      float seconds, std::vector<ClipSample>& samples, RootMotion* motion,
                      std::vector<EventSpan>& events);
    void ApplyOverrides(Pose& pose, RootMotion& motion);
    void Move(const RootMotion& motion) const;

    Ref<AnimatorController> m_controller;
    std::vector<float> m_parameters;
    std::vector<LayerState> m_layers;
    std::vector<StateRunning> m_states;  ///< Each layer's, from its first.
    /// The parameters that each layer's current state's transitions test, one bit each by index: by layer, then
    /// parameter, so that setting one finds the layers that it concerns.
    std::vector<std::uint64_t> m_tested;
    std::size_t m_parameterWords = 0;
    std::vector<ClipSample> m_overrides;
    RootMotion m_overrideMotion;
    /// Last, since what it reads in every frame comes first in it, after what the animator reads.
    std::optional<Pose> m_pose;
};

}  // namespace Engine
