/*
 * Picks the pack offers that are due at a place in the front end and shows them one after another.
 * CheckOfferPopup chooses them and pushes the flow "Offers" with an OfferPopupState, the queue
 * that the other actions and the screen read back from the flow. ShowOfferPopup puts up the screen
 * of the front offer, OfferPopupScreen fills it, and CheckNextOfferPopup removes that offer and
 * asks for the next or goes back. The screen itself does not pop the queue, so the front offer
 * stays current while it is up.
 */
#include "game/ui/shell/hub/OfferPopups.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FlowActions.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/PackItem.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;

namespace {

constexpr const char* kBackgroundScreen = "OfferPopupBackgroundScreen";
// Shares the map of debounce times with the offers' ids, and holds when a non-contextual offer was
// last chosen.
constexpr const char* kGlobalKey = "global";

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

// A list that holds ALL matches every location; an empty list matches none.
bool Contains(const std::vector<eOfferLocation>& locations, eOfferLocation location) {
    return std::ranges::find(locations, location) != locations.end() ||
           std::ranges::find(locations, eOfferLocation::ALL) != locations.end();
}

/// Picks the offers that are due here, one after another up to the location's limit, and pushes the flow "Offers"
/// with them.
class CheckOfferPopup final : public GraphAction {
public:
    static void Describe(Type<CheckOfferPopup>& type) { type.Field("m_location", &CheckOfferPopup::m_location); }

private:
    void OnEnter() override {
        const auto tutorial = TutorialManager::Instance();
        if (!tutorial || !tutorial->IsActive()) Check();
        Finish();
    }

    void Check() const {
        PlayerPacksData::PackList offers = PlayerData::GetPacksData()->GetOfferPopups();
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        // Done before the choice, so an offer whose screen is not registered neither fills a place
        // in the limit nor has its time recorded.
        std::erase_if(
            offers, [&](const auto& offer) { return !screens->IsScreenRegistered(offer->m_offerData.m_popupScreen); });
        if (offers.empty()) return;

        PlayerPacksData::DebounceTimes shown = PlayerPacksData::GetOfferDebounceTimes();
        double global = shown.contains(kGlobalKey) ? shown.at(kGlobalKey) : 0;
        const double now = Now();
        const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
        const int limit = tweaks.GetOfferSequenceLimit(m_location);
        PlayerPacksData::PackList chosen;
        for (const Ref<PackData>& offer : offers) {
            if (std::ssize(chosen) >= limit) break;
            const auto last = shown.find(offer->m_id);
            const double lastShown = last == shown.end() ? 0 : last->second;
            // The hours run from the offer's last recorded time, whatever the location was.
            // Recorded at 100000 with 24 hours, it is passed over until 186400.
            if (now < lastShown + offer->m_offerData.m_debounceHours * 3600) continue;
            // An offer without a record goes by its initial locations, one shown before by its
            // repeat locations.
            const auto& locations =
                last == shown.end() ? offer->m_offerData.m_initialLocations : offer->m_offerData.m_repeatLocations;
            if (!Contains(locations, m_location)) continue;
            if (!PlayerData::GetPacksData()->IsPackContextual(*offer)) {
                // Tested last, so that an offer refused for its own hours or location does not use
                // up the global time. Taking one moves global to now, so with hours above zero a
                // second such offer in the same pass is refused. Contextual offers skip this
                // limit.
                if (now < global + tweaks.m_nonContextualGlobalDebounceHours * 3600) continue;
                global = shown[kGlobalKey] = now;
            }
            chosen.push_back(offer);
        }
        if (chosen.empty()) return;
        // The whole sequence is stamped before the flow starts, so an offer late in the queue
        // counts as shown even if the player never gets to it.
        for (const Ref<PackData>& offer : chosen) shown[offer->m_id] = now;
        PlayerPacksData::SaveOfferDebounceTimes(shown);
        FEFlowController::Instance()->PushFlowFsm("Offers", "ON_OFFER_POPUP", "", Make<OfferPopupState>(chosen),
                                                  {this, [](auto...) {}});
    }

    eOfferLocation m_location = eOfferLocation::BOOT_PRE_CALENDAR;
};
ENGINE_REGISTER(CheckOfferPopup);

/// Drops the offer that was shown, and sends "ON_NEXT_OFFER" while others wait, else "ON_BACK".
class CheckNextOfferPopup final : public GraphAction {
    void OnEnter() override {
        const auto offers = FEFlowController::Instance()->GetFlowStateData<OfferPopupState>();
        // The queue is tested again after the pop, which may have emptied it. With two offers
        // queued, the first pass leaves one and sends "ON_NEXT_OFFER", the second leaves none and
        // sends "ON_BACK".
        if (offers && !offers->IsEmpty()) offers->PopOffer();
        FEFlowController::Instance()->SendFlowEvent(offers && !offers->IsEmpty() ? "ON_NEXT_OFFER" : "ON_BACK");
        Finish();
    }
};
ENGINE_REGISTER(CheckNextOfferPopup);

/// Puts the next offer's screen over its background, above the screens that were there before.
class ShowOfferPopup final : public KW::Frontend::FsmActions::FlowAction {
public:
    static void Describe(Type<ShowOfferPopup>& type) {
        type.Field("m_savedScreenStack", &ShowOfferPopup::m_savedScreenStack);
    }

private:
    void OnEnter() override {
        const auto offers = FEFlowController::Instance()->GetFlowStateData<OfferPopupState>();
        if (!offers || offers->IsEmpty()) {
            FEFlowController::Instance()->SendFlowEvent("ON_BACK");
            return Finish();
        }
        const std::string screen = offers->GetNextOfferScreen();
        std::vector<std::string> stack = Split(m_savedScreenStack, ',');
        // Takes the pop-up's own screens out of the saved stack, so that pushing them on top does
        // not list them twice and they are not saved as part of what lies beneath. "Hub,Shop" with
        // the screen "Deal" becomes Hub, Shop, the background, Deal, while "Hub,Shop" is what is
        // saved.
        for (const std::string& name : {std::string(kBackgroundScreen), screen, std::string()}) {
            if (const auto found = std::ranges::find(stack, name); found != stack.end()) stack.erase(found);
        }
        m_savedScreenStack = Join(stack, ",");
        stack.push_back(kBackgroundScreen);
        stack.push_back(screen);
        KW::Frontend::FEScreenManager::Instance()->SetScreenStack(stack, OwnStack());
        Finish();
    }

