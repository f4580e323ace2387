/*
 * Holds the chained offers that the server sends through a client command, and answers which of
 * them can be shown and which comes first. Each offer carries only an id and a position, so
 * whatever depends on the chain itself is looked up in ChainedOffersParams at the time of the
 * call. The queries narrow in steps: active and onboarded offers first, then those with nodes
 * left, then the best by a score. The buy request copies its fields from one offer and keeps the
 * reply for its caller.
 */
#include "game/playerdata/shop/PlayerChainedOfferData.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

namespace Brim {
namespace {

using Offer = PlayerChainedOfferData::Offer;

}  // namespace

void Offer::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_defId);
    s.Serialise("schedule_id", m_scheduleId);
    s.Serialise("start_ts", m_startTs);
    s.Serialise("finish_ts", m_finishTs);
    s.Serialise("current_index", m_currentIndex);
    s.Serialise("gamehub_priority", m_priority);
}

Engine::Ref<ChainedOffersParams::ChainedOfferDefinition> Offer::GetDefinition() const {
    return ChainedOffersParams::Instance()->GetOfferDefinition(m_defId);
}

bool Offer::IsComplete() const {
    const auto definition = GetDefinition();
    // The index is that of the next node, so a chain of 5 is complete at index 5, while index 4
    // still leaves one to buy.
    return !definition || m_currentIndex >= std::ssize(definition->Chain());
}

bool Offer::IsOnboarded() const {
    const auto definition = GetDefinition();
    if (!definition) return false;
    // Either threshold is enough: a player below the level still gets in by trophies.
    return PlayerData::Instance()->Level() >= definition->OnboardedLevel() ||
           PlayerData::GetStadiumsModeData()->TotalTrophies() >= definition->OnboardedTrophies();
}

bool Offer::IsActive() const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Both ends are exclusive, and the clock is the synced one, not the device's own.
    return m_startTs < now && now < m_finishTs;
}

bool Offer::HasFreeOffer() const {
    const auto node = ChainedOffersParams::Instance()->GetNodeAtIndex(m_currentIndex, m_defId);
    return node && node->PurchaseType() == PackData::ePurchaseType::free;
}

void PlayerChainedOfferData::OnCreated() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setPlayerChainedOfferData",
                                                                   {this, &PlayerChainedOfferData::SetOffers});
}

void PlayerChainedOfferData::SetOffers(const std::string& json) {
    KW::DictReader(json).Serialise("active_offers", m_offers);
}

Engine::Ref<Offer> PlayerChainedOfferData::GetOffer(const std::string& scheduleId) const {
    return KW::ListExtensions::FirstOrDefault(m_offers, &Offer::ScheduleId, scheduleId);
}

bool PlayerChainedOfferData::TryGetIndex(const std::string& scheduleId, int& index) const {
    const Engine::Ref<Offer> offer = GetOffer(scheduleId);
    // An unknown schedule gives -1 and false. Index 0 is a valid answer, for a chain with nothing
    // bought yet.
    index = offer ? offer->Index() : -1;
    return index >= 0;
}

std::vector<Engine::Ref<Offer>> PlayerChainedOfferData::GetActiveOffers() const {
    // Filters a copy of the list, so m_offers keeps the offers that have yet to start or qualify.
    // The entries still point to the same offers.
    std::vector<Engine::Ref<Offer>> active = m_offers;
    std::erase_if(active, [](const auto& offer) { return !offer->IsActive() || !offer->IsOnboarded(); });
    return active;
}

bool PlayerChainedOfferData::TryGetIncompleteOffer(Engine::Ref<Offer>& offer) const {
    offer = FindBestIncompleteOffer([](const Offer& candidate) -> double { return candidate.Index(); });
    return offer != nullptr;
}

bool PlayerChainedOfferData::TryGetNewestIncompleteOffer(Engine::Ref<Offer>& offer) const {
    offer = FindBestIncompleteOffer([](const Offer& candidate) { return candidate.StartTs(); });
    return offer != nullptr;
}

Engine::Ref<Offer> PlayerChainedOfferData::FindBestIncompleteOffer(
    Engine::FunctionRef<double(const Offer&)> score) const {
    Engine::Ref<Offer> best;
    for (const auto& offer : GetActiveOffers()) {
        // The comparison is strict, so on a tie the offer that comes earlier in m_offers wins.
        // With indices 2, 4 and 4, the second is returned.
        if (!offer->IsComplete() && (!best || score(*offer) > score(*best))) best = offer;
    }
    return best;
}

BuyChainedOfferLogic::BuyChainedOfferLogic(const Offer& offer) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("index", offer.Index());
    m_data.Serialise("chain_id", offer.DefId());
    m_data.Serialise("schedule_id", offer.ScheduleId());
}

// Returns true for a refusal as well, so callers have to look at Result() to tell one from a
// purchase.
bool BuyChainedOfferLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("rewards", m_rewards);
    reply.Serialise("result", m_result);
    reply.Serialise("error_message", m_errorMessage);
    return true;
}

}  // namespace Brim
