/*
 * Keeps the markers on the turf in step with the match: the lines to hold and to gain, the play
 * summary, and the ring and badge that follow the steered player. Awake caches renderers, colours
 * and dictionary slots; Start hides the markers and then subscribes to the match's events.
 * PlayStateChanged decides what a new state shows or hides, while PostUpdate refreshes what moves
 * between those changes. Both go through UpdateControllerWidget, which asks SteeredPlayer whom to
 * follow and remembers in m_badgePlayer whose name the badge bears. Routes and the aim display
 * hang on the same two callbacks.
 */
#include "game/match/presentation/markers/GameUI.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Frame.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/tweeners/Tweeners.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(GameUI);

namespace {

constexpr int PRAISE_COUNT = 3;

/// True unless the HUD says otherwise.
bool HudWants(std::string_view variable) {
    // Two cases fall back to true: there is no such dictionary on the screen, or it holds no value
    // for this variable.
    const auto hud =
        KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<UIDataDictionary>("GameScreen", false);
    return !hud || hud->GetBool(variable, true);
}

// Shadow players rate 0. An override of -1 means none is set, and any other value replaces the
// rating of core players alone. Otherwise m_stars counts from zero, so a stored 2 shows as 3
// stars.
int StarsOf(const PlayerStats& stats) {
    if (stats.IsShadowPlayer) return 0;
    const int coreStars = ClientTweakParams::Instance()->m_overrideCoreCardStars;
    return coreStars != -1 && stats.IsCorePlayer() ? coreStars : stats.m_stars + 1;
}

// The order of the tests matters. Without the ball the answer is "Prep" whatever the stamina. A
// quarterback who holds it at exactly 1 gets "ActiveNoStamina", and at 0.9 he gets "Active" like
// anyone else. "Gassed" needs exactly 0.
const char* BadgeState(const Player& player, float stamina) {
    if (!player.HasBall) return "Prep";
    if (player.Role == eRole::qb && stamina == 1) return "ActiveNoStamina";
    return stamina == 0 ? "Gassed" : "Active";
}

}  // namespace

void GameUI::AimGradients::Describe(Engine::Type<AimGradients>& type) {
    type.Field("m_arc", &AimGradients::m_arc)
        .Field("m_target", &AimGradients::m_target)
        .Field("m_ringArrows", &AimGradients::m_ringArrows);
}

