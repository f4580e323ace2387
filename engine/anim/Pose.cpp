#include "engine/anim/Pose.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Type.h"

namespace Engine {
namespace {

using eChannel = ModelTrack::eChannel;

constexpr int Unbound = -1;

Vector4 NumbersOf(const Value& value) { return value.IsNumber() ? Vector4(value.ToFloat()) : value.ToVector4(); }

Vector4 PartOf(const Transform& transform, eChannel part) {
    if (part == eChannel::Rotation) return Value(transform.LocalRotation()).ToVector4();
    return {part == eChannel::Position ? transform.LocalPosition() : transform.LocalScale(), 0};
}

/// A rotation and its negative are the same, but only the nearer one blends the short way.
Vector4 Nearer(Vector4 rotation, Vector4 other) { return glm::dot(rotation, other) < 0 ? -rotation : rotation; }

bool IsInside(const std::string& path, std::span<const std::string> mask) {
    return mask.empty() || std::ranges::any_of(mask, [&](const std::string& top) {
               return path.starts_with(top) && (path.size() == top.size() || path[top.size()] == '/');
           });
}

}  // namespace

void Pose::AddLayer(std::span<const ClipSample> samples, float weight, std::span<const std::string> mask) {
    if (weight <= 0 || samples.empty()) return;
    for (const ClipSample& sample : samples) {
        if (sample.weight > 0) Accumulate(sample);
    }
    const std::vector<bool>* inside = mask.empty() ? nullptr : &InsideOf(mask);
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& channel = m_channels[i];
        const float layerWeight = std::exchange(channel.layerWeight, 0.0f);
        const Vector4 sum = std::exchange(channel.layerSum, Vector4(0));
        if (layerWeight <= 0 || (inside && !(*inside)[i])) continue;
        channel.isMoved = true;
        if (channel.isStepped) continue;
        const Vector4 layer = sum / layerWeight;
        channel.value =
            glm::mix(channel.value, channel.part == eChannel::Rotation ? Nearer(layer, channel.value) : layer,
                     std::min(layerWeight, 1.0f) * weight);
    }
}

void Pose::Accumulate(const ClipSample& sample) {
    const AnimationClip& clip = *sample.clip;
    const float time = clip.Wrap(sample.time);
    auto index = ChannelsOf(clip).begin();
    // Tracks whose keys lie at the same times share their spans; a track comes after the first with its times.
    constexpr std::size_t kOnStack = 32;
    std::array<AnimationClip::KeySpan, kOnStack> spans;
    const std::vector<std::size_t>& sameTimesAs = clip.SameTimesAs();
    const bool shares = clip.poseTracks.size() <= kOnStack;
    for (std::size_t i = 0; i < clip.poseTracks.size(); ++i) {
        const ModelTrack& track = clip.poseTracks[i];
        const bool isFirst = !shares || sameTimesAs[i] == i;
        const AnimationClip::KeySpan span = isFirst ? AnimationClip::SpanAt(track, time) : spans[sameTimesAs[i]];
        if (shares) spans[i] = span;
        if (*index++ == Unbound) continue;
        Channel& channel = m_channels[index[-1]];
        const Vector4 value = AnimationClip::Sample(track, span);
        channel.layerSum +=
            sample.weight * (channel.part == eChannel::Rotation ? Nearer(value, channel.layerSum) : value);
        channel.layerWeight += sample.weight;
    }
    for (const FieldTrack& track : clip.fieldTracks) {
        if (*index++ == Unbound) continue;
        Channel& channel = m_channels[index[-1]];
        if (!channel.isStepped) {
            channel.layerSum += sample.weight * NumbersOf(track.Sample(time));
        } else if (sample.weight > channel.layerWeight) {
            channel.stepped = track.Sample(time);
        }
        channel.layerWeight += sample.weight;
    }
}

void Pose::Apply() {
    // By position, since a setter may sample a clip of its own and so add channels.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const bool isMoved = std::exchange(m_channels[i].isMoved, false);
        const bool isReleased = std::exchange(m_channels[i].wasMoved, isMoved) && !isMoved;
        if (isReleased) m_channels[i].stepped = m_channels[i].steppedRest;
        if (isMoved || (isReleased && m_release == eRelease::Restore)) Write(m_channels[i]);
        m_channels[i].value = m_channels[i].rest;
    }
}

