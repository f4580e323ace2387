/*
 * Adds pages to the debug menu through which a running match can be inspected and changed. The
 * menu calls a page back to draw it, and the same call writes moved sliders and switches into the
 * match, its setup or the shared settings, so drawing and editing are one step. The exact play
 * state is the exception: its values wait in this component until Set hands them to the match, and
 * Sample fills them from it. Update does the work that must go on between page draws, such as the
 * pause, the headings and the switched effects. It uses what the pages leave behind: the effects
 * component, for one, is looked up while the Vfx page is drawn.
 */
#include "game/devtools/match/GameDebugMenu.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/config/match/script/ScriptDefinition.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/ball/TackledParticles.h"
#include "game/match/controls/SkillsGestureControlArea.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/figure/effects/FootstepTrail.h"
#include "game/match/figure/effects/PlayerVFX.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/ScaleToRealWorldSize.h"
#include "game/match/hud/UnbankedPointsWidget.h"
#include "game/match/players/Player.h"
#include "game/match/players/PlayerTypes.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/results/ResultsScreen.h"
#include "game/match/rules/Script.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

namespace {

// Indexed from zero, as quarters and downs are held here: a stored down of 2 is shown as "3rd". A
// list field can therefore not pick anything beyond the fourth.
const std::vector<std::string> kOrdinals = {"1st", "2nd", "3rd", "4th"};
// These serve both as button captions and as the values stored in the play manager's override, so
// changing a caption here changes what is stored as well.
const char* const kFocusReceivers[] = {"wr_0", "wr_1", "wr_2", "te_0", "rb_0"};

// Leaves one colour on ImGui's style stack. The caller must pop it after the tinted item, on every
// path, or the colour runs on into the items that follow.
void Tint(const ImVec4& colour) { ImGui::PushStyleColor(ImGuiCol_Text, colour); }
const ImVec4 kGreen{0, 1, 0, 1};
const ImVec4 kWhite{1, 1, 1, 1};

// The value is switched in place before the result comes back, so a caller that reacts to a change
// reads the new setting from the same variable.
bool ToggleField(const std::string& label, bool& value) { return DebugMenu::Toggle(label, value); }

/// Debug sections of a rules script: the commands that it offers developers.
std::vector<std::string> DebugCommandsOf(const ScriptDefinition& script) {
    // Takes the sections of this definition alone; debug sections in its fallback scripts get no
    // button. The names are copies, so the list stays valid whatever a command does to the script.
    std::vector<std::string> commands;
    for (const RootSection& root : script.m_sections)
        if (root.m_event == eScriptEvent::Debug) commands.push_back(root.m_customEvent);
    return commands;
}

/// The match each section was given at its last run, and whether it ran in this step.
void DrawRuns(const Script& running, const ScriptDefinition& script) {
    // Walks the sections as the definition lists them, so a section that has not run still gets
    // its line, with its name and debug state but without a match state behind it.
    for (const RootSection& root : script.m_sections) {
        std::string line = fmt::format("{}/{}: {}", script.m_id, root.EventName(), Engine::EnumName(root.DebugState));
        // The lookup goes by definition and section together, which lets one running script answer
        // for the sections of its fallbacks too.
        if (const ScriptRootInspection* run = running.LastRunOf(script, root)) {
            // This is the state stored with that run, not the present one, so the line can differ
            // from what the match shows now.
            const InGameState& state = run->gameState;
            const ScriptFacts& facts = run->additionalGameState;
            line +=
                fmt::format(" | {} Q{} D{} {}-{} at {} | simulation {} holder {} {:.2f} s in state",
                            Engine::EnumName(state.PlayState), state.Quarter + 1, state.Down + 1, state.PlayerScore(),
                            state.OpponentScore(), state.ScrimmageYards, Engine::EnumName(facts.SimulationState),
                            Engine::EnumName(facts.BallHolderRole), facts.TimeInState);
        }
        DebugMenu::Label(line);
    }
    // Fallbacks are followed to any depth with the same running script. The recursion ends at a
    // script without fallbacks, so the chain must not lead back to itself.
    for (const auto& fallback : script.FallbackScripts) DrawRuns(running, *fallback);
}

/// Lists the conditions and actions that hold the text of the last search.
void DrawFinds(ScriptDefinition& script) {
    // Leaving here skips the fallbacks too, so a find in a fallback is listed only if the script
    // above it carries a mark of its own.
    if (script.SearchState == eScriptSearchState::None) return;
    for (RootSection& root : script.m_sections) {
        if (root.SearchState == eScriptSearchState::None) continue;
        const std::string place = script.m_id + "/" + root.EventName();
        // A mark that is neither None nor Exact gives the section no line of its own, but its
        // conditions and actions are still looked through for exact finds.
        if (root.SearchState == eScriptSearchState::Exact) DebugMenu::Label(place);
        root.ForEachSection([&](ScriptSection& section) {
            for (const ScriptCondition& condition : section.m_conditions) {
                if (condition.SearchState != eScriptSearchState::Exact) continue;
                DebugMenu::Label(fmt::format("{}: if {} {} {}", place, condition.DebugPrimaryVariable,
                                             Engine::EnumName(condition.m_comparison),
                                             condition.DebugSecondaryVariable));
            }
            for (const ScriptAction& action : section.m_actions) {
                if (action.SearchState != eScriptSearchState::Exact) continue;
                std::string line =
                    fmt::format("{}/{}: {}", place, action.LineNumber, Engine::EnumName(action.m_action));
                for (const ScriptVariable& operand : action.m_variables) line += " " + operand.DisplayText();
                DebugMenu::Label(line);
            }
        });
    }
    for (const auto& fallback : script.FallbackScripts) DrawFinds(*fallback);
}

// Entry point for a running script: prints its run count once, then starts the recursive overload
// at the script's own definition.
void DrawRuns(const Script& running) {
    DebugMenu::Label(fmt::format("Runs: {}", running.DebugRunCount));
    DrawRuns(running, running.Definition());
}

}  // namespace

