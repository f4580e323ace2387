// The hub's tiles for featured offers: a pack on offer, or a chained offer. A tap opens the offer.

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/ui/shell/hub/OfferPopups.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::UIDataDictionary;

void LogOpened(const char* destination) {
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "button"}, {"app_location", "game_hub"}, {"app_destination", destination}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

/// Its entry is {"offer": the offer}; the tile shows whether it has begun, and when it ends.
void ShowTimes(UIDataDictionary& dd, double startTs, double finishTs, const std::string& id) {
    constexpr double kTimedSeconds = 365 * 24 * 3600.0;  ///< An offer that ends later has no countdown.
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const bool isLeadUp = startTs > now;
    dd.SetVariables({{"state", isLeadUp ? "LEAD_UP" : "ACTIVE"},
                     {"has_timer", finishTs - now < kTimedSeconds},
                     {"lead_up_ts", startTs},
                     {"remaining_ts", finishTs},
                     {"id", id}});
}

template <class T>
Ref<T> OfferOf(const Value& data) {
    return data.IsDictionary() ? data.AsDictionary().Get("offer").To<Ref<T>>() : data.To<Ref<T>>();
}

/// A pack on offer; a tap shows it as the offer pop-up, alone.
class FeaturedOfferItem final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<FeaturedOfferItem>& type) { type.Handler("OpenOffer", &FeaturedOfferItem::OpenOffer); }

    void OnInitItem(int, const Value& data) override {
        m_pack = OfferOf<PackData>(data);
        const auto dd = GetComponent<UIDataDictionary>();
        if (!m_pack || !dd) return;
        ShowTimes(*dd, m_pack->m_startTs, m_pack->m_finishTs, m_pack->m_defId);
        dd->SetVariables({{"name", m_pack->m_name}, {"tile_type", m_pack->m_tileType}});
    }

private:
    void OpenOffer() {
        if (!m_pack) return;
        LogOpened("featured_offer");
        FEFlowController::Instance()->PushFlowFsm("Offers", "ON_OFFER_POPUP", "",
                                                  Make<OfferPopupState>(PlayerPacksData::PackList{m_pack}),
                                                  {this, [](auto...) {}});
    }

    Ref<PackData> m_pack;
};

/// A chained offer; a tap opens it on its own screen.
class FeaturedChainedOfferItem final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<FeaturedChainedOfferItem>& type) {
        type.Handler("OpenOffer", &FeaturedChainedOfferItem::OpenOffer);
    }

    void OnInitItem(int, const Value& data) override {
        const auto offer = OfferOf<PlayerChainedOfferData::Offer>(data);
        const auto dd = GetComponent<UIDataDictionary>();
        if (!offer || !dd) return;
        ShowTimes(*dd, offer->StartTs(), offer->FinishTs(), offer->DefId());
    }

private:
    void OpenOffer() {
        LogOpened("featured_chained_offer");
        FEFlowController::Instance()->PushFlowFsm("ChainedOffers", "ON_ENTER", "", nullptr, {this, [](auto...) {}});
    }
};

}  // namespace

ENGINE_REGISTER(FeaturedOfferItem);
ENGINE_REGISTER(FeaturedChainedOfferItem);

}  // namespace Brim
