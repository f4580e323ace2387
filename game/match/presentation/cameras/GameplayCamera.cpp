// Only assets name the camera that follows the play, so it has no header.

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/app/GameManager.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {

using Engine::Vector3;
using KW::CameraManager::VirtualCamera;

/// Follows the ball without turning, with one set of distances in the open field and another near the end zones.
class GameplayCamera final : public KW::CameraManager::CameraBehaviour {
public:
    static void Describe(Engine::Type<GameplayCamera>& type) {
        type.Field("m_standardSettings", &GameplayCamera::m_standardSettings)
            .Field("m_endzoneSettings", &GameplayCamera::m_endzoneSettings)
            .Field("m_useGroundPos", &GameplayCamera::m_useGroundPos)
            .Field("m_useCatchPos", &GameplayCamera::m_useCatchPos)
            .Field("m_useSnapReceiver", &GameplayCamera::m_useSnapReceiver)
            .Field("m_useScrimmagePos", &GameplayCamera::m_useScrimmagePos)
            .Field("m_updatePosition", &GameplayCamera::m_updatePosition);
    }

    // Starts at the target itself with no speed, so the camera does not glide over from where it
    // last followed. With m_updatePosition off, this is the place it goes on using.
    void CameraActivated(VirtualCamera&) override {
        m_smoothingVelocity = m_smoothingVelocityEndzone = Vector3(0);
        m_ballGroundPos = GetTargetPos(*Game::Instance());
    }

    void UpdateCameraBehaviour(VirtualCamera& camera, float) override {
        if (const auto manager = GameManager::Instance(); manager && manager->IsLoading()) return;
        const Game& game = *Game::Instance();
        const Field& field = *game.m_field;

        Vector3 target = GetTargetPos(game);
        // Out of bounds, the last followed place becomes the target, and the blend below is worked
        // out from that held place too.
        if (!m_updatePosition || field.IsOutsideBounds(target)) target = m_ballGroundPos;
        m_ballGroundPos = m_standardSettings.Follow(m_ballGroundPos, target, m_smoothingVelocity);
        // Starts from the place the line above has just moved, so the order of the two matters.
        // Only the velocity is kept for the next frame; the place itself serves this frame alone.
        const Vector3 endzoneGroundPos = m_endzoneSettings.Follow(m_ballGroundPos, target, m_smoothingVelocityEndzone);

        const float ballHeight = game.m_ball->Position().y;
        const Engine::Quaternion rotation = camera.GetTransform()->Rotation();
        // The field of view read here is the one from before this update, which sets its own
        // further down.
        const Vector3 standardView = m_standardSettings.ViewFrom(rotation, camera.m_fov);
        // The two settings mostly put the ball at one height in the picture, and so look along one line.
        const Vector3 endzoneView = m_endzoneSettings.m_viewportY == m_standardSettings.m_viewportY
                                        ? standardView
                                        : m_endzoneSettings.ViewFrom(rotation, camera.m_fov);
        const Vector3 standard = m_standardSettings.CameraPosition(m_ballGroundPos, standardView, ballHeight);
        const Vector3 endzone = m_endzoneSettings.CameraPosition(endzoneGroundPos, endzoneView, ballHeight);
        // With a half length of 55 the blend is 0 at a z of 25, 0.5 at 40 and 1 at 55, and the
        // absolute value makes both ends alike.
        const float blend = (std::abs(target.z) - (field.m_halfLength - ENDZONE_BLEND_METRES)) / ENDZONE_BLEND_METRES;
        camera.m_fov = Engine::Lerp(m_standardSettings.m_fov, m_endzoneSettings.m_fov, blend);
        camera.GetTransform()->SetPosition(Engine::Lerp(standard, endzone, blend));
    }

private:
    static constexpr float ENDZONE_BLEND_METRES = 30;
    static constexpr float MAX_Z = 53.25f;  ///< Just short of the posts.

    // Keeps no running state: places and velocities come from the camera, so both sets can follow
    // the same target.
    struct PositionSettings {
        static void Describe(Engine::Type<PositionSettings>& type) {
            type.Field("m_viewportY", &PositionSettings::m_viewportY)
                .Field("m_offset", &PositionSettings::m_offset)
                .Field("m_offsetByBallHeight", &PositionSettings::m_offsetByBallHeight)
                .Field("m_useSmoothing", &PositionSettings::m_useSmoothing)
                .Field("m_smoothingTime", &PositionSettings::m_smoothingTime)
                .Field("m_fov", &PositionSettings::m_fov);
        }

        Vector3 Follow(Vector3 current, Vector3 target, Vector3& velocity) const {
            if (!m_useSmoothing) return target;
            return Engine::SmoothDamp(current, target, velocity, m_smoothingTime, Engine::Time::DeltaTime());
        }

        /// The line from the camera through the target, for a camera turned so with that field of view.
        Vector3 ViewFrom(const Engine::Quaternion& rotation, float fov) const {
            // A viewportY of 0.4 with a field of view of 25 gives 2.5 degrees, which tilts the
            // line down to a target below the middle. At 0.5 the line is plain forward.
            const float tilt = (0.5f - m_viewportY) * fov;
            return Engine::AngleAxis(tilt, rotation * Engine::Axis::Right) * (rotation * Engine::Axis::Forward);
        }

        Vector3 CameraPosition(Vector3 groundPos, Vector3 view, float ballHeight) const {
            // An offset of 53 and 0.5 by ball height give 55 for a ball 4 metres up.
            float distance = std::abs(m_offset + m_offsetByBallHeight * ballHeight);
            // Shortening the distance moves the camera along the line of view, so the target keeps
            // its height in the picture. For a target at z -20 and a view.z of 0.8, 53 metres
            // would put the camera at -62.4; 33.25 / 0.8 = 41.56 metres put it at -53.25. The test
            // for zero guards the division.
            if (std::abs(groundPos.z - view.z * distance) > MAX_Z && view.z != 0)
                distance = std::abs((MAX_Z - std::abs(groundPos.z)) / view.z);
            return groundPos - view * distance;
        }

        float m_viewportY = 0.5f;  ///< Where the target is in the picture, from the bottom.
        float m_offset = 53;       ///< Metres from the target.
        float m_offsetByBallHeight = 0;
        bool m_useSmoothing = true;
        float m_smoothingTime = 0.5f;
        float m_fov = 25;
    };

    Vector3 GetTargetPos(const Game& game) const {
        Vector3 target = game.BallHolder() ? game.BallHolder()->Position() : game.m_ball->Position();
        if (m_useCatchPos) target = game.m_ball->CatchPos;
        // Without a snap receiver the choice made so far stands.
        if (m_useSnapReceiver && game.SnapReceiver()) target = game.SnapReceiver()->StartPos();
        if (m_useScrimmagePos) target = {0, 0, game.PlayDirection.z * game.ScrimmageMetres()};
        return m_useGroundPos ? Flat(target) : target;
    }

    PositionSettings m_standardSettings;
    PositionSettings m_endzoneSettings;
    // What is followed in place of the ball; of these the last wins.
    bool m_useCatchPos = false;
    bool m_useSnapReceiver = false;
    bool m_useScrimmagePos = false;
    bool m_useGroundPos = true;
    bool m_updatePosition = true;

    // The followed place after smoothing, carried from frame to frame, and the target whenever the
    // real one may not be used.
    Vector3 m_ballGroundPos{0};
    Vector3 m_smoothingVelocity{0};
    // Kept apart from the other velocity, since each damping has to resume with the speed it left
    // off with.
    Vector3 m_smoothingVelocityEndzone{0};
};

ENGINE_REGISTER(GameplayCamera);

}  // namespace Brim