ENGINE_REGISTER(GameDebugMenu);

// The match may be missing at this point. The pages are registered all the same, and those that
// need a match test for it when they are drawn.
void GameDebugMenu::Start() {
    m_game = Game::Instance();
    const auto menu = DebugMenu::Instance();
    menu->Register("Controls", {this, &GameDebugMenu::OnControlsGUI});
    menu->Register("Game", {this, &GameDebugMenu::OnDebugGUI});
    menu->Register("Camera", {this, &GameDebugMenu::OnDebugCameraGUI});
    menu->Register("Difficulty", {this, &GameDebugMenu::OnDebugDifficultyGUI});
    menu->Register("Vfx", {this, &GameDebugMenu::OnDebugVfxGUI});
    menu->Register("Pause", {this, &GameDebugMenu::OnDebugPauseGUI});
    menu->Register("Script", {this, &GameDebugMenu::OnDebugScript});
}

// Must mirror Start name for name and callback for callback. The callbacks point at this
// component, so one that stayed registered would be called on a destroyed object.
void GameDebugMenu::OnDestroy() {
    const auto menu = DebugMenu::Instance();
    // At shutdown the menu may have gone first, and then there is nothing left to unregister from.
    if (!menu) return;
    menu->Unregister("Controls", {this, &GameDebugMenu::OnControlsGUI});
    menu->Unregister("Game", {this, &GameDebugMenu::OnDebugGUI});
    menu->Unregister("Camera", {this, &GameDebugMenu::OnDebugCameraGUI});
    menu->Unregister("Difficulty", {this, &GameDebugMenu::OnDebugDifficultyGUI});
    menu->Unregister("Vfx", {this, &GameDebugMenu::OnDebugVfxGUI});
    menu->Unregister("Pause", {this, &GameDebugMenu::OnDebugPauseGUI});
    menu->Unregister("Script", {this, &GameDebugMenu::OnDebugScript});
}

void GameDebugMenu::Update() {
    // Stays empty until the Vfx page has been drawn while somebody held the ball.
    if (m_vfx) m_vfx->PlaySwitchedEffects();
    // The lookup is repeated until the component turns up and then kept. The pause below is
    // written at each update, so closing the menu lets play go on without a handler of its own.
    if (!m_slowmo && m_game) m_slowmo = m_game->GetComponent<InGameSlowMo>();
    // Play freezes exactly while the menu is open with the switch on.
    if (m_slowmo) m_slowmo->DebugPause = m_pauseWhileOpen && DebugMenu::IsShowing();
    if (m_drawHeadings && m_game) DrawHeadings(*m_game);
}

void GameDebugMenu::DrawHeadings(const Game& game) {
    const Color friendly(0.2f, 0.9f, 1, 1);
    const Color opponent(1, 0.55f, 0.15f, 1);
    for (const Handle<Player>& player : game.Players()) {
        // Entries can be empty, and players that are switched off in the scene would leave rays
        // standing where nobody is seen.
        if (!player || !player->GetSceneObject()->ActiveInHierarchy()) continue;
        // Lifted slightly so that the ray does not lie in the same plane as the ground.
        const Vector3 feet = player->Position() + Axis::Up * 0.05f;
        KW::Debug::DrawRay(feet, player->Forward() * 3.0f, player->IsPlayerTeam() ? friendly : opponent);
    }
}

