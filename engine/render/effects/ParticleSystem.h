#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Enum.h"
#include "engine/core/FunctionRef.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Emits, moves and draws small quads, on game time and the cosmetic random stream, drawn or not.
/// Each pair of numbers is a range from which a particle takes its own value.
///
/// While the graphics are not started nothing can be drawn, so a particle made then is only its life: it is not
/// placed or moved, and it is never drawn, even if the graphics start before it goes. It takes the same numbers from
/// the stream as a drawn one, so a system starts, stops and goes idle at the same frames, with the same particle
/// counts, whether or not anything draws it.
class ParticleSystem : public Renderer {
public:
    /// Where particles start, and which way they go. A cone and a box send them along z, a circle out across x and z.
    ENGINE_ENUM(eShape, Cone, Sphere, Circle, Box);
    /// Local particles move and scale with the object; world ones stay where they were left.
    ENGINE_ENUM(eSpace, Local, World);
    /// Towards the camera, flat on the ground, or towards the camera and drawn out along their velocity.
    ENGINE_ENUM(eFacing, Camera, Up, Stretched);

    static void Describe(Type<ParticleSystem>& type);

    // These reach the systems of the object's descendants too, unless told not to.
    /// Starts from the beginning, unless it is already emitting. Does nothing on an inactive object.
    void Play(bool withChildren = true);
    /// Ends the emission; the particles live out their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);

    /// From Play until the duration is over or it is stopped, the start delay included.
    bool IsEmitting() const { return m_emitting; }
    /// From Play until it is stopped, or its last particle has gone.
    bool IsPlaying() const { return m_playing; }
    int ParticleCount() const { return static_cast<int>(m_particles.size() + m_unseen.size()); }

    /// Moves it on by this many seconds, as each frame does.
    void Simulate(float seconds);
    /// Moves on every enabled system that emits or still has particles, by the frame's time. Every frame does this.
    static void SimulateAwake();
    void SetStartColor(const Color& min, const Color& max);
    Bounds WorldBounds() override;

    bool playOnEnable = true;
    bool looping = true;
    bool prewarm = false;  ///< A looping system starts as if it had run for one duration.
    float duration = 1;
    float startDelay = 0;
    eSpace space = eSpace::Local;

    float rate = 0;              ///< Particles a second.
    float rateOverDistance = 0;  ///< Particles for each unit that the object moves.
    int burst = 0;               ///< Particles at the start of each duration.
    int maxParticles = 1000;

    eShape shape = eShape::Cone;
    float radius = 0;
    float coneAngle = 25;
    Vector3 boxSize{1};

    Vector2 lifetime{1};
    Vector2 startSpeed{1};
    Vector2 startSize{1};
    Vector2 startRoll{0};
    float startYaw = 0;  ///< Turns particles that face up.
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();

    Vector2 spin{0};          ///< Degrees a second.
    float gravity = 0;        ///< Units a second squared, down the y axis of its space.
    float drag = 0;           ///< The share of its speed that a particle loses in a second.
    Vector3 drift{0};         ///< Added to every velocity, in the object's axes.
    float speedModifier = 1;  ///< Scales all movement.
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;  ///< No change when empty.

    eFacing facing = eFacing::Camera;
    float stretch = 0.1f;  ///< Seconds of travel that a stretched particle spans.

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0;
        float roll = 0;
        float spin = 0;
        float age = 0;
        float lifetime = 0;
    };
    /// A particle made while nothing could draw it.
    struct Life {
        float age = 0;
        float lifetime = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    Ref<Mesh> MeshFor(const View& view) override;
    const char* DefaultMaterial() const override { return "Materials/Particle"; }

    /// Does something to this system, and to those below it too if asked.
    void ForReached(bool withChildren, FunctionRef<void(ParticleSystem&)> action);
    bool IsIdle() const;
    bool HasParticles() const { return !m_particles.empty() || !m_unseen.empty(); }
    /// Joins the systems that the frame moves on, in the order of enabling, if it is enabled.
    void Wake();
    void Begin();
    void Move(float seconds);
    void EmitFor(float seconds);
    /// From where the object is back to where it was at the last emission.
    Vector3 WayBack();
    void EmitOne(Vector3 worldOffset);
    /// A new particle in the system's shape, before it is placed in its space.
    Particle RandomParticle() const;
    /// The lifetime that RandomParticle would give, after the same draws.
    float RandomLifetime() const;
    Ray RandomStart() const;
    Matrix4 SpaceToWorld() const;
    Vector3 DriftInSpace() const;
    float SizeOf(const Particle& particle) const;

    std::vector<Particle> m_particles;
    std::vector<Life> m_unseen;
    Ref<Mesh> m_mesh;
    bool m_emitting = false;
    bool m_playing = false;
    float m_time = 0;  ///< Negative during the start delay.
    int m_burstsDone = 0;
    float m_owed = 0;  ///< The part of a particle that is due but not yet whole.
    /// Where the object was at the last emission that needed to know; none after one that did not.
    std::optional<Vector3> m_lastPosition;
    std::uint64_t m_enabledOrder = 0;  ///< Counts the enablings of all systems; 0 while disabled.
    bool m_awake = false;
};

}  // namespace Engine