// What Awake looks up for itself, such as m_targetRenderer and m_controllerWidgetDd, is not
// registered here, and neither are the public flags for lessons.
void GameUI::Describe(Engine::Type<GameUI>& type) {
    type.Field("m_playSummaryWidget", &GameUI::m_playSummaryWidget)
        .Field("m_worldSpaceUiDictionary", &GameUI::m_worldSpaceUiDictionary)
        .Field("m_scrimmageLine", &GameUI::m_scrimmageLine)
        .Field("m_targetLine", &GameUI::m_targetLine)
        .Field("m_newScrimmageLine", &GameUI::m_newScrimmageLine)
        .Field("m_runDirectionArc", &GameUI::m_runDirectionArc)
        .Field("m_controllerWidget", &GameUI::m_controllerWidget)
        .Field("m_ballCarrierUi", &GameUI::m_ballCarrierUi)
        .Field("m_groundLinePool", &GameUI::m_groundLinePool)
        .Field("m_targetAreaPool", &GameUI::m_targetAreaPool)
        .Field("m_target", &GameUI::m_target)
        .Field("m_tutorialTarget", &GameUI::m_tutorialTarget)
        .Field("m_targetScale", &GameUI::m_targetScale)
        .Field("m_arcRenderer", &GameUI::m_arcRenderer)
        .Field("m_arcRendererDropShadow", &GameUI::m_arcRendererDropShadow)
        .Field("m_tutorialArcRenderer", &GameUI::m_tutorialArcRenderer)
        .Field("m_goalKickArc", &GameUI::m_goalKickArc)
        .Field("m_groundArrow", &GameUI::m_groundArrow)
        .Field("m_showGroundArrow", &GameUI::m_showGroundArrow)
        .Field("m_targetRing", &GameUI::m_targetRing)
        .Field("m_targetRingArrows", &GameUI::m_targetRingArrows)
        .Field("m_targetRingScale", &GameUI::m_targetRingScale)
        .Field("m_targetSpinTween", &GameUI::m_targetSpinTween)
        .Field("m_targetRingArrowTween", &GameUI::m_targetRingArrowTween)
        .Field("m_tutorialRingArrowTween", &GameUI::m_tutorialRingArrowTween)
        .Field("m_stopSpinOnConfirm", &GameUI::m_stopSpinOnConfirm)
        .Field("m_ballLandPos", &GameUI::m_ballLandPos)
        .Field("m_catchArea", &GameUI::m_catchArea)
        .Field("m_pulseSpeedCurve", &GameUI::m_pulseSpeedCurve)
        .Field("m_pulseCurve", &GameUI::m_pulseCurve)
        .Field("m_alphaForDifficulty", &GameUI::m_alphaForDifficulty)
        .Field("m_arrowTweenDurationForDifficulty", &GameUI::m_arrowTweenDurationForDifficulty)
        .Field("m_aimGradients", &GameUI::m_aimGradients)
        .Field("m_tutorialAimGradients", &GameUI::m_tutorialAimGradients)
        .Field("m_maxAimDifficulty", &GameUI::m_maxAimDifficulty)
        .Field("m_colourPulseRange", &GameUI::m_colourPulseRange);
}

void GameUI::ShowScrimmageLine() {
    SetShown(m_newScrimmageLine, true);
    // Distances up the field become positions by scaling the direction of play, so 20 metres with
    // a direction of (0, 0, -1) gives (0, 0, -20). The other field lines and the summary are
    // placed in the same way.
    m_newScrimmageLine->SetPosition(m_game->ScrimmageMetres() * m_game->PlayDirection);
    for (const auto& tween : m_newScrimmageLine->GetComponentsInChildren<KW::Frontend::TweenScale>()) tween->Play(true);
}

void GameUI::ShowTargetArea(Vector3 pos, float width, float depth) {
    const Marker area = m_targetAreaPool.GetFreeGO(GetTransform())->GetTransform();
    area->SetPosition(pos + GROUND_OFFSET);
    // Depth stretches the marker's own y axis, not its z.
    area->SetLocalScale({width, depth, 1});
}

// The index runs 0, 1, 2 and back to 0, so the same praise does not come twice running. It is not
// reset between plays; PlayStateChanged clears the text at Prep but leaves the index alone.
void GameUI::ShowPositiveFeedback() {
    m_ballCarrierUi->SetVariable("positive_feedback",
                                 Engine::Format("TEXT_PositiveFeedback_{0}", m_positiveFeedbackIndex));
    m_positiveFeedbackIndex = (m_positiveFeedbackIndex + 1) % PRAISE_COUNT;
}

// Switches the whole object, not just the component. It dereferences the part, so test an optional
// one before passing it.
void GameUI::SetShown(const Engine::Handle<Engine::Component>& part, bool shown) {
    part->GetSceneObject()->SetActive(shown);
}

void GameUI::Awake() {
    SingletonComponent::Awake();
    m_groundLinePool.Init(GetTransform(), 6);
    m_targetAreaPool.Init(GetTransform(), 1);
    m_controllerWidgetDd = m_controllerWidget->GetComponent<UIDataDictionary>();
    // The slots are looked up once here, because UpdateControllerWidget and ShowBadge write
    // through them in each drawn frame.
    if (m_controllerWidgetDd) m_isActivePlayer = m_controllerWidgetDd->SlotOf("is_active_player");
    if (m_ballCarrierUi) {
        UIDataDictionary& badge = *m_ballCarrierUi;
        m_badge = {badge.SlotOf("stamina"), badge.SlotOf("rotation"), badge.SlotOf("state"), badge.SlotOf("is_runner")};
    }
    m_targetRenderer = m_target->GetComponentInChildren<Engine::Renderer>(true);
    // These colours have to be read before an aim tints the renderers: UpdateAim puts them back
    // when the display is not coloured.
    m_arcRendererColor = m_arcRenderer->color;
    m_targetColor = m_targetRenderer->color;
}