void Pose::Write(const Channel& channel) {
    Transform* transform = channel.transform.Get();
    if (!transform) return;
    const Vector4& value = channel.value;
    if (!channel.isField) {
        if (channel.part == eChannel::Position) return transform->SetLocalPosition(value);
        if (channel.part == eChannel::Scale) return transform->SetLocalScale(value);
        return transform->SetLocalRotation(glm::normalize(Quaternion(value.w, value.x, value.y, value.z)));
    }
    if (!channel.field) return transform->GetSceneObject()->SetActive(channel.stepped.ToBool());
    Object* component = channel.component.Get();
    if (!component) return;
    const bool isNumber = channel.field->type->kind == FieldType::eKind::Real;
    channel.field->set(component, channel.isStepped ? channel.stepped : isNumber ? Value(value.x) : Value(value));
}

const std::vector<bool>& Pose::InsideOf(std::span<const std::string> mask) {
    auto masked =
        std::ranges::find_if(m_masks, [&](const Masked& known) { return std::ranges::equal(known.mask, mask); });
    if (masked == m_masks.end()) masked = m_masks.insert(m_masks.end(), {{mask.begin(), mask.end()}, {}});
    // Channels are added as clips are first laid.
    for (std::size_t i = masked->inside.size(); i < m_channels.size(); ++i)
        masked->inside.push_back(IsInside(m_channels[i].path, mask));
    return masked->inside;
}

const std::vector<int>& Pose::ChannelsOf(const AnimationClip& clip) {
    const std::uint64_t id = clip.InstanceId();
    RecentClip& recent = m_recentClips[id % m_recentClips.size()];
    if (recent.channels && recent.id == id) return *recent.channels;
    const auto [entry, isNew] = m_channelsOfClip.try_emplace(id);
    if (isNew) {
        for (const ModelTrack& track : clip.poseTracks) entry->second.push_back(Bind(track, clip));
        for (const FieldTrack& track : clip.fieldTracks) entry->second.push_back(Bind(track, clip));
    }
    recent = {id, &entry->second};
    return entry->second;
}

Handle<Transform> Pose::FindTarget(const std::string& path, const AnimationClip& clip) const {
    const Handle<Transform> target = path.empty() ? m_root : m_root->Find(path);
    if (!target) Log::Error("Clip " + clip.name + " animates the missing object " + path, m_root.Get());
    return target;
}

int Pose::Bind(const ModelTrack& track, const AnimationClip& clip) {
    const Handle<Transform> target = FindTarget(track.path, clip);
    if (!target) return Unbound;
    return Share(
        {.path = track.path, .transform = target, .part = track.channel, .rest = PartOf(*target, track.channel)});
}

int Pose::Bind(const FieldTrack& track, const AnimationClip& clip) {
    Channel channel{
        .path = track.path, .transform = FindTarget(track.path, clip), .isField = true, .field = track.field};
    if (!channel.transform) return Unbound;
    const SceneObject& object = *channel.transform->GetSceneObject();
    Value rest = object.ActiveSelf();
    if (track.component) {
        const auto& components = object.Components();
        const auto found = std::ranges::find_if(
            components, [&](const Ref<Component>& component) { return track.component->isInstance(*component); });
        if (found == components.end()) {
            Log::Error("Clip " + clip.name + " animates a missing " + track.component->name, &object);
            return Unbound;
        }
        channel.component = *found;
        rest = track.field->get(static_cast<Object*>(found->Get()));
    }
    channel.isStepped = !track.IsContinuous();
    if (channel.isStepped) {
        channel.steppedRest = rest;
    } else {
        channel.rest = NumbersOf(rest);
    }
    return Share(std::move(channel));
}

int Pose::Share(Channel channel) {
    const auto existing = std::ranges::find_if(m_channels, [&](const Channel& other) {
        return other.transform == channel.transform && other.isField == channel.isField && other.part == channel.part &&
               other.field == channel.field;
    });
    if (existing != m_channels.end()) return static_cast<int>(existing - m_channels.begin());
    channel.value = channel.rest;
    m_channels.push_back(std::move(channel));
    return static_cast<int>(m_channels.size()) - 1;
}

}  // namespace Engine
