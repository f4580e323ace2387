// The compulsory lessons of the menus: the returning player's welcome, the club choice and the first lineup.

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kTopBarLayer = "TopBarLayer";
constexpr const char* kEditTeamLayer = "EditTeamScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

// The value invalid means that no club has been chosen. SelectAffiliation uses this test both to
// end at once and to know when the choice has been made.
bool HasClub() { return PlayerData::GetTeamData()->PlayerTeam != BrimStructure::eTeam::invalid; }

// These lessons are member coroutines, unlike static ones, because FillSection reports back to
// AddPackToRoster through m_tabShown. A running lesson therefore uses this component, which has to
// outlive it.
class CompulsoryFrontEndLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::Season3ReturningIntro, [this] { return Season3ReturningIntro(); });
        manager.RegisterLesson(eLesson::SelectAffiliation, [this] { return SelectAffiliation(); });
        manager.RegisterLesson(eLesson::AddPackToRoster, [this] { return AddPackToRoster(); });
    }

private:
    static void Log(eLesson lesson, int step, const std::string& name) {
        Manager().LogTutorialStep(lesson, step, name);
    }
    static void End(eLesson lesson) { Manager().EndGuide(lesson, true, true); }

    /// A player of the earlier season is shown what has changed, and given a roster for this one.
    Routine Season3ReturningIntro() {
        constexpr eLesson kLesson = eLesson::Season3ReturningIntro;
        // Someone who has not been through the club choice is not a returning player, so the
        // lesson is closed as done without showing a page.
        if (!Manager().IsLessonDone(eLesson::SelectAffiliation)) co_return End(kLesson);
        co_await Manager().BootEvent(false, true, true);
        for (const char* page : {"Season3ReturningPlayer1", "Season3ReturningPlayer2"}) {
            // The page is chosen through a static, so it must be set before the event that opens
            // the dialog. Waiting for the dialog to arrive and then to go keeps the second page
            // from replacing the first while that is still up.
            Generic3ImageTutorialDialog::Id = page;
            FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
            co_await Arrived(Generic3ImageTutorialDialog::SCREEN_NAME);
            co_await Gone(Generic3ImageTutorialDialog::SCREEN_NAME);
        }

        const auto claim = Make<KW::Server::GenericServerTransactionLogic>(
            "claimSeason3StartRoster", KW::Server::TransactionLogic::ORDER_DEPENDENT);
        claim->Submit();
        RewardsScreen::InitScreen();
        const auto rewards = FEScreenManager::Instance()->GetComponentOnScreen<RewardsScreen>("RewardsScreen");
        // Skip stays hidden from before the screen is opened until the roster message has been
        // closed, so the screen cannot be skipped while the claim is still running.
        if (rewards) rewards->SetSkipVisible(false);
        FEFlowController::Instance()->SendFlowEvent("ON_REWARDS", "overlay");
        // The rewards screen has been asked for already, so it opens while the claim runs.
        // ShowRewards needs both, the finished claim here and the arrived screen below, in
        // whichever order they come.
        co_await WaitUntil([claim] { return claim->IsFinished(); });

        RewardsDefinition granted;
        // Without a result, granted keeps its default contents and the lesson still goes on to the
        // end.
        if (claim->GetResult()) KW::DictReader(*claim->GetResult()).Serialise("rewards", granted);
        co_await Arrived("RewardsScreen");
        RewardsScreen::ShowRewards(granted);
        Manager().InitNoTarget("Season3StartingRoster", true);
        co_await Overlay();
        if (rewards) rewards->SetSkipVisible(true);
        End(kLesson);
    }

    /// The club screen is the lesson: the player stays on it until he has chosen.
    Routine SelectAffiliation() {
        constexpr eLesson kLesson = eLesson::SelectAffiliation;
        if (HasClub()) co_return End(kLesson);
        // A player still in a match is taken out of it first: the mode's setup is cleared, then
        // the flow is rebooted. Only after that is the login event sent, which both paths share.
        if (GameManager::Instance()->GameState() == eGameState::InGame) {
            InGameModeSetup::Current().Clear();
            FEFlowController::Instance()->Reboot();
        }
        FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
        co_await Arrived("PlayerAffiliationScreen");
        Log(kLesson, 1, "WaitForScreen");
        // The test for PlayerData comes first, so that HasClub is not asked for team data once
        // that object has gone.
        co_await WaitUntil([] { return !PlayerData::Instance() || HasClub(); });
        Log(kLesson, 2, "AffiliationSet");
        End(kLesson);
    }

    /// Teaches the lineup editor: the quarterback's slot, then each section filled with the best team.
    Routine AddPackToRoster() {
        constexpr eLesson kLesson = eLesson::AddPackToRoster;
        co_await Manager().BootEvent(false, true, true);
        Manager().InitNoTarget("Roster_BeginRosterTutorial", true);
        co_await Overlay();
        Log(kLesson, 1, "Intro");

        Manager().InitInteractive(kHubLayer, "gamehub_roster", "Roster_GoToRoster", true);
        co_await Arrived("EditTeamScreen");
        const auto editor = FEScreenManager::Instance()->GetComponentOnScreen<EditTeamScreen>("EditTeamScreen");
        // Leaves before any setting of the editor or of the navigation has been changed, so this
        // exit has nothing to restore.
        if (!editor) co_return Manager().EndGuide(kLesson, false, true);
        const Handle<PlayerTeamData> team = PlayerData::GetTeamData();
        const PlayerTeamData::Lineup committed = team->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID, false, true);
        // Dragging is taught when there is no saved lineup, or when the saved one has no "qb_0"
        // position. Otherwise the lesson goes from the introduction straight to the best-team
        // button.
        const bool teachDrag = !committed || !committed->FindPositionByID("qb_0");
        if (teachDrag) editor->RestrictDragToPlayer = FirstQuarterback(*team);
        // The editor clears the section on show; the lesson starts from an empty lineup.
        for (const eTeamSection section : {eTeamSection::Backup, eTeamSection::Defense, eTeamSection::Offense}) {
            editor->SetTeamSection(section, true, false);
            editor->ResetTeam();
        }
        Log(kLesson, 2, "GoToRoster");
        TutorialManager::ToggleTopBarNavigation("", false, false);
        editor->DisableAllInfoPips();
        // Actions are blocked while the roster and the drag are explained, and allowed again
        // before the first section is filled, since that needs the best-team button.
        editor->AllowActions = false;
        Manager().InitNoTarget("Roster_RosterIntroduction", true);
        co_await Overlay();
        Log(kLesson, 3, "ExplainRoster");

        if (teachDrag) {
            Manager().InitCloseOnAnyClick(kEditTeamLayer, "bench_bar", "Roster_RosterDragAndDrop", false, true);
            co_await Overlay();
            Log(kLesson, 4, "ExplainDragAndDrop");
            editor->StartThumbAnim();
            // Polls the working lineup, so the hint animation runs until the card is really in the
            // slot, however many attempts that takes.
            co_await WaitUntil([team] { return IsQuarterbackPlaced(*team); });
            editor->StopThumbAnim();
            editor->DisableAllInfoPips();
            Log(kLesson, 5, "DragAndDropPlayer");
        }
        editor->EnableSideBarButtons(true);
        editor->AllowActions = true;

        co_await Overlay();
        co_await FillSection(editor, eTeamSection::Offense, "", "Roster_BestTeamHighlight");
        Log(kLesson, 6, "AssignOffence");
        co_await FillSection(editor, eTeamSection::Defense, "defense", "");
        // The tab's step is logged only if the tab was highlighted, the assignment's step in any
        // case. If the best team would add nothing to the defense, 7 is left out and 8 is still
        // logged.
        if (m_tabShown) Log(kLesson, 7, "GoToDefence");
        Log(kLesson, 8, "AssignDefence");
        co_await FillSection(editor, eTeamSection::Backup, "backup", "");
        if (m_tabShown) Log(kLesson, 9, "GoToBackup");
        Log(kLesson, 10, "AssignBackup");

        Manager().InitNoTarget("PackOpen_EndPackTutorial", true);
        co_await Overlay();
        Log(kLesson, 11, "Epilogue");
        // Lifts what the lesson imposed on the editor. From the point where the editor was found,
        // there is no other way out of the lesson, so this is the one place that has to do it.
        editor->RestrictDragToPlayer = {};
        editor->AllowPositionSelect = editor->AllowExit = editor->AllowFindPlayers = true;
        editor->ReenableInfoPips();
        TutorialManager::ToggleTopBarNavigation("", true, false);
        Manager().InitInteractive(kTopBarLayer, "back", "", true);
        End(kLesson);
    }

    /// Highlights the section's tab, when it is not the one on show, and then the best-team button. Does nothing for a
    /// section that the best team would not improve.
    Routine FillSection(Handle<EditTeamScreen> editor, eTeamSection section, std::string tab, std::string message) {
        // Cleared before the early return, so the flag tells of this call and not of the section
        // before. The parameters are taken by value because the coroutine uses them after it has
        // been suspended.
        m_tabShown = false;
        if (!editor || editor->GetPowerDeltaOfSection(section) <= 0) co_return;
        if (!tab.empty()) {
            Manager().InitInteractive(kEditTeamLayer, tab, "", true);
            co_await WaitUntil([editor, section] { return !editor || editor->CurrentSection() == section; });
            m_tabShown = true;
        }
        // The section counts as filled when the best team no longer improves it: a delta of 12
        // keeps the wait going, 0 or less ends it.
        Manager().InitInteractive(kEditTeamLayer, "best_team", message, true);
        // The best team may be the lineup that was saved, which the editor does not count as a change.
        co_await WaitUntil([editor, section] { return !editor || editor->GetPowerDeltaOfSection(section) <= 0; });
        if (editor) editor->DisableAllInfoPips();
    }

    // Takes the first quarterback in roster order, not the best one. An empty result is the same
    // value that the lesson assigns at its end to lift the drag restriction.
    static Ref<BrimPlayerItem> FirstQuarterback(const PlayerTeamData& team) {
        for (const Ref<BrimPlayerItem>& card : team.Roster()->Items()) {
            if (card->Role == eRole::qb) return card;
        }
        return {};
    }

    // The position may exist and still be empty, so finding it is not enough. With no working
    // lineup the answer is false and the lesson keeps waiting.
    static bool IsQuarterbackPlaced(const PlayerTeamData& team) {
        const TeamLineup::Position* position =
            team.WorkingLineup ? team.WorkingLineup->FindPositionByID("qb_0") : nullptr;
        return position && position->IsFilled();
    }

    // Result of the latest FillSection call, to be read before the next call clears it.
    bool m_tabShown = false;
};
ENGINE_REGISTER(CompulsoryFrontEndLessons);

}  // namespace
}  // namespace Brim