/// The touchlines and end lines, over everything, for a few seconds.
void GameDebugMenu::OutlineField() {
    const auto field = Field::Instance();
    if (!field) return;
    // Half sizes are enough because the field is centred on the origin: its corners are the four
    // sign combinations of x and z.
    const float x = field->m_halfWidth;
    const float z = field->m_halfLength;
    const Vector3 corners[] = {{-x, 0.05f, -z}, {x, 0.05f, -z}, {x, 0.05f, z}, {-x, 0.05f, z}};
    // The corners are listed in order around the field, so joining each to the next gives the
    // outline, and the modulo closes it: for k = 3 the line runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
        KW::Debug::DrawLine(corners[k], corners[(k + 1) % 4], Color(1, 0.3f, 0.85f, 1), 5, false);
    // The halfway line, at z = 0, in a second colour to tell it from the border.
    KW::Debug::DrawLine({-x, 0.05f, 0}, {x, 0.05f, 0}, Color(1, 0.85f, 0.2f, 1), 5, false);
}

// Works on a copy and returns it, so the caller has to store the result or the movement is lost.
// The range binds dragging only: a value that already lies outside it comes back unchanged until
// the slider is moved. With a range of 0 to 300, a sampled score of 310 stays 310.
float GameDebugMenu::DrawSlider(const std::string& label, float value, const std::string& description, float leftValue,
                                float rightValue, bool singleLine) {
    // The sliders share the hidden name "##slider", and the label on the ID stack is what tells
    // them apart. Two sliders with the same label in one place would react as one.
    ImGui::PushID(label.c_str());
    DebugMenu::Label(fmt::format("{0} : {1:.2f} \t {2}", label, value, description));
    if (singleLine) ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    // The empty format keeps the number off the slider itself, as the label above already shows
    // it.
    ImGui::SliderFloat("##slider", &value, leftValue, rightValue, "");
    DebugMenu::RecordItem(label, true);
    ImGui::PopID();
    return value;
}

// Only the label is rounded. The value stays a float and can rest between whole numbers: 2.6 is
// shown as 3 but returned as 2.6, so whoever uses it as a whole number must round it as well.
float GameDebugMenu::DrawIntSlider(const std::string& label, float value, const std::string& description, int leftValue,
                                   int rightValue, bool singleLine) {
    ImGui::PushID(label.c_str());
    DebugMenu::Label(fmt::format("{0} : {1} \t {2}", label, RoundToInt(value), description));
    if (singleLine) ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    ImGui::SliderFloat("##slider", &value, static_cast<float>(leftValue), static_cast<float>(rightValue), "");
    DebugMenu::RecordItem(label, true);
    ImGui::PopID();
    return value;
}

void GameDebugMenu::OnDebugPauseGUI() {
    // Switching it off breaks into an attached debugger, where the state that was being looked at can be examined.
    if (ToggleField("Pause while Open", m_pauseWhileOpen) && !m_pauseWhileOpen) KW::Debug::Break();
}

void GameDebugMenu::OnControlsGUI() {
    // A reference into the shared tunables, so the new size is there for whatever reads them, not
    // just for this page. The tunables must exist by the time the page is drawn.
    float& widgetSize = ScaleToRealWorldSize::g_tunables->WIDGET_SIZE;
    widgetSize = DrawSlider("Widget Inches", widgetSize, "Size of the widgets in inches", 0.2f, 2, false);
    ThrowControlArea::Tunables& throwing = *ThrowControlArea::g_tunables;
    throwing.THROW_SENSITIVITY = DrawSlider("Throw Sensitivity", throwing.THROW_SENSITIVITY,
                                            "How far to a drag moves the throw target", 1, 100, false);
    ToggleField("Recenter skills button on tap", SkillsGestureControlArea::g_tunables->RECENTER_SKILLS_ON_TAP);
    ToggleField("Dynamic Throwing Widget", throwing.ENABLE_DYNAMIC_POSITIONING);
    throwing.BUTTON_X =
        DrawSlider("Throw Origin X", throwing.BUTTON_X, "Distance of throw pivot from edge of the screen", 0, 1, false);
    throwing.BUTTON_Y =
        DrawSlider("Throw Origin Y", throwing.BUTTON_Y, "Distance of throw pivot from edge of the screen", 0, 1, false);
}

