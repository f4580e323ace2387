// The campaign's difficulty screen: a slider over the rungs of the ladder, this week's opponent with as many of its
// own players as the rung brings in (the rest shadowed), the win rewards of that rung, and a button that starts the
// week's match at it.

#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/Slider.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/config/modes/CampaignParams.h"
#include "game/config/rewards/RewardParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/widgets/TeamLineupWidget.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::ServerTransactionController;
using KW::Server::TransactionLogic;

// Turns the slider's position into a rung of the ladder and redraws the opponent, rewards, level
// and recommended power from it. Activation loads the opponent's definition and sets the slider up
// before it first calls SetDifficulty; later slider moves run the same method, so both paths show
// a rung alike. OnPlayMatch reads the slider again, submits the start request and fills in the
// match setup, and OnStarted then either moves on to the game or keeps the player here with a
// message. m_isStarting covers the time between those two.
std::string ClubName(int club) { return EnumName(static_cast<BrimStructure::eTeam>(club)); }

class CampaignDifficultyScreen final : public Component, public IScreenActivatedHandler {
public:
    // The handler registered as "SetDifficulty" leads to OnSliderMoved, not to the method of that
    // name, which takes no argument.
    static void Describe(Type<CampaignDifficultyScreen>& type) {
        type.Field("m_difficultySlider", &CampaignDifficultyScreen::m_difficultySlider)
            .Field("m_teamLineupWidget", &CampaignDifficultyScreen::m_teamLineupWidget)
            .Handler("SetDifficulty", &CampaignDifficultyScreen::OnSliderMoved)
            .Handler("OnPlayMatch", &CampaignDifficultyScreen::OnPlayMatch);
    }

