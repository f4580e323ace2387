/*
 * Turns a controller's XML element into layers, states, transitions and blends that refer to one
 * another by index, and weighs a blend's clips for given parameter values. Reading runs from the
 * constructor down through ReadLayer, ReadState and ReadMotion, and names become indices on the
 * way, so a parameter has to stand before the layer that uses it. ReadMotion finishes a blend with
 * FindNeighbours, which lays out its bounds and perhaps a grid. Collect later relies on both:
 * Influences works out the bounds, and MayWeigh rules motions out by grid cell. Weighing changes
 * nothing in the controller but those cells.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "engine/anim/StateBehaviour.h"
#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

using Layer = AnimatorController::Layer;
using State = AnimatorController::State;
using Texts = std::vector<std::string>;

const XmlAssetLoader<AnimatorController> g_loader("AnimatorController", &Make<AnimatorController, const XmlNode&>,
                                                  eAssetLife::AcrossResets);

// Goes down through nested blends, since a parameter of an inner blend moves the weights as well.
// A plain clip adds none. The same index may be added several times; ReadLayer drops the repeats.
void AddBlendParameters(const AnimatorController::Motion& motion, std::vector<int>& parameters) {
    if (motion.blended.empty()) return;
    parameters.push_back(motion.x);
    if (motion.y) parameters.push_back(*motion.y);
    for (const AnimatorController::Motion& blended : motion.blended) AddBlendParameters(blended, parameters);
}

// If two states share a name, the first is found. Fail must not return, or the index just past the
// last state would be handed out.
int RequireState(const Layer& layer, const std::string& name, const AssetLocation& location) {
    const auto state = std::ranges::find(layer.states, name, &State::name);
    if (state == layer.states.end()) location.Fail("unknown state '" + name + "'");
    return static_cast<int>(state - layer.states.begin());
}

}  // namespace

// Adds to `clips` without clearing it. Dividing each influence by their total makes the shares add
// up to `weight`: influences of 0.5 and 0.25 under a weight of 1 become 2/3 and 1/3. A nested
// blend gets its share as its own weight and divides that further.
void AnimatorController::Motion::Collect(std::span<const float> parameters, float weight,
                                         std::vector<WeightedClip>& clips) const {
    if (clip) clips.push_back({clip.Get(), weight, speed});
    if (blended.empty()) return;
    const Vector2 point(parameters[x], y ? parameters[*y] : 0);

    // Each influence looks at every other motion, so it is worked out once.
    constexpr std::size_t kOnStack = 16;
    std::array<Influence, kOnStack> onStack;
    std::vector<Influence> onHeap;
    // Influences may write one entry for each motion, so the span needs room for them all; up to
    // 16 motions need no allocation.
    if (blended.size() > kOnStack) onHeap.resize(blended.size());
    const std::span<Influence> influences = onHeap.empty() ? std::span(onStack) : std::span(onHeap);
    float total = 0;
    const std::size_t count = Influences(point, influences, total);
    // The total cannot be zero inside the loop, as only influences above 0 are counted.
    for (const auto& [i, influence] : influences.first(count)) {
        const Motion& motion = blended[i];
        if (!motion.blended.empty()) {
            motion.Collect(parameters, weight * influence / total, clips);
        } else if (motion.clip) {
            clips.push_back({motion.clip.Get(), weight * influence / total, motion.speed});
        }
    }
}

// Has to run again whenever a motion is added or a place changes, since Influences reads the
// places from here and not from `blended`. Candidates refer to their groups by index, so they
// still hold when the motion is copied or moved.
void AnimatorController::Motion::FindNeighbours() {
    m_neighbours.clear();
    m_candidates.clear();
    struct Neighbour {
        Vector2 towards;
        float sqrLength;
    };
    std::vector<Neighbour> neighbours;
    for (const Motion& candidate : blended) {
        neighbours.clear();
        for (const Motion& other : blended) {
            const Vector2 towards = other.place - candidate.place;
            // A motion at the same place, the candidate itself included, has no direction and a
            // length of 0, which would be divided by later. Two motions at one place therefore do
            // not bound each other, and share the weight equally.
            if (towards != Vector2(0)) neighbours.push_back({towards, SqrLength(towards)});
        }
        // The nearest bound the influence most tightly, so they come first.
        std::ranges::stable_sort(neighbours, {}, &Neighbour::sqrLength);
        const std::size_t first = m_neighbours.size();
        for (std::size_t i = 0; i < neighbours.size(); ++i) {
            // Five neighbours make two groups, the second with three places left at their
            // defaults, whose bound is 1 - 0 / 1 = 1. A candidate without neighbours gets no
            // group, so `first` equals `end` and its influence stays 1.
            if (i % kGroup == 0) m_neighbours.emplace_back();
            m_neighbours.back().x[i % kGroup] = neighbours[i].towards.x;
            m_neighbours.back().y[i % kGroup] = neighbours[i].towards.y;
            m_neighbours.back().sqrLength[i % kGroup] = neighbours[i].sqrLength;
        }
        m_candidates.push_back({candidate.place, first, m_neighbours.size()});
    }
    MakeGrid();
}

void AnimatorController::Motion::MakeGrid() {
    constexpr std::size_t kFewest = 6;
    constexpr float kFarthest = 64;
    constexpr int kMostCells = 4096;
    // Clearing it first means that each early return below leaves a cell of 0, which Influences
    // takes as no grid.
    m_grid = {};
    // A cell's mask has 32 bits and the top one marks it as found, so 31 motions are the most that
    // fit.
    if (!y || blended.size() < kFewest || blended.size() >= 32) return;
    Vector2 low(blended.front().place), high(low);
    float nearest = kFarthest;
    for (const Motion& motion : blended) {
        if (std::abs(motion.place.x) > kFarthest || std::abs(motion.place.y) > kFarthest) return;
        low = glm::min(low, motion.place);
        high = glm::max(high, motion.place);
        for (const Motion& other : blended) {
            // Motions at one place are passed over, or the nearest distance, and with it the cell,
            // would be 0.
            if (other.place != motion.place) nearest = std::min(nearest, Length(other.place - motion.place));
        }
    }
    // Half as far again beyond the places on each side, in cells of half the nearest two.
    const Vector2 size = high - low;
    // Places from (-1, -1) to (1, 1), the nearest two 1 apart, give an origin of (-2, -2) and
    // cells of 0.5, so 8 columns and 8 rows reach up to (2, 2).
    m_grid.origin = low - size / 2.0f;
    m_grid.cell = nearest / 2;
    while (std::ceil(2 * size.x / m_grid.cell) * std::ceil(2 * size.y / m_grid.cell) > kMostCells) m_grid.cell *= 2;
    // Places in a line along one axis have a size of 0 across it, which would give no column or no
    // row.
    m_grid.columns = std::max(1, static_cast<int>(std::ceil(2 * size.x / m_grid.cell)));
    m_grid.rows = std::max(1, static_cast<int>(std::ceil(2 * size.y / m_grid.cell)));
    // Zero lacks the found bit, so each cell is worked out when it is first asked for.
    m_grid.weighing.assign(static_cast<std::size_t>(m_grid.columns * m_grid.rows), 0);
}

// The column and row must lie inside the grid; they are not checked here. The result carries the
// found bit too, which the caller has to mask away. Although const, it writes the cell on the
// first call for it.
std::uint32_t AnimatorController::Motion::MayWeigh(int column, int row) const {
    constexpr std::uint32_t kFound = 1u << 31;
    std::uint32_t& weighing = m_grid.weighing[static_cast<std::size_t>(row * m_grid.columns + column)];
    if ((weighing & kFound) != 0) return weighing;
    // The cell, widened by a hundredth of it for a point rounded into it from beside it. Each bound falls in a
    // straight line, so it is highest at a corner, and a bound below zero at all four, by ten thousand times what
    // rounding the sums may lose, is below zero all over it.
    const double cell = m_grid.cell;
    const double left = m_grid.origin.x + column * cell - cell / 100, right = left + cell * 1.02;
    const double bottom = m_grid.origin.y + row * cell - cell / 100, top = bottom + cell * 1.02;
    const std::array<std::array<double, 2>, 4> corners{{{left, bottom}, {right, bottom}, {left, top}, {right, top}}};
    weighing = kFound;
    for (std::size_t candidate = 0; candidate < m_candidates.size(); ++candidate) {
        const Candidate& motion = m_candidates[candidate];
        // The same bound as in Influences, but in doubles. For a motion at the origin with a
        // neighbour at (2, 0), a corner at x = 2.5 gives 1 - 5 / 4 = -0.25; if the other corners
        // are below zero as well, the motion weighs nothing in the cell.
        const auto isNoneAllOver = [&](const Neighbours& group, std::size_t k) {
            return std::ranges::all_of(corners, [&](const std::array<double, 2>& corner) {
                const double x = corner[0] - motion.place.x, y = corner[1] - motion.place.y;
                const double bound = 1 - (x * group.x[k] + y * group.y[k]) / group.sqrLength[k];
                // The size of the terms that are summed, so that the margin grows with the
                // coordinates as their rounding does.
                const double scale = 1 + ((std::abs(corner[0]) + std::abs(motion.place.x)) * std::abs(group.x[k]) +
                                          (std::abs(corner[1]) + std::abs(motion.place.y)) * std::abs(group.y[k])) /
                                             group.sqrLength[k];
                return bound < -1e-4 * scale;
            });
        };
        bool isNone = false;
        for (std::size_t i = motion.first; i < motion.end && !isNone; ++i) {
            for (std::size_t k = 0; k < kGroup && !isNone; ++k) isNone = isNoneAllOver(m_neighbours[i], k);
        }
        // Keeping a motion that turns out to weigh nothing only costs time, as Influences still
        // works it out. Dropping one that does weigh something would change the blend, so doubtful
        // cases are kept.
        if (!isNone) weighing |= 1u << candidate;
    }
    return weighing;
}

/// Each is 1 at its motion's place, falling in a straight line to 0 at each neighbour's. Once it is down to 0, no
/// other neighbour can raise it again.
std::size_t AnimatorController::Motion::Influences(Vector2 point, std::span<Influence> influences, float& total) const {
    // Every motion is tried when there is no grid or the point lies outside it.
    std::uint32_t mayWeigh = ~0u;
    if (m_grid.cell > 0) {
        const float column = (point.x - m_grid.origin.x) / m_grid.cell;
        const float row = (point.y - m_grid.origin.y) / m_grid.cell;
        // Compared as floats before the cast: -0.5 would be cut to column 0, and a value too large
        // for an int, or NaN, has no defined result.
        if (column >= 0 && column < static_cast<float>(m_grid.columns) && row >= 0 &&
            row < static_cast<float>(m_grid.rows))
            mayWeigh = MayWeigh(static_cast<int>(column), static_cast<int>(row));
    }
    std::size_t count = 0;
    const auto weigh = [&](std::size_t candidate) {
        const auto [place, first, end] = m_candidates[candidate];
        const Vector2 offset = point - place;
        // Each of the four keeps the least bound that it has met, as one bound after another would.
        std::array<float, kGroup> least{1, 1, 1, 1};
        for (std::size_t i = first; i < end; ++i) {
            const Neighbours& group = m_neighbours[i];
            bool isNone = false;
            for (std::size_t k = 0; k < kGroup; ++k) {
                least[k] = std::min(least[k], 1 - (offset.x * group.x[k] + offset.y * group.y[k]) / group.sqrLength[k]);
                isNone |= least[k] <= 0;
            }
            // Tested once a group, not once a neighbour, so that the four are worked out without a
            // branch. With the nearest first, a motion far from the point mostly leaves early.
            if (isNone) return;
        }
        // A motion that weighs nothing adds nothing to the sum.
        const float influence = std::min(std::min(least[0], least[1]), std::min(least[2], least[3]));
        influences[count++] = {candidate, influence};
        total += influence;
    };
    // A grid's cells are kept only for blends of fewer than 32 motions, one bit each.
    if (m_candidates.size() < 32) {
        // The mask keeps one bit for each motion and drops the found bit: 7 motions give 127.
        // Clearing the lowest set bit on each turn visits the motions in their order. The size
        // must be below 32 here, as a shift by 32 is undefined.
        for (std::uint32_t left = mayWeigh & ((1u << m_candidates.size()) - 1); left != 0; left &= left - 1)
            weigh(static_cast<std::size_t>(std::countr_zero(left)));
    } else {
        for (std::size_t candidate = 0; candidate < m_candidates.size(); ++candidate) weigh(candidate);
    }
    return count;
}

AnimatorController::AnimatorController(const XmlNode& element) {
    element.AllowOnly({"model"});
    for (const XmlNode& child : element.children) {
        if (child.name == "Parameter") {
            ReadParameter(child);
        } else if (child.name == "Clip") {
            m_clips.push_back(Make<AnimationClip>(child, element.Get("model")));
        } else if (child.name == "Layer") {
            // Reads with the parameters and clips gathered so far, so the order of the children
            // matters.
            layers.push_back(ReadLayer(child));
        } else {
            child.Fail("a controller holds <Parameter>, <Clip> and <Layer>, not <" + child.name + ">");
        }
    }
    if (layers.empty()) element.Fail("a controller needs a layer");
}

std::optional<int> AnimatorController::FindParameter(std::string_view name) const {
    const auto parameter = m_parameterIndex.find(name);
    return parameter != m_parameterIndex.end() ? std::optional(parameter->second) : std::nullopt;
}

void AnimatorController::ReadParameter(const XmlNode& element) {
    element.AllowOnly({"name", "type", "value"});
    const FieldReader reader;
    const std::string& name = element.Require("name").value;
    if (FindParameter(name)) element.Fail("there is already a parameter '" + name + "'");
    // The index is the place that the parameter is about to take in `parameters`, so this must
    // come before the push: the third parameter gets 2. The two must grow together.
    m_parameterIndex.emplace(name, static_cast<int>(parameters.size()));
    parameters.push_back(
        {name, reader.Get(element, "type", eParameterType::Float), reader.Get<Value>(element, "value").ToFloat()});
}

Layer AnimatorController::ReadLayer(const XmlNode& element) const {
    element.AllowOnly({"name", "weight", "mask"});
    Layer layer{FieldReader().Get(element, "weight", 1.0f), FieldReader().Get<Texts>(element, "mask")};
    // All states are named before anything else is read, so that a transition may lead to a state
    // further down. The vector does not grow after this, which keeps the iterator and references
    // below valid.
    for (const XmlNode& child : element.children) {
        if (child.name == "State") layer.states.push_back({child.Require("name").value});
    }
    if (layer.states.empty()) element.Fail("a layer needs a state");
    // Shared transitions are added before the states' own, wherever they stand in the layer, and
    // so come first in priority.
    for (const XmlNode& child : element.children) {
        if (child.name != "State") ReadSharedTransition(child, layer);
    }
    auto state = layer.states.begin();
    for (const XmlNode& child : element.children) {
        // The iterator keeps step with the elements because the first pass made one state for each
        // <State>, in the same order.
        if (child.name == "State") ReadState(child, layer, *state++);
    }
    for (State& each : layer.states) {
        for (const Transition& transition : each.transitions) {
            for (const Condition& condition : transition.conditions) {
                // Parameter 70 is bit 6 of word 1. The words reach only as far as the highest
                // parameter tested, and there are none if no condition tests any.
                const auto word = static_cast<std::size_t>(condition.parameter) / 64;
                if (word >= each.conditionParameters.size()) each.conditionParameters.resize(word + 1);
                each.conditionParameters[word] |= std::uint64_t(1) << (condition.parameter % 64);
            }
            if (transition.exitTime) each.exitTimes.push_back(*transition.exitTime);
        }
        std::ranges::sort(each.exitTimes);
        AddBlendParameters(each.motion, each.blendParameters);
        // Sorted first because `unique` drops only repeats that lie side by side: 2, 0, 2 becomes
        // 0, 2.
        std::ranges::sort(each.blendParameters);
        each.blendParameters.erase(std::ranges::unique(each.blendParameters).begin(), each.blendParameters.end());
    }
    return layer;
}

void AnimatorController::ReadSharedTransition(const XmlNode& element, Layer& layer) const {
    if (element.name != "Transition")
        element.Fail("a layer holds <State> and <Transition>, not <" + element.name + ">");
    // A copy, since `from` has to be taken out before ReadTransition, which does not allow that
    // attribute.
    XmlNode own = element;
    const std::optional<XmlAttribute> from = own.Take("from");
    const Transition transition = ReadTransition(own, layer);
    if (from) {
        for (const std::string& name : FieldReader().As<Texts>(*from)) {
            // A state named here gets the transition even if it leads back to itself; the test
            // below applies only without `from`.
            layer.states[RequireState(layer, name, from->location)].transitions.push_back(transition);
        }
        return;
    }
    // A trigger may restart the state that it leads to; anything else would do so every frame.
    const bool hasTrigger = std::ranges::any_of(transition.conditions, [this](const Condition& condition) {
        return parameters[condition.parameter].type == eParameterType::Trigger;
    });
    for (int state = 0; state < std::ssize(layer.states); ++state) {
        // With three states and a destination of 1, a transition on a float goes to states 0 and
        // 2, and one on a trigger to all three.
        if (hasTrigger || state != transition.to) layer.states[state].transitions.push_back(transition);
    }
}

void AnimatorController::ReadState(const XmlNode& element, const Layer& layer, State& state) const {
    element.AllowOnly({"name", "clip", "speed", "speedParameter", "offsetParameter"});
    if (const XmlAttribute* clip = element.Find("clip")) state.motion.clip = RequireClip(*clip);
    state.motion.speed = FieldReader().Get(element, "speed", 1.0f);
    state.speedParameter = OptionalParameter(element, "speedParameter");
    state.offsetParameter = OptionalParameter(element, "offsetParameter");
    for (const XmlNode& child : element.children) {
        if (child.name == "Blend") {
            // Takes the place of the whole motion, so inside a blend each clip's speed comes from
            // its own element.
            state.motion = ReadMotion(child);
        } else if (child.name == "Transition") {
            state.transitions.push_back(ReadTransition(child, layer));
        } else {
            // Any other element is taken as a behaviour. The object made here is dropped and only
            // the element is kept, since each animator holds behaviours of its own.
            FieldReader().Create<StateBehaviour>(child);
            state.behaviours.push_back(child);
        }
    }
}

AnimatorController::Motion AnimatorController::ReadMotion(const XmlNode& element) const {
    const FieldReader reader;
    Motion motion;
    const std::string place = element.Get("at", "0");
    // A place with one number, such as "0.5", is read as "0.5 0", which puts it on the line y = 0,
    // where Collect puts the point of a blend without `y`.
    motion.place = reader.As<Vector2>({"at", Contains(place, " ") ? place : place + " 0", element.location});
    if (element.name != "Blend") {
        element.AllowOnly({"at", "clip", "speed"});
        motion.clip = RequireClip(element.Require("clip"));
        motion.speed = reader.Get(element, "speed", 1.0f);
        return motion;
    }
    element.AllowOnly({"at", "x", "y"});
    motion.x = RequireParameter(element.Require("x"));
    motion.y = OptionalParameter(element, "y");
    for (const XmlNode& child : element.children) motion.blended.push_back(ReadMotion(child));
    // Only now are all the places known; nested blends have already done the same in their own
    // call.
    motion.FindNeighbours();
    return motion;
}

AnimatorController::Transition AnimatorController::ReadTransition(const XmlNode& element, const Layer& layer) const {
    element.AllowOnly({"to", "when", "duration", "exitTime", "offset"});
    const FieldReader reader;
    Transition transition{.to = RequireState(layer, element.Require("to").value, element.location),
                          .duration = reader.Get(element, "duration", 0.0f),
                          .exitTime = reader.Get<std::optional<float>>(element, "exitTime"),
                          .offset = reader.Get(element, "offset", 0.0f)};
    for (const std::string& condition : reader.Get<Texts>(element, "when")) {
        transition.conditions.push_back(ReadCondition({"when", condition, element.location}));
    }
    // Without this, a transition with neither a condition nor an exit time would have nothing to
    // wait for. It now waits until the state has played once through.
    if (transition.conditions.empty() && !transition.exitTime) transition.exitTime = 1;
    return transition;
}

AnimatorController::Condition AnimatorController::ReadCondition(const XmlAttribute& text) const {
    using enum Condition::eTest;
    static const std::map<std::string, Condition::eTest> Tests{
        {"above", Above}, {"below", Below}, {"is", Equal}, {"isnt", NotEqual}};
    const Texts words = SplitNonEmpty(text.value, " \n");
    const auto word = [&](std::size_t index) { return XmlAttribute{text.name, words[index], text.location}; };
    // "grounded" holds when the parameter is not 0, "not grounded" when it is 0, and "speed above
    // 0.1" compares with the number.
    if (words.size() == 1) return {RequireParameter(word(0)), NotEqual, 0};
    if (words.size() == 2 && words[0] == "not") return {RequireParameter(word(1)), Equal, 0};
    // The count is tested first, so that words[1] is not read from a shorter text; an empty
    // condition fails here too.
    if (words.size() != 3 || !Tests.contains(words[1])) text.Fail("'" + text.value + "' is not a condition");
    return {RequireParameter(word(0)), Tests.at(words[1]), FieldReader().As<float>(word(2))};
}

int AnimatorController::RequireParameter(const XmlAttribute& name) const {
    const std::optional<int> parameter = FindParameter(name.value);
    if (!parameter) name.Fail("unknown parameter '" + name.value + "'");
    // Relies on Fail not returning, as reading an empty optional is undefined.
    return *parameter;
}

// Only a missing attribute gives none; one that names an unknown parameter still fails.
std::optional<int> AnimatorController::OptionalParameter(const XmlNode& element, std::string_view attribute) const {
    const XmlAttribute* name = element.Find(attribute);
    return name ? std::optional(RequireParameter(*name)) : std::nullopt;
}

// The controller's own clips come first, so one of them hides a clip of the same name that the
// field reader would find.
Ref<AnimationClip> AnimatorController::RequireClip(const XmlAttribute& name) const {
    for (const Ref<AnimationClip>& clip : m_clips) {
        if (clip->name == name.value) return clip;
    }
    return FieldReader().As<Ref<AnimationClip>>(name);
}

}  // namespace Engine
