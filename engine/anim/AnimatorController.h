#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Xml.h"

namespace Engine {

ENGINE_ENUM(eParameterType, Float, Int, Bool, Trigger);

/// The states of an Animator and the rules for moving between them. docs/assets.md gives the format.
/// Parameters of every type are held as floats, and referred to by their index.
class AnimatorController final : public Object {
public:
    struct Parameter {
        std::string name;
        eParameterType type = eParameterType::Float;
        float initial = 0;
    };

    struct WeightedClip {
        const AnimationClip* clip = nullptr;
        float weight = 0;
        float speed = 1;
    };

    /// A clip, or a blend of motions by where one or two parameters lie among their places.
    struct Motion {
        void Collect(std::span<const float> parameters, float weight, std::vector<WeightedClip>& clips) const;
        /// Works out what the blend's influences need of its motions' places, once they are all there.
        void FindNeighbours();

        Ref<AnimationClip> clip;
        float speed = 1;
        Vector2 place{0};
        int x = 0;  ///< A blend's parameters: its motions lie along x, and along y too if it has two.
        std::optional<int> y;
        std::vector<Motion> blended;

    private:
        /// A motion's neighbours four at a time, side by side, so that the four bound its influence at once: from
        /// the motion to another at a different place, and the square of its length. A group that the neighbours
        /// do not fill is filled with bounds of 1, which bound nothing.
        static constexpr std::size_t kGroup = 4;
        struct Neighbours {
            std::array<float, kGroup> x{}, y{};
            std::array<float, kGroup> sqrLength{1, 1, 1, 1};
        };

        /// A motion that weighs anything at a point, and its influence there. Left unset, so that a blend keeps a
        /// few at hand without writing them all first.
        struct Influence {
            std::size_t motion;
            float influence;
        };
        /// Writes the influence of each motion that weighs anything at the point, in their order, and returns how
        /// many do; `total` gets the sum of the influences.
        std::size_t Influences(Vector2 point, std::span<Influence> influences, float& total) const;

        /// Each motion's place and its neighbours, nearest first, from `first` up to `end`.
        struct Candidate {
            Vector2 place;
            std::size_t first, end;
        };
        std::vector<Neighbours> m_neighbours;
        std::vector<Candidate> m_candidates;

        /// A grid over a blend of many motions in two parameters. Each of its cells keeps the motions that may weigh
        /// anything inside it, found the first time that a point falls in it; each of the others has a neighbour that
        /// takes it to nothing all over the cell by far more than rounding could undo, so it is not worked out there.
        struct Grid {
            Vector2 origin{0};
            float cell = 0;  ///< The side of a cell; 0 without a grid.
            int columns = 0, rows = 0;
            /// By row, then column: the motions, one bit each, and the top bit once they are found.
            mutable std::vector<std::uint32_t> weighing;
        };
        void MakeGrid();
        std::uint32_t MayWeigh(int column, int row) const;

        Grid m_grid;
    };

    struct Condition {
        enum class eTest { Above, Below, Equal, NotEqual };

        bool Holds(std::span<const float> parameters) const {
            const float value = parameters[parameter];
            switch (test) {
                case eTest::Above: return value > threshold;
                case eTest::Below: return value < threshold;
                case eTest::Equal: return value == threshold;
                case eTest::NotEqual: break;
            }
            return value != threshold;
        }

        int parameter = 0;
        eTest test = eTest::NotEqual;
        float threshold = 0;
    };

    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0;             ///< Seconds.
        std::optional<float> exitTime;  ///< The share of the source state that must have played.
        float offset = 0;               ///< The share of the destination that is skipped.
    };

    struct State {
        std::string name;
        Motion motion;
        std::optional<int> speedParameter, offsetParameter;
        std::vector<Transition> transitions;  ///< In order of priority: the layer's, then its own.
        std::vector<XmlNode> behaviours;
        /// What making each behaviour read from its element, for the next animator that enters the controller. The
        /// animator fills it; the elements do not change once read.
        mutable std::vector<KeptFields> behaviourFields;

        /// What the transitions read, so that an animator tries them again only once that differs: the parameters of
        /// their conditions, one bit each by index, and their exit times, lowest first.
        std::vector<std::uint64_t> conditionParameters;
        std::vector<float> exitTimes;
        /// The parameters that place the motion among those of its blends, so that its clips are collected again
        /// only once one of them differs.
        std::vector<int> blendParameters;
    };

    struct Layer {
        float weight = 1;
        std::vector<std::string> mask;
        std::vector<State> states;  ///< The first is the start.
    };

    explicit AnimatorController(const XmlNode& element);

    std::optional<int> FindParameter(std::string_view name) const;

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

private:
    void ReadParameter(const XmlNode& element);
    Layer ReadLayer(const XmlNode& element) const;
    void ReadState(const XmlNode& element, const Layer& layer, State& state) const;
    void ReadSharedTransition(const XmlNode& element, Layer& layer) const;
    Motion ReadMotion(const XmlNode& element) const;
    Transition ReadTransition(const XmlNode& element, const Layer& layer) const;
    Condition ReadCondition(const XmlAttribute& text) const;
    int RequireParameter(const XmlAttribute& name) const;
    std::optional<int> OptionalParameter(const XmlNode& element, std::string_view attribute) const;
    Ref<AnimationClip> RequireClip(const XmlAttribute& name) const;

    /// Hashes text and views of it alike, so that a lookup by view makes no string.
    struct NameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    std::vector<Ref<AnimationClip>> m_clips;
    /// Parameters are set by name many times a frame, and a controller has dozens.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_parameterIndex;
};

}  // namespace Engine
