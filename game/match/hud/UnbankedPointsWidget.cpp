/*
 * Replays one side's ledger entries as animations and keeps its own banked and unbanked counts
 * beside the match's. OnEnable copies the match's numbers; from then on Update takes an entry
 * whenever the animator is idle, Show changes the count and fires a trigger, and the clip calls a
 * handler that puts the new number on screen. Once no entry is left, the two sets of numbers
 * should agree, and a difference is reported.
 */
#include "game/match/hud/UnbankedPointsWidget.h"

#include "engine/anim/Animator.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/match/hud/GameScreen.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(UnbankedPointsWidget);

void UnbankedPointsWidget::Describe(Engine::Type<UnbankedPointsWidget>& type) {
    type.Field("m_isPlayer", &UnbankedPointsWidget::m_isPlayer)
        .Field("m_skipUpdateController", &UnbankedPointsWidget::m_skipUpdateController)
        .Handler("OnAddUnbankedPoints", &UnbankedPointsWidget::OnAddUnbankedPoints)
        .Handler("OnBankPoints", &UnbankedPointsWidget::OnBankPoints)
        .Handler("OnResetUnbankedPoints", &UnbankedPointsWidget::OnResetUnbankedPoints);
}

// Switching each object off and on makes OnEnable run again and copy the match's numbers. OnEnable
// leaves m_pointEventIndex alone, so it is moved to the end here; otherwise the waiting entries
// would be played on top of totals that already include them.
void UnbankedPointsWidget::RedrawAll() {
    if (!Game::Instance()) return;
    for (const Engine::Handle<UnbankedPointsWidget>& widget : Engine::SceneObject::FindAll<UnbankedPointsWidget>()) {
        widget->m_pointEventIndex = widget->Events().size();
        const Engine::Handle<Engine::SceneObject> object = widget->GetSceneObject();
        object->SetActive(false);
        object->SetActive(true);
    }
}

// Prefers the short wording where the localisation has one: "Sack" gives TEXT_Sack_Short if that
// key exists, else TEXT_Sack.
std::string UnbankedPointsWidget::GetTextId(const std::string& eventText) {
    const std::string key = "TEXT_" + eventText;
    return KW::Frontend::Localization::Exists(key + "_Short") ? key + "_Short" : key;
}

void UnbankedPointsWidget::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_animator = GetComponent<Engine::Animator>();
}

void UnbankedPointsWidget::OnEnable() {
    if (!Game::Instance()) return;
    const auto screenData = GetComponentInParent<KW::Frontend::FEScreen>()->GetComponent<UIDataDictionary>();
    // The faster controller is put in only if one was assigned and the screen asks for it. Nothing
    // here puts the former one back.
    if (m_skipUpdateController && screenData->GetBool("opponent_update_use_fast_anim"))
        m_animator->SetController(m_skipUpdateController);

    // The local counts start from the match's, and later entries are added to them, so from here
    // on they change only through Show and the clips' handlers.
    m_bankedPoints = GameBankedPoints();
    m_unbankedPoints = GameUnbankedPoints();
    SetSideVariable("_banked_points", m_bankedPoints);
    SetSideVariable("_unbanked_points", m_unbankedPoints);
    m_showPlayerCards = CanShowPlayerCardsInGame();
    m_dd->SetVariable("show_player_cards", m_showPlayerCards);
}

void UnbankedPointsWidget::Update() {
    const auto game = Game::Instance();
    // Waiting for Idle keeps the entries from overlapping: the next one is not taken until the
    // last one's clip has ended. The state is matched by name, so renaming it in the controller
    // would stop the widget.
    if (!game || game->Forfeited() || game->HasSubmittedResults || m_animator->CurrentState().name != "Idle") return;

    // Written before the index moves on, so an entry counts as seen only when the animator is idle
    // again after it, not when its clip starts. Skipped entries are counted at the next idle
    // update.
    PointHistory& ledger = game->PointHistory();
    (m_isPlayer ? ledger.PlayerEventsSeen : ledger.OpponentEventsSeen) = static_cast<int>(m_pointEventIndex);
    while (m_pointEventIndex < Events().size() && ShowsNothing(Events()[m_pointEventIndex])) ++m_pointEventIndex;
    if (m_pointEventIndex < Events().size()) return Show(TakeEvent());

    // Compared only when idle with nothing waiting. In the middle of a clip the counts may rightly
    // differ, as the match is ahead of what has been shown.
    CheckCount(m_logBankedError, "{0} banked points not equal {1} {2}", m_bankedPoints, GameBankedPoints());
    CheckCount(m_logUnbankedError, "{0} unbanked points not equal {1} {2}", m_unbankedPoints, GameUnbankedPoints());
}

// Needs a running match, as do the two getters below; Update and OnEnable test for one first.
const std::vector<PointHistory::Event>& UnbankedPointsWidget::Events() const {
    const PointHistory& ledger = Game::Instance()->PointHistory();
    return m_isPlayer ? ledger.PlayerEvents() : ledger.OpponentEvents();
}

