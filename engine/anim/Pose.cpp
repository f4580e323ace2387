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

/// A transform whose life is over may still be read through a reference kept to it, so it is let go too.
Transform* Reach(const Handle<Transform>& transform) {
    const LifeToken* token = transform.Token();
    return token && token->object ? static_cast<Transform*>(token->object) : nullptr;
}

}  // namespace

Pose::~Pose() {
    if (m_root) {
        PlaceAll();
    } else {
        Forget();
    }
}

void Pose::AddLayer(std::span<const ClipSample> samples, float weight, std::span<const std::string> mask) {
    if (weight <= 0 || samples.empty()) return;
    for (const ClipSample& sample : samples) {
        if (sample.weight > 0) Accumulate(sample);
    }
    const int masked = mask.empty() ? -1 : MaskOf(mask);
    const std::vector<bool>* inside = masked < 0 ? nullptr : &Inside(masked);
    bool movesBones = false;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& channel = m_channels[i];
        const float layerWeight = std::exchange(channel.layerWeight, 0.0f);
        const Vector4 sum = std::exchange(channel.layerSum, Vector4(0));
        if (layerWeight <= 0 || (inside && !(*inside)[i])) continue;
        channel.isMoved = true;
        movesBones |= !channel.isField;
        if (!channel.isField || channel.isStepped) continue;
        const Vector4 layer = sum / layerWeight;
        channel.value = glm::mix(channel.value, layer, std::min(layerWeight, 1.0f) * weight);
    }
    if (!movesBones) return;
    for (const ClipSample& sample : samples) {
        if (sample.weight > 0) m_laying.samples.push_back({sample.clip, sample.time, sample.weight});
    }
    m_laying.layers.push_back({.end = m_laying.samples.size(), .weight = weight, .mask = masked});
}

void Pose::Accumulate(const ClipSample& sample) {
    const AnimationClip& clip = *sample.clip;
    auto index = ChannelsOf(clip).channels.begin();
    // Only whether each bone is moved, for now.
    for (std::size_t i = 0; i < clip.poseTracks.size(); ++i) {
        if (const int channel = *index++; channel != Unbound) m_channels[channel].layerWeight += sample.weight;
    }
    if (clip.fieldTracks.empty()) return;
    const float time = clip.Wrap(sample.time);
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

void Pose::AccumulateBones(const Laid& sample) {
    const AnimationClip& clip = *sample.clip;
    const float time = clip.Wrap(sample.time);
    auto index = ChannelsOf(clip).channels.begin();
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
        const int channel = *index++;
        if (channel == Unbound) continue;
        const Vector4 value = AnimationClip::Sample(track, span);
        Vector4& sum = m_sums[channel];
        sum += sample.weight * (m_channels[channel].part == eChannel::Rotation ? Nearer(value, sum) : value);
        m_weights[channel] += sample.weight;
    }
}

void Pose::Apply() {
    // A bone that still waits for the layers applied before and that these leave keeps the place that those give it,
    // if it keeps its place at all, so that place is worked out now.
    if (m_isPending && m_release == eRelease::Keep &&
        std::ranges::any_of(m_channels, [](const Channel& channel) { return channel.isPending && !channel.isMoved; })) {
        PlaceAll();
    }
    std::swap(m_applied, m_laying);
    m_laying.samples.clear();
    m_laying.layers.clear();
    m_placedAlone = 0;

    const auto update = [this](std::size_t i) {
        Channel& channel = m_channels[i];
        const bool isMoved = std::exchange(channel.isMoved, false);
        const bool isReleased = std::exchange(channel.wasMoved, isMoved) && !isMoved;
        if (isReleased) channel.stepped = channel.steppedRest;
        return std::pair(isMoved, isReleased);
    };
    // The bones first, so that the fields' setters find them in their new places. A bone that still waits goes on
    // waiting, for these layers now.
    bool defers = std::exchange(m_hasPlaced, false);
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& channel = m_channels[i];
        if (channel.isField) continue;
        const auto [isMoved, isReleased] = update(i);
        if (isMoved) {
            defers |= !channel.isPending;
            m_isPending = channel.isPending = true;
            continue;
        }
        channel.isPending = false;
        if (isReleased && m_release == eRelease::Restore) Write(channel, channel.rest);
    }
    if (defers) {
        for (const Channel& channel : m_channels) {
            if (Transform* transform = channel.isPending ? channel.transform.Get() : nullptr)
                transform->DeferPlacement(*this);
        }
    }
    // By position, since a setter may sample a clip of its own and so add channels.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        if (!m_channels[i].isField) continue;
        const auto [isMoved, isReleased] = update(i);
        if (isMoved || (isReleased && m_release == eRelease::Restore)) Write(m_channels[i], m_channels[i].value);
        m_channels[i].value = m_channels[i].rest;
    }
}

constexpr int kPlacedAlone = 4;

void Pose::Place(const Transform& transform) {
    m_hasPlaced = true;
    if (m_placedAlone++ >= kPlacedAlone) return PlaceAll();
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].address != &transform || !std::exchange(m_channels[i].isPending, false)) continue;
        const Vector4 value = PlaceAlone(static_cast<int>(i));
        Write(m_channels[i], value);
    }
}

