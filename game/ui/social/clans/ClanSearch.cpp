/*
 * Fetches clans that a player could join and publishes them to the data dictionaries that the
 * screens bind to. ClanSearchPage shows one of two lists, and the optional m_searchedClans decides
 * which: the result of a name search while it is set, otherwise the recommendations held by
 * PlayerClanData. CreateOrJoinClanScreen starts that page again on activation and on a later
 * focus, and also runs a simpler search of its own through the shared ReadClans. Replies arrive
 * later, so a state such as Busy is published before a request goes out and replaced when it
 * completes.
 */
#include "game/ui/social/clans/ClanSearch.h"

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/social/clans/ClanDisplay.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;
using KW::Server::RecruitingClanData;
namespace Localization = KW::Frontend::Localization;

namespace {

// Neither caller reads this request's reply: both go back to PlayerClanData when it completes and
// show the list held there.
Ref<KW::Server::GenericServerTransactionLogic> RecruitingRequest() {
    return Make<KW::Server::GenericServerTransactionLogic>("getRecruitingClans",
                                                           Dictionary{{"in_tutorial", ClanSearchPage::InTutorial()}},
                                                           KW::Server::TransactionLogic::ORDER_DEPENDENT);
}

// Without loaded parameters the limit falls back to 50, so a clan of 12 is still shown as "12/50".
int SizeLimit() { return ClanParams::Instance() ? ClanParams::Instance()->m_clanSizeLimit : 50; }

}  // namespace

ENGINE_REGISTER(ClanSearchPage);
ENGINE_REGISTER(CreateOrJoinClanScreen);
ENGINE_REGISTER(RecruitingClanItem);

void ClanSearchPage::Describe(Type<ClanSearchPage>& type) {
    type.Handler("OnSetSearchName", &ClanSearchPage::OnSetSearchName)
        .Handler("OnStartSearch", &ClanSearchPage::OnStartSearch)
        .Handler("ClearSearch", &ClanSearchPage::ClearSearch);
}

// Without a tutorial manager the answer is false, the same as when no lesson runs.
bool ClanSearchPage::InTutorial() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->CurrentLesson() != PlayerTutorial::eLesson::None;
}

// The order of the reply is kept, but the result may be shorter: an entry that is not a
// dictionary, or that reads without a clan id, is dropped. Counts shown to the player are taken
// from this result, not from the reply.
RecruitingClans ClanSearchPage::ReadClans(const List& clans) {
    RecruitingClans read;
    for (const Value& entry : clans) {
        if (!entry.IsDictionary()) continue;
        const auto clan = Make<RecruitingClanData>();
        KW::DictReader reader(entry.AsDictionary());
        clan->Serialise(reader);
        if (!clan->m_clanId.empty()) read.push_back(clan);
    }
    return read;
}

void ClanSearchPage::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void ClanSearchPage::Init() {
    // A search that found nothing still has a value here, so its empty result stays on show
    // instead of giving way to recommendations.
    if (PlayerClanData::Instance()->HasRecruitingClans() || m_searchedClans) return ClearPage();
    // The old rows are emptied together with the state change, so none can be chosen while the
    // request runs.
    m_dd->SetVariables({{"state", eState::Busy}, {"can_clear", false}, {"clans", List()}});
    // Completion goes to ClearPage and not back to Init, which would submit again for as long as
    // no recruiting clans were held.
    RecruitingRequest()->Submit({this, &ClanSearchPage::ClearPage});
}

// Leaves the search as it is and publishes whichever list is current, in one call so that the
// rows, their number and the result text agree.
void ClanSearchPage::ClearPage() {
    const RecruitingClans& clans = m_searchedClans ? *m_searchedClans : PlayerClanData::Instance()->RecruitingClans();
    // Text that was typed but not yet searched for can be cleared too.
    m_dd->SetVariables({{"can_clear", !m_searchName.empty() || m_searchedClans.has_value()},
                        {"state", eState::Ready},
                        {"clans", clans},
                        {"num_clans", std::ssize(clans)},
                        {"results_string", Localization::Format("TEXT_Showing_X_Recommended", std::ssize(clans))},
                        {"search_name", m_searchName}});
}

// Nothing is published here; the next Init finds no search and starts from the recommendations.
void ClanSearchPage::OnScreenDisabled() {
    m_searchName.clear();
    m_searchedClans.reset();
}

void ClanSearchPage::OnSetSearchName(const std::string& name) {
    m_searchName = name;
    m_dd->SetVariable("search_name", name, false);
}

void ClanSearchPage::OnStartSearch() {
    if (m_searchName.empty()) {
        // Starting a search with an empty name is the way back to the recommendations, which Init
        // may have to request first.
        m_searchedClans.reset();
        return Init();
    }
    m_dd->SetVariable("state", eState::Searching);
    const auto request = Make<KW::Server::FindClanByNameLogic>(m_searchName);
    // The callback holds the request itself, because the reply is read from it after completion.
    request->Submit({this, [this, request] {
                         // A reply without a list is a search that found nothing.
                         m_searchedClans = ReadClans(request->GetClanDatas());
                         m_dd->SetVariables({{"can_clear", true},
                                             {"clans", *m_searchedClans},
                                             {"num_clans", std::ssize(*m_searchedClans)},
                                             {"results_string", Localization::Format("TEXT_Showing_X_Results",
                                                                                     std::ssize(*m_searchedClans))},
                                             {"state", eState::Ready}});
                     }});
}