void GameDebugMenu::OnDebugGUI() {
    if (!m_game) return DebugMenu::Label("No match is running");
    Game& game = *m_game;
    // The field returns the present state as long as nothing else is chosen, so the comparison
    // below lets the switch run once per choice and not on each draw.
    const Game::eDebugState state = DebugMenu::EnumField(game.DebugState(), "Debug State");
    if (state != game.DebugState()) {
        // The screen's coroutines are ended before the new state is set. In this order, leftovers
        // of the old state do not run on into the new one, and nothing that the new state starts
        // is cut off.
        if (const auto screen = GameScreen::Instance()) screen->AbortCoroutines();
        game.SetDebugState(state);
    }
    // Layout work on the results screen, once the match has ended.
    if (const auto results = ResultsScreen::Instance();
        results && game.HasSubmittedResults && DebugMenu::Button("Sample Results"))
        results->SetTestData();
    if (DebugMenu::Button("Start AI Kickoff")) {
        game.HidePlayers();
        game.StartSimulation(ePlayState::SimulationKickoff, -35, true);
    }
    // The tackle switches live in the shared player switches and not in the match object, unlike
    // the handoff switch further down.
    ToggleField("Disable Friendly tackles", PlayerSwitches::Get().g_disableFriendlyTackles);
    ToggleField("Disable Opponent tackles", PlayerSwitches::Get().g_disableOpponentTackles);
    DrawSituation(game);
    DrawKickOffSpot(game);
    DebugMenu::Label("");
    DrawTackleSettings();

    if (const auto ui = GameUI::Instance()) {
        ToggleField("Controller Uses Player Rotation", ui->ControllerUsesPlayerRotation);
        ToggleField("Show Ball Land Target", ui->ShowBallLandTarget);
        ToggleField("Show Ball Catch Target", ui->ShowBallCatchTarget);
    }
    ToggleField("Lock Player Direction", PlayerSwitches::Get().g_lockPlayerdirection);
    ToggleField("Running Play Handoff", game.RunningPlayHandoff);
    // The component is found by Update, so the slider appears once that has succeeded.
    if (m_slowmo)
        m_slowmo->ForceSlowMoSpeed = DrawSlider("Force Slow Mo Speed", m_slowmo->ForceSlowMoSpeed, "", -1, 1, false);
}

// Edits the waiting values only; the match is untouched until Set is pressed. The sliders
// therefore do not follow the match either, unless Sample is pressed again.
void GameDebugMenu::DrawSituation(Game& game) {
    // Widens the range of the player's two scores where the PvP display is used. The opponent's
    // sliders keep their range of 0 to 300 in both cases.
    const int mostPlayerPoints = InGameModeSetup::Current().UsePvpUI() ? 2000 : 100;
    DebugMenu::Label("\nSet Exact Play State:");
    m_playerScore = DrawIntSlider("Player Score", m_playerScore, "", 0, mostPlayerPoints, true);
    m_playerUnbankedScore =
        DrawIntSlider("Player Unbanked Score", m_playerUnbankedScore, "", 0, mostPlayerPoints, true);
    m_opponentScore = DrawIntSlider("Opponent Score", m_opponentScore, "", 0, 300, true);
    m_opponentUnbankedScore = DrawIntSlider("Opponent Unbanked Score", m_opponentUnbankedScore, "", 0, 300, true);
    m_quarter = DebugMenu::ListField(m_quarter, "Quarter", kOrdinals);
    m_down = DebugMenu::ListField(m_down, "Down", kOrdinals);
    m_timeRemaining = DrawIntSlider("Time Remaining", m_timeRemaining, "", 1, 900, true);
    // Drawn before the target line because that is held at or above this value. With the scrimmage
    // moved to 10, a target of 5 becomes 10, and it stays at 10 when the scrimmage is moved back.
    m_scrimmage = DrawIntSlider("Scrimmage", m_scrimmage, "", -50, 50, true);
    // The target line never lies behind the line of scrimmage.
    m_targetYards = std::max(DrawIntSlider("Target Line", m_targetYards, "", -50, 50, true), m_scrimmage);

    if (DebugMenu::Button("Set")) ApplySituation(game);
    ImGui::SameLine();
    if (DebugMenu::Button("Sample")) SampleSituation(game);
    ImGui::SameLine();
    // The text is a snapshot of the moment the button was pressed. Later slider moves do not show
    // in it until it is exported again.
    if (DebugMenu::Button("Export JSON")) m_jsonExport = ExportSituation();
    // The buffer size counts the terminating zero, hence the one added. Being read-only, the box
    // can be selected and copied from but does not write into the string's storage.
    if (!m_jsonExport.empty())
        ImGui::InputTextMultiline("##export", m_jsonExport.data(), m_jsonExport.size() + 1, {-1, 0},
                                  ImGuiInputTextFlags_ReadOnly);
}

// The values were kept as floats for the sliders and become whole here, the time included. Quarter
// and down are already whole and go over counted from zero.
void GameDebugMenu::ApplySituation(Game& game) const {
    game.SetDebugPlayValues({.playerScore = RoundToInt(m_playerScore),
                             .opponentScore = RoundToInt(m_opponentScore),
                             .playerUnbanked = RoundToInt(m_playerUnbankedScore),
                             .opponentUnbanked = RoundToInt(m_opponentUnbankedScore),
                             .quarter = m_quarter,
                             .down = m_down,
                             .scrimmage = RoundToInt(m_scrimmage),
                             .time = static_cast<float>(RoundToInt(m_timeRemaining)),
                             .target = RoundToInt(m_targetYards)});
    // Comes after the values are set, so that the widgets are redrawn with the new points.
    UnbankedPointsWidget::RedrawAll();
}

