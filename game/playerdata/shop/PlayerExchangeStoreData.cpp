/*
 * Keeps the exchange store's offers in step with the server, works out which window of its
 * schedule each is in, and tracks which are new since the player's last visit. A server command
 * merges offers by id, sorts the list and then raises UpdatedEvents. Availability is computed from
 * the synced clock on every call and is not stored. Newness compares an offer's start with a visit
 * time kept in the player's preferences, so SetOffersSeen affects the flags only when one of the
 * Determine methods runs again.
 */
#include "game/playerdata/shop/PlayerExchangeStoreData.h"

#include <algorithm>

#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"

namespace Brim {
namespace {

using OfferData = PlayerExchangeStoreData::OfferData;

/// All programs share one time of the last visit.
constexpr const char* kProgramLocation = "program";

std::string SeenKey(const std::string& location) { return "call_to_action::last_seen_exchange:" + location; }

// Owning a single rarity is enough. The lock and the buy request both use this test.
bool IsCharterLeagueOwner() { return !PlayerData::GetCharterLeagueData()->OwnedRarityIds().empty(); }

bool IsInProgram(const OfferData& offer, const std::string& programId) {
    return std::ranges::count(offer.m_programs, programId) > 0;
}

bool IsActiveAt(const OfferData& offer, const std::string& location) {
    double finishTs = 0;
    return offer.m_location == location && offer.GetAvailability(finishTs) != OfferData::eAvailabilityTypes::inactive;
}

}  // namespace

void OfferData::Availability::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_type);
    s.Serialise("finish_ts", m_finishTime);
}

void OfferData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("def_id", m_defId);
    s.Serialise("size", m_size);
    s.Serialise("type", m_type);
    s.Serialise("location", m_location);
    s.Serialise("tab", m_tab);
    s.Serialise("priority", m_priority);
    s.Serialise("title", m_title);
    s.Serialise("banner", m_banner);
    s.Serialise("image", m_image);
    s.Serialise("item_text", m_itemText);
    s.Serialise("restriction", m_restriction);
    s.Serialise("stock", m_stock);
    s.Serialise("total_stock", m_totalStock);
    s.Serialise("purchased", m_purchased);
    s.Serialise("max_purchases", m_maxPurchases);
    s.Serialise("active_ts", m_activeTs);
    s.Serialise("finish_ts", m_finishTs);
    s.Serialise("programs", m_programs);
    s.Serialise("cost", m_cost);
    s.Serialise("rewards", m_rewards);
    s.Serialise("availability", m_availability);
}

OfferData::eAvailabilityTypes OfferData::GetAvailability(double& finishTs) const {
    // Set before the early return, so that inactive and finished both leave -1 with the caller.
    finishTs = -1;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    if (now < m_activeTs) return eAvailabilityTypes::inactive;

    // The first window that has not ended is the present one, which relies on the list being in
    // order of time. With windows ending at 100 and 200, a time of 100 skips the first and gives
    // the second, with finishTs 200.
    for (const Availability& window : m_availability) {
        if (window.m_finishTime <= now) continue;
        finishTs = window.m_finishTime;
        return window.m_type;
    }
    // An offer without windows also ends up here as soon as its start has passed.
    return eAvailabilityTypes::finished;
}

OfferData::eLockType OfferData::GetLockType(eAvailabilityTypes availability) const {
    // The restriction holds in every window, even a plain active one. Without it, only the two
    // charter league windows lock, and the lead-up ones do not.
    const bool isForOwners = availability == eAvailabilityTypes::charter_league_presale ||
                             availability == eAvailabilityTypes::charter_league || m_restriction == "charter_league";
    return isForOwners && !IsCharterLeagueOwner() ? eLockType::CharterLeague : eLockType::None;
}

void PlayerExchangeStoreData::OnCreated() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setExchangeStore",
                                                                   {this, &PlayerExchangeStoreData::SetExchangeStore});
}

