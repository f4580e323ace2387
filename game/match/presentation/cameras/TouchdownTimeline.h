#pragma once

#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class Animator;
class TimelineDirector;
class TimelineTrack;
}  // namespace Engine

namespace Brim {

class Player;

/// Casts the celebration timeline on its object. The animation track "Camera" moves the camera's rig, "Player0" the
/// scorer, and "Player1" onwards his team-mates. The control clips of a track such as "Player1:Prop" switch that part
/// of that player. A celebration lasts only as long as the play state it was cast in: moving on from the touchdown
/// stops it, so that its shots neither hold the camera from the next play nor look for a scorer who has gone.
class TouchdownTimeline : public Engine::Component {
public:
    static constexpr std::string_view NAME_CAMERA = "Camera";
    static constexpr char CHAR_ATTACH = ':';

    void InitTimeline(const Engine::Handle<Player>& player, const Engine::Handle<Engine::Animator>& animator,
                      int teamCount);

private:
    using Cast = std::map<std::string, Engine::Handle<Engine::Animator>>;

    void Awake() override;
    void Start() override;
    static void Attach(const Engine::TimelineTrack& track, const Cast& cast);
    void OnPlayStateChanged(ePlayState, ePlayState);

    Engine::Handle<Engine::TimelineDirector> m_playableDirector;
};

}  // namespace Brim
