// The contextual lessons of the modes: the events on their unlock and on a first league, and the campaign's auto-win
// tickets on the list of arenas.

#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/events/EventData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/events/EventsScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreen;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kEventsLayer = "EventsScreenLayer";
constexpr const char* kLeagueLayer = "LeagueScreenLayer";
constexpr const char* kArenasScreen = "CampaignArenaSelectScreen";
constexpr const char* kArenasLayer = "CampaignArenaSelectScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

bool IsHubOnTop() {
    const auto hub = FEScreenManager::Instance()->GetComponentOnScreen<FEScreen>("GameHUBScreen", false);
    return hub && hub->HasFocus();
}

class ModeLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::EventsUnlock, [this] { return EventsUnlock(); });
        manager.RegisterLesson(eLesson::EventsExplain, [this] { return EventsExplain(); });
        manager.RegisterLesson(eLesson::AutoWinCampaignMatchTickets, [this] { return AutoWinTickets(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// From the hub into the events, with the first of them pointed out.
    Routine EventsUnlock() {
        // Whoever started the lesson, the event that leads the lists is the one that the priorities choose.
        Manager().EventsId = TutorialManager::PriorityEventId();
        // Started over another screen, such as the mode select, the lesson first shows the way home, where the events'
        // button is: a prompt on a hidden button would wait for a screen that the player cannot reach.
        if (!IsHubOnTop()) co_await Manager().LeadHomeByMenu();
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Events);
        Manager().InitInteractive(kHubLayer, "gamehub_events", "", true);
        co_await Arrived("EventsScreen");
        const auto screen = FEScreenManager::Instance()->GetComponentOnScreen<EventsScreen>("EventsScreen");
        if (const auto first = screen ? screen->GetFirstEvent() : nullptr)
            KW::PerPlayerPrefs::SetString("ftue_focus_event", first->Id());
        Manager().InitCloseOnAnyClick(kEventsLayer, "event_0", "EventsUnlock_Intro", false);
        co_await Overlay();
        Log(1, "Intro");
        Manager().InitCloseOnAnyClick(kEventsLayer, "event_0", "EventsUnlock_View", false);
        co_await Overlay();
        Log(2, "HighlightEvent");
        Manager().EndGuide(false);
    }

    /// A first look at a league: its table, its fuel and its clock.
    Routine EventsExplain() {
        Manager().InitNoTarget("EventsExplain_Intro", true);
        co_await Overlay();
        Log(1, "Intro");
        Manager().InitCloseOnAnyClick(kLeagueLayer, "leaderboard", "EventsExplain_Leaderboard", false);
        co_await Overlay();
        Log(2, "Leaderboard");
        Manager().InitCloseOnAnyClick(kLeagueLayer, "event_fuel", "EventsExplain_Fuel", false);
        co_await Overlay();
        Log(3, "ExplainFuel");
        Manager().InitCloseOnAnyClick(kLeagueLayer, "time", "EventsExplain_TimeRemaining", false);
        co_await Overlay();
        Log(4, "ExplainTime");
        Manager().EndGuide(false);
    }

    /// The tickets that win a campaign week without playing it.
    Routine AutoWinTickets() {
        co_await WaitUntil([] { return !TutorialManager::IsWaitingForTransitionTo(kArenasScreen); });
        Manager().InitCloseOnAnyClick(kArenasLayer, "autowin_ticket", "Autowin_Unlock", false);
        co_await Overlay();
        Log(1, "HighlightAutowinTickets");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(ModeLessons);

}  // namespace
}  // namespace Brim
