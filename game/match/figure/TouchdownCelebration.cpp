/*
 * Picks a touchdown celebration when the animator enters the state, then starts its timeline
 * around the scorer. A celebration forced through the CelebrationManager comes first; otherwise
 * Draw makes a weighted choice among the entries that suit the situation. StartTimeline then fits
 * the cast, the wait before the next play, the camera and the scorer's figure to that choice. If
 * nothing is chosen or the timeline is not found, none of these is touched.
 */
#include <map>

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Type.h"
#include "framework/presentation/camera/TimelineManager.h"
#include "game/match/figure/CelebrationManager.h"
#include "game/match/figure/PlayerAnimation.h"
#include "game/match/figure/WeightedDraw.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/cameras/TouchdownTimeline.h"
#include "game/tutorial/TutorialManager.h"

using namespace Engine;

namespace Brim {

/// Draws the scorer's celebration as he enters the state, and has the presentation play its timeline.
class TouchdownCelebration final : public StateBehaviour {
public:
    static void Describe(Type<TouchdownCelebration>& type) {
        type.Field("m_forcedIndex", &TouchdownCelebration::m_forcedIndex)
            .Field("m_forcedType", &TouchdownCelebration::m_forcedType)
            .Field("m_data", &TouchdownCelebration::m_data);
    }

private:
    void OnAnimatorAwake(Animator&) override { CelebrationManager::Offer(m_data); }

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        const PlayerHandle scorer = animator.GetComponentInParent<Player>();
        const auto manager = CelebrationManager::Instance();
        const AnimData* forced = manager ? manager->OverrideAnimation() : nullptr;
        // A forced celebration skips the tests in Draw, so it plays even after a dive or in a
        // tutorial. The pointer from Draw points into m_data, which must not change while it is in
        // use.
        if (const AnimData* data = forced ? forced : Draw(*scorer, animator.GetBool("celebration_dive_active")))
            StartTimeline(scorer, animator, *data);
    }

    const AnimData* Draw(const Player& scorer, bool hasDived) {
        if (m_data.empty()) return nullptr;
        const auto tutorial = TutorialManager::Instance();
        // Team celebrations are for the player's own team, and not while a tutorial is active.
        const bool teamMayJoin = scorer.IsPlayerTeam() && !(tutorial && tutorial->IsActive());
        m_animsEnabled.clear();
        std::vector<std::optional<float>> weights;
        for (int index = 0; index < std::ssize(m_data); ++index) {
            const AnimData& data = m_data[index];
            // After a dive only entries with a camera cut remain.
            const bool isUsable =
                (data.IsSolo() || teamMayJoin) && (data.IsCameraCut() || !hasDived) && !data.IsBlocked();
            m_animsEnabled[index] = isUsable;
            // An unusable entry still takes its place in the list, so that a drawn index fits
            // m_data too. In a tutorial, a solo entry of weight 3 and a team entry of weight 1
            // give {3, empty}.
            weights.push_back(isUsable ? std::optional(data.Weight) : std::nullopt);
        }
        const int index = WeightedDraw(weights);
        // The pick is checked once more, so landing on an unusable entry means no celebration.
        return m_animsEnabled.at(index) ? &m_data[index] : nullptr;
    }

    static void StartTimeline(const PlayerHandle& scorer, Animator& animator, const AnimData& data) {
        const auto manager = CelebrationManager::Instance();
        const std::optional<eSpecialPlayerType> forced = manager ? manager->OverridePlayerType : std::nullopt;
        // A forced player type changes only which of the celebration's timelines is played; the
        // scorer stays the same.
        const std::string name = data.TimelineFor(forced ? *forced : scorer->TouchdownPlayerType());
        const auto timelines = KW::CameraManager::TimelineManager::Instance();
        const Handle<TimelineDirector> timeline = timelines ? timelines->GetTimeline(name) : nullptr;
        if (!timeline) return;

        if (const auto cast = timeline->GetComponent<TouchdownTimeline>())
            cast->InitTimeline(scorer, &animator, data.TeamCount);
        // Holds the next play back for the length of the timeline.
        if (const auto hud = GameScreen::Instance()) hud->OverrideNextPlayTime(timeline->Duration());
        if (const auto presentation = InGameFSM::Instance()) presentation->OnTouchdownTimeline(name, data.CameraId);
        if (const auto figure = scorer->GetComponent<PlayerAnimation>()) figure->CentrepieceAnimationStarted();
    }

    // The choice reads neither: a developer forces a celebration on the celebration manager's page.
    int m_forcedIndex = -1;
    eSpecialPlayerType m_forcedType = eSpecialPlayerType::None;
    std::vector<AnimData> m_data;
    std::map<int, bool> m_animsEnabled;  ///< By index into m_data: usable in the last choice.
};

ENGINE_REGISTER(TouchdownCelebration);

}  // namespace Brim
