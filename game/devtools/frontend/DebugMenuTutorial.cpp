// The debug menu's page of the lessons: skip them all, the compulsory ones or one, or do one again.

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/ServerTransactionController.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using KW::Shared::DebugMenu;
using eLesson = PlayerTutorial::eLesson;

/// Lessons of earlier seasons, which no player meets any more.
class DebugMenuTutorial final : public KW::Shared::DebugMenuPage {
public:
    static constexpr std::array DEPRECATED_LESSONS{
        eLesson::FourthQuarter,
        eLesson::SecondHalf,
        eLesson::AddPlayerToRoster,
        eLesson::GetQuarterbackPack,
        eLesson::MultiProgramHubIntroduction,
        eLesson::TieredLeagueExplain,
        eLesson::Crownmatch,
        eLesson::ProgramsUnlock,
        eLesson::ForceXPRoadCollection,
        eLesson::StartCampaignMatch,
        eLesson::StartQuickPlayMatch,
        eLesson::ProgramCampaignUnlock,
        eLesson::UpgradePlayer,
        eLesson::SynergyIntroduction,
        eLesson::QuickPlayExplainRewardNode,
        eLesson::QuickPlayExplainTaskNode,
        eLesson::QuickPlayExplainRewardNodeRepeatable,
        eLesson::AutoWinCampaignMatchTickets,
    };

    /// Lessons outside the compulsory list that run in its slot, and chain nothing when they end.
    static constexpr std::array RUN_AS_COMPULSORY{eLesson::OpenPack, eLesson::StartCampaignMatch,
                                                  eLesson::StartQuickPlayMatch, eLesson::Crownmatch};

    DebugMenuTutorial() : DebugMenuPage("Tutorial") {}

private:
    void OnDebugGUI() override;
    static void DrawLesson(eLesson lesson);
    static void DrawStartButtons();
    static bool IsCompulsory(eLesson lesson) {
        return std::ranges::find(TutorialManager::COMPULSORY_LESSONS, lesson) !=
               TutorialManager::COMPULSORY_LESSONS.end();
    }
};

ENGINE_REGISTER(DebugMenuTutorial);

void DebugMenuTutorial::OnDebugGUI() {
    const auto player = PlayerData::Instance();
    if (!player) return DebugMenu::Label("No PlayerData found");
    const auto transactions = KW::Server::ServerTransactionController::Instance();
    if (transactions && transactions->IsBusy(false)) return DebugMenu::Label("Waiting for transaction...");

    DevelopmentRequests::DrawOutcome();
    DebugMenu::Label(fmt::format("Is New Player : {0}, FTUE Event Id : {1}", player->IsNewPlayer() ? "True" : "False",
                                 KW::PerPlayerPrefs::GetString("ftue_focus_event", "(none)")));
    if (DebugMenu::Button("Skip Compulsory")) {
        Engine::List lessons;
        for (const eLesson lesson : TutorialManager::COMPULSORY_LESSONS) lessons.Add(static_cast<int>(lesson));
        DevelopmentRequests::Hack("skip_tutorial_specific", {{"lessons", lessons}});
    }
    DebugMenu::SameLineIfRoom("Skip All");
    if (DebugMenu::Button("Skip All"))
        DevelopmentRequests::Hack("skip_tutorial",
                                  {{"num_lessons", static_cast<int>(Engine::EnumValues<eLesson>().size())}});
    DebugMenu::SameLineIfRoom("Simulate Season 2 Progress");
    if (DebugMenu::Button("Simulate Season 2 Progress")) DevelopmentRequests::Hack("simulate_season_2_progress");

    DebugMenu::Label("\nCompulsory Lessons");
    for (const eLesson lesson : TutorialManager::COMPULSORY_LESSONS) DrawLesson(lesson);
    DebugMenu::Label("\nContextual Lessons");
    for (const eLesson lesson : Engine::EnumValues<eLesson>()) {
        if (lesson == eLesson::None || IsCompulsory(lesson) ||
            std::ranges::find(DEPRECATED_LESSONS, lesson) != DEPRECATED_LESSONS.end())
            continue;
        DrawLesson(lesson);
    }
    DrawStartButtons();
}

/// Any lesson that something teaches, started at once whatever the player has done: those that nothing in the game
/// starts any more are tried from here.
void DebugMenuTutorial::DrawStartButtons() {
    const auto manager = TutorialManager::Instance();
    if (!manager) return;
    DebugMenu::Label("\nStart A Lesson");
    for (const eLesson lesson : Engine::EnumValues<eLesson>()) {
        if (!manager->HasLesson(lesson)) continue;
        const std::string text = "Start " + Engine::EnumName(lesson);
        DebugMenu::SameLineIfRoom(text);
        if (DebugMenu::Button(text))
            manager->StartLesson(lesson, IsCompulsory(lesson) ||
                                             std::ranges::find(RUN_AS_COMPULSORY, lesson) != RUN_AS_COMPULSORY.end());
    }
}

/// The name takes a fixed width, so that the buttons of every row line up and none is pushed out of the menu.
void DebugMenuTutorial::DrawLesson(eLesson lesson) {
    constexpr float NameWidth = 250;
    const std::string name = Engine::EnumName(lesson);
    const bool done = PlayerData::GetTutorial()->IsLessonDone(lesson);
    ImGui::PushID(name.c_str());
    ImGui::AlignTextToFramePadding();
    const float start = ImGui::GetCursorPosX();
    DebugMenu::Label(name + " : ");
    ImGui::SameLine(start + NameWidth);
    if (done) {
        if (DebugMenu::Button("Reset", name + ": Reset"))
            DevelopmentRequests::Hack("clear_tutorial", {{"lesson_id", static_cast<int>(lesson)}});
    } else {
        DebugMenu::Label("Pending: ");
        ImGui::SameLine();
        if (DebugMenu::Button("Skip", name + ": Skip"))
            DevelopmentRequests::Hack("skip_tutorial_single", {{"lesson_id", static_cast<int>(lesson)}});
    }
    ImGui::PopID();
}

}  // namespace Brim
