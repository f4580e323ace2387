#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/render/mesh/Model.h"

namespace Engine {

class SceneObject;
class TypeInfo;
struct FieldInfo;
struct XmlNode;

/// Keys for one described field of one component.
struct FieldTrack {
    ENGINE_ENUM(eEase, Linear, Smooth, In, Out, Step);

    /// Whether the field is made of real numbers, and so can lie between two keys.
    bool IsContinuous() const;
    Value Sample(float time) const;
    /// A continuous track's value as numbers, the same as its sample's, without making a value of it.
    Vector4 SampleNumbers(float time) const;

    std::string path;
    const TypeInfo* component = nullptr;  ///< Null for the object's own active flag.
    const FieldInfo* field = nullptr;
    eEase ease = eEase::Linear;
    std::vector<float> times;
    std::vector<Value> values;
    /// A continuous track's values as numbers, a single number in each of the four, and whether they are single.
    std::vector<Vector4> numbers;
    bool isNumber = false;
};

/// How far a clip carries its object, in the object's own space.
struct RootMotion {
    Vector3 offset{0};
    float yaw = 0;
};

/// Bones and fields over time, with events. docs/assets.md gives the format.
/// Times passed to it are not wrapped yet: a looping clip goes round, and any other holds its ends.
class AnimationClip final : public Object {
public:
    struct ClipEvent {
        float time = 0;
        std::string handler;
        Value argument;
    };

    /// The keys of a track on either side of a time, and how far it is between them. Left unset, so that a pose can
    /// keep a few at hand for each clip that it lays without writing them all first.
    struct KeySpan {
        std::size_t before;
        std::size_t after;
        float t;
    };

    /// `defaultModel` is where the clip's take comes from when it names no model and has no tracks of its own.
    explicit AnimationClip(const XmlNode& element, const std::string& defaultModel = {});

    float Wrap(float time) const;
    static Vector4 Sample(const ModelTrack& track, float wrappedTime) {
        return Sample(track, SpanAt(track, wrappedTime));
    }
    static KeySpan SpanAt(const ModelTrack& track, float wrappedTime);
    static Vector4 Sample(const ModelTrack& track, const KeySpan& span);
    /// For each pose track, the first pose track whose keys lie at the same times, so that a pose finds its keys once
    /// for all of them.
    const std::vector<std::size_t>& SameTimesAs() const { return m_sameTimesAs; }
    bool HasRootMotion() const { return !m_rootTracks.empty(); }
    RootMotion MotionBetween(float from, float to) const {
        return m_rootTracks.empty() ? RootMotion() : MotionAlong(from, to);
    }
    /// Sends the events from `from` up to, but not including, `to` to the object's components.
    void SendEventsBetween(float from, float to, const SceneObject& object) const;

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ModelTrack> poseTracks;
    std::vector<FieldTrack> fieldTracks;
    std::vector<ClipEvent> events;

private:
    void ReadTake(const XmlNode& element, const std::string& modelPath);
    RootMotion MotionAlong(float from, float to) const;
    RootMotion RootAt(float time) const;

    std::vector<ModelTrack> m_rootTracks;
    std::vector<std::size_t> m_sameTimesAs;
};

}  // namespace Engine
