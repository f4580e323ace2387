/*
 * Shows the clubs of the chosen tab, keeps the one the player presses, and sends it to the server
 * on submit. Each change of tab or club goes through ShowTeams, which builds the list and its
 * flags afresh from m_state and m_chosenTeam. Submitting takes one of two paths, depending on
 * whether PlayerData already holds a club: a first choice leads to the rewards, a later change
 * goes back or stays.
 */
#include "game/ui/shell/account/PlayerAffliliationScreen.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/requests/SetPlayerAffiliationLogic.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eTeam = BrimStructure::eTeam;

namespace {

// Reads the stored club and not m_chosenTeam, so pressing a club in the list does not turn a first
// choice into a change.
bool HasFavouriteClub() { return PlayerData::GetTeamData()->PlayerTeam != eTeam::invalid; }

std::string ConferenceNameOf(eTeam team) {
    return EnumName(static_cast<BrimStructure::eConference>(BrimStructure::GetTeamConference(team)));
}

/// One club of the list.
class TeamAffiliationItem final : public Component, public IGridPopulatorItem {
public:
    // Holds the choice as it was when the list was built; a new choice shows once ShowTeams makes
    // new items.
    struct Item : Object {
        Item(eTeam team, eTeam selectedTeam) : m_team(team), m_selectedTeam(selectedTeam) {}

        eTeam m_team;
        eTeam m_selectedTeam;
    };

    static void Describe(Type<TeamAffiliationItem>& type) {
        type.Handler("SubmitSelectedTeam", &TeamAffiliationItem::SubmitSelectedTeam);
    }

    void OnInitItem(int, const Value& data) override {
        const Ref<Item> item = data.To<Ref<Item>>();
        m_team = item->m_team;
        const std::string shortName = Localization::Get("TEXT_Short_" + EnumName(m_team));
        const std::string fullName = Localization::Get("TEXT_" + EnumName(m_team));
        // The location is what is left of the full name without the short one: "North Town Rovers"
        // without "Rovers" gives "North Town". A full name that does not contain the short one
        // stays whole.
        GetComponent<UIDataDictionary>()->SetVariables({{"team_id", m_team},
                                                        {"location", Trim(Replace(fullName, shortName, ""))},
                                                        {"name", shortName},
                                                        {"selected", m_team == item->m_selectedTeam}});
    }

private:
    // Only marks the club on the screen; nothing is sent until the screen's own
    // SubmitSelectedTeam.
    void SubmitSelectedTeam() { GetComponentInParent<PlayerAffliliationScreen>()->setChosenTeam(m_team); }

    eTeam m_team = eTeam::invalid;
};
ENGINE_REGISTER(TeamAffiliationItem);

}  // namespace

ENGINE_REGISTER(PlayerAffliliationScreen);

void PlayerAffliliationScreen::Describe(Type<PlayerAffliliationScreen>& type) {
    type.Handler("SetTab", &PlayerAffliliationScreen::SetTab)
        .Handler("SubmitSelectedTeam", &PlayerAffliliationScreen::SubmitSelectedTeam)
        .Handler("OnBackClicked", &PlayerAffliliationScreen::OnBackClicked);
}

void PlayerAffliliationScreen::OnBackClicked() {
    if (HasFavouriteClub()) FEFlowController::Instance()->SendFlowEvent("ON_BACK");
}

// Neither the tab nor the chosen club is reset, so a screen activated again still has both.
void PlayerAffliliationScreen::OnScreenActivated() { ShowTeams(); }

void PlayerAffliliationScreen::SetTab(const std::string& tab) {
    m_state = tab;
    ShowTeams();
}

void PlayerAffliliationScreen::setChosenTeam(eTeam team) {
    m_chosenTeam = team;
    ShowTeams();
}

void PlayerAffliliationScreen::ShowTeams() const {
    std::vector<Ref<TeamAffiliationItem::Item>> items;
    // Relies on the clubs being the values of eTeam from 0 up to kNumClubs, without gaps.
    for (int club = 0; club < BrimStructure::kNumClubs; ++club) {
        const auto team = static_cast<eTeam>(club);
        // Only the tab is put in lower case, so the conference names of the enum have to be in
        // lower case to match.
        if (m_state == kAllClubs || ConferenceNameOf(team) == ToLower(m_state))
            items.push_back(Make<TeamAffiliationItem::Item>(team, m_chosenTeam));
    }
    // Sorted by enum name and not by the shown text, so the order is the same in every language.
    std::ranges::stable_sort(items, {}, [](const auto& item) { return EnumName(item->m_team); });
    GetComponent<UIDataDictionary>()->SetVariables({{"state", m_state},
                                                    {"division_sets", items},
                                                    {"is_team_set", m_chosenTeam != eTeam::invalid},
                                                    {"can_go_back", HasFavouriteClub()},
                                                    {"ftue_active", TutorialManager::Instance()->IsActive()}});
}

void PlayerAffliliationScreen::SubmitSelectedTeam() {
    // The stored club is not preselected, so this holds until a club has been pressed, even for a
    // player who already has one.
    if (m_chosenTeam == eTeam::invalid) return;
    if (!HasFavouriteClub()) return SubmitFirstChoice();

    const auto request = Make<SetPlayerAffiliationLogic>(m_chosenTeam, true);
    // Without the wait, the request goes out with no callback and no busy dialog, and the screen
    // stays open.
    if (!SendBackOnSetTeam) return request->Submit();
    request->Submit({this, [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
    BusyDialog::Show("TEXT_Busy", true, false);
}

void PlayerAffliliationScreen::SubmitFirstChoice() {
    const auto request = Make<SetPlayerAffiliationLogic>(m_chosenTeam, false);
    // Runs before the request is sent, so that ShowRewards cannot come ahead of it.
    RewardsScreen::InitScreen();
    // The callback holds its own reference to the request, to read the rewards from it when the
    // answer comes.
    request->Submit({this, [request] { RewardsScreen::ShowRewards(request->GetRewards()); }});
    // The flow moves on at once; the rewards follow when the server has answered.
    FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
}

}  // namespace Brim
