/*
 * Fills the tracks of a celebration timeline with the players of the current match. Start binds
 * the camera's rig and notes which control clips name no object. InitTimeline then picks the
 * scorer and team-mates, points the animation tracks at their animators, and has Attach give the
 * noted clips their parts. The cast ties these steps together, as its keys are the names the
 * tracks use.
 */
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

// Depth first, and the first match wins, so a name used twice gives the one in the earlier branch.
// The parent itself is not tested.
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
    if (!m_playableDirector) return;
    BindCamera();
    CollectExposedReferences();
}

void TouchdownTimeline::BindCamera() const {
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    const auto rig = cameras ? cameras->GetComponentInChildren<Animator>() : nullptr;
    if (!rig) return;
    for (const auto& track : m_playableDirector->tracks) {
        const auto animation = track.As<Engine::AnimationTrack>();
        if (!animation || track->name != NAME_CAMERA) continue;
        animation->animator = rig;
        return;
    }
}

void TouchdownTimeline::CollectExposedReferences() {
    for (const auto& track : m_playableDirector->tracks) {
        for (const auto& clip : track->clips) {
            // A clip that names its own object keeps it.
            const auto control = clip.As<Engine::ControlClip>();
            // Has to be read before the first Attach, which fills these objects: a filled clip
            // would pass for one that names its own.
            if (control && !control->object) m_exposedReferences[track->name].push_back(control);
        }
    }
}

void TouchdownTimeline::InitTimeline(const PlayerHandle& player, const Handle<Animator>& animator, int teamCount) {
    Cast cast{{"Player0", animator}};
    Game& game = *Game::Instance();
    game.m_onPlayStateChanged.Add(this, &TouchdownTimeline::OnPlayStateChanged);
    for (const PlayerHandle& mate : player->IsPlayerTeam() ? game.FriendlyPlayers() : game.OpponentPlayers()) {
        // The scorer is already in the cast, so a teamCount of 3 stops the loop once it holds
        // four, Player0 to Player3.
        if (std::ssize(cast) > teamCount) break;
        const auto mateAnimator = mate->GetComponentInChildren<Animator>();
        if (mate == player || !mateAnimator) continue;
        // The number comes from the size of the cast, so mates passed over leave no gap.
        cast.emplace(Engine::Format("Player{0}", static_cast<int>(cast.size())), mateAnimator);
        mate->SetTouchdownTeam();
    }

    for (const auto& track : m_playableDirector->tracks) {
        const auto animation = track.As<Engine::AnimationTrack>();
        if (animation && cast.contains(track->name)) animation->animator = cast.at(track->name);
    }
    Attach(cast);
}

void TouchdownTimeline::OnPlayStateChanged(ePlayState, ePlayState) {
    if (m_playableDirector) m_playableDirector->Stop();
}

void TouchdownTimeline::Attach(const Cast& cast) const {
    for (const auto& [name, clips] : m_exposedReferences) {
        const std::vector<std::string> names = Engine::Split(name, CHAR_ATTACH);
        // A track name without the separator names no part to look for.
        if (names.size() < 2) continue;
        const auto part =
            cast.contains(names[0]) ? FindDescendant(*cast.at(names[0])->GetTransform(), names[1]) : nullptr;
        // Left as the last celebration bound it, the clip would show that player's part instead.
        for (const auto& clip : clips) clip->object = part ? part->GetSceneObject() : nullptr;
    }
}

}  // namespace Brim
