/*
 * Starts, chains and ends the lessons, which run as routines in one of two slots. Log-in and the
 * end of a compulsory lesson both go through StartFirstUndone, so the compulsory lessons follow
 * one another in list order. A contextual lesson uses the other slot, and its end starts nothing
 * else. Awake has to collect the factories first, since StartLesson only logs an error for a
 * lesson without one. What is done is kept in the player's tutorial data, so a finished lesson is
 * passed over at the next log-in.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/promotions/DeepLinkClaimTracker.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;
using eLesson = TutorialManager::eLesson;

namespace {

bool IsTutorialEnabled() { return ClientTweakParams::Instance() && ClientTweakParams::Instance()->m_tutorialEnabled; }

// True from the overlay's entry until it has fully left, so a new contextual lesson cannot start
// under the prompt of the last one.
bool IsOverlayUp() { return TutorialManager::IsWaitingForTransitionFrom(TutorialOverlay::SCREEN_NAME); }

bool MayInterruptCompulsory(eLesson lesson) { return lesson == eLesson::Kicking; }

/// -1 for a lesson that is not one of them.
int CompulsoryIndexOf(eLesson lesson) {
    const auto& lessons = TutorialManager::COMPULSORY_LESSONS;
    const auto found = std::ranges::find(lessons, lesson);
    return found == lessons.end() ? -1 : static_cast<int>(found - lessons.begin());
}

void LogClaimStep(DeepLinkClaimTracker::eStep step) {
    if (const auto tracker = DeepLinkClaimTracker::Instance()) tracker->SendStepIfClaimUncollected(step);
}

void OfferPartnerRewards() {
    const auto partner = AmazonMarketplaceManager::Instance();
    if (partner && partner->HasUncollectedRewards())
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_COLLECT_AMAZON_POST_TUTORIAL", "game");
}

void ReportTutorialComplete() {
    if (const auto milestones = AeoEvents::Instance()) milestones->OnTutorialComplete();
    LogClaimStep(DeepLinkClaimTracker::eStep::ftue_completion);
}

}  // namespace

ENGINE_REGISTER(TutorialManager);

void TutorialManager::Awake() {
    SingletonComponent::Awake();
    ClientLink::Get().askIsLessonActive = {this, [this](bool& active) { active = IsActive(); }};
    for (const Handle<ILessonSet>& lessons : GetComponentsInChildren<ILessonSet>()) lessons->RegisterLessons(*this);
}

eLesson TutorialManager::CurrentLesson() const {
    // The contextual slot is asked first because both can run at once, when Kicking has started
    // over a compulsory lesson.
    if (m_contextual.IsRunning()) return m_contextual.lesson;
    return m_guide.IsRunning() ? m_guide.lesson : eLesson::None;
}

bool TutorialManager::IsActive() const { return m_guide.IsRunning() || m_contextual.IsRunning() || IsOverlayUp(); }

bool TutorialManager::CanStartContextual(eLesson lesson) const {
    if (!IsTutorialEnabled() || m_contextual.IsRunning() || IsOverlayUp()) return false;
    if (m_guide.IsRunning() && !MayInterruptCompulsory(lesson)) return false;
    // A feature whose lesson is not written yet is used without one.
    return !IsLessonDone(lesson) && m_coroutines.contains(lesson);
}

bool TutorialManager::IsLessonDone(eLesson lesson) const {
    // With no player every lesson counts as done, so neither CanStartContextual nor
    // StartFirstUndone starts anything.
    return !PlayerData::Instance() || PlayerData::GetTutorial()->IsLessonDone(lesson);
}

void TutorialManager::StartLesson(eLesson target, bool isCompulsory) {
    const auto factory = m_coroutines.find(target);
    if (factory == m_coroutines.end()) return KW::Debug::LogError("Nothing teaches the lesson " + EnumName(target));
    if (isCompulsory) {
        Deactivate();
        // No count is lost by this: LogTutorialStep reads a missing one back from PerPlayerPrefs.
        m_substepCount.clear();
    }
    Slot& slot = SlotOf(isCompulsory);
    // Set before the routine starts, because a first step that already calls EndGuide is matched
    // against this field.
    slot.lesson = target;
    LessonStarted.Raise();
    // The slot is filled before the first step, which may end this lesson and start the next.
    Routines::Start(factory->second(), this, [&slot](const RoutineHandle& routine) { slot.routine = routine; });
}

void TutorialManager::Deactivate() { (m_contextual.IsRunning() ? m_contextual : m_guide).Stop(); }

void TutorialManager::Reset() {
    m_guide.Stop();
    m_contextual.Stop();
}

bool TutorialManager::StartFirstUndone(std::span<const eLesson> lessons) {
    const auto next = std::ranges::find_if(lessons, [this](eLesson lesson) { return !IsLessonDone(lesson); });
    // True tells that an undone lesson was found, not that it still runs, as it may end in its
    // first step. CheckForLoginTutorial therefore asks the slot itself.
    if (next != lessons.end()) StartLesson(*next, true);
    return next != lessons.end();
}

bool TutorialManager::CheckForLoginTutorial() {
    if (!IsTutorialEnabled()) return false;
    Reset();
    StartFirstUndone(COMPULSORY_LESSONS);
    if (m_guide.IsRunning()) LogClaimStep(DeepLinkClaimTracker::eStep::ftue_start);
    return m_guide.IsRunning();
}

void TutorialManager::EndGuide(eLesson lesson, bool setDone, bool isCompulsory) {
    Slot& slot = SlotOf(isCompulsory);
    const bool ownsSlot = slot.lesson == lesson;
    // The handle is dropped, not stopped, as the lesson calls this from its own routine and must
    // still return. The slot then reads as free to listeners of LessonEnded, and Deactivate in the
    // next StartLesson finds nothing of this lesson to stop.
    if (ownsSlot) slot.routine = {};
    if (ownsSlot && isCompulsory) m_currentStep = 0;
    if (setDone) CompleteLesson(lesson);
    if (!ownsSlot) return;
    LessonEnded.Raise();
    if (!isCompulsory) return;

    const int index = CompulsoryIndexOf(lesson);
    // Only later lessons are searched, so one that ends without being marked done is not restarted
    // at once: after index 2 the search begins at 3. Past the last index the span is empty and
    // wasLast is true. A lesson outside the list has index -1, which starts nothing and reports
    // nothing.
    const bool wasLast = index >= 0 && !StartFirstUndone(std::span(COMPULSORY_LESSONS).subspan(index + 1));
    OfferPartnerRewards();
    if (wasLast) ReportTutorialComplete();
}

void TutorialManager::CompleteLesson(eLesson lesson) {
    PlayerData::GetTutorial()->SetTutorialDone(lesson, true);
    // A contextual lesson is logged with lesson_index -1.
    KW::CoreAnalytics::Log("tutorial_completed", {{"lesson_index", CompulsoryIndexOf(lesson)},
                                                  {"lesson_name", EnumName(lesson)},
                                                  {"lesson_id", EnumName(lesson)},
                                                  {"ftue_version_id", TutorialParams::Instance()->m_ftueVersion}});
}

}  // namespace Brim
