#include "engine/render/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <utility>

#include "engine/core/Global.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Graphics.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr int PrewarmSteps = 30;

/// The enabled systems that have something to do, emitting or moving particles, in the order in which they were
/// enabled. Most of a match's systems are idle at any time (the players' effects wait for a dive or a sprint), so one
/// leaves the list once it has nothing left to do, and joins it again as it plays.
struct AwakeSystems {
    /// A system leaves the list as it is disabled, which it is before it is destroyed.
    std::vector<ParticleSystem*> systems;
    std::uint64_t enabledSoFar = 0;
};

Global<AwakeSystems> g_awake;

const FrameSystem g_simulation(ePhase::Effects, &ParticleSystem::SimulateAwake);

float Pick(Random& random, Vector2 range) { return random.Range(range.x, range.y); }

float LargestScale(const Matrix4& matrix) {
    return std::max({Length(Vector3(matrix[0])), Length(Vector3(matrix[1])), Length(Vector3(matrix[2]))});
}

}  // namespace

ENGINE_REGISTER(ParticleSystem);

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Base<Renderer>()
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("looping", &ParticleSystem::looping)
        .Field("prewarm", &ParticleSystem::prewarm)
        .Field("duration", &ParticleSystem::duration)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("space", &ParticleSystem::space)
        .Field("rate", &ParticleSystem::rate)
        .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRoll", &ParticleSystem::startRoll)
        .Field("startYaw", &ParticleSystem::startYaw)
        .Field("startColorMin", &ParticleSystem::startColorMin)
        .Field("startColorMax", &ParticleSystem::startColorMax)
        .Field("spin", &ParticleSystem::spin)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("drift", &ParticleSystem::drift)
        .Field("speedModifier", &ParticleSystem::speedModifier)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("facing", &ParticleSystem::facing)
        .Field("stretch", &ParticleSystem::stretch);
}

