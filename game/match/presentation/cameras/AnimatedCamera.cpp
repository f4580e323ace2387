// Only assets name the celebrations' camera, so it has no header.

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {

using Engine::Vector3;
using KW::CameraManager::VirtualCamera;

/// Rides on an animated rig. It stages the scorer, his supporters and the rig on one spot, and clears the others away.
class AnimatedCamera final : public KW::CameraManager::CameraBehaviour {
public:
    static void Describe(Engine::Type<AnimatedCamera>& type) {
        type.Field("m_rootNode", &AnimatedCamera::m_rootNode)
            .Field("m_maxZLerpIntoEndzone", &AnimatedCamera::m_maxZLerpIntoEndzone)
            .Field("m_maxXLerpAcrossEndzone", &AnimatedCamera::m_maxXLerpAcrossEndzone);
    }

    // Only arms the staging, which is carried out at the first update. A change of play state in
    // between cancels it through DropStaging.
    void CameraActivated(VirtualCamera& camera) override {
        camera.m_fov = m_camera->fieldOfView;
        const auto game = Game::Instance();
        m_init = static_cast<bool>(game);
        // A shot of a play that is over stages nothing: the next play has lined the players up, or the final whistle
        // has taken them away.
        if (game) game->m_onPlayStateChanged.Add(this, &AnimatedCamera::DropStaging);
    }

    void UpdateCameraBehaviour(VirtualCamera& camera, float) override {
        const auto game = Game::Instance();
        // The flag is cleared whether or not there is a game, so the stage is set at most once for
        // each activation. Later updates only copy the field of view, which lets an animated zoom
        // show.
        if (std::exchange(m_init, false) && game) Stage(*game);
        camera.m_fov = m_camera->fieldOfView;
    }

private:
    static constexpr float PUSH_AWAY_DIST = 1;

    void Awake() override { m_camera = GetComponentInParent<Engine::Camera>(); }
    void DropStaging() { m_init = false; }

    void Stage(const Game& game) const {
        const PlayerHandle& scorer = game.BallHolder();
        // Without a scorer there is no spot to stage on, so nobody is moved.
        if (!scorer) {
            Engine::Log::Error(
                Engine::Format("Null ball holder in AnimatedCamera.Init, play state: {0}, last state: {1}",
                               game.PlayState(), game.LastPlayState()));
            return;
        }
        // Taken before anyone is moved. The scorer, the rig and the supporters all get this same
        // position and face the direction of play.
        const Vector3 spot = SpotNear(scorer->Position(), *game.m_field);
        const auto place = [&](Engine::Transform& transform) {
            transform.SetPosition(spot);
            transform.SetRotation(Engine::LookRotation(game.PlayDirection));
        };
        place(*scorer->GetTransform());
        place(*m_rootNode);

        // Has to be found before the loop below, which clears the flags it looks at.
        const bool isTeamAct = std::ranges::any_of(
            game.FriendlyPlayers(), [](const PlayerHandle& player) { return player->PartOfTeamCelebrationSupport; });
        for (const PlayerHandle& player : game.Players()) {
            if (player == scorer) continue;
            Engine::Transform& transform = *player->GetTransform();
            // Clearing the flag while reading it keeps this celebration's supporters from being
            // staged again in the next one.
            if (std::exchange(player->PartOfTeamCelebrationSupport, false)) {
                place(transform);
                continue;
            }
            // Only a team celebration needs the end zone emptied. Otherwise the rest just step
            // back from where they stand.
            const Vector3 position = isTeamAct ? OutOfEndZone(transform.Position(), game) : transform.Position();
            // Moves the player one unit straight away from the spot. With the spot at (0, 0, 52),
            // a player at (3, 0, 48) is 5 away and goes to (3.6, 0, 47.2).
            transform.SetPosition(position + Engine::Normalized(position - spot) * PUSH_AWAY_DIST);
        }
    }

    Vector3 SpotNear(Vector3 position, const Field& field) const {
        // Keeps the spot off the sidelines and close to the goal line. With a half width of 25, a
        // goal line at 50 and a half length of 60, the default factors give limits of 18.75 and
        // 52, so a scorer at (22, 0, 57) is staged at (18.75, 0, 52). The limits mirror for the
        // other end.
        const float maxX = field.m_halfWidth * m_maxXLerpAcrossEndzone;
        const float maxZ = Engine::Lerp(field.m_distanceToEndZone, field.m_halfLength, m_maxZLerpIntoEndzone);
        return {Engine::Clamp(position.x, -maxX, maxX), position.y, Engine::Clamp(position.z, -maxZ, maxZ)};
    }

    static Vector3 OutOfEndZone(Vector3 position, const Game& game) {
        // How far the player is past the goal line being attacked. Playing towards negative z with
        // the line at 50, z -54 gives 4. A random 10 then moves him back 14, to -40. The random
        // part spreads the players out instead of leaving them in a row.
        const float depth = position.z * game.PlayDirection.z - game.m_field->m_distanceToEndZone;
        if (depth <= 0) return position;
        return position - game.PlayDirection * (depth + static_cast<float>(Engine::Random::Shared().Range(5, 25)));
    }

    Engine::Handle<Engine::Transform> m_rootNode;
    float m_maxZLerpIntoEndzone = 0.2f;
    float m_maxXLerpAcrossEndzone = 0.75f;
    Engine::Handle<Engine::Camera> m_camera;  ///< The rig's, which only lends its field of view.
    bool m_init = false;                      ///< The stage is still to be set.
};

ENGINE_REGISTER(AnimatedCamera);

}  // namespace Brim