// Overwrites whatever was being edited. The time keeps its fraction: 61.4 seconds is shown as 61,
// and pressing Set afterwards gives the match 61.0.
void GameDebugMenu::SampleSituation(const Game& game) {
    m_playerScore = static_cast<float>(game.PlayerScore());
    m_opponentScore = static_cast<float>(game.OpponentScore());
    m_playerUnbankedScore = static_cast<float>(game.UnbankedPlayerPoints());
    m_opponentUnbankedScore = static_cast<float>(game.UnbankedOpponentPoints());
    m_quarter = game.Quarter();
    m_down = game.Down();
    m_timeRemaining = game.TimeRemaining();
    m_scrimmage = static_cast<float>(game.ScrimmageYards());
    m_targetYards = static_cast<float>(game.TargetYards());
}

// Writes the values on the sliders, not those of the match, so a situation can be exported without
// ever being applied.
std::string GameDebugMenu::ExportSituation() const {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const auto player = KW::Server::PlayerDataBase::Instance();
    // Player and time in whole seconds make up the id: "p42" at 1000.9 seconds gives "p42_1000".
    // Without a player database the id is the time alone. Two exports within the same second get
    // the same id.
    const std::string sessionId = (player ? player->PlayerId() + "_" : "") +
                                  std::to_string(static_cast<std::int64_t>(KW::SyncedTime::GetCurrentTimeInSeconds()));
    std::string text = "{";
    text += fmt::format("\n  \"session_id\": \"{}\",", sessionId);
    // The opponent's id is written for PvP matches only; otherwise the key is left out, not
    // written empty.
    if (setup.IsPvp) text += fmt::format("\n  \"opponent_id\": \"{}\",", setup.EventOpponentId);
    text += "\n  \"game_setup\": {";
    // Rounded once and used for both the position and the distance, so that the two agree. A
    // scrimmage of 10.4 and a target of 19.6 give 10 and 20, thus 10 yards to go, where rounding
    // the difference of 9.2 would give 9.
    const int scrimmage = RoundToInt(m_scrimmage);
    // The down is exported counted from one, unlike the value held here: the first down is 0
    // inside and 1 in the text. The quarter is not part of the export.
    const std::pair<const char*, int> members[] = {
        {"player_score", RoundToInt(m_playerScore)},
        {"opponent_score", RoundToInt(m_opponentScore)},
        {"player_unbanked_score", RoundToInt(m_playerUnbankedScore)},
        {"opponent_unbanked_score", RoundToInt(m_opponentUnbankedScore)},
        {"down", m_down + 1},
        {"time_remaining", RoundToInt(m_timeRemaining)},
        {"scrimmage_yards", scrimmage},
        {"yards_to_down", RoundToInt(m_targetYards) - scrimmage},
    };
    // JSON allows no comma after the last member, so the eighth entry, at index 7, is written
    // without one.
    for (std::size_t index = 0; index < std::size(members); ++index)
        text += fmt::format("\n    \"{}\":{}{}", members[index].first, members[index].second,
                            index + 1 < std::size(members) ? "," : "");
    return text + "\n  }\n}";
}

void GameDebugMenu::DrawKickOffSpot(Game& game) const {
    const auto field = Field::Instance();
    if (!field) return;
    // Scales the slider limits to the field, with the distance to the end zone taken as 50 steps.
    // A distance of 45.72 gives 0.9144, and the Z slider then runs from -45.72 to -27.432.
    const float e = field->m_distanceToEndZone / 50;
    DebugMenu::Label("\n");
    // Without an override the sliders show the default spot, in the middle at the far end of the Z
    // range. It is shown but not stored.
    const Vector3 shown = game.OverrideKickOffPos.value_or(Vector3(0, 0, -50 * e));
    const float x = DrawSlider("Kickoff Pos X", shown.x, "", -25 * e, 25 * e, true);
    const float z = DrawSlider("Kickoff Pos Z", shown.z, "", -50 * e, -30 * e, true);
    // An existing override follows the sliders and stays even when they are moved back to the
    // default; Clear is what removes it. Clear is handled after the move, so it wins if both
    // happen in one draw.
    if (game.OverrideKickOffPos) {
        if (x != shown.x || z != shown.z) game.OverrideKickOffPos = Vector3(x, 0, z);
        if (DebugMenu::Button("Clear")) game.OverrideKickOffPos.reset();
    } else if (x != 0 || z != -50 * e) {
        // The override comes into being once a slider leaves the default. The untouched sliders
        // return exactly the numbers they were given, so merely opening the page sets nothing.
        game.OverrideKickOffPos = Vector3(x, 0, z);
    }
}

