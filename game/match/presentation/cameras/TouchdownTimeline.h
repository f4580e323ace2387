#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/TimelineTracks.h"
#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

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
    void BindCamera() const;
    void CollectExposedReferences();
    void Attach(const Cast& cast) const;
    void OnPlayStateChanged(ePlayState, ePlayState);

    Engine::Handle<Engine::TimelineDirector> m_playableDirector;
    /// By track name, the control clips that leave their object to the cast: those of "Player1:Popper" show the
    /// popper of the first team-mate.
    std::map<std::string, std::vector<Engine::Ref<Engine::ControlClip>>> m_exposedReferences;
};

}  // namespace Brim