void PlayerExchangeStoreData::SetExchangeStore(const std::string& json) {
    KW::DictReader(json).IterateArray("offers", [this](int, KW::DictReader* reader) {
        if (!reader) return;
        // A known offer is refilled in place, so references held elsewhere see the new values.
        // IsNew is not among the serialised fields and keeps its value.
        Engine::Ref<OfferData> offer = GetOfferData(reader->Read<std::string>("id"));
        if (!offer) offer = m_offers.emplace_back(Engine::Make<OfferData>());
        offer->Serialise(*reader);
    });
    // False sorts before true, so large offers lead. A small one ending at 100 comes after a large
    // one ending at 900. Sorting waits until all entries are read, since an update may change
    // either key.
    std::ranges::stable_sort(m_offers, {}, [](const Engine::Ref<OfferData>& offer) {
        return std::pair(offer->m_size != OfferData::eSize::large, offer->m_finishTs);
    });
    // Raised last, so that listeners find the list complete and in order.
    UpdatedEvents.Raise();
}

Engine::Ref<OfferData> PlayerExchangeStoreData::GetOfferData(const std::string& id) const {
    return KW::ListExtensions::FirstOrDefault(m_offers, &OfferData::m_id, id);
}

void PlayerExchangeStoreData::GetActiveOffers(const std::string& location,
                                              std::vector<Engine::Ref<OfferData>>& offers) const {
    for (const auto& offer : m_offers) {
        if (IsActiveAt(*offer, location)) offers.push_back(offer);
    }
}

bool PlayerExchangeStoreData::HasActiveOffers(const std::string& location) const {
    return std::ranges::any_of(m_offers, [&](const auto& offer) { return IsActiveAt(*offer, location); });
}

void PlayerExchangeStoreData::SetOffersSeen(const std::string& location) {
    KW::PerPlayerPrefs::SetDouble(SeenKey(location), KW::SyncedTime::GetCurrentTimeInSeconds());
}

bool PlayerExchangeStoreData::DetermineIfOffersNew(const std::string& location) {
    return MarkNewOffers(location, [&](const OfferData& offer) { return offer.m_location == location; });
}

bool PlayerExchangeStoreData::DetermineIfOffersNewInProgram(const std::string& programId) {
    // SetOffersSeen has to be given "program", not a program's id, to clear these. That one visit
    // then counts for every program.
    return MarkNewOffers(kProgramLocation, [&](const OfferData& offer) { return IsInProgram(offer, programId); });
}

bool PlayerExchangeStoreData::DetermineIfNewPackInProgram(const std::string& programId) {
    return MarkNewOffers(kProgramLocation, [&](const OfferData& offer) {
        // An offer of another type is left out altogether, and its IsNew stays as the last call
        // set it.
        return offer.m_type == OfferData::eType::pack &&
               (IsInProgram(offer, programId) || (programId.empty() && offer.m_programs.empty()));
    });
}

bool PlayerExchangeStoreData::MarkNewOffers(const std::string& location,
                                            Engine::FunctionRef<bool(const OfferData&)> covers) {
    // Before any visit the time is -1, so every covered offer with a start of 0 or later is new.
    const double lastSeen = KW::PerPlayerPrefs::GetDouble(SeenKey(location), -1);
    bool isAnyNew = false;
    for (const auto& offer : m_offers) {
        if (!covers(*offer)) continue;
        // After a visit at 500, an offer that starts at 500 is not new and one that starts at 600
        // is. The latter stays new until a visit at 600 or later.
        offer->IsNew = lastSeen < offer->m_activeTs;
        // Does not stop at the first hit, because each covered offer needs its flag set.
        isAnyNew |= offer->IsNew;
    }
    return isAnyNew;
}

BuyExchangeStoreOfferLogic::BuyExchangeStoreOfferLogic(const OfferData& offer) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("offer_id", offer.m_id);
    // Sends the cost as this client last received it, along with the ownership that GetLockType
    // goes by.
    m_data.Serialise("cost", offer.m_cost);
    m_data.Serialise("is_charter_league_owner", IsCharterLeagueOwner());
}

bool BuyExchangeStoreOfferLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("status", m_status);
    reply.Serialise("rewards", m_rewards);
    return true;
}

}  // namespace Brim