void GameUI::Start() {
    HideDownLines();
    SetShown(m_playSummaryWidget, false);
    SetShown(m_controllerWidget, false);
    SetShown(m_ballCarrierUi, false);
    m_ballCarrierUi->SetVariable("positive_feedback", "");
    ClearTargetAimPos();
    HideTargetUi();

    // The handlers read m_game without testing it, so it is set before any of them is added.
    m_game = Game::Instance();
    m_game->m_onPlayStateChanged.Add(this, &GameUI::PlayStateChanged);
    m_game->m_onPostUpdate.Add(this, &GameUI::PostUpdate);
    m_game->m_onStartAim.Add(this, &GameUI::StartAim);
    m_game->m_onUpdateAim.Add(this, &GameUI::UpdateAim);
    m_game->m_onCancelAim.Add(this, &GameUI::CancelAim);
    m_game->m_onPlayersHidden.Add(this, &GameUI::OnPlayersHidden);
}

// The shared variables are set first, then the summary, lines, routes and steered player's markers
// follow the new state. What remains concerns the pass: Thrown leaves early so that its arc can
// fade and its catch markers can appear.
void GameUI::PlayStateChanged(ePlayState, ePlayState state) {
    using enum ePlayState;
    m_worldSpaceUiDictionary->SetVariable("play_state", state);
    m_worldSpaceUiDictionary->SetVariable("is_aiming", false);
    m_worldSpaceUiDictionary->SetVariable("down", m_game->Down());
    if (state == Prep) m_ballCarrierUi->SetVariable("positive_feedback", "");

    UpdatePlaySummary(state);
    UpdateFieldLines(state);
    ResetRoutes(state);
    UpdateControllerWidget();

    if (state == Thrown) {
        FadeArc(1);
        if (!IsRunningPlay()) ShowPassMarkers();
        return;
    }
    // HideTargetUi also switches off the goal kick's arc, so that arc is left in view while the
    // kick is in the air.
    if (state != GoalKicked) HideTargetUi();
    // The landing and catch markers put down at Thrown outlast an incomplete pass, and go once the
    // play moves on to another state.
    if (state != Snap && state != Incomplete) {
        SetShown(m_ballLandPos, false);
        SetShown(m_catchArea, false);
    }
}

void GameUI::PostUpdate() {
    UpdateAimPulse();
    UpdateSteeringLine();
    if (m_game->PlayState() == ePlayState::Snap) ShortenRoutes();
    // The ring and the badge are only seen: a frame that is drawn puts them on their players again.
    if (Engine::Frame::IsDrawing()) UpdateControllerWidget();
    UpdateTutorialArcs();
    if (m_game->PlayState() == ePlayState::Prep) ShowTimeRemaining();
    ExpireRoutes();
}

void GameUI::OnPlayersHidden() {
    SetShown(m_scrimmageLine, false);
    SetShown(m_targetLine, false);
    ClearRouteLines();
}

// With no offensive play chosen yet this is false, so callers treat the play as a pass.
bool GameUI::IsRunningPlay() {
    const auto& play = PlayManager::Instance()->LastOffensive;
    return play && play->IsRunningPlay;
}