Vector4 Pose::PlaceAlone(int channel) {
    const bool isRotation = m_channels[channel].part == eChannel::Rotation;
    Vector4 value = m_channels[channel].rest;
    std::size_t first = 0;
    for (const LaidLayer& layer : m_applied.layers) {
        Vector4 sum(0);
        float layerWeight = 0;
        for (std::size_t i = std::exchange(first, layer.end); i < layer.end; ++i) {
            const Laid& sample = m_applied.samples[i];
            const std::vector<int>& trackOf = ChannelsOf(*sample.clip).trackOfChannel;
            const int track = channel < std::ssize(trackOf) ? trackOf[channel] : Unbound;
            if (track == Unbound) continue;
            const Vector4 sampled =
                AnimationClip::Sample(sample.clip->poseTracks[track], sample.clip->Wrap(sample.time));
            sum += sample.weight * (isRotation ? Nearer(sampled, sum) : sampled);
            layerWeight += sample.weight;
        }
        if (layerWeight <= 0 || (layer.mask >= 0 && !Inside(layer.mask)[channel])) continue;
        const Vector4 blended = sum / layerWeight;
        value =
            glm::mix(value, isRotation ? Nearer(blended, value) : blended, std::min(layerWeight, 1.0f) * layer.weight);
    }
    return value;
}

void Pose::PlaceAll() {
    if (!std::exchange(m_isPending, false)) return;
    m_hasPlaced = true;
    for (const Channel& channel : m_channels) {
        if (Transform* transform = channel.isPending ? Reach(channel.transform) : nullptr)
            transform->CancelPlacement(*this);
    }
    const std::size_t count = m_channels.size();
    m_sums.assign(count, Vector4(0));
    m_weights.assign(count, 0);
    m_values.resize(count);
    for (std::size_t i = 0; i < count; ++i) m_values[i] = m_channels[i].rest;
    std::size_t first = 0;
    for (const LaidLayer& layer : m_applied.layers) {
        for (std::size_t sample = first; sample < layer.end; ++sample) AccumulateBones(m_applied.samples[sample]);
        first = layer.end;
        const std::vector<bool>* inside = layer.mask < 0 ? nullptr : &Inside(layer.mask);
        for (std::size_t i = 0; i < count; ++i) {
            const float layerWeight = std::exchange(m_weights[i], 0.0f);
            const Vector4 sum = std::exchange(m_sums[i], Vector4(0));
            if (layerWeight <= 0 || !m_channels[i].isPending || (inside && !(*inside)[i])) continue;
            const Vector4 blended = sum / layerWeight;
            Vector4& value = m_values[i];
            value = glm::mix(value, m_channels[i].part == eChannel::Rotation ? Nearer(blended, value) : blended,
                             std::min(layerWeight, 1.0f) * layer.weight);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (std::exchange(m_channels[i].isPending, false)) Write(m_channels[i], m_values[i]);
    }
}

void Pose::Forget() {
    if (!std::exchange(m_isPending, false)) return;
    m_hasPlaced = true;
    for (Channel& channel : m_channels) {
        if (!std::exchange(channel.isPending, false)) continue;
        if (Transform* transform = Reach(channel.transform)) transform->CancelPlacement(*this);
    }
}

void Pose::Write(const Channel& channel, const Vector4& value) {
    Transform* transform = channel.transform.Get();
    if (!transform) return;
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

int Pose::MaskOf(std::span<const std::string> mask) {
    const auto masked =
        std::ranges::find_if(m_masks, [&](const Masked& known) { return std::ranges::equal(known.mask, mask); });
    if (masked != m_masks.end()) return static_cast<int>(masked - m_masks.begin());
    m_masks.push_back({{mask.begin(), mask.end()}, {}});
    return static_cast<int>(m_masks.size()) - 1;
}

const std::vector<bool>& Pose::Inside(int mask) {
    Masked& masked = m_masks[mask];
    // Channels are added as clips are first laid.
    for (std::size_t i = masked.inside.size(); i < m_channels.size(); ++i)
        masked.inside.push_back(IsInside(m_channels[i].path, masked.mask));
    return masked.inside;
}

const Pose::BoundClip& Pose::ChannelsOf(const AnimationClip& clip) {
    const std::uint64_t id = clip.InstanceId();
    RecentClip& recent = m_recentClips[id % m_recentClips.size()];
    if (recent.channels && recent.id == id) return *recent.channels;
    const auto [entry, isNew] = m_channelsOfClip.try_emplace(id);
    BoundClip& bound = entry->second;
    if (isNew) {
        for (const ModelTrack& track : clip.poseTracks) bound.channels.push_back(Bind(track, clip));
        for (const FieldTrack& track : clip.fieldTracks) bound.channels.push_back(Bind(track, clip));
        bound.trackOfChannel.assign(m_channels.size(), Unbound);
        for (std::size_t track = 0; track < clip.poseTracks.size(); ++track) {
            if (bound.channels[track] != Unbound) bound.trackOfChannel[bound.channels[track]] = static_cast<int>(track);
        }
    }
    recent = {id, &bound};
    return bound;
}

Handle<Transform> Pose::FindTarget(const std::string& path, const AnimationClip& clip) const {
    const Handle<Transform> target = path.empty() ? m_root : m_root->Find(path);
    if (!target) Log::Error("Clip " + clip.name + " animates the missing object " + path, m_root.Get());
    return target;
}

int Pose::Bind(const ModelTrack& track, const AnimationClip& clip) {
    const Handle<Transform> target = FindTarget(track.path, clip);
    if (!target) return Unbound;
    return Share({.path = track.path,
                  .transform = target,
                  .address = target.Get(),
                  .part = track.channel,
                  .rest = PartOf(*target, track.channel)});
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