    std::string m_savedScreenStack;
};
ENGINE_REGISTER(ShowOfferPopup);

}  // namespace

Ref<PackData> OfferPopupState::GetNextOffer() const { return m_offers.empty() ? nullptr : m_offers.front(); }

std::string OfferPopupState::GetNextOfferScreen() const {
    return m_offers.empty() ? std::string() : m_offers.front()->m_offerData.m_popupScreen;
}

Ref<PackData> OfferPopupState::PopOffer() {
    if (m_offers.empty()) return nullptr;
    // This reference keeps the offer alive past the erase, which drops the queue's own.
    Ref<PackData> first = m_offers.front();
    m_offers.erase(m_offers.begin());
    return first;
}

ENGINE_REGISTER(OfferPopupScreen);

void OfferPopupScreen::Describe(Type<OfferPopupScreen>& type) {
    type.Handler("OnClose", &OfferPopupScreen::OnClose)
        .Handler("OnBuyClicked", &OfferPopupScreen::OnBuyClicked)
        .Handler("OnShowPackInfo", &OfferPopupScreen::OnShowPackInfo);
}

void OfferPopupScreen::OnScreenActivated() {
    const auto offers = FEFlowController::Instance()->GetFlowStateData<OfferPopupState>();
    m_currentOffer = offers ? offers->GetNextOffer() : nullptr;
    m_tile = GetComponentInChildren<PackItem>(true);
    if (m_tile && m_currentOffer) m_tile->Init(m_currentOffer);
    // A pack may say what it is in words of its own.
    const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
    if (!dd || !m_currentOffer) return;
    // For an m_defId of "starter" the heading is "TEXT_Offer_Heading_starter" if that text exists,
    // else the common "TEXT_Offer_Heading".
    const auto ownKey = [&](const std::string& key) {
        const std::string own = key + "_" + m_currentOffer->m_defId;
        return KW::Frontend::Localization::Exists(own) ? own : key;
    };
    dd->SetVariables({{"heading", ownKey("TEXT_Offer_Heading")}, {"message", ownKey("TEXT_Offer_Message")}});
}

void OfferPopupScreen::OnClose() {
    // Reports first, then asks the flow to go on; the offer is still in the queue at this point.
    SendServerUpdate("DECLINED");
    FEFlowController::Instance()->SendFlowEvent("ON_NEXT_OFFER");
}

void OfferPopupScreen::OnBuyClicked() {
    // A purchase is reported in two steps: "ACCEPTED" at the click, then "COMPLETED" or "FAILED"
    // when the tile answers, or "FAILED" at once without a tile. The screen is not closed here.
    SendServerUpdate("ACCEPTED");
    if (!m_tile) return SendServerUpdate("FAILED");
    m_tile->BuyPack({this, [this](bool bought) { SendServerUpdate(bought ? "COMPLETED" : "FAILED"); }});
}

void OfferPopupScreen::OnShowPackInfo() {
    SendServerUpdate("VIEW_INFO");
    if (!m_currentOffer) return;
    // Over the pop-up, which is there again when the information closes.
    const auto payload = Make<PackInfoStateData>(m_currentOffer, GetSceneObject()->Name(), true);
    FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload, {this, [](auto...) {}});
}

void OfferPopupScreen::SendServerUpdate(const std::string& state) const {
    if (!m_currentOffer) return;
    const auto request = Make<KW::Server::GenericServerTransactionLogic>("updatePackOfferStatus",
                                                                         KW::Server::TransactionLogic::HANDLE_TIMEOUTS);
    request->AddData("player_id", PlayerData::Instance()->PlayerId());
    // The pack_id is the m_defId that also picks the texts, while offer_id is the m_id under which
    // CheckOfferPopup records the showing.
    request->AddData("pack_id", m_currentOffer->m_defId);
    request->AddData("offer_id", m_currentOffer->m_id);
    request->AddData("product_id", m_currentOffer->m_productId);
    request->AddData("state", state);
    request->AddData("is_scheduled", !PlayerData::GetPacksData()->IsPackContextual(*m_currentOffer));
    request->Submit();
}

}  // namespace Brim
