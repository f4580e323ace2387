#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Transform.h"

namespace Engine {

struct ClipSample {
    const AnimationClip* clip = nullptr;
    float time = 0;
    float weight = 1;
};

/// Blends clips, layer over layer, and writes the result to the objects below a root. Fields are written at once;
/// the bones' places are worked out only when something reads one of them (or a child's place), so that bones that
/// nothing reads, as while nothing is drawn, cost only the choice of their clips.
class Pose final : DeferredPlacement {
public:
    /// What a clip has moved and none moves any longer goes back to how it was found, or else stays as it is.
    enum class eRelease { Restore, Keep };

    Pose(Handle<Transform> root, eRelease release) : m_root(std::move(root)), m_release(release) {}
    Pose(const Pose&) = delete;
    Pose& operator=(const Pose&) = delete;
    ~Pose();

    /// The number by which layers are laid inside a mask, which lists the paths whose subtrees a layer may touch, so
    /// that its paths are compared once. An empty one allows everything, and is `kNoMask`.
    int MaskOf(std::span<const std::string> mask);
    static constexpr int kNoMask = -1;
    /// Lays the samples, whose weights add up to at most 1, over the layers so far, inside the mask.
    void AddLayer(std::span<const ClipSample> samples, float weight = 1, int mask = kNoMask);
    /// Writes the layers to the objects, the bones once they are read, and starts afresh.
    void Apply();

private:
    /// One bit for each channel, by its index.
    using Bits = std::vector<std::uint64_t>;

    /// A bone's position, rotation or scale, or one described field.
    struct Channel {
        std::string path;
        Handle<Transform> transform;
        ModelTrack::eChannel part = ModelTrack::eChannel::Position;
        bool isField = false;
        Handle<Component> component;
        const FieldInfo* field = nullptr;

        // A field's.
        bool isStepped = false;
        Value steppedRest, stepped;
        Vector4 rest{0}, value{0}, layerSum{0};
        float layerWeight = 0;
        bool isMoved = false, wasMoved = false;
    };

    /// The layers applied last, kept until their bones are placed or the next layers are applied.
    struct Laid {
        Ref<const AnimationClip> clip;
        float time = 0;
        float weight = 0;
    };
    struct LaidLayer {
        std::size_t end = 0;  ///< Of its samples.
        float weight = 0;
        int mask = -1;
    };
    struct Layers {
        std::vector<Laid> samples;
        std::vector<LaidLayer> layers;
    };
    /// The layers laid since they were last applied, whose clips their callers hold until then.
    struct Laying {
        std::vector<ClipSample> samples;
        std::vector<LaidLayer> layers;
    };

    /// The channel of each of a clip's pose tracks, then of each field track; the pose track of each channel; and
    /// the bones that it moves.
    struct BoundClip {
        std::vector<int> channels;
        std::vector<int> trackOfChannel;
        Bits bones;
    };

    /// Which channels lie inside a mask: a layer's mask is tested once for each channel, not in every frame.
    const Bits& Inside(int mask);
    const BoundClip& ChannelsOf(const AnimationClip& clip);
    Handle<Transform> FindTarget(const std::string& path, const AnimationClip& clip) const;
    int Bind(const ModelTrack& track, const AnimationClip& clip);
    int Bind(const FieldTrack& track, const AnimationClip& clip);
    /// The channel of the part or field, or none.
    int Find(const Handle<Transform>& transform, bool isField, ModelTrack::eChannel part, const FieldInfo* field) const;
    int Share(Channel channel, const Transform* address = nullptr);
    /// Blends the sample's fields into their layer's.
    void AccumulateFields(const ClipSample& sample, const BoundClip& bound);
    /// Blends the fields that the layer's clips sampled over the layers so far.
    void TakeInFields(float weight, int mask);
    /// A few bones that are read are worked out alone, each from its own tracks, with the bones above one whose world
    /// placement is read; once more are, as when the pose is drawn, all the others that wait are worked out at once.
    void Place(const Transform& transform, bool isWorldRead) override;
    /// Works out the bones that wait from the layers applied last, and writes them.
    void PlaceAll();
    /// The bones read at once: one, or one whose world placement is read and those above it.
    struct ReadBones;
    /// The channels of the bones, by their addresses, kept in `read` while it is read again.
    const Bits& ChannelsOfBones(std::span<const Transform* const> bones, ReadBones& read);
    void AccumulateBones(const Laid& sample);
    /// Works out a few channels that wait from their own tracks, into `values`.
    void PlaceAlone(std::span<const int> channels, std::span<Vector4> values);
    Vector4 PlaceAlone(int channel);
    /// Lets the bones that wait go without placing them.
    void Forget();
    /// Gives each of the bones' sets this many words, keeping their bits.
    void ResizeBones(std::size_t words);
    static void Write(const Channel& channel, const Vector4& value);

    // What each frame's layers read and write comes first, together; what binds clips and places bones alone after.
    Handle<Transform> m_root;
    eRelease m_release;
    bool m_isFieldLaid = false;  ///< Since the last layer.
    std::size_t m_nextLayer = 0;
    std::size_t m_placedAlone = 0;  ///< Channels since the layers were applied.
    std::vector<Channel> m_channels;
    /// By channel, a bone's, to be told among others and never read, or none for a field: apart from the channels,
    /// since a bone that is read is looked for among many.
    std::vector<const Transform*> m_addresses;
    std::vector<int> m_fields;  ///< The channels of fields.
    /// A clip is held while it is known, so that no other can take its place and be taken for it.
    struct KnownClip {
        Ref<const AnimationClip> clip;
        const BoundClip* channels = nullptr;
        bool hasFields = false;
    };
    /// Each layer laid since the layers were last applied, as it was laid the time before: its clips, its mask and
    /// the bones that they move inside it.
    struct KnownLayer {
        std::vector<KnownClip> clips;
        int mask = -1;
        Bits bones;
        bool movesBones = false;
    };
    std::vector<KnownLayer> m_knownLayers;
    Laying m_laying;
    Layers m_applied;
    /// The bones that the layers so far move, that the last ones moved, and that wait for the last ones; and, kept
    /// between applications only for their memory, those that are released and deferred. They share `m_bones`.
    std::span<std::uint64_t> m_moved, m_wasMoved, m_waiting, m_released, m_deferred;
    Bits m_bones;

    /// By the clip's id.
    std::unordered_map<std::uint64_t, BoundClip> m_channelsOfClip;
    /// The clips laid lately, by their id, since the same few are laid frame after frame. The map's entries stay put.
    struct RecentClip {
        std::uint64_t id = 0;
        const BoundClip* channels = nullptr;
    };
    std::array<RecentClip, 16> m_recentClips{};
    struct Masked {
        std::vector<std::string> mask;
        Bits inside;
        std::size_t tested = 0;  ///< Channels.
    };
    std::vector<Masked> m_masks;
    /// The most ancestors of a bone read in the world that are placed with it; any further up are placed as they are
    /// read.
    static constexpr std::size_t kChain = 16;
    struct ReadBones {
        std::array<const Transform*, kChain> bones{};
        std::size_t count = 0;
        std::size_t tested = 0;  ///< Channels.
        Bits channels;
    };
    /// The channels of the bone last read alone and of the bones last read with one read in the world, since a
    /// pose's readers read the same few bones frame after frame: the upper body of a receiver who looks for the ball,
    /// say, and the hand that holds it.
    ReadBones m_readBone, m_readChain;
    // Kept between uses only for their memory.
    std::vector<Vector4> m_sums, m_values;
    std::vector<float> m_weights;
};

}  // namespace Engine
