/*
 * Two animator states that pick idle clips by weighted chance, sharing the drawing and speed logic
 * of IdleChooser. IdleState waits for IdleManager to call PlayIdle, or runs its own timer when
 * there is no manager, and picks once for each time it is entered. PostPlayIdleState turns the
 * player on entry and picks a reaction after a delay, from those entries of its data that suit the
 * play, his team and the room around him. Both write their choice to the animator as a blend
 * parameter, and the animator's graph does the rest.
 */
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/Ground.h"
#include "game/match/figure/Flags.h"
#include "game/match/figure/IdleManager.h"
#include "game/match/figure/PostPlayMood.h"
#include "game/match/figure/WeightedDraw.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

using namespace Engine;

namespace Brim {

/// Chooses among the clips of a blend, which lie evenly from 0 to 1 along one parameter.
class IdleChooser : public StateBehaviour {
public:
    static void Describe(Type<IdleChooser>& type) {
        type.Field("m_variableName", &IdleChooser::m_variableName)
            .Field("m_speedVariance", &IdleChooser::m_speedVariance)
            .Field("m_weightDuplicateMod", &IdleChooser::m_weightDuplicateMod);
    }

protected:
    static constexpr int NO_IDLE = -1;
    static constexpr float MIN_IDLE_SPEED = 0.5f;

    /// Never the same one twice running, and less often one that others have just played.
    void Choose(Animator& animator, std::string_view state, std::vector<std::optional<float>> weights) {
        const Handle<IdleManager> manager = IdleManager::Instance();
        const int count = static_cast<int>(weights.size());
        for (int index = 0; index < count; ++index) {
            std::optional<float>& weight = weights[index];
            // An empty weight takes the clip out of the draw, which is how both a repeat and an
            // unsuitable clip are ruled out.
            if (index == m_lastIdle) weight.reset();
            if (weight && manager) weight = manager->GetIdleWeight(state, index, *weight, m_weightDuplicateMod);
        }
        m_lastIdle = WeightedDraw(weights);
        // Reported after the draw, so that this choice lowers the clip's weight for the next
        // player in the same state, not for this one.
        if (manager) manager->SetIdle(state, m_lastIdle);
        // Spreads the index over 0 to 1: the clip at index 3 of 5 gives 3 / 4 = 0.75. The lower
        // bound of 1 avoids dividing by zero when there is a single clip.
        animator.SetFloat(m_variableName, static_cast<float>(m_lastIdle) / static_cast<float>(std::max(count - 1, 1)));
    }

    void VarySpeed(Animator& animator) const {
        // The variance is the full width around 1, so 0.4 gives speeds from 0.8 to 1.2. The floor
        // matters once it exceeds 1: at 1.4 the lowest draw would be 0.3, which is raised to 0.5.
        const float speed = Random::Shared().Range(1 - m_speedVariance / 2, 1 + m_speedVariance / 2);
        animator.SetFloat("idle_speed", std::max(speed, MIN_IDLE_SPEED));
    }

    std::string m_variableName;
    int m_lastIdle = NO_IDLE;

private:
    float m_speedVariance = 0;
    float m_weightDuplicateMod = 0.1f;
};

/// Has a waiting player fidget when his turn comes. Until then its parameter is -1.
class IdleState final : public IdleChooser, public IIdleState {
public:
    static void Describe(Type<IdleState>& type) {
        type.Base<IdleChooser>()
            .Field("m_minWaitTime", &IdleState::m_minWaitTime)
            .Field("m_maxWaitTime", &IdleState::m_maxWaitTime)
            .Field("m_probabilityWeights", &IdleState::m_probabilityWeights);
    }

    // Has to be above zero, because OnStateUpdate treats zero and below as not waiting. The small
    // remainder runs out within the next frame or so, and the clip is chosen there, where the
    // animator is at hand.
    void PlayIdle() override { m_timeRemaining = 0.01f; }
    float MinWaitTime() const override { return m_minWaitTime; }
    float MaxWaitTime() const override { return m_maxWaitTime; }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        animator.SetFloat(m_variableName, NO_IDLE);
        const Handle<IdleManager> manager = IdleManager::Instance();
        // With a manager, -1 holds the timer still until PlayIdle is called. Without one, the same
        // bounds serve as the player's own random wait.
        m_timeRemaining = manager ? -1 : Random::Shared().Range(m_minWaitTime, m_maxWaitTime);
        if (manager) manager->QueueIdle(state.name, this);
        VarySpeed(animator);
    }

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override {
        if (m_timeRemaining <= 0) return;
        m_timeRemaining -= Time::DeltaTime();
        // The timer is now at or below zero, so no second choice follows until the state is
        // entered again or PlayIdle is called.
        if (m_timeRemaining <= 0)
            Choose(animator, state.name, {m_probabilityWeights.begin(), m_probabilityWeights.end()});
    }

