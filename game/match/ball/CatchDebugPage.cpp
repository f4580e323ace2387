/*
 * Lists the recorded catch checks on a debug menu page and can stage one of them on the field.
 * CheckForNewCatch fills m_snapshots, and DrawDebugPage reads them whenever the page is drawn.
 * Applying a record freezes the game and moves the ball, players and camera to match it; clearing
 * unfreezes the game and resets the play.
 */
#include <imgui.h>

#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"

namespace Brim {
namespace {

using KW::CameraManager::CameraManager;
using KW::Shared::DebugMenu;

constexpr const char* kPage = "Catching";
constexpr float kCameraHeight = 35;
const ImVec4 kGreen{0.6f, 1, 0.6f, 1};
const ImVec4 kRed{1, 0.6f, 0.6f, 1};

void DrawAttempt(const CatchAttempt& attempt, float radius, const char* indent) {
    if (!attempt.m_player || attempt.m_eligibility == eCatchEligibility::NotCatching) return;
    // What is left to cover once he has run, never below zero: 6 m to the catch with 4.5 m covered
    // leaves 1.50.
    const float gap = std::max(attempt.m_distanceToCatch - attempt.m_distanceCovered, 0.0f);
    ImGui::TextColored(attempt.m_player->IsPlayerTeam() ? kGreen : kRed, "%s%s", indent,
                       attempt.m_player->GetName().c_str());
    DebugMenu::RecordItem(attempt.m_player->GetName(), false);
    ImGui::SameLine();
    const std::string verdict(Engine::EnumName(attempt.m_eligibility));
    ImGui::TextUnformatted(verdict.c_str());
    DebugMenu::RecordItem(verdict, false);
    ImGui::SameLine();
    // The colour compares the gap with the plain radius. For an opponent it can differ from the
    // verdict beside it, because TestInterference uses a range that varies with his angle of
    // approach.
    ImGui::TextColored(gap < radius ? kGreen : kRed, "%.2f", gap);
    ImGui::SameLine();
    ImGui::Text("(%.2f - %.2f)", attempt.m_distanceToCatch, attempt.m_distanceCovered);
}

/// How far he would have run towards the catch.
void DrawReach(const PlayerSnapShot& record, Engine::Vector3 catchArea) {
    // FindCatchers fills in no covered distance for a player it passes over, so there is no reach
    // to draw. The caller must already have ruled out a null player, who is dereferenced below.
    if (record.m_eligibility == eCatchEligibility::NotCatching) return;
    const Engine::Vector3 reach = Engine::MoveTowards(record.m_position, catchArea, record.m_distanceCovered);
    const ImVec4& colour = record.m_player->IsPlayerTeam() ? kGreen : kRed;
    GameUI::Instance()->DrawDefenderLineTo({record.m_position, reach}, {colour.x, colour.y, colour.z});
}

void LookDownOn(Engine::Vector3 spot) {
    const auto cameras = CameraManager::Instance();
    const auto camera = cameras ? cameras->Camera() : nullptr;
    if (!camera) return;
    camera->GetTransform()->SetPosition(spot + Engine::Axis::Up * kCameraHeight);
    // The view points straight down, so world up cannot serve as the camera's up vector. Using the
    // play direction instead makes the play run up the screen.
    camera->GetTransform()->SetRotation(Engine::LookRotation(-Engine::Axis::Up, Game::Instance()->PlayDirection));
}

}  // namespace

void CatchManager::Start() {
    if (const auto menu = DebugMenu::Instance()) menu->Register(kPage, {this, &CatchManager::DrawDebugPage});
}

void CatchManager::OnDestroy() {
    // Passes the same page and handler pair as Start, so the menu is not left with a handler on a
    // destroyed manager.
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(kPage, {this, &CatchManager::DrawDebugPage});
}

void CatchManager::DrawDebugPage() {
    for (const CatchSnapShot& snapshot : m_snapshots) {
        const std::string name(Engine::EnumName(snapshot.m_pass));
        DebugMenu::Label(Engine::Format("{0} {1:0.00} (Interference {2:0.00})\tTime {3:0.00}\tSwat {4:0.00}", name,
                                        snapshot.m_catchRadius, snapshot.m_interferenceRadius, snapshot.m_timeToArrive,
                                        snapshot.m_timeToSwat));
        for (const PlayerSnapShot& record : snapshot.m_players) {
            DrawAttempt(record, snapshot.m_catchRadius, "");
            for (const CatchAttempt& opponent : record.m_interference)
                DrawAttempt(opponent, snapshot.m_interferenceRadius, "\t\t");
        }
        // CheckForNewCatch records each pass at most once, so the pass name gives every button its
        // own label.
        if (DebugMenu::Button("Apply " + name)) ApplySnapShot(snapshot);
    }
    if (m_debugShowCatch && DebugMenu::Button("Clear")) ClearSnapShot();
}

void CatchManager::ApplySnapShot(const CatchSnapShot& snapshot) {
    GameUI& markers = *GameUI::Instance();
    // The flight may have moved on since: the record keeps where its catch area was.
    const Vector3 catchArea = snapshot.m_catchAreaPos;
    // Freezing comes first, so the game and camera manager are already disabled when the ball,
    // players and camera are placed by hand below.
    Freeze(true);
    markers.ClearRouteLines();
    m_ball->PlaceForKick(snapshot.m_ballPos, 0);
    m_ball->Model()->SetRotation(snapshot.m_ballRot);
    for (const PlayerSnapShot& record : snapshot.m_players) {
        if (!record.m_player) continue;
        record.m_player->GetTransform()->SetPosition(record.m_position);
        record.m_player->GetTransform()->SetRotation(Engine::LookRotation(record.m_forward));
        DrawReach(record, catchArea);
    }
    // The marker takes a full width, so a radius of 1.5 gives 3.
    const float width = 2 * snapshot.m_catchRadius;
    markers.ShowTargetArea(catchArea, width, width);
    const Vector3 release = m_ball->FromPos + Engine::Axis::Up * Game::BALL_THROW_HEIGHT;
    markers.ShowArc(release, m_idealCatchPos, m_gravity, m_throwTime, markers.PassArc(), 1);
    LookDownOn(catchArea);
}

// Sets or lifts the whole freeze in one place. The flag also decides whether the page offers its
// Clear button, and a missing highlighter or camera manager is skipped.
void CatchManager::Freeze(bool frozen) {
    m_debugShowCatch = frozen;
    Game::Instance()->SetEnabled(!frozen);
    if (const auto highlighter = GetComponent<ActivePlayerHighlighter>()) highlighter->SetEnabled(!frozen);
    if (const auto cameras = CameraManager::Instance()) cameras->SetEnabled(!frozen);
}

// The moved ball and players are not put back one by one here; ResetPlay is called to start the
// play over once the game is enabled again.
void CatchManager::ClearSnapShot() {
    Freeze(false);
    GameUI::Instance()->HideTargetUi();
    Game::Instance()->ResetPlay(false, false, false);
}

}  // namespace Brim