void GameDebugMenu::DrawTackleSettings() {
    const Ref<GameplayConfiguration>& config = InGameModeSetup::Current().GameplayConfig;
    if (!config) return;
    // A reference into the configuration object, so the edits reach whatever shares that object
    // and are not undone when the page closes.
    TackleSettings& tackles = config->m_tackleSettings;
    tackles.m_overlapDist = DebugMenu::FloatField(tackles.m_overlapDist, "Tackle Overlap Dist");
    tackles.m_diveDistance = DebugMenu::FloatField(tackles.m_diveDistance, "Dive Distance");
    tackles.m_diveWaitTime = DebugMenu::FloatField(tackles.m_diveWaitTime, "Dive Wait Time");
    tackles.m_diveMomentumSuccessThreshold =
        DebugMenu::FloatField(tackles.m_diveMomentumSuccessThreshold, "Dive Momentum Success Threshold");
    tackles.m_diveLeadTime = DebugMenu::FloatField(tackles.m_diveLeadTime, "Dive Lead Time");
}

void GameDebugMenu::OnDebugCameraGUI() {
    ShowDeadBallPosition();
    // Each choice pairs a caption with a camera id. The second argument names the variable of the
    // presentation's state graph in which the chosen id is stored.
    DebugCameraSelection("Prep Camera", "prep_camera",
                         {{"Default", "Prep"},
                          {"Lower", "Prep-Lower"},
                          {"++Lower", "Prep-Lower2"},
                          {"Closer", "Prep-Closer"},
                          {"Lower & Closer", "Prep-Lower-Closer"},
                          {"++Lower & Closer", "Prep-Lower2-Closer"}});
    DebugCameraSelection("Snap Camera", "snap_camera",
                         {{"Default", "Snap"}, {"Lower", "Snap-Lower"}, {"++Lower", "Snap-Lower2"}});
    for (const auto& [niceName, parameter, prefix] :
         {std::tuple{"Thrown Camera", "throw_camera", "Thrown"}, {"Runner Camera", "runner_camera", "Runner"}}) {
        // The ids of both groups follow one pattern, so the prefix is enough to build them:
        // "Runner" gives "Runner-Lower2-Closer". A std::string is needed here because two plain
        // character pointers cannot be joined with a plus.
        const std::string base = prefix;
        DebugCameraSelection(niceName, parameter,
                             {{"Default", base},
                              {"Lower", base + "-Lower"},
                              {"++Lower", base + "-Lower2"},
                              {"Closer", base + "-Closer"},
                              {"Lower & Closer", base + "-Lower-Closer"},
                              {"++Lower & Closer", base + "-Lower2-Closer"},
                              {"++Closer", base + "-Closer2"},
                              {"Lower & ++Closer", base + "-Lower-Closer2"},
                              {"++Lower & ++Closer", base + "-Lower2-Closer2"},
                              {"Sideline", base + "-Sideline"}});
    }
}

/// Where the dead-ball camera looks from: the spot at which the presentation last saw a play end.
void GameDebugMenu::ShowDeadBallPosition() {
    // A missing presentation, graph or variable ends in the same message as a match without a dead
    // ball, so the page can be drawn at any time.
    const auto fsm = InGameFSM::Instance();
    const Engine::Handle<Engine::StateMachine> graph = fsm ? fsm->m_inGamefsm : nullptr;
    const GraphVariable* seen = graph ? graph->Variables().Find("has_dead_ball") : nullptr;
    const GraphVariable* position = graph ? graph->Variables().Find("dead_ball_position") : nullptr;
    // The flag decides, because the position alone cannot tell a real spot from the value that the
    // variable started with.
    if (!seen || !position || !seen->Get().ToBool()) return DebugMenu::Label("Last dead ball: none yet");
    const Engine::Vector4 at = position->Get().ToVector4();
    DebugMenu::Label(fmt::format("Last dead ball at x {:.1f}, y {:.1f}, z {:.1f} m", at.x, at.y, at.z));
}