    float m_minWaitTime = 1;
    float m_maxWaitTime = 1;
    std::vector<float> m_probabilityWeights;
    float m_timeRemaining = 0;
};

ENGINE_REGISTER(IdleState);

// All is -1, which has every bit set, so HasTeam accepts either team for it: -1 & 2 is 2.
ENGINE_ENUM(eIdleTeam, Offense = 1, Defense = 2, All = -1);

/// After the whistle: turns a player to whoever mattered in the play, picks his reaction, and then sends him off.
class PostPlayIdleState final : public IdleChooser {
public:
    struct IdleData {
        static void Describe(Engine::Type<IdleData>& type) {
            type.Field("Type", &IdleData::Type)
                .Field("Team", &IdleData::Team)
                .Field("BlendSlow", &IdleData::BlendSlow)
                .Field("Weight", &IdleData::Weight)
                .Field("Move", &IdleData::Move);
        }

        bool HasType(eIdleType type) const { return HasFlags(Type, type); }
        bool HasTeam(eIdleTeam team) const { return HasFlags(Team, team); }
        // A zero move means that the reaction keeps him where he is, and Suits then skips the
        // check on his surroundings.
        bool MoveValid() const { return SqrLength(Move) > 0; }

        eIdleType Type = eIdleType::All;
        eIdleTeam Team = eIdleTeam::All;
        bool BlendSlow = false;
        float Weight = 1;
        Vector3 Move{0};  ///< Where it takes him, with z towards the camera. Someone must be there to meet him.
    };

    static void Describe(Type<PostPlayIdleState>& type) {
        type.Base<IdleChooser>()
            .Field("m_timeDelayMin", &PostPlayIdleState::m_timeDelayMin)
            .Field("m_timeDelayMax", &PostPlayIdleState::m_timeDelayMax)
            .Field("m_timeDelayBlend", &PostPlayIdleState::m_timeDelayBlend)
            .Field("m_timeNextMin", &PostPlayIdleState::m_timeNextMin)
            .Field("m_timeNextMax", &PostPlayIdleState::m_timeNextMax)
            .Field("m_separationRadius", &PostPlayIdleState::m_separationRadius)
            .Field("m_data", &PostPlayIdleState::m_data);
    }

private:
    /// Metres still to go at which the wait for his reaction is longest.
    static constexpr float LONGEST_DELAY_DISTANCE = 20;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        // Clears the flag that PlayIdle raised, so that the next reaction can raise it anew.
        animator.SetBool("idle_post_play", false);
        m_player = animator.GetComponentInParent<Player>();
        const int walkingRange = ClientTweakParams::Instance()->m_walkToEndzoneDuringPostPlayWithinScrimmageYards;
        // A player without the ball walks off once he has reacted at least once, if the line of
        // scrimmage is near enough to zero. Forgetting the last idle means that a later entry goes
        // through a reaction again before he can walk off.
        if (std::abs(Game::Instance()->ScrimmageYards()) <= walkingRange && m_lastIdle != NO_IDLE &&
            !animator.GetBool("has_ball")) {
            m_player->WalkOffField();
            m_lastIdle = NO_IDLE;
            return;
        }

