#include <imgui.h>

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

using KW::Shared::DebugMenu;

constexpr const char* kPage = "Catching";
const ImVec4 kGreen{0.6f, 1, 0.6f, 1};
const ImVec4 kRed{1, 0.6f, 0.6f, 1};

void DrawAttempt(const CatchAttempt& attempt, float radius, const char* indent) {
    if (!attempt.m_player || attempt.m_eligibility == eCatchEligibility::NotCatching) return;
    const float gap = std::max(attempt.m_distanceToCatch - attempt.m_distanceCovered, 0.0f);
    ImGui::TextColored(attempt.m_player->IsPlayerTeam() ? kGreen : kRed, "%s%s", indent,
                       attempt.m_player->GetName().c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(std::string(Engine::EnumName(attempt.m_eligibility)).c_str());
    ImGui::SameLine();
    ImGui::TextColored(gap < radius ? kGreen : kRed, "%.2f", gap);
    ImGui::SameLine();
    ImGui::Text("(%.2f - %.2f)", attempt.m_distanceToCatch, attempt.m_distanceCovered);
}

}  // namespace

void CatchManager::Start() {
    if (const auto menu = DebugMenu::Instance()) menu->Register(kPage, {this, &CatchManager::DrawDebugPage});
}

void CatchManager::OnDestroy() {
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(kPage, {this, &CatchManager::DrawDebugPage});
}

void CatchManager::DrawDebugPage() {
    for (const CatchSnapShot& snapshot : m_snapshots) {
        const std::string name(Engine::EnumName(snapshot.m_pass));
        ImGui::Text("%s %.2f (Interference %.2f)\tTime %.2f\tSwat %.2f", name.c_str(), snapshot.m_catchRadius,
                    snapshot.m_interferenceRadius, snapshot.m_timeToArrive, snapshot.m_timeToSwat);
        for (const PlayerSnapShot& record : snapshot.m_players) {
            DrawAttempt(record, snapshot.m_catchRadius, "");
            for (const CatchAttempt& opponent : record.m_interference)
                DrawAttempt(opponent, snapshot.m_interferenceRadius, "\t\t");
        }
        if (ImGui::Button(("Apply " + name).c_str())) ApplySnapShot(snapshot);
    }
    if (m_debugShowCatch && ImGui::Button("Clear")) ClearSnapShot();
}

void CatchManager::ApplySnapShot(const CatchSnapShot& snapshot) {
    Freeze(true);
    m_ball->PlaceForKick(snapshot.m_ballPos, 0);
    m_ball->Model()->SetRotation(snapshot.m_ballRot);
    for (const PlayerSnapShot& record : snapshot.m_players) {
        if (!record.m_player) continue;
        record.m_player->GetTransform()->SetPosition(record.m_position);
        record.m_player->GetTransform()->SetRotation(Engine::LookRotation(record.m_forward));
    }
    const float width = 2 * snapshot.m_catchRadius;
    GameUI::Instance()->ShowTargetArea(Flat(m_idealCatchPos), width, width);
    // TODO: look down on the catch area, and draw the arc and each player's reach.
}

void CatchManager::Freeze(bool frozen) {
    m_debugShowCatch = frozen;
    Game::Instance()->SetEnabled(!frozen);
    if (const auto highlighter = GetComponent<ActivePlayerHighlighter>()) highlighter->SetEnabled(!frozen);
}

void CatchManager::ClearSnapShot() {
    Freeze(false);
    Game::Instance()->ResetPlay(false, false, false);
}

}  // namespace Brim
