/*
 * Builds clips from XML and works out what they hold at a given time. Construction gathers field
 * tracks and events from the child elements, and bone tracks from a model's take when one applies,
 * and settles the length and looping that the const queries rely on. Sampling rests on KeysAround,
 * which picks two keys and a fraction. Root motion and events instead take a span of unwrapped
 * time and work out where a looping clip starts again.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

const XmlAssetLoader<AnimationClip> g_loader(
    "Clip", [](const XmlNode& clip) { return Make<AnimationClip>(clip); }, eAssetLife::AcrossResets);

using KeySpan = AnimationClip::KeySpan;

// The times must rise. Before the first key, and from the last one on, both indices name that end
// key. With keys at 0, 1 and 3, time 2 gives {1, 2, 0.5}, and time 1 gives {1, 2, 0}, since a time
// on a key belongs to the span that the key begins.
KeySpan KeysAround(const std::vector<float>& times, float time) {
    const auto after = static_cast<std::size_t>(std::ranges::upper_bound(times, time) - times.begin());
    if (after == 0) return {0, 0, 0};
    if (after == times.size()) return {after - 1, after - 1, 0};
    return {after - 1, after, (time - times[after - 1]) / (times[after] - times[after - 1])};
}

float Eased(FieldTrack::eEase ease, float t) {
    switch (ease) {
        case FieldTrack::eEase::Smooth: return SmoothStep(0, 1, t);
        case FieldTrack::eEase::In: return t * t;
        case FieldTrack::eEase::Out: return t * (2 - t);
        default: return t;
    }
}

void ReadTarget(const XmlAttribute& target, FieldTrack& track) {
    if (target.value == "active") return;
    const std::size_t dot = target.value.rfind('.');
    if (dot == std::string::npos) target.Fail("a track's field is 'Component.field' or 'active'");
    track.component = &FieldReader::RequireType(target.value.substr(0, dot), target.location);
    track.field = FieldReader::FindField(*track.component, target.value.substr(dot + 1));
    if (!track.field) target.Fail("unknown field '" + target.value + "'");
}

FieldTrack ReadTrack(const XmlNode& element) {
    element.AllowOnly({"path", "field", "ease"});
    const FieldReader reader;
    FieldTrack track{.path = element.Get("path")};
    ReadTarget(element.Require("field"), track);
    const FieldType& type = track.field ? *track.field->type : Detail::FieldTypeOf<bool>();
    // A kind that cannot lie between two keys steps, and its ease attribute is not read.
    track.ease =
        track.IsContinuous() ? reader.Get(element, "ease", FieldTrack::eEase::Linear) : FieldTrack::eEase::Step;
    for (const XmlNode& key : element.children) {
        key.AllowOnly({"time", "value"});
        const auto time = reader.As<float>(key.Require("time"));
        // Equal times are refused too, since KeysAround divides by the gap between neighbouring
        // keys.
        if (!track.times.empty() && time <= track.times.back()) key.Fail("the times of a track must rise");
        track.times.push_back(time);
        track.values.push_back(reader.Parse(key.Require("value"), type));
    }
    // The samplers index the first key without checking that there is one.
    if (track.times.empty()) element.Fail("a track needs a key");
    if (track.IsContinuous()) {
        track.isNumber = track.values.front().IsNumber();
        for (const Value& value : track.values)
            track.numbers.push_back(value.IsNumber() ? Vector4(value.ToFloat()) : value.ToVector4());
    }
    return track;
}

AnimationClip::ClipEvent ReadEvent(const XmlNode& element) {
    element.AllowOnly({"time", "handler", "argument"});
    const XmlAttribute& handler = element.Require("handler");
    // Checks only that some component type knows the handler. Whether the animated object has such
    // a component shows when the event is sent.
    if (std::ranges::none_of(TypeInfo::All(), [&](const TypeInfo* type) { return type->FindHandler(handler.value); })) {
        handler.Fail("no component has a handler '" + handler.value + "'");
    }
    const FieldReader reader;
    return {reader.As<float>(element.Require("time")), handler.value, reader.Get<Value>(element, "argument")};
}

}  // namespace

bool FieldTrack::IsContinuous() const {
    using eKind = FieldType::eKind;
    constexpr eKind Kinds[] = {eKind::Real, eKind::Vector2, eKind::Vector3, eKind::Vector4, eKind::Color, eKind::Rect};
    return field && std::ranges::count(Kinds, field->type->kind) > 0;
}

Value FieldTrack::Sample(float time) const {
    const KeySpan span = KeysAround(times, time);
    const Value& from = values[span.before];
    if (ease == eEase::Step) return from;
    const Value& to = values[span.after];
    const float t = Eased(ease, span.t);
    if (from.IsNumber()) return Lerp(from.ToFloat(), to.ToFloat(), t);
    return glm::mix(from.ToVector4(), to.ToVector4(), t);
}

Vector4 FieldTrack::SampleNumbers(float time) const {
    const KeySpan span = KeysAround(times, time);
    const Vector4& from = numbers[span.before];
    if (ease == eEase::Step) return from;
    const Vector4& to = numbers[span.after];
    const float t = Eased(ease, span.t);
    if (isNumber) return Vector4(Lerp(from.x, to.x, t));
    return glm::mix(from, to, t);
}

AnimationClip::AnimationClip(const XmlNode& element, const std::string& defaultModel)
    : name(element.Require("name").value) {
    element.AllowOnly({"name", "model", "take", "loop", "length", "rootMotion"});
    const std::string model = element.Get("model", element.Child("Track") ? "" : defaultModel);
    if (!model.empty()) ReadTake(element, model);
    for (const XmlNode& child : element.children) {
        if (child.name == "Track") {
            length = std::max(length, fieldTracks.emplace_back(ReadTrack(child)).times.back());
        } else if (child.name == "Event") {
            length = std::max(length, events.emplace_back(ReadEvent(child)).time);
        } else {
            child.Fail("a clip holds <Track> and <Event>, not <" + child.name + ">");
        }
    }
    // The attribute replaces the length found so far, even with a shorter one. Without it, a take
    // of 1.2 seconds and an event at 1.5 make a clip of 1.5.
    length = FieldReader().Get(element, "length", length);
    // A clip of no length must not loop, because MotionAlong and SendEventsBetween divide by the
    // length of a looping one.
    loop = FieldReader().Get(element, "loop", false) && length > 0;
}

void AnimationClip::ReadTake(const XmlNode& element, const std::string& modelPath) {
    const std::string takeName = element.Get("take", name);
    const Ref<Model> model = Assets::Load<Model>(modelPath);
    const ModelClip* take = model ? model->FindClip(takeName) : nullptr;
    if (!take) element.Fail("there is no model '" + modelPath + "' with a clip '" + takeName + "'");
    length = take->length;
    const XmlAttribute* rootBone = element.Find("rootMotion");
    for (const ModelTrack& track : take->tracks) {
        (rootBone && track.path == rootBone->value ? m_rootTracks : poseTracks).push_back(track);
    }
    if (rootBone && m_rootTracks.empty()) rootBone->Fail("the clip does not move '" + rootBone->value + "'");
    // Tracks with times A, B, A give 0, 1, 0. The search ends at the track itself at the latest,
    // so an entry never points forward, and a pose that goes in order has already met the track it
    // names.
    for (std::size_t track = 0; track < poseTracks.size(); ++track) {
        std::size_t same = 0;
        while (poseTracks[same].times != poseTracks[track].times) ++same;
        m_sameTimesAs.push_back(same);
    }
}

float AnimationClip::Wrap(float time) const { return loop ? Repeat(time, length) : Clamp(time, 0, length); }

KeySpan AnimationClip::SpanAt(const ModelTrack& track, float wrappedTime) {
    return KeysAround(track.times, wrappedTime);
}

// For a rotation, q and -q are the same turn, so the second key is negated when it lies on the far
// side, and the blend goes the short way round.
Vector4 AnimationClip::Sample(const ModelTrack& track, const KeySpan& span) {
    const Vector4& from = track.values[span.before];
    if (track.isStepped) return from;
    const Vector4& to = track.values[span.after];
    if (track.channel != ModelTrack::eChannel::Rotation) return glm::mix(from, to, span.t);
    // Keys lie close together, so a normalised straight blend is as good as a spherical one.
    return glm::normalize(glm::mix(from, glm::dot(from, to) < 0 ? -to : to, span.t));
}

RootMotion AnimationClip::RootAt(float time) const {
    RootMotion root;
    for (const ModelTrack& track : m_rootTracks) {
        const Vector4 value = Sample(track, time);
        if (track.channel == ModelTrack::eChannel::Position) root.offset = value;
        // The turn about the up axis alone: y and w both 0.7071 give 2 * 45 = 90 degrees. The
        // result can pass 180, so MotionAlong compares yaws through DeltaAngle.
        if (track.channel == ModelTrack::eChannel::Rotation) root.yaw = 2 * std::atan2(value.y, value.w) * RadToDeg;
    }
    return root;
}

RootMotion AnimationClip::MotionAlong(float from, float to) const {
    RootMotion total;
    const auto add = [&](float start, float end) {
        const RootMotion before = RootAt(start);
        const RootMotion after = RootAt(end);
        // Each stretch is measured in the clip's space, so it is turned from the clip's heading at
        // its start to the heading reached so far.
        total.offset += AngleAxis(total.yaw - before.yaw, Axis::Up) * (after.offset - before.offset);
        total.yaw += DeltaAngle(before.yaw, after.yaw);
    };
    float start = Wrap(from);
    // One pass for each end of the clip that is crossed. With a length of 2, going from 1.5 to 4.5
    // adds 1.5 to 2, then 0 to 2, and the call after the loop adds 0 to 0.5.
    for (int laps = loop ? FloorToInt(to / length) - FloorToInt(from / length) : 0; laps > 0; --laps) {
        add(std::exchange(start, 0.0f), length);
    }
    add(start, Wrap(to));
    return total;
}

void AnimationClip::SendEventsBetween(float from, float to, const SceneObject& object) const {
    for (const ClipEvent& event : events) {
        // The first time, from the start of the span on, at which the event comes round. With a
        // length of 2 and an event at 0.5, a start of 3 gives ceil(1.25) = 2 laps, so 4.5.
        const float next = loop ? event.time + std::ceil((from - event.time) / length) * length : event.time;
        // A handler may destroy the object, so this is asked again for each event.
        if (next < from || next >= to || object.IsDestroyed()) continue;
        if (!object.SendMessage(event.handler, event.argument)) {
            Log::Error("Nothing receives the event " + event.handler + " of clip " + name, &object);
        }
    }
}

}  // namespace Engine