    void OnScreenActivated() override {
        TitleBar::Instance()->SetTitle("TEXT_CampaignDifficultyTitle", TitleBar::eCurrencyState::Campaign, true);
        const auto campaign = PlayerData::GetCampaignData();
        const int opponent = campaign->GetCurrentWeeksOpponent();
        // Stays null in a week without an opponent; ShowOpponent then reports has_opponent as
        // false and leaves the lineup widget alone.
        m_opponentDefinition =
            opponent == PlayerCampaignData::kNoTeam
                ? nullptr
                : PlayerData::GetTeamData()->GetBrimTeamDefinition(static_cast<BrimStructure::eTeam>(opponent));
        // ClubName in this file casts whatever number it gets, so kNoTeam has to be caught before
        // the call.
        Dd().SetVariable("opponent", opponent == PlayerCampaignData::kNoTeam ? "" : ClubName(opponent));
        // The maximum first: a value above the slider's old maximum would be cut down to it.
        const int levels = static_cast<int>(CampaignParams::Instance()->m_difficulties.size());
        if (m_difficultySlider) {
            // Rungs count from 0, so a ladder of four gives a maximum of 3, and an empty one gives
            // 0 instead of -1.
            m_difficultySlider->SetMaxValue(static_cast<float>(std::max(levels - 1, 0)));
            // Set without a notification because SetDifficulty follows below in any case, even
            // when no slider is bound; a notification as well would draw the rung twice.
            m_difficultySlider->SetValueWithoutNotify(static_cast<float>(campaign->ActiveDifficulty()));
        }
        SetDifficulty();
    }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }

    // With no slider bound, the screen works at the lowest rung.
    float SliderValue() const { return m_difficultySlider ? m_difficultySlider->GetValue() : 0.0f; }

    // The reported value is dropped: SetDifficulty reads the slider itself, so that activation can
    // call it too.
    void OnSliderMoved(float) { SetDifficulty(); }

    void SetDifficulty() {
        const auto& ladder = CampaignParams::Instance()->m_difficulties;
        // Has to come before the clamp, whose upper bound would be -1 on an empty ladder;
        // std::clamp is undefined when the upper bound lies below the lower.
        if (ladder.empty()) return;
        // On a ladder of five, a slider at 2.6 gives index 3, and a value of 7 is held at 4.
        const int index = std::clamp(RoundToInt(SliderValue()), 0, static_cast<int>(ladder.size()) - 1);
        const CampaignParams::Difficulty& rung = ladder[index];
        ShowOpponent(rung.m_opponentProgression);
        // Rewards are looked up by the zero-based index, while the level shown is one higher:
        // index 2 reads "campaign_win_2" and appears as level 3.
        const RewardsDefinition* rewards =
            RewardParams::Instance()->GetDefinition(fmt::format("campaign_win_{}", index));
        if (rewards) Dd().SetVariable("rewards", Value::From(*rewards));
        Dd().SetVariables({{"level", index + 1}, {"team_power", rung.m_recommendedTeamPower}});
    }

    /// The whole lineup in shadow, then the first `progression` of the club's own players in full.
    void ShowOpponent(int progression) {
        // Set ahead of the early return, so the bindings learn that there is no opponent as well
        // as that there is one.
        Dd().SetVariable("has_opponent", m_opponentDefinition != nullptr);
        if (!m_opponentDefinition || !m_teamLineupWidget) return;
        // The shadows go first because the second pass writes over the same positions. Redoing all
        // of them also takes back players when the slider moves down: from a rung of six to one of
        // four, two return to shadow.
        for (const auto& [position, player] : m_opponentDefinition->Lineup())
            if (player) m_teamLineupWidget->SetPlayer(position, *player, true);
        const auto& players = m_opponentDefinition->Progression();
        // A progression of 8 with five players listed shows five, and a negative one shows none.
        const int shown = std::clamp(progression, 0, static_cast<int>(players.size()));
        // An entry without a player definition is passed over but still uses up its place: with a
        // progression of 3 and the second entry empty, two players appear.
        for (int i = 0; i < shown; ++i)
            if (const auto& player = players[i].m_playerDefinition)
                m_teamLineupWidget->SetPlayer(players[i].m_positionId, *player, false);
    }

    /// This road has no match-up: the start request sets the match up at the rung picked, and the match loads once
    /// it is answered, so that a refusal leaves the player here with a word.
    void OnPlayMatch() {
        // Turns away a second press while the first request is pending, while the transaction
        // controller is busy, or during a screen change, so that a week is not started twice.
        if (m_isStarting || ServerTransactionController::Instance()->IsBusy(false) ||
            FEScreenManager::Instance()->IsTransitioning())
            return;
        const auto campaign = PlayerData::GetCampaignData();
        const PlayerCampaignData::Fixture* fixture = campaign->GetCurrentWeeksFixture();
        // Leaves before the flag and the busy dialog are set, since only OnStarted clears them and
        // it would not be called without a request.
        if (!fixture) return;
        m_isStarting = true;
        BusyDialog::Show("TEXT_Busy", false, true);
        Make<GenericServerTransactionLogic>(
            "startCampaignMatch",
            Dictionary{{"weeks_played", campaign->WeeksPlayed()},
                       {"difficulty", SliderValue()},
                       {"is_bye_week", false},
                       {"opponent_team", ClubName(campaign->GetCurrentWeeksOpponent())}},
            TransactionLogic::ORDER_DEPENDENT)
            ->Submit({this, &CampaignDifficultyScreen::OnStarted});
        // Filled in without waiting for the answer. The ON_GAME event is what takes the player
        // into the match, and OnStarted sends it only on success.
        InGameModeSetup::Current().InitCampaignMatch(static_cast<BrimStructure::eTeam>(fixture->HomeTeam),
                                                     static_cast<BrimStructure::eTeam>(fixture->AwayTeam));
        // Season and week are logged one higher than stored, so with three weeks played this is
        // week 4. The fuel is logged with this match's unit already taken off: 5 held gives 4.
        KW::CoreAnalytics::Log("solo_start_match", {{"opponent", ClubName(campaign->GetCurrentWeeksOpponent())},
                                                    {"difficulty", RoundToInt(SliderValue())},
                                                    {"season", campaign->Season() + 1},
                                                    {"week", campaign->WeeksPlayed() + 1},
                                                    {"stage", EnumName(campaign->GetWeekType())},
                                                    {"source", "difficulty"},
                                                    {"energy_remaining", campaign->Fuel.GetFuel() - 1}});
    }

    void OnStarted(const Ref<TransactionLogic>& logic) {
        // The dialog and the flag are cleared before the result is looked at, so that after a
        // refusal the player can press play again.
        BusyDialog::Close();
        m_isStarting = false;
        if (!logic->HasSucceded()) return MessageDialog::Show("TEXT_CampaignMatchNotStarted", "TEXT_OK");
        // Reached only on success, so a refused start does not change the last played mode.
        RecordLastPlayedMode(QuickNav::eContinueState::Campaign,
                             {{"arena_id", PlayerData::GetCampaignData()->ArenaId()}});
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    }

    Handle<Slider> m_difficultySlider;
    Handle<TeamLineupWidget> m_teamLineupWidget;
    // Loaded on activation and reused at each slider move; null when the week has no opponent.
    Ref<BrimTeamDefinition> m_opponentDefinition;
    // True from the submit in OnPlayMatch until OnStarted runs.
    bool m_isStarting = false;
};
ENGINE_REGISTER(CampaignDifficultyScreen);

}  // namespace
}  // namespace Brim
