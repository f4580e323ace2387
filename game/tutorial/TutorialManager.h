#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/SingletonComponent.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialOverlay.h"

namespace Engine {
class Graphic;
class RectTransform;
}  // namespace Engine

namespace KW::Frontend {
class FELayer;
}  // namespace KW::Frontend

namespace Brim {

class PackData;
class RewardedPackData;
class TutorialManager;
class TutorialMaskTarget;
enum class eUnlockableFeature;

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

    bool HasLesson(eLesson lesson) const { return m_coroutines.contains(lesson); }
    /// A later one replaces an earlier one.
    void RegisterLesson(eLesson lesson, LessonFactory factory) { m_coroutines[lesson] = std::move(factory); }
    /// Does not ask CanStartContextual. The lesson takes its first step, and may even end, inside this call.
    void StartLesson(eLesson target, bool isCompulsory);
    /// Starts the first compulsory lesson that is not done, and returns whether one is now running.
    bool CheckForLoginTutorial();
    /// Starts EventsUnlock, if it is due and there is an event to show.
    void TryTriggerEventsTutorial();
    /// The event that EventsUnlock points at by the events' own priorities, whichever their program; none when the
    /// priorities are switched off.
    static std::string PriorityEventId();
    /// Stops both slots, and leaves the overlay as it is.
    void Reset();

    /// A lesson's last act, which frees its slot. The end of a compulsory lesson starts the next.
    void EndGuide(bool isCompulsory) { EndGuide(true, isCompulsory); }
    void EndGuide(bool setDone, bool isCompulsory) { EndGuide(SlotOf(isCompulsory).lesson, setDone, isCompulsory); }
    /// Ends this lesson: a routine that another has replaced in its slot, or that runs beside it, frees nothing and
    /// chains nothing, and marks only its own lesson done.
    void EndGuide(eLesson lesson, bool setDone, bool isCompulsory);
    void CompleteLesson(eLesson lesson);

    // The steps that lessons are made of. A root is a screen layer, found by name.
    using eClickMode = TutorialOverlay::eProcessClickMode;

    /// Highlights the mask target of that name under the layer. Logs and shows nothing when there is none.
    void InitTarget(const std::string& root, const std::string& targetName, eClickMode background,
                    eClickMode foreground, const std::string& uiState, bool switchActiveScreen,
                    bool preferActiveGameObject = false);
    /// The player must tap the control.
    void InitInteractive(const std::string& root, const std::string& targetName, const std::string& uiState,
                         bool switchActiveScreen, bool preferActiveGameObject = false);
    /// Any tap closes the prompt, and none reaches the control.
    void InitCloseOnAnyClick(const std::string& root, const std::string& targetName, const std::string& uiState,
                             bool switchActiveScreen, bool preferActiveGameObject = false);
    /// The player taps the control, or anywhere else to skip it.
    void InitOptionalInteractive(const std::string& root, const std::string& targetName, const std::string& uiState,
                                 bool switchActiveScreen);
    void InitNoTarget(const std::string& uiState, bool darkenBackground);
    void InitBlocking(bool darkenBackground);
    Engine::Handle<TutorialMaskTarget> GetTutorialMaskTarget(const std::string& root, const std::string& targetName,
                                                             bool preferActiveGameObject);

    /// Counts the step on this device, and logs it as a step of that slot's lesson.
    void LogTutorialStep(int step, const std::string& name, bool isGuideCoroutine);
    void LogTutorialStep(eLesson lesson, int step, const std::string& name);

    /// Each is true while a lesson must wait another frame.
    static bool IsWaitingForTransitionFrom(const std::string& screenName);
    static bool IsWaitingForTransitionTo(const std::string& screenName);
    /// A prompt is up, or the screens are still moving.
    static bool IsTutorialScreenActive();

    /// The screen that reveals a pack of this kind; empty, with an error, for a kind that none reveals.
    static std::string GetRevealScreenName(const PackData& pack);
    /// Without a layer, the top bar's.
    static void ToggleTopBarNavigation(const std::string& topBarLayer, bool isBackEnabled, bool isHomeEnabled);
    /// Brings the player to the hub, or into a match, from wherever the lesson starts.
    Engine::Routine BootEvent(bool inGame, bool resetGameModeSetup, bool highlightQuickNav);
    /// From a screen in front of the hub, points at the menu and then at its way home, and ends once the hub is on its
    /// way; a lesson of the hub that starts elsewhere goes there first, at the player's own tap.
    Engine::Routine LeadHomeByMenu();
    Engine::Routine ShowGameHubFeatureUnlock(eUnlockableFeature feature);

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
    Slot& SlotOf(bool isCompulsory) { return isCompulsory ? m_guide : m_contextual; }
    void Deactivate();
    /// Returns false when they are all done.
    bool StartFirstUndone(std::span<const eLesson> lessons);

    std::map<eLesson, LessonFactory> m_coroutines;
    Slot m_guide;
    Slot m_contextual;
    /// Steps counted on this device, by lesson and step.
    std::map<std::pair<eLesson, int>, int> m_substepCount;
    int m_currentStep = 0;  ///< The last logged step plus one, which the arrow's state names.
};

}  // namespace Brim