void ParticleSystem::Play(bool withChildren) {
    ForReached(withChildren, [](ParticleSystem& system) {
        if (!system.m_emitting && system.GetSceneObject()->ActiveInHierarchy()) system.Begin();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForReached(withChildren, [](ParticleSystem& system) { system.m_emitting = system.m_playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForReached(withChildren, [](ParticleSystem& system) {
        system.m_particles.clear();
        system.m_unseen.clear();
    });
}

void ParticleSystem::Simulate(float seconds) {
    if (HasParticles()) Move(seconds);
    if (m_emitting) EmitFor(seconds);
    if (!m_emitting && !HasParticles()) m_playing = false;
}

void ParticleSystem::SetStartColor(const Color& min, const Color& max) {
    startColorMin = min;
    startColorMax = max;
}

Bounds ParticleSystem::WorldBounds() {
    if (m_particles.empty()) return {GetTransform()->Position()};
    Vector3 min = m_particles.front().position, max = min;
    for (const Particle& particle : m_particles) {
        min = glm::min(min, particle.position - SizeOf(particle));
        max = glm::max(max, particle.position + SizeOf(particle));
    }
    return TransformBounds(SpaceToWorld(), Bounds::FromCorners(min, max));
}

void ParticleSystem::SimulateAwake() {
    // Nothing that a system does as it moves wakes, disables or destroys another.
    std::vector<ParticleSystem*>& awake = g_awake->systems;
    const float seconds = Time::DeltaTime();
    std::size_t kept = 0;
    for (ParticleSystem* system : awake) {
        system->Simulate(seconds);
        if (system->IsIdle()) {
            system->m_awake = false;
        } else {
            awake[kept++] = system;
        }
    }
    awake.resize(kept);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    m_enabledOrder = ++g_awake->enabledSoFar;
    Wake();
    if (playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    if (std::exchange(m_awake, false)) std::erase(g_awake->systems, this);
    m_enabledOrder = 0;
    Stop(false);
    Clear(false);
}

bool ParticleSystem::IsIdle() const { return !m_emitting && !m_playing && !HasParticles(); }

void ParticleSystem::Wake() {
    if (m_awake || m_enabledOrder == 0) return;
    m_awake = true;
    // Looked for from the last, since a system that wakes as it is enabled comes after every other.
    std::vector<ParticleSystem*>& awake = g_awake->systems;
    const auto earlier = std::ranges::find_if(awake | std::views::reverse, [this](const ParticleSystem* system) {
        return system->m_enabledOrder < m_enabledOrder;
    });
    awake.insert(earlier.base(), this);
}

Ref<Mesh> ParticleSystem::MeshFor(const View& view) {
    if (m_particles.empty()) return nullptr;
    const Matrix4 toWorld = SpaceToWorld();
    const float scale = LargestScale(toWorld);
    const Vector3 commonVelocity = DriftInSpace();

    MeshData data;
    for (const Particle& particle : m_particles) {
        const float halfSize = SizeOf(particle) * scale / 2;
        const float sine = std::sin(particle.roll * DegToRad), cosine = std::cos(particle.roll * DegToRad);
        const Vector3 across = facing == eFacing::Up ? Axis::Right : view.right;
        const Vector3 along = facing == eFacing::Up ? Axis::Forward : view.up;
        Vector3 right = (across * cosine - along * sine) * halfSize;
        Vector3 up = (across * sine + along * cosine) * halfSize;
        if (facing == eFacing::Stretched) {
            const Vector3 travel = toWorld * Vector4((particle.velocity + commonVelocity) * speedModifier * stretch, 0);
            right = Normalized(glm::cross(travel, view.forward)) * halfSize;
            up = Normalized(travel) * halfSize + travel / 2.0f;
        }
        const Color shade = particle.color * colorOverLifetime.Evaluate(particle.age / particle.lifetime);
        data.AddRectangle(toWorld * Vector4(particle.position, 1), right, up, ToPixel(shade));
    }
    if (!m_mesh) m_mesh = Make<Mesh>();
    m_mesh->SetData(std::move(data));
    return m_mesh;
}

void ParticleSystem::ForReached(bool withChildren, FunctionRef<void(ParticleSystem&)> action) {
    // This one alone, as every disable and enable asks, needs no list.
    if (!withChildren) return action(*this);
    for (const Handle<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Begin() {
    const bool warm = prewarm && looping;
    m_emitting = m_playing = true;
    Wake();
    m_time = warm ? 0 : -startDelay;
    m_burstsDone = 0;
    m_owed = 0;
    m_lastPosition = GetTransform()->Position();
    if (warm)
        for (int step = 0; step < PrewarmSteps; ++step) Simulate(duration / PrewarmSteps);
}

void ParticleSystem::Move(float seconds) {
    // A life ends as a drawn particle's does, once the frames' times added to its age reach its lifetime.
    std::size_t living = 0;
    for (Life life : m_unseen) {
        life.age += seconds;
        if (life.age < life.lifetime) m_unseen[living++] = life;
    }
    m_unseen.resize(living);
    if (m_particles.empty()) return;

    // Read once: the particles' floats could otherwise be taken for the settings and make each turn read them again.
    const Vector3 commonVelocity = DriftInSpace();
    const Vector3 fall = Axis::Up * gravity * seconds;
    const float kept = std::max(1 - drag * seconds, 0.0f);
    const float travel = speedModifier;
    for (Particle& particle : m_particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity - fall) * kept;
        particle.position += (particle.velocity + commonVelocity) * travel * seconds;
        particle.roll += particle.spin * seconds;
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::EmitFor(float seconds) {
    const Vector3 back = WayBack();
    const float from = std::max(m_time, 0.0f);
    m_time += seconds;
    if (m_time < 0) return;

    const int burstsDue = looping && duration > 0 ? FloorToInt(m_time / duration) + 1 : 1;
    if (std::exchange(m_burstsDone, burstsDue) < burstsDue)
        for (int i = 0; i < burst; ++i) EmitOne(Vector3(0));

    // A steady stream is spread along the way that the object came, so that a fast one leaves no gaps.
    const float until = looping ? m_time : std::min(m_time, duration);
    m_owed += rate * (until - from) + rateOverDistance * Length(back);
    const int count = std::min(FloorToInt(m_owed), maxParticles);
    m_owed -= std::floor(m_owed);
    for (int i = 0; i < count; ++i) EmitOne(back * (static_cast<float>(i) / static_cast<float>(count)));
    m_emitting = looping || m_time < duration;
}

Vector3 ParticleSystem::WayBack() {
    // Only a stream over distance counts the way, and only particles that will be drawn are spread along it: otherwise
    // the position is not worth finding, and the next emission that needs it starts from where the object is then.
    if (rateOverDistance == 0 && !Graphics::IsStarted()) {
        m_lastPosition.reset();
        return Vector3(0);
    }
    const Vector3 position = (*GetTransform()).Position();
    const std::optional<Vector3> last = std::exchange(m_lastPosition, position);
    return last ? *last - position : Vector3(0);
}

void ParticleSystem::EmitOne(Vector3 worldOffset) {
    if (ParticleCount() >= maxParticles) return;
    if (!Graphics::IsStarted()) return m_unseen.push_back({.lifetime = RandomLifetime()});
    Particle particle = RandomParticle();
    if (space == eSpace::World) {
        const Transform& transform = *GetTransform();
        particle.position = transform.TransformPoint(particle.position) + worldOffset;
        particle.velocity = transform.TransformDirection(particle.velocity);
    }
    m_particles.push_back(particle);
}

ParticleSystem::Particle ParticleSystem::RandomParticle() const {
    const Ray start = RandomStart();
    // The draws are taken in the order of the fields.
    Random& random = Random::Cosmetic();
    return {.position = start.origin,
            .velocity = start.direction * Pick(random, startSpeed),
            .color = Lerp(startColorMin, startColorMax, random.NextFloat()),
            .size = Pick(random, startSize),
            .roll = Pick(random, startRoll) + (facing == eFacing::Up ? startYaw : 0),
            .spin = Pick(random, spin),
            .lifetime = std::max(Pick(random, lifetime), 1e-3f)};
}

float ParticleSystem::RandomLifetime() const {
    // The draws of RandomParticle, of which a particle that is never drawn needs only the last: the start's, which only
    // a rejected point makes more of, then speed, colour, size, roll and spin.
    Random& random = Random::Cosmetic();
    switch (shape) {
        case eShape::Cone:
        case eShape::Circle: random.InsideUnitCircle(); break;
        case eShape::Sphere: random.InsideUnitSphere(); break;
        case eShape::Box: random.Skip(3); break;
    }
    random.Skip(5);
    return std::max(Pick(random, lifetime), 1e-3f);
}

Ray ParticleSystem::RandomStart() const {
    Random& random = Random::Cosmetic();
    switch (shape) {
        case eShape::Cone: {
            const Vector2 spot = random.InsideUnitCircle();
            const float tilt = coneAngle * DegToRad * Length(spot);
            return {{spot * radius, 0}, {Normalized(spot) * std::sin(tilt), std::cos(tilt)}};
        }
        case eShape::Sphere: {
            const Vector3 spot = random.InsideUnitSphere();
            return {spot * radius, Normalized(spot)};
        }
        case eShape::Circle: {
            const Vector2 way = Normalized(random.InsideUnitCircle());
            return {Vector3(way.x, 0, way.y) * radius, {way.x, 0, way.y}};
        }
        case eShape::Box: break;
    }
    return {(Vector3{random.NextFloat(), random.NextFloat(), random.NextFloat()} - 0.5f) * boxSize, Axis::Forward};
}

Matrix4 ParticleSystem::SpaceToWorld() const {
    return space == eSpace::Local ? GetTransform()->LocalToWorld() : Matrix4(1);
}

Vector3 ParticleSystem::DriftInSpace() const {
    // No drift, as most systems have, turns to none.
    return space == eSpace::Local || drift == Vector3(0) ? drift : GetTransform()->TransformDirection(drift);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    if (sizeOverLifetime.keys.empty()) return particle.size;
    return particle.size * sizeOverLifetime.Evaluate(particle.age / particle.lifetime);
}

}  // namespace Engine