void GameUI::UpdateFieldLines(ePlayState state) {
    using enum ePlayState;
    switch (state) {
        case Tackled:
        case OutOfBounds:
        case EndOfPlay:
            // The line for a gain appears only if the play won ground; a loss or no gain leaves
            // the old lines as they are.
            if (ShowNewScrimmageLine && m_game->YardsImprovement() > 0) ShowScrimmageLine();
            break;
        case Prep:
            // Hiding comes first because it also removes the gain line of the last play, and
            // because a conversion then shows no lines at all.
            HideDownLines();
            if (!m_game->IsConversion()) ShowDownLines();
            break;
        case EndOfQuarter:
        case EndOfGame:
            // Earlier quarters keep their lines, since the drive goes on after the break.
            if (m_game->Quarter() == Game::LAST_QUARTER) HideDownLines();
            break;
        case Touchdown:
        case GoalPrep:
        case KickOffPrep:
        case SimulationKickoff:
        case SimulationOpponentPossession: HideDownLines(); break;
        default: break;
    }
}

void GameUI::ShowDownLines() {
    m_scrimmageLine->SetPosition(m_game->ScrimmageMetres() * m_game->PlayDirection);
    m_targetLine->SetPosition(m_game->TargetMetres() * m_game->PlayDirection);
    SetShown(m_scrimmageLine, HudWants("show_scrimmage_line"));
    SetShown(m_targetLine, HudWants("show_target_line"));
}

void GameUI::HideDownLines() {
    for (const Marker& line : {m_scrimmageLine, m_targetLine, m_newScrimmageLine}) SetShown(line, false);
}

void GameUI::UpdatePlaySummary(ePlayState state) {
    const bool isShown = state == ePlayState::Prep && !m_game->IsConversion() && ShowPlaySummary;
    SetShown(m_playSummaryWidget, isShown);
    // The rest is needed only while the widget is shown. Its place and facing are set once, on
    // entering Prep; PostUpdate then keeps the clock running.
    if (!isShown) return;
    ShowTimeRemaining();
    m_playSummaryWidget->SetVariable("is_pvp", InGameModeSetup::Current().UsePvpUI());
    m_playSummaryWidget->GetTransform()->SetPosition(m_game->ScrimmageMetres() * m_game->PlayDirection);
    m_playSummaryWidget->GetTransform()->SetRotation(Engine::LookRotation(m_game->PlayDirection));
}

// Stretches the real time left to the length of quarter that is displayed. With 15 visual and 3
// real minutes the scale is 5, so 60 seconds left show as 300. The real length must not be zero.
void GameUI::ShowTimeRemaining() {
    const auto& time = Config().m_timeSettings;
    const float visualTimeScale = time.m_visualQuarterMinutes / time.m_realtimeQuarterMinutes;
    m_playSummaryWidget->SetVariable("time_remaining", m_game->TimeRemaining() * visualTimeScale);
}

const GameplayConfiguration& GameUI::Config() { return *InGameModeSetup::Current().GameplayConfig; }

// Draws a line from one unit above the ball holder along his steering. Its length is his run speed
// times that of MoveDir: a full-length MoveDir and a speed of 7 give 7 units.
void GameUI::UpdateSteeringLine() {
    const ePlayState state = m_game->PlayState();
    if (!m_runDirectionArc || (state != ePlayState::Runner && state != ePlayState::KickOffRunner)) return;
    const PlayerHandle& holder = m_game->BallHolder();
    m_runDirectionArc->SetEnabled(m_game->IsManualMoving && holder);
    // The flag was set just above from the holder, so getting past this line means that there is
    // one to dereference.
    if (!m_runDirectionArc->IsEnabled()) return;
    const Vector3 from = holder->Position() + Engine::Axis::Up;
    m_runDirectionArc->positions = {from, from + m_game->MoveDir * holder->Stats->RunSpeed()};
}

