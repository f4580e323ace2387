#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Pose.h"

namespace Engine {

/// Plays or poses one clip at a time, by name, for objects that need no controller. The last pose stays.
class ClipPlayer final : public Component {
public:
    static void Describe(Type<ClipPlayer>& type);

    Ref<AnimationClip> FindClip(std::string_view name) const;
    /// From its start. Returns false when there is no such clip.
    bool Play(const std::string& name);
    void Stop() { m_playing = nullptr; }
    bool IsPlaying() const { return static_cast<bool>(m_playing); }
    bool IsPlaying(std::string_view name) const { return m_playing && m_playing->name == name; }
    /// Poses the objects at once, without events. Returns false when there is no such clip.
    bool Sample(std::string_view name, float seconds);

    /// Moves the playing clip on, whatever the clock and the speed.
    void Skip(float seconds);
    void Advance();

    std::vector<Ref<AnimationClip>> clips;
    bool playOnEnable = false;  ///< The first clip.
    bool unscaledTime = false;
    float speed = 1;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Show(const AnimationClip& clip, float seconds);

    std::optional<Pose> m_pose;
    Ref<AnimationClip> m_playing;
    float m_time = 0;
};

}  // namespace Engine