        const float now = Time::LevelNow();
        const float pace = Distance(m_player->TargetPos(), m_player->CurrentPos) / LONGEST_DELAY_DISTANCE;
        // A time still in the future belongs to an earlier reaction, and the fixed blend delay
        // then replaces the one based on distance. Otherwise a player with 10 m to go has a pace
        // of 0.5 and, with the default delays of 0 and 0.2, waits 0.1 s.
        m_timeNext = now + (m_timeNext > now ? m_timeDelayBlend : Lerp(m_timeDelayMin, m_timeDelayMax, pace));
        m_type = static_cast<eIdleType>(animator.GetInteger("post_play_idle_type"));
        StartPostPlay(*m_player, *Game::Instance());
    }

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override {
        // A delay that has run out does not start the reaction by itself; it is held until the
        // animator's post_play flag is set too.
        if (m_timeNext >= 0 && Time::LevelNow() > m_timeNext && animator.GetBool("post_play"))
            PlayIdle(animator, state.name);
    }

    void StartPostPlay(Player& player, Game& game) const {
        // The ball carrier just lets go of the ball and is not turned to anybody.
        if (player.HasBall) return game.DropBall();
        const std::optional<PlayerList> candidates = KeyPlayers(player, game);
        // No list at all leaves his facing untouched, whereas a list in which nobody qualifies
        // still reaches FaceDir with the point ahead of him.
        if (!candidates) return;

        // With nobody to turn to, as after a pass that fell incomplete, he stops where he is and keeps his facing.
        Vector3 target = player.CurrentPos + player.Forward();
        float nearest = Player::NO_LIMIT;
        for (const PlayerHandle& candidate : *candidates) {
            // Lists may hold empty handles, for instance when nobody caught the ball, and may
            // include the player himself, who would otherwise always be his own nearest.
            if (!candidate || candidate == m_player) continue;
            // Squared distances are enough here, as they are just compared with each other.
            const float distance = SqrLength(candidate->CurrentPos - player.CurrentPos);
            if (distance >= nearest) continue;
            nearest = distance;
            target = candidate->CurrentPos;
        }
        player.FaceDir(target);
    }

    /// None when this kind of end of play turns nobody.
    std::optional<PlayerList> KeyPlayers(const Player& player, const Game& game) const {
        switch (m_type) {
            // Each player looks to his own side, so he turns to the nearest team-mate.
            case eIdleType::Neutral: return player.IsPlayerTeam() ? game.FriendlyPlayers() : game.OpponentPlayers();
            case eIdleType::Negative:
                return PlayerList{game.TackledCarrier, game.SnapReceiver(), game.BallCatcher, game.BallHolder()};
            case eIdleType::Positive:
            case eIdleType::PositiveBig:
                if (player.IsPlayerTeam()) return PlayerList{game.BallHolder(), game.BallCatcher, game.SnapReceiver()};
                // After an incompletion the defence turns to the receivers, since there need be no
                // carrier or catcher.
                if (game.PlayState() == ePlayState::Incomplete) return game.EligibleReceivers;
                return PlayerList{game.BallHolder(), game.BallCatcher, game.SnapReceiver(), game.TackledCarrier};
            default: return std::nullopt;
        }
    }

    void PlayIdle(Animator& animator, std::string_view state) {
        std::vector<std::optional<float>> weights;
        // One weight is pushed for each entry, including the unsuitable ones, so that the index
        // drawn by Choose also fits m_data, as the BlendSlow lookup below requires.
        for (const IdleData& idle : m_data) weights.push_back(Suits(idle) ? std::optional(idle.Weight) : std::nullopt);
        Choose(animator, state, std::move(weights));
        // Sets when the following reaction is due. If the state is entered again before then,
        // OnStateEnter takes its short blend delay.
        m_timeNext = Time::LevelNow() + Random::Shared().Range(m_timeNextMin, m_timeNextMax);
        VarySpeed(animator);
        animator.SetBool("idle_post_play", true);
        animator.SetBool("idle_blend_slow", m_data.at(m_lastIdle).BlendSlow);
    }

    bool Suits(const IdleData& idle) const {
        const eIdleTeam team = m_player->IsPlayerTeam() ? eIdleTeam::Offense : eIdleTeam::Defense;
        if (!idle.HasType(m_type) || !idle.HasTeam(team)) return false;
        if (!idle.MoveValid()) return true;
        const Vector3 position = m_player->Position();
        const Vector3 camera = KW::CameraManager::CameraManager::Instance()->Camera()->GetTransform()->Position();
        // The move is given in a frame whose z axis points from the player to the camera along the
        // ground. With the camera towards +x, a move of (0, 0, 2) ends 2 m along +x from him.
        const Vector3 destination = position + LookRotation(Flat(camera - position)) * Flat(idle.Move);
        return Game::Instance()->AnyPlayersOverlap(destination, m_separationRadius, m_player.Get());
    }

    float m_timeDelayMin = 0;
    float m_timeDelayMax = 0.2f;
    float m_timeDelayBlend = 0.25f;
    float m_timeNextMin = 0.5f;
    float m_timeNextMax = 0.75f;
    float m_separationRadius = 2;
    std::vector<IdleData> m_data;

    PlayerHandle m_player;
    eIdleType m_type = eIdleType::None;
    // Below zero no reaction is due; OnStateEnter sets the first time.
    float m_timeNext = -1;
};

ENGINE_REGISTER(PostPlayIdleState);

}  // namespace Brim
