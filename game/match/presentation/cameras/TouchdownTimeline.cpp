#include "game/match/presentation/cameras/TouchdownTimeline.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineTracks.h"
#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {

using Engine::Animator;
using Engine::Handle;

ENGINE_REGISTER(TouchdownTimeline);

namespace {

Handle<Engine::Transform> FindDescendant(const Engine::Transform& parent, const std::string& name) {
    for (const auto& child : parent.Children()) {
        if (child->GetName() == name) return child;
        if (const auto found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void TouchdownTimeline::Awake() { m_playableDirector = GetComponent<Engine::TimelineDirector>(); }

void TouchdownTimeline::Start() {
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    if (!m_playableDirector || !cameras) return;
    if (const auto track = m_playableDirector->FindTrack(NAME_CAMERA).As<Engine::AnimationTrack>())
        track->animator = cameras->GetComponentInChildren<Animator>();
}

void TouchdownTimeline::InitTimeline(const PlayerHandle& player, const Handle<Animator>& animator, int teamCount) {
    Cast cast{{"Player0", animator}};
    Game& game = *Game::Instance();
    game.m_onPlayStateChanged.Add(this, &TouchdownTimeline::OnPlayStateChanged);
    for (const PlayerHandle& mate : player->IsPlayerTeam() ? game.FriendlyPlayers() : game.OpponentPlayers()) {
        if (std::ssize(cast) > teamCount) break;
        const auto mateAnimator = mate->GetComponentInChildren<Animator>();
        if (mate == player || !mateAnimator) continue;
        cast.emplace(Engine::Format("Player{0}", static_cast<int>(cast.size())), mateAnimator);
        mate->SetTouchdownTeam();
    }

    for (const auto& track : m_playableDirector->tracks) {
        const auto animation = track.As<Engine::AnimationTrack>();
        if (animation && cast.contains(track->name)) animation->animator = cast.at(track->name);
        Attach(*track, cast);
    }
}

void TouchdownTimeline::OnPlayStateChanged(ePlayState, ePlayState) {
    if (m_playableDirector) m_playableDirector->Stop();
}

void TouchdownTimeline::Attach(const Engine::TimelineTrack& track, const Cast& cast) {
    const std::vector<std::string> names = Engine::Split(track.name, CHAR_ATTACH);
    if (names.size() < 2 || !cast.contains(names[0])) return;
    const auto part = FindDescendant(*cast.at(names[0])->GetTransform(), names[1]);
    if (!part) return;
    for (const auto& clip : track.clips) {
        if (const auto control = clip.As<Engine::ControlClip>()) control->object = part->GetSceneObject();
    }
}

}  // namespace Brim