/// Only cameras that the match has can be chosen; the others are shown greyed out.
void GameDebugMenu::DebugCameraSelection(const std::string& niceName, const std::string& parameterName,
                                         const CameraChoices& cameraChoices) {
    const auto fsm = InGameFSM::Instance();
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    GraphVariable* variable = fsm && fsm->m_inGamefsm ? fsm->m_inGamefsm->Variables().Find(parameterName) : nullptr;
    // Drawn before the test below, so without the graph variable or the camera manager the group
    // shows as a bare heading.
    DebugMenu::Label(niceName);
    if (!variable || !cameras) return;
    // Copied before the loop, so the tint and the test for the live camera go by the choice that
    // held when this draw began, even after a button has stored another.
    const std::string current = variable->Get().ToString();
    // Captions such as "Default" and "Lower" occur in several groups; the group's name keeps their
    // buttons apart.
    ImGui::PushID(niceName.c_str());
    for (const auto& [text, cameraId] : cameraChoices) {
        DebugMenu::SameLineIfRoom(text);
        const bool exists = cameras->FindCamera(cameraId) != nullptr;
        ImGui::BeginDisabled(!exists);
        Tint(cameraId == current ? kGreen : kWhite);
        const bool pressed = DebugMenu::Button(text, niceName + ": " + text);
        // Colour and disabled state are both closed before the loop can skip to the next choice,
        // so the ImGui stacks stay balanced on every path.
        ImGui::PopStyleColor();
        ImGui::EndDisabled();
        if (!pressed || !exists) continue;
        // Asked of the old camera before the new id is stored. If that camera is on screen, the
        // view moves to the new one in half a second; if not, only the variable changes and the
        // present view is left alone.
        const bool wasLive = cameras->IsCameraActive(current);
        variable->Set(cameraId);
        if (wasLive) cameras->TransitionToCamera(cameraId, 0.5f, KW::CurveUtils::CurveType::kSineInOut);
    }
    ImGui::PopID();
}

void GameDebugMenu::OnDebugDifficultyGUI() {
    InGameModeSetup& setup = InGameModeSetup::Current();
    const auto plays = PlayManager::Instance();
    if (plays && m_game) {
        ImGui::AlignTextToFramePadding();
        DebugMenu::Label("Focus Receiver:");
        for (const char* position : kFocusReceivers) {
            ImGui::SameLine();
            Tint(plays->OverrideFocusReceiver == position ? kGreen : kWhite);
            const bool pressed = DebugMenu::Button(position, std::string("Focus Receiver: ") + position);
            ImGui::PopStyleColor();
            if (!pressed) continue;
            // Pressing the chosen receiver again takes the override away: with "te_0" set, "te_0"
            // clears it and "rb_0" replaces it.
            plays->OverrideFocusReceiver = plays->OverrideFocusReceiver == position ? "" : position;
            // The override is stored first, so the reset play already finds the new choice.
            m_game->ResetPlay(false, false, false);
        }
    }

    // Read, not dealt: a page that is looked at must not change the match.
    if (MatchDifficulty::RouteCover* cover = setup.m_difficulty.SingleRouteCover()) {
        std::vector<float>& routes = cover->m_routes;
        for (std::size_t index = 0; index < routes.size(); ++index) {
            routes[index] = DrawSlider(fmt::format("Cover {0}", index), routes[index], "", 0, 1, false);
            // The difficulties in the setup are kept in step with the cover. That list may be
            // shorter: with five routes and three difficulties, indices 3 and 4 change the cover
            // alone.
            if (index < setup.m_coverDifficulties.size()) setup.m_coverDifficulties[index] = routes[index];
        }
        DrawPlayDetails(plays);
    } else if (setup.m_difficulty.HasMultipleRouteCovers() && DebugMenu::Button("Restrict to single Cover")) {
        // The sliders above work on a single cover, so where there are several this button offers
        // to narrow them down first.
        setup.m_difficulty.RestrictToBestRoute();
    }
    DebugMenu::Label("");
    setup.m_difficultyMode = DebugMenu::EnumField(setup.m_difficultyMode, "Difficulty Mode");
}

/// The route cover of each position of the last offensive play, as the play configuration gives it.
void GameDebugMenu::DrawPlayDetails(const Handle<PlayManager>& plays) {
    const Ref<GameplayConfiguration>& config = InGameModeSetup::Current().GameplayConfig;
    DebugMenu::Label("\nRoute Covers:");
    if (!config || !plays || !plays->LastOffensive) return;
    std::vector<PlayDetails>& details = config->m_playSettings.m_playDetails;
    // The play is matched by name. If the configuration has no entry of that name, the page ends
    // with the heading and no rows.
    const auto play = std::ranges::find(details, plays->LastOffensive->m_name, &PlayDetails::m_name);
    if (play == details.end()) return;
    for (PlayPositionDetails& position : play->m_positions) {
        // The rows reuse the names "##min" and "##max", and the position on the ID stack keeps
        // them apart.
        ImGui::PushID(position.m_position.c_str());
        ImGui::AlignTextToFramePadding();
        DebugMenu::Label(position.m_position);
        ImGui::SameLine(50);
        // The first slider takes half of the width left after the label, and the second fills the
        // rest of the row. Both write straight into the play configuration.
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x / 2);
        ImGui::SliderFloat("##min", &position.m_minDifficulty, 0, 1);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1);
        ImGui::SliderFloat("##max", &position.m_maxDifficulty, 0, 1);
        ImGui::PopID();
    }
}

