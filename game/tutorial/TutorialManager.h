#pragma once

#include <functional>
#include <map>

#include "engine/core/Event.h"
#include "framework/core/SingletonComponent.h"
#include "game/playerdata/progress/PlayerTutorial.h"

namespace Brim {

class RewardedPackData;
class TutorialManager;

/// A component at or below the manager's object that teaches some lessons.
class ILessonSet {
public:
    /// Called as the manager wakes, to call its RegisterLesson.
    virtual void RegisterLessons(TutorialManager& manager) = 0;

protected:
    ~ILessonSet() = default;
};

/// Runs the lessons, each a routine that drives the real screens and ends with EndGuide. There are two slots: one for
/// the compulsory lessons, which follow one another from log-in, and one for the lessons that screens start.
class TutorialManager final : public KW::SingletonComponent<TutorialManager> {
public:
    using eLesson = PlayerTutorial::eLesson;
    using LessonFactory = std::function<Engine::Routine()>;

    static constexpr auto COMPULSORY_LESSONS = PlayerTutorial::kCompulsoryLessons;

    /// The contextual lesson that is running, else the compulsory one, else None.
    eLesson CurrentLesson() const;
    /// Whether a lesson is running, or its overlay is still leaving.
    bool IsActive() const;
    bool CanStartContextual(eLesson lesson) const;
    /// True for every lesson while there is no player.
    bool IsLessonDone(eLesson lesson) const;

    /// A later one replaces an earlier one.
    void RegisterLesson(eLesson lesson, LessonFactory factory) { m_coroutines[lesson] = std::move(factory); }
    /// Does not ask CanStartContextual. The lesson takes its first step, and may even end, inside this call.
    void StartLesson(eLesson target, bool isCompulsory);
    /// Starts the first compulsory lesson that is not done, and returns whether one is now running.
    bool CheckForLoginTutorial();
    /// Starts EventsUnlock, if it is due and there is an event to show.
    void TryTriggerEventsTutorial();
    /// Stops both slots, and leaves the overlay as it is.
    void Reset();

    /// A lesson's last act, which frees its slot. The end of a compulsory lesson starts the next.
    void EndGuide(bool isCompulsory) { EndGuide(true, isCompulsory); }
    void EndGuide(bool setDone, bool isCompulsory);
    void CompleteLesson(eLesson lesson);

    Engine::Event<> LessonStarted;
    Engine::Event<> LessonEnded;

    // What screens and lessons leave for each other.
    std::string EventsId;        ///< The event that EventsUnlock shows.
    std::string EventProgramId;  ///< Its program.
    Engine::Ref<RewardedPackData> TriggeringRewardedPack;
    bool m_purchaseCompleted = false;

private:
    struct Slot {
        bool IsRunning() const { return routine.IsRunning(); }
        void Stop() { std::exchange(routine, {}).Stop(); }

        eLesson lesson = eLesson::None;  ///< The last one started.
        Engine::RoutineHandle routine;
    };

    void Awake() override;
    void Deactivate();
    /// Returns false when they are all done.
    bool StartFirstUndone(std::span<const eLesson> lessons);

    std::map<eLesson, LessonFactory> m_coroutines;
    Slot m_guide;
    Slot m_contextual;
};

}  // namespace Brim