// On a running play the back is followed from Prep on, even before he has the ball and while it is
// in the air. On a pass it is the receiver of the snap, and nobody once the ball is thrown. A null
// result hides the ring and the badge.
PlayerHandle GameUI::SteeredPlayer() const {
    using enum ePlayState;
    switch (m_game->PlayState()) {
        case Prep:
        case Snap: return IsRunningPlay() ? m_game->GetPlayer(eRole::rb) : m_game->SnapReceiver();
        case Thrown: return IsRunningPlay() ? m_game->GetPlayer(eRole::rb) : nullptr;
        case Runner:
        case KickOffRunner: return m_game->BallHolder();
        case KickOffKicked: return Returner();
        default: return nullptr;
    }
}

// Null until a returner plans to catch. If several do, the last in the list is taken.
PlayerHandle GameUI::Returner() const {
    PlayerHandle returner;
    for (const PlayerHandle& player : m_game->FriendlyPlayers()) {
        if (player->Role == eRole::kr && (player->Plan == ePlan::Catch || player->Plan == ePlan::PlannedCatch))
            returner = player;
    }
    return returner;
}

void GameUI::UpdateControllerWidget() {
    const PlayerHandle player = SteeredPlayer();
    SetShown(m_controllerWidget, static_cast<bool>(player));
    if (player) {
        m_controllerWidget->SetPosition(player->Position());
        m_controllerWidget->SetRotation(ControllerUsesPlayerRotation ? player->GetTransform()->Rotation()
                                                                     : Engine::NoRotation);
        m_controllerWidgetDd->SetVariableIfChanged(m_isActivePlayer, player->HasBall);
    }

    // At Prep there is a ring but no badge. That also clears m_badgePlayer, so the next play
    // writes the name, stars and role afresh even for the same player.
    const PlayerHandle bearer = m_game->PlayState() == ePlayState::Prep ? nullptr : player;
    SetShown(m_ballCarrierUi, static_cast<bool>(bearer));
    // These values do not change while one player is followed, so they are written on a change of
    // player and not in each frame.
    if (bearer && bearer != m_badgePlayer) NameBadge(*bearer);
    if (bearer) ShowBadge(*bearer);
    m_badgePlayer = bearer;
}

void GameUI::NameBadge(const Player& player) {
    m_ballCarrierUi->SetVariable("name", player.Stats->IsShadowPlayer ? std::string() : player.Name());
    m_ballCarrierUi->SetVariable("stars", StarsOf(*player.Stats));
    m_ballCarrierUi->SetVariable("role", player.Role);
}

void GameUI::ShowBadge(const Player& player) {
    UIDataDictionary& badge = *m_ballCarrierUi;
    const Vector3 direction = m_game->PlayDirection;
    // Its parent lies on the ground, so this turns it to face the camera at either end.
    badge.GetTransform()->SetLocalRotation(Engine::LookRotation(Engine::Axis::Forward, Engine::Axis::Up * direction.z));
    badge.GetTransform()->SetPosition(player.Position());

    const float stamina = Config().m_staminaSettings.m_showPrimary ? player.Stamina : player.SecondaryStamina;
    // Turns the velocity into the frame of the play. Directions along z mean a turn of 0 or 180
    // degrees, which is its own inverse, so running straight upfield gives 0 at either end. With
    // direction (0, 0, 1), a velocity of (1, 0, 0) gives -90 degrees below.
    const Vector3 heading = Engine::LookRotation(direction) * player.Velocity;
    // A passer who is steered by hand before the throw counts as a runner for the badge, but only
    // while there is some steering input.
    const bool isScrambling =
        m_game->PlayState() == ePlayState::Snap && m_game->IsManualMoving && !IsZero(m_game->MoveDir);
    badge.SetVariableIfChanged(m_badge.stamina, stamina);
    badge.SetVariableIfChanged(m_badge.rotation, std::atan2(-heading.x, heading.z) * Engine::RadToDeg);
    badge.SetVariableIfChanged(m_badge.state, BadgeState(player, stamina));
    badge.SetVariableIfChanged(m_badge.isRunner, m_game->IsRunnerPhase() || isScrambling);
}

}  // namespace Brim
