/*
 * Blends layers of clip samples into the transforms and fields under one root, and puts off
 * writing the moved bones until Place or PlaceAll is called. Tracks are bound to channels, indices
 * shared by the clips that move the same part or field, and bit sets over these indices say which
 * bones were moved, released or still wait. AddLayer blends fields at once but only notes the
 * samples of bones; Apply then closes the round, writes the fields and defers the bones. Layers
 * blend in the order in which they were added, starting from the rest value of each channel.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Type.h"

namespace Engine {
namespace {

using eChannel = ModelTrack::eChannel;

constexpr int Unbound = -1;
constexpr std::size_t kWord = 64;
/// Channels read since the layers were applied that are worked out alone, before all the others are at once: a
/// hand's and the bones' above it, say.
constexpr std::size_t kPlacedAlone = 8;
/// A clip's tracks for which the spans of keys that they share are kept while it is sampled.
constexpr std::size_t kOnStack = 32;

// A lone number fills all four parts, so 0.5 becomes (0.5, 0.5, 0.5, 0.5); Write takes it back
// from x.
Vector4 NumbersOf(const Value& value) { return value.IsNumber() ? Vector4(value.ToFloat()) : value.ToVector4(); }

Vector4 PartOf(const Transform& transform, eChannel part) {
    if (part == eChannel::Rotation) return Value(transform.LocalRotation()).ToVector4();
    return {part == eChannel::Position ? transform.LocalPosition() : transform.LocalScale(), 0};
}

/// A rotation and its negative are the same, but only the nearer one blends the short way.
Vector4 Nearer(Vector4 rotation, Vector4 other) { return glm::dot(rotation, other) < 0 ? -rotation : rotation; }

// The prefix must end where a name ends: the mask Hips/Arm takes in Hips/Arm and Hips/Arm/Hand,
// but not Hips/Armor. An empty mask takes in everything.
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

// An index past the end reads as unset, so a set made before later channels were added stays
// usable. Index 70 is bit 6 of word 1.
bool Has(std::span<const std::uint64_t> bits, std::size_t i) {
    return i / kWord < bits.size() && (bits[i / kWord] >> (i % kWord) & 1) != 0;
}

void Set(std::vector<std::uint64_t>& bits, std::size_t i) {
    if (i / kWord >= bits.size()) bits.resize(i / kWord + 1);
    bits[i / kWord] |= std::uint64_t(1) << (i % kWord);
}

void Clear(std::span<std::uint64_t> bits, std::size_t i) {
    if (i / kWord < bits.size()) bits[i / kWord] &= ~(std::uint64_t(1) << (i % kWord));
}

bool Any(std::span<const std::uint64_t> bits) {
    return std::ranges::any_of(bits, [](std::uint64_t word) { return word != 0; });
}

/// One of 64 bits for each transform, so that a bone can be told apart from most of a few others in one test.
std::uint64_t BitOf(const Transform* transform) {
    // Shifting the 64-bit product right by 58 leaves its top six bits, a number from 0 to 63. Two
    // transforms can share a bit, so a match must still be confirmed by address.
    return std::uint64_t(1) << (reinterpret_cast<std::uintptr_t>(transform) * 0x9E3779B97F4A7C15u >> 58);
}

template <class F>
void ForEachBit(std::span<const std::uint64_t> bits, F&& f) {
    for (std::size_t word = 0; word < bits.size(); ++word) {
        // Walks a copy of the word and drops its lowest set bit each turn: binary 1010 gives bit
        // 1, then bit 3. The callback may change the word itself, but must not free the storage of
        // the set.
        for (std::uint64_t left = bits[word]; left != 0; left &= left - 1)
            f(word * kWord + static_cast<std::size_t>(std::countr_zero(left)));
    }
}

}  // namespace

Pose::~Pose() {
    // Waiting bones still owe their transforms a place, so they are written while the root lives.
    // Without it nothing is written, and the transforms only stop waiting for this pose.
    if (m_root) {
        PlaceAll();
    } else {
        Forget();
    }
}

void Pose::AddLayer(std::span<const ClipSample> samples, float weight, int mask) {
    if (weight <= 0 || samples.empty()) return;
    // Mostly the clips that the layer laid last time, in the same order, which move the same bones.
    if (m_nextLayer == m_knownLayers.size()) m_knownLayers.emplace_back();
    KnownLayer& known = m_knownLayers[m_nextLayer++];
    bool isKnown = known.mask == mask;
    std::size_t laid = 0;
    for (const ClipSample& sample : samples) {
        if (sample.weight <= 0) continue;
        if (laid == known.clips.size()) known.clips.emplace_back();
        KnownClip& clip = known.clips[laid++];
        if (clip.clip.Get() != sample.clip) {
            clip = {sample.clip, &ChannelsOf(*sample.clip), !sample.clip->fieldTracks.empty()};
            isKnown = false;
        }
        if (clip.hasFields) AccumulateFields(sample, *clip.channels);
    }
    if (laid != known.clips.size()) {
        known.clips.resize(laid);
        isKnown = false;
    }
    // The set of bones is rebuilt only when the clips, their order, their number or the mask
    // changed. Times do not matter to it, nor do weights, as long as the same samples stay above
    // zero.
    if (!isKnown) {
        known.mask = mask;
        known.bones.clear();
        for (const KnownClip& clip : known.clips) {
            const Bits& bones = clip.channels->bones;
            if (bones.size() > known.bones.size()) known.bones.resize(bones.size());
            for (std::size_t word = 0; word < bones.size(); ++word) known.bones[word] |= bones[word];
        }
        if (mask >= 0) {
            const Bits& inside = Inside(mask);
            for (std::size_t word = 0; word < known.bones.size(); ++word) known.bones[word] &= inside[word];
        }
        known.movesBones = Any(known.bones);
    }
    if (std::exchange(m_isFieldLaid, false)) TakeInFields(weight, mask);
    if (!known.movesBones) return;
    if (known.bones.size() > m_moved.size()) ResizeBones(known.bones.size());
    for (std::size_t word = 0; word < known.bones.size(); ++word) m_moved[word] |= known.bones[word];
    for (const ClipSample& sample : samples) {
        if (sample.weight > 0) m_laying.samples.push_back(sample);
    }
    // The end is a running total: layers of 2 and 3 samples end at 2 and 5, so the samples of the
    // second are 2 to 4.
    m_laying.layers.push_back({.end = m_laying.samples.size(), .weight = weight, .mask = mask});
}

void Pose::TakeInFields(float weight, int mask) {
    // Only fields that a clip of the layer sampled have a weight to take in and clear.
    const Bits* inside = mask < 0 ? nullptr : &Inside(mask);
    for (const int i : m_fields) {
        Channel& channel = m_channels[i];
        // Both are cleared before the mask is looked at, so that what a masked field gathered does
        // not leak into the next layer.
        const float layerWeight = std::exchange(channel.layerWeight, 0.0f);
        const Vector4 sum = std::exchange(channel.layerSum, Vector4(0));
        if (layerWeight <= 0 || (inside && !Has(*inside, i))) continue;
        channel.isMoved = true;
        if (channel.isStepped) continue;
        const Vector4 layer = sum / layerWeight;
        // Weights that add up to less than 1 let the earlier value through. From 2, a single
        // sample of 10 at weight 0.5 gives the sum 5, the layer value 10 and, at layer weight 1,
        // the result 6.
        channel.value = glm::mix(channel.value, layer, std::min(layerWeight, 1.0f) * weight);
    }
}

void Pose::AccumulateFields(const ClipSample& sample, const BoundClip& bound) {
    const AnimationClip& clip = *sample.clip;
    const float time = clip.Wrap(sample.time);
    // The channels of a clip are listed with its pose tracks first and its field tracks after
    // them, in the order in which ChannelsOf binds them.
    auto index = bound.channels.begin() + static_cast<std::ptrdiff_t>(clip.poseTracks.size());
    for (const FieldTrack& track : clip.fieldTracks) {
        if (*index++ == Unbound) continue;
        Channel& channel = m_channels[index[-1]];
        if (!channel.isStepped) {
            channel.layerSum += sample.weight * track.SampleNumbers(time);
        } else if (sample.weight > channel.layerWeight) {
            // Stepped values cannot be mixed, so a sample must outweigh all those before it
            // together: at weights 0.4 and 0.6 the second wins, at 0.5 and 0.5 the first stays.
            channel.stepped = track.Sample(time);
        }
        channel.layerWeight += sample.weight;
        m_isFieldLaid = true;
    }
}

void Pose::AccumulateBones(const Laid& sample) {
    const AnimationClip& clip = *sample.clip;
    const float time = clip.Wrap(sample.time);
    auto index = ChannelsOf(clip).channels.begin();
    // Tracks whose keys lie at the same times share their spans; a track comes after the first with its times.
    std::array<AnimationClip::KeySpan, kOnStack> spans;
    const std::vector<std::size_t>& sameTimesAs = clip.SameTimesAs();
    const bool shares = clip.poseTracks.size() <= kOnStack;
    for (std::size_t i = 0; i < clip.poseTracks.size(); ++i) {
        const ModelTrack& track = clip.poseTracks[i];
        const bool isFirst = !shares || sameTimesAs[i] == i;
        const AnimationClip::KeySpan span = isFirst ? AnimationClip::SpanAt(track, time) : spans[sameTimesAs[i]];
        // Kept even for a track without a channel, since a later track may look its span up here.
        // A clip with more than kOnStack tracks has no room in the array and works out each span
        // anew.
        if (shares) spans[i] = span;
        const int channel = *index++;
        if (channel == Unbound) continue;
        const Vector4 value = AnimationClip::Sample(track, span);
        Vector4& sum = m_sums[channel];
        // A track moves the part of its channel, so the channel itself is not read.
        sum += sample.weight * (track.channel == eChannel::Rotation ? Nearer(value, sum) : value);
        m_weights[channel] += sample.weight;
    }
}

void Pose::Apply() {
    const std::size_t words = (m_channels.size() + kWord - 1) / kWord;
    // Channels are only added, as clips are first laid.
    if (m_released.size() != words) ResizeBones(words);
    // A bone that still waits for the layers applied before and that these leave keeps the place that those give it,
    // if it keeps its place at all, so that place is worked out now.
    if (m_release == eRelease::Keep) {
        for (std::size_t word = 0; word < words; ++word) {
            if ((m_waiting[word] & ~m_moved[word]) != 0) {
                PlaceAll();
                break;
            }
        }
    }
    // Mostly the clips laid last again, whose references are kept as they are.
    std::swap(m_applied.layers, m_laying.layers);
    m_laying.layers.clear();
    const std::span<const ClipSample> laying = m_laying.samples;
    if (m_applied.samples.size() != laying.size()) m_applied.samples.resize(laying.size());
    Laid* kept = m_applied.samples.data();
    for (const ClipSample& laid : laying) {
        if (kept->clip.Get() != laid.clip) kept->clip = laid.clip;
        kept->time = laid.time;
        kept->weight = laid.weight;
        ++kept;
    }
    m_laying.samples.clear();
    m_nextLayer = 0;
    m_placedAlone = 0;

    // The bones first, so that the fields' setters find them in their new places. A bone that still waits goes on
    // waiting, for these layers now, and its transform waits for this pose already; any other that waits now has
    // its transform wait for it.
    bool defers = false;
    bool releases = false;
    for (std::size_t word = 0; word < words; ++word) {
        const std::uint64_t moved = std::exchange(m_moved[word], 0);
        // With moved 0110, moved last time 0011 and waiting 0010, released is 0001 and deferred is
        // 0100. Both must be worked out before the end of the loop overwrites the old sets.
        m_released[word] = m_wasMoved[word] & ~moved;
        m_deferred[word] = moved & ~m_waiting[word];
        releases |= m_released[word] != 0;
        defers |= m_deferred[word] != 0;
        m_waiting[word] = m_wasMoved[word] = moved;
    }
    if (releases && m_release == eRelease::Restore)
        ForEachBit(m_released, [this](std::size_t i) { Write(m_channels[i], m_channels[i].rest); });
    if (defers) {
        ForEachBit(m_deferred, [this](std::size_t i) {
            if (Transform* transform = m_channels[i].transform.Get()) transform->DeferPlacement(*this);
        });
    }
    // By position, since a setter may sample a clip of its own and so add channels.
    for (std::size_t field = 0; field < m_fields.size(); ++field) {
        Channel& channel = m_channels[m_fields[field]];
        const bool isMoved = std::exchange(channel.isMoved, false);
        // Released means moved in the last round but not in this one, so under Restore the rest
        // value is written back once and not on every later Apply.
        const bool isReleased = std::exchange(channel.wasMoved, isMoved) && !isMoved;
        if (isReleased) channel.stepped = channel.steppedRest;
        if (isMoved || (isReleased && m_release == eRelease::Restore)) Write(channel, channel.value);
        // Looked up again, as a setter may have added channels and moved the array that the
        // reference above points into. The next round of layers starts blending from this rest
        // value.
        m_channels[m_fields[field]].value = m_channels[m_fields[field]].rest;
    }
}

// Works out those channels of a transform that still wait and, for a world read, those of its
// parents too. The climb ends at the root, at a transform without a parent or when kChain
// transforms are gathered.
void Pose::Place(const Transform& transform, bool isWorldRead) {
    // The world placement of a bone is worked out from those of the bones above it, so those that wait are placed
    // with it.
    std::array<const Transform*, kChain> chain;
    chain[0] = &transform;
    std::size_t depth = 1;
    const Transform* const root = m_root.Get();
    for (const Transform* above = &transform; isWorldRead && above != root && depth < kChain;) {
        above = above->Parent().Get();
        if (!above) break;
        chain[depth++] = above;
    }
    std::array<int, kPlacedAlone> channels;
    std::size_t count = 0;
    bool isMany = false;
    const auto take = [&](std::size_t i) {
        if (count == kPlacedAlone) {
            isMany = true;
        } else {
            channels[count++] = static_cast<int>(i);
        }
    };
    const Bits& own = ChannelsOfBones(std::span(chain).first(depth), depth == 1 ? m_readBone : m_readChain);
    for (std::size_t word = 0; word < std::min(own.size(), m_waiting.size()); ++word) {
        for (std::uint64_t left = own[word] & m_waiting[word]; left != 0; left &= left - 1)
            take(word * kWord + static_cast<std::size_t>(std::countr_zero(left)));
    }
    // The allowance counts channels, so a bone whose position, rotation and scale all wait takes
    // three. With 6 placed alone since the last Apply, 3 more would make 9, over the 8 allowed,
    // and all the waiting bones are placed together instead.
    if (isMany || m_placedAlone + count > kPlacedAlone) return PlaceAll();
    m_placedAlone += count;
    // The bits go before the first write, so a placement started from within a setter does not
    // work these channels out again.
    for (std::size_t k = 0; k < count; ++k) Clear(m_waiting, channels[k]);
    for (std::size_t above = 1; above < depth; ++above) chain[above]->CancelPlacement(*this);
    std::array<Vector4, kPlacedAlone> values;
    PlaceAlone(std::span(channels.data(), count), std::span(values.data(), count));
    for (std::size_t k = 0; k < count; ++k) Write(m_channels[channels[k]], values[k]);
}

const Pose::Bits& Pose::ChannelsOfBones(std::span<const Transform* const> bones, ReadBones& read) {
    // A different chain, as after a change of parent, starts the search over. For the same one,
    // only the channels added since the last read are tested.
    if (!std::ranges::equal(bones, std::span(read.bones).first(read.count))) {
        std::ranges::copy(bones, read.bones.begin());
        read.count = bones.size();
        read.tested = 0;
        read.channels.clear();
    }
    // Channels are added as clips are first laid.
    std::uint64_t among = 0;
    for (const Transform* bone : bones) among |= BitOf(bone);
    for (; read.tested < m_channels.size(); ++read.tested) {
        const Transform* address = m_addresses[read.tested];
        if ((BitOf(address) & among) != 0 && std::ranges::find(bones, address) != bones.end())
            Set(read.channels, read.tested);
    }
    return read.channels;
}

// Blends as PlaceAll does, but asks each clip for the one track of this channel instead of going
// through all its tracks.
Vector4 Pose::PlaceAlone(int channel) {
    const bool isRotation = m_channels[channel].part == eChannel::Rotation;
    Vector4 value = m_channels[channel].rest;
    std::size_t first = 0;
    for (const LaidLayer& layer : m_applied.layers) {
        // Moves on even when the mask skips the layer, or the next layer would begin with the
        // samples of this one.
        const std::size_t begin = std::exchange(first, layer.end);
        if (layer.mask >= 0 && !Has(Inside(layer.mask), channel)) continue;
        Vector4 sum(0);
        float layerWeight = 0;
        for (std::size_t i = begin; i < layer.end; ++i) {
            const Laid& sample = m_applied.samples[i];
            const std::vector<int>& trackOf = ChannelsOf(*sample.clip).trackOfChannel;
            // The table was sized when the clip was bound, so channels added later lie past its
            // end and have no track in this clip.
            const int track = channel < std::ssize(trackOf) ? trackOf[channel] : Unbound;
            if (track == Unbound) continue;
            const Vector4 sampled =
                AnimationClip::Sample(sample.clip->poseTracks[track], sample.clip->Wrap(sample.time));
            sum += sample.weight * (isRotation ? Nearer(sampled, sum) : sampled);
            layerWeight += sample.weight;
        }
        if (layerWeight <= 0) continue;
        const Vector4 blended = sum / layerWeight;
        value =
            glm::mix(value, isRotation ? Nearer(blended, value) : blended, std::min(layerWeight, 1.0f) * layer.weight);
    }
    return value;
}

void Pose::PlaceAlone(std::span<const int> channels, std::span<Vector4> values) {
    const std::size_t count = channels.size();
    // Most often the one bone that the play turns by.
    if (count == 1) {
        values[0] = PlaceAlone(channels[0]);
        return;
    }
    for (std::size_t k = 0; k < count; ++k) values[k] = m_channels[channels[k]].rest;
    std::array<Vector4, kPlacedAlone> sums;
    std::array<float, kPlacedAlone> weights;
    std::array<bool, kPlacedAlone> isInside;
    std::array<AnimationClip::KeySpan, kOnStack> spans;
    std::size_t first = 0;
    for (const LaidLayer& layer : m_applied.layers) {
        const std::size_t begin = std::exchange(first, layer.end);
        const Bits* inside = layer.mask < 0 ? nullptr : &Inside(layer.mask);
        bool isAnyInside = false;
        for (std::size_t k = 0; k < count; ++k) {
            isInside[k] = !inside || Has(*inside, channels[k]);
            isAnyInside |= isInside[k];
            sums[k] = Vector4(0);
            weights[k] = 0;
        }
        if (!isAnyInside) continue;
        for (std::size_t i = begin; i < layer.end; ++i) {
            const Laid& sample = m_applied.samples[i];
            const AnimationClip& clip = *sample.clip;
            const std::vector<int>& trackOf = ChannelsOf(clip).trackOfChannel;
            const float time = clip.Wrap(sample.time);
            const std::vector<std::size_t>& sameTimesAs = clip.SameTimesAs();
            const bool shares = clip.poseTracks.size() <= kOnStack;
            // Holds one bit for each leader, which is below kOnStack here, so kOnStack cannot go
            // beyond 32 without a wider type. The leader may not be among the channels wanted, so
            // whichever of its tracks comes first works out the span for the others.
            std::uint32_t isSpanKept = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const int channel = channels[k];
                const int track = isInside[k] && channel < std::ssize(trackOf) ? trackOf[channel] : Unbound;
                if (track == Unbound) continue;
                const ModelTrack& pose = clip.poseTracks[track];
                const std::size_t leader = shares ? sameTimesAs[track] : 0;
                AnimationClip::KeySpan span;
                if (shares && (isSpanKept >> leader & 1) != 0) {
                    span = spans[leader];
                } else {
                    span = AnimationClip::SpanAt(pose, time);
                    if (shares) {
                        spans[leader] = span;
                        isSpanKept |= std::uint32_t(1) << leader;
                    }
                }
                const Vector4 sampled = AnimationClip::Sample(pose, span);
                const bool isRotation = pose.channel == eChannel::Rotation;
                sums[k] += sample.weight * (isRotation ? Nearer(sampled, sums[k]) : sampled);
                weights[k] += sample.weight;
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (weights[k] <= 0 || !isInside[k]) continue;
            const Vector4 blended = sums[k] / weights[k];
            values[k] = glm::mix(
                values[k], m_channels[channels[k]].part == eChannel::Rotation ? Nearer(blended, values[k]) : blended,
                std::min(weights[k], 1.0f) * layer.weight);
        }
    }
}

// Places all the waiting bones in one pass over the clips' tracks, then writes them. Blending
// starts from rest, so the result depends on the layers applied and not on what the transforms
// hold now.
void Pose::PlaceAll() {
    if (!Any(m_waiting)) return;
    ForEachBit(m_waiting, [this](std::size_t i) {
        if (Transform* transform = Reach(m_channels[i].transform)) transform->CancelPlacement(*this);
    });
    const std::size_t count = m_channels.size();
    m_sums.assign(count, Vector4(0));
    m_weights.assign(count, 0);
    m_values.resize(count);
    ForEachBit(m_waiting, [this](std::size_t i) { m_values[i] = m_channels[i].rest; });
    std::size_t first = 0;
    for (const LaidLayer& layer : m_applied.layers) {
        for (std::size_t sample = first; sample < layer.end; ++sample) AccumulateBones(m_applied.samples[sample]);
        first = layer.end;
        const Bits* inside = layer.mask < 0 ? nullptr : &Inside(layer.mask);
        for (std::size_t i = 0; i < count; ++i) {
            // Taken out and zeroed for every channel, even those skipped below, so that the next
            // layer starts from nothing.
            const float layerWeight = std::exchange(m_weights[i], 0.0f);
            const Vector4 sum = std::exchange(m_sums[i], Vector4(0));
            // The tracks also reach channels that do not wait, such as those already placed alone.
            // They are passed over, as m_values was given no starting value for them in this call.
            if (layerWeight <= 0 || !Has(m_waiting, i) || (inside && !Has(*inside, i))) continue;
            const Vector4 blended = sum / layerWeight;
            Vector4& value = m_values[i];
            value = glm::mix(value, m_channels[i].part == eChannel::Rotation ? Nearer(blended, value) : blended,
                             std::min(layerWeight, 1.0f) * layer.weight);
        }
    }
    // The writes go by a copy, with the waiting set emptied first. A setter that leads back here
    // then finds nothing to do, and a resize of the sets does not pull away the bits being walked.
    const Bits waiting(m_waiting.begin(), m_waiting.end());
    std::ranges::fill(m_waiting, 0);
    ForEachBit(waiting, [this](std::size_t i) { Write(m_channels[i], m_values[i]); });
}

void Pose::Forget() {
    ForEachBit(m_waiting, [this](std::size_t i) {
        if (Transform* transform = Reach(m_channels[i].transform)) transform->CancelPlacement(*this);
    });
    std::ranges::fill(m_waiting, 0);
}

void Pose::ResizeBones(std::size_t words) {
    const std::array sets{&m_moved, &m_wasMoved, &m_waiting, &m_released, &m_deferred};
    // The five sets lie one after another in one block. At 2 words each that makes 10, with
    // m_waiting, the third, at words 4 and 5. Words that were not there before start at zero.
    Bits bones(sets.size() * words);
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const std::span<std::uint64_t> kept = sets[set]->first(std::min(sets[set]->size(), words));
        std::ranges::copy(kept, bones.begin() + static_cast<std::ptrdiff_t>(set * words));
    }
    // The old block may go only now, since the sets pointed into it while they were copied. Spans
    // taken from them before this call are no longer valid.
    m_bones = std::move(bones);
    for (std::size_t set = 0; set < sets.size(); ++set) *sets[set] = std::span(m_bones).subspan(set * words, words);
}

void Pose::Write(const Channel& channel, const Vector4& value) {
    Transform* transform = channel.transform.Get();
    if (!transform) return;
    if (!channel.isField) {
        if (channel.part == eChannel::Position) return transform->SetLocalPosition(value);
        if (channel.part == eChannel::Scale) return transform->SetLocalScale(value);
        // Rotations blended as plain vectors can come out shorter than 1, so their length is
        // restored here. The vector holds x, y, z, w, while the quaternion takes w first.
        return transform->SetLocalRotation(glm::normalize(Quaternion(value.w, value.x, value.y, value.z)));
    }
    if (!channel.field) return transform->GetSceneObject()->SetActive(channel.stepped.ToBool());
    Object* component = channel.component.Get();
    if (!component) return;
    const bool isNumber = channel.field->type->kind == FieldType::eKind::Real;
    channel.field->set(component, channel.isStepped ? channel.stepped : isNumber ? Value(value.x) : Value(value));
}

// Gives equal masks one index, so that AddLayer can compare masks by number and the channels
// inside are tested once. The same names in another order count as another mask.
int Pose::MaskOf(std::span<const std::string> mask) {
    if (mask.empty()) return kNoMask;
    const auto masked =
        std::ranges::find_if(m_masks, [&](const Masked& known) { return std::ranges::equal(known.mask, mask); });
    if (masked != m_masks.end()) return static_cast<int>(masked - m_masks.begin());
    m_masks.push_back({{mask.begin(), mask.end()}, {}});
    return static_cast<int>(m_masks.size()) - 1;
}

const Pose::Bits& Pose::Inside(int mask) {
    Masked& masked = m_masks[mask];
    // Channels are added as clips are first laid.
    for (; masked.tested < m_channels.size(); ++masked.tested) {
        if (IsInside(m_channels[masked.tested].path, masked.mask)) Set(masked.inside, masked.tested);
    }
    // Set grows the words only as far as the last channel inside, but AddLayer reads them by word
    // without a check, so the rest is filled up with zeros here.
    masked.inside.resize((m_channels.size() + kWord - 1) / kWord);
    return masked.inside;
}

// Binds a clip on first use and later finds it by id, first in a small table where clips whose ids
// leave the same remainder replace each other. Pointers to the entries are kept there and in the
// known layers, so an entry must stay at its address when others are added.
const Pose::BoundClip& Pose::ChannelsOf(const AnimationClip& clip) {
    const std::uint64_t id = clip.InstanceId();
    RecentClip& recent = m_recentClips[id % m_recentClips.size()];
    if (recent.channels && recent.id == id) return *recent.channels;
    const auto [entry, isNew] = m_channelsOfClip.try_emplace(id);
    BoundClip& bound = entry->second;
    if (isNew) {
        for (const ModelTrack& track : clip.poseTracks) bound.channels.push_back(Bind(track, clip));
        for (const FieldTrack& track : clip.fieldTracks) bound.channels.push_back(Bind(track, clip));
        // Sized after the tracks are bound, so that it covers the channels that they have just
        // added.
        bound.trackOfChannel.assign(m_channels.size(), Unbound);
        for (std::size_t track = 0; track < clip.poseTracks.size(); ++track) {
            const int channel = bound.channels[track];
            if (channel == Unbound) continue;
            bound.trackOfChannel[channel] = static_cast<int>(track);
            Set(bound.bones, static_cast<std::size_t>(channel));
        }
    }
    recent = {id, &bound};
    return bound;
}

Handle<Transform> Pose::FindTarget(const std::string& path, const AnimationClip& clip) const {
    // An empty path means the root itself. Bindings are kept, so a missing object is logged when
    // the clip is first bound and not on every sample.
    const Handle<Transform> target = path.empty() ? m_root : m_root->Find(path);
    if (!target) Log::Error("Clip " + clip.name + " animates the missing object " + path, m_root.Get());
    return target;
}

int Pose::Bind(const ModelTrack& track, const AnimationClip& clip) {
    const Handle<Transform> target = FindTarget(track.path, clip);
    if (!target) return Unbound;
    // A part that an earlier clip moves keeps the rest that it had then, so the bone is not read again, which would
    // place it first if it waits.
    if (const int known = Find(target, false, track.channel, nullptr); known != Unbound) return known;
    return Share(
        {.path = track.path, .transform = target, .part = track.channel, .rest = PartOf(*target, track.channel)},
        target.Get());
}

int Pose::Bind(const FieldTrack& track, const AnimationClip& clip) {
    Channel channel{
        .path = track.path, .transform = FindTarget(track.path, clip), .isField = true, .field = track.field};
    if (!channel.transform) return Unbound;
    const SceneObject& object = *channel.transform->GetSceneObject();
    // Without a component the track animates the active state of the object, so that is the rest
    // unless the field of a component replaces it below.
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

int Pose::Find(const Handle<Transform>& transform, bool isField, ModelTrack::eChannel part,
               const FieldInfo* field) const {
    const auto existing = std::ranges::find_if(m_channels, [&](const Channel& other) {
        return other.transform == transform && other.isField == isField && other.part == part && other.field == field;
    });
    return existing != m_channels.end() ? static_cast<int>(existing - m_channels.begin()) : Unbound;
}

int Pose::Share(Channel channel, const Transform* address) {
    // The first clip to bind a part sets its rest. A later one may read a value that the first has
    // already changed, so its channel is dropped in favour of the known one.
    if (const int existing = Find(channel.transform, channel.isField, channel.part, channel.field); existing != Unbound)
        return existing;
    channel.value = channel.rest;
    if (channel.isField) m_fields.push_back(static_cast<int>(m_channels.size()));
    // Channels are only appended, and m_addresses grows in step with them, so an index stays good
    // in the bound clips, the bit sets and m_fields.
    m_channels.push_back(std::move(channel));
    m_addresses.push_back(address);
    return static_cast<int>(m_channels.size()) - 1;
}

}  // namespace Engine