int UnbankedPointsWidget::GameBankedPoints() const {
    return m_isPlayer ? Game::Instance()->PlayerScore() : Game::Instance()->OpponentScore();
}

int UnbankedPointsWidget::GameUnbankedPoints() const {
    return m_isPlayer ? Game::Instance()->UnbankedPlayerPoints() : Game::Instance()->UnbankedOpponentPoints();
}

void UnbankedPointsWidget::SetSideVariable(const char* name, const Engine::Value& value) const {
    m_dd->SetVariable(std::string(m_isPlayer ? "player" : "opponent") + name, value);
}

// A score of no points is skipped for both sides. An empty bank is skipped only for the opponent,
// and only if he has nothing unbanked; the player's own bank is shown even at 0.
bool UnbankedPointsWidget::ShowsNothing(const PointHistory::Event& event) const {
    if (event.m_points != 0) return false;
    return event.m_type == eType::Score || (event.m_type == eType::Bank && !m_isPlayer && m_unbankedPoints == 0);
}

/// The opponent's scores are rolled into one, as far as the end of their drive or its bank.
PointHistory::Event UnbankedPointsWidget::TakeEvent() {
    // Taken by value, because the loop below adds to it and the ledger must stay as it is.
    PointHistory::Event taken = Events()[m_pointEventIndex++];
    while (!m_isPlayer && taken.m_type == eType::Score && m_pointEventIndex < Events().size()) {
        const PointHistory::Event& next = Events()[m_pointEventIndex];
        // A wipe has its own animation and must not be swallowed by the scores before it, and
        // points from another drive stay apart.
        if (next.m_driveIndex != taken.m_driveIndex || next.m_type == eType::Wipe) break;
        const int pointsSoFar = taken.m_points;
        // The later entry's type, text and player win, and only the points add up. Scores of 3 and
        // 3 followed by a bank of 1 in the same drive become one bank of 7, which also ends the
        // loop since the type is no longer Score.
        taken = next;
        taken.m_points += pointsSoFar;
        ++m_pointEventIndex;
    }
    return taken;
}

void UnbankedPointsWidget::Show(const PointHistory::Event& event) {
    const bool isWipe = event.m_type == eType::Wipe;
    const Engine::Ref<PlayerStats>& player = event.m_player;
    // An entry without a player counts as a shadow, which also keeps the summary below from
    // reading a missing player.
    const bool isShadow = !player || player->IsShadowPlayer;

    // Must come before m_unbankedPoints changes: wiping 6 points shows a delta of 6 and leaves a
    // count of 0.
    SetSideVariable("_unbanked_delta", isWipe ? m_unbankedPoints : event.m_points);
    SetSideVariable("_change_text", GetTextId(event.m_text));
    if (m_showPlayerCards) m_dd->SetVariable("player_callout", player);
    m_dd->SetVariable("player_summary",
                      isShadow ? "" : player->m_name + ", " + Engine::ToUpper(Engine::EnumName(player->m_role)));
    // The count changes at once, the number on screen only when the clip calls its handler. A
    // bank's own points are added here too, so that OnBankPoints can move the whole sum.
    m_unbankedPoints = isWipe ? 0 : m_unbankedPoints + event.m_points;

    m_animator->SetBool("is_shadow", isShadow);
    m_animator->SetTrigger(isWipe ? "wipe" : event.m_type == eType::Bank ? "bank" : "stage");
}

void UnbankedPointsWidget::CheckCount(bool& mayReport, const char* message, int shown, int actual) {
    // The exchange runs only on a mismatch and clears the flag, so each of the two counts is
    // reported at most once in the widget's life, though Update checks them again and again.
    if (shown == actual || !std::exchange(mayReport, false)) return;
    KW::Debug::LogErrorFormat(message, m_isPlayer ? "Player" : "Opponent", shown, actual);
    LogHistory();
}

// Sends both sets of numbers with the side's whole ledger, each entry as type and points, so that
// the mismatch can be retraced from the log.
void UnbankedPointsWidget::LogHistory() const {
    Engine::List history;
    for (const PointHistory::Event& event : Events())
        history.Add(Engine::Format("{0}_{1}", event.m_type, event.m_points));
    KW::CoreAnalytics::Log("unbanked_point_mismatch",
                           {{"is_player", m_isPlayer},
                            {"opponent_id", InGameModeSetup::Current().OpponentTeam()->PlayerId},
                            {"local_banked_points", m_bankedPoints},
                            {"local_unbanked_points", m_unbankedPoints},
                            {"game_banked_points", GameBankedPoints()},
                            {"game_unbanked_points", GameUnbankedPoints()},
                            {"point_history", history}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

// With 14 banked and 7 unbanked this leaves 21 and 0. Only the banked number is published; the
// unbanked one on screen stays until OnResetUnbankedPoints.
void UnbankedPointsWidget::OnBankPoints() {
    m_bankedPoints += std::exchange(m_unbankedPoints, 0);
    SetSideVariable("_banked_points", m_bankedPoints);
}

void UnbankedPointsWidget::OnResetUnbankedPoints() {
    m_unbankedPoints = 0;
    SetSideVariable("_unbanked_points", 0);
}

}  // namespace Brim
