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

/// Blends clips, layer over layer, and writes the result to the objects below a root.
class Pose {
public:
    /// What a clip has moved and none moves any longer goes back to how it was found, or else stays as it is.
    enum class eRelease { Restore, Keep };

    Pose(Handle<Transform> root, eRelease release) : m_root(std::move(root)), m_release(release) {}
    Pose(const Pose&) = delete;
    Pose& operator=(const Pose&) = delete;

    /// Lays the samples, whose weights add up to at most 1, over the layers so far. A mask lists the paths whose
    /// subtrees the layer may touch; an empty one allows everything.
    void AddLayer(std::span<const ClipSample> samples, float weight = 1, std::span<const std::string> mask = {});
    /// Writes the layers to the objects, and starts afresh.
    void Apply();

private:
    /// A bone's position, rotation or scale, or one described field.
    struct Channel {
        std::string path;
        Handle<Transform> transform;
        ModelTrack::eChannel part = ModelTrack::eChannel::Position;
        bool isField = false;
        Handle<Component> component;
        const FieldInfo* field = nullptr;

        bool isStepped = false;
        Value steppedRest, stepped;
        Vector4 rest{0}, value{0}, layerSum{0};
        float layerWeight = 0;
        bool isMoved = false, wasMoved = false;
    };

    /// Whether each channel lies inside a mask: a layer's mask is tested once for each channel, not in every frame.
    const std::vector<bool>& InsideOf(std::span<const std::string> mask);
    const std::vector<int>& ChannelsOf(const AnimationClip& clip);
    Handle<Transform> FindTarget(const std::string& path, const AnimationClip& clip) const;
    int Bind(const ModelTrack& track, const AnimationClip& clip);
    int Bind(const FieldTrack& track, const AnimationClip& clip);
    int Share(Channel channel);
    void Accumulate(const ClipSample& sample);
    static void Write(const Channel& channel);

    Handle<Transform> m_root;
    eRelease m_release;
    std::vector<Channel> m_channels;
    /// By the clip's id: the channel of each of its pose tracks, then of each field track.
    std::unordered_map<std::uint64_t, std::vector<int>> m_channelsOfClip;
    /// The clips laid lately, by their id, since the same few are laid frame after frame. The map's entries stay put.
    struct RecentClip {
        std::uint64_t id = 0;
        const std::vector<int>* channels = nullptr;
    };
    std::array<RecentClip, 16> m_recentClips{};
    struct Masked {
        std::vector<std::string> mask;
        std::vector<bool> inside;  ///< By channel.
    };
    std::vector<Masked> m_masks;
};

}  // namespace Engine