void ClanSearchPage::ClearSearch() {
    m_searchName.clear();
    m_searchedClans.reset();
    // Unlike an empty OnStartSearch, this sends no request: it shows the recommendations already
    // held.
    ClearPage();
}

void CreateOrJoinClanScreen::Describe(Type<CreateOrJoinClanScreen>& type) {
    type.Field("m_searchPage", &CreateOrJoinClanScreen::m_searchPage)
        .Handler("RefreshOwnedPage", &CreateOrJoinClanScreen::RefreshOwnedPage)
        .Handler("RefreshJoinPage", &CreateOrJoinClanScreen::RefreshJoinPage)
        .Handler("RefreshSearchPage", &CreateOrJoinClanScreen::RefreshSearchPage)
        .Handler("OnSetSearchName", &CreateOrJoinClanScreen::OnSetSearchName)
        .Handler("OnStartSearch", &CreateOrJoinClanScreen::OnStartSearch);
}

void CreateOrJoinClanScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void CreateOrJoinClanScreen::OnScreenActivated() {
    if (m_searchPage) m_searchPage->Init();
    RefreshOwnedPage();
}

void CreateOrJoinClanScreen::OnFocus(bool initial) {
    // The initial focus is left to OnScreenActivated, which does the same work.
    if (initial) return;
    if (m_searchPage) m_searchPage->Init();
    RefreshOwnedPage();
}

void CreateOrJoinClanScreen::RefreshOwnedPage() {
    const auto clans = PlayerClanData::Instance();
    const auto& owned = PlayerData::GetCharterLeagueData()->OwnedRarityIds();
    std::vector<Ref<ClanData>> held;
    for (const std::string& id : owned)
        if (const auto clan = clans->TryGetClanData(id)) held.push_back(clan);
    // Ownership goes by the ids and the list by the records. With two owned ids and a record for
    // one of them, the flag is true and one clan is listed.
    m_dd->SetVariables({{"is_charter_league_owner", !owned.empty()}, {"owned_clans", held}});
}

void CreateOrJoinClanScreen::RefreshJoinPage() {
    if (PlayerClanData::Instance()->HasRecruitingClans()) return ShowRecruiting();
    m_dd->SetVariable("is_busy", true);
    // One request: a reply that brings no fresh list shows what is held rather than asking again.
    RecruitingRequest()->Submit({this, &CreateOrJoinClanScreen::ShowRecruiting});
}

// Ends both paths of RefreshJoinPage, so is_busy is cleared here whether or not a request was
// made.
void CreateOrJoinClanScreen::ShowRecruiting() {
    m_dd->SetVariables({{"is_busy", false}, {"recruiting_clans", PlayerClanData::Instance()->RecruitingClans()}});
}

void CreateOrJoinClanScreen::RefreshSearchPage() {
    m_searchName.clear();
    m_dd->SetVariables({{"search_name", ""}, {"found_clans", List()}, {"search_state", "READY"}});
}

void CreateOrJoinClanScreen::OnSetSearchName(const std::string& name) { m_searchName = name; }

void CreateOrJoinClanScreen::OnStartSearch() {
    // An empty name is ignored here, whereas the search page takes it as a return to the
    // recommendations.
    if (m_searchName.empty()) return;
    m_dd->SetVariable("search_state", "BUSY");
    const auto request = Make<KW::Server::FindClanByNameLogic>(m_searchName);
    request->Submit({this, [this, request] {
                         // The outcome is judged by what ReadClans kept, so a reply whose entries
                         // were all dropped ends as "NO_RESULTS".
                         const RecruitingClans found = ClanSearchPage::ReadClans(request->GetClanDatas());
                         m_dd->SetVariables(
                             {{"found_clans", found}, {"search_state", found.empty() ? "NO_RESULTS" : "SUCCESS"}});
                     }});
}

void CreateOrJoinClanScreen::OnViewOwnedClan(const Ref<ClanData>& clan) {
    // The viewed clan is set before the event, so that a screen opened by the flow finds it.
    PlayerClanData::Instance()->CurrentViewedClanId = clan->m_clanId;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_JOINED_CLAN");
}

void RecruitingClanItem::OnInitItem(int index, const Value& data) {
    clan = data.AsRef<RecruitingClanData>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!clan || !dd) return;
    dd->SetVariables({{"name", clan->m_name},
                      {"avatar", clan->m_clanId},
                      {"owner", clan->m_ownerId},
                      {"invite_type", clan->m_joinCriteria},
                      {"rank", clan->m_rank},
                      {"score", clan->m_score},
                      {"clan_id", clan->m_clanId},
                      {"owner_name", clan->m_ownerName},
                      {"num_members", Format("{0}/{1}", clan->m_numMembers, SizeLimit())},
                      {"symbol", clan->m_symbol},
                      {"index", index}});
    // The tutorial target is named after the row's position, not its clan: the first row is "0"
    // whichever clan it shows.
    TutorialMaskTarget::NameUnder(*this, std::to_string(index));
}

}  // namespace Brim