void GameDebugMenu::UpdateVfx(const Game& game) {
    const Handle<Player>& holder = game.BallHolder();
    // Without a holder the last one is kept, so the switches still apply to that player while the
    // ball is in the air or loose. The components are searched for only when the holder changes.
    if (!holder || holder == m_ballHolder) return;
    m_ballHolder = holder;
    // Looks upwards from the player first and then below it. If neither search finds the effects,
    // the previous holder's are dropped as well, and the switches disappear from the page.
    m_vfx = holder->GetComponentInParent<PlayerVFX>();
    if (!m_vfx) m_vfx = holder->GetComponentInChildren<PlayerVFX>();
}

void GameDebugMenu::OnDebugVfxGUI() {
    if (!m_game) return;
    Game& game = *m_game;
    // Comes before the switches so that they act on the present holder and not on the one from the
    // last draw.
    UpdateVfx(game);
    ToggleField("Show Particles", game.ShowParticles);
    ToggleField("Draw headings as debug lines", m_drawHeadings);
    DebugMenu::SameLineIfRoom("Outline the field for 5 s");
    if (DebugMenu::Button("Outline the field for 5 s")) OutlineField();
    if (m_vfx) {
        ToggleField("Show Skid", m_vfx->ShowSkid);
        ToggleField("Show Grapple", m_vfx->ShowGrapple);
        ToggleField("Show Stamina", m_vfx->ShowStamina);
        ToggleField("Show Collision", m_vfx->ShowCollision);
    }
    ToggleField("Tackle POW enabled", TackledParticles::EffectsEnabled());
    // The result reports a change in either direction, so the feet are gone through again after
    // switching off as well as on.
    if (ToggleField("Sprint footsteps enabled", FootstepTrail::Shared().IsFootstepEnabled))
        FootstepTrail::FollowAllFeet();
    ToggleField("Sprint trail enabled", FootstepTrail::Shared().IsTrailEnabled);
    Ball::Settings& trails = Ball::Shared();
    trails.FireTrailEnableState = DebugMenu::EnumField(trails.FireTrailEnableState, "Ball Fire Trail Enabled");
    trails.StandardTrailEnableState =
        DebugMenu::EnumField(trails.StandardTrailEnableState, "Ball Standard Trail Enabled");
    if (const auto highlighter = game.GetComponent<ActivePlayerHighlighter>()) {
        // The highlighter offers its state through a getter and a setter, so the switch works on a
        // local copy that is handed back afterwards, changed or not.
        bool enabled = highlighter->IsEnabled();
        ToggleField("Player Highlighting Enabled", enabled);
        highlighter->SetEnabled(enabled);
    }
}

void GameDebugMenu::DrawSearch(ScriptDefinition& script) {
    // Runs for an empty text too, so that clearing the box also reaches the marks of the previous
    // search. DrawFinds reads those marks and must come after it.
    const int found = script.MarkSearch(m_scriptSearch);
    if (m_scriptSearch.empty()) return;
    DebugMenu::Label(fmt::format("Found in {}: {}", script.m_id, found));
    DrawFinds(script);
}

void GameDebugMenu::OnDebugScript() {
    if (!m_game) return;
    DebugMenu::TextField(m_scriptSearch, "Search");
    DebugMenu::Label("Game Mode Script");
    if (const Ref<ScriptDefinition> script =
            GameScriptParams::Instance()->GetScript(InGameModeSetup::Current().GameScriptId)) {
        // The buttons come from the definition that the setup names, while the search and the run
        // list below use the script that the rules are running.
        for (const std::string& command : DebugCommandsOf(*script)) {
            if (DebugMenu::Button(command, "Game Mode Script: " + command)) m_game->Rules().RunDebugCommand(command);
        }
    }
    if (const Ref<Script>& running = m_game->Rules().GetScript()) {
        DrawSearch(running->Definition());
        DrawRuns(*running);
    }
    const Handle<AsyncOpponent>& opponent = m_game->GetAsyncOpponent();
    // Without an opponent that has a script the page ends here, and the heading below is not
    // drawn.
    if (!opponent || !opponent->GetScript()) return;
    DebugMenu::Label("\nAsync Opponent Script");
    // The loop goes over its own copy of the names, so a command may change the opponent's script
    // without disturbing it.
    for (const std::string& command : DebugCommandsOf(opponent->GetScript()->Definition())) {
        if (DebugMenu::Button(command, "Async Opponent Script: " + command)) opponent->RunDebugScriptCommand(command);
    }
    if (DebugMenu::Button("Stop AI Coroutine")) opponent->Stop();
    DrawSearch(opponent->GetScript()->Definition());
    DrawRuns(*opponent->GetScript());
}

}  // namespace Brim
