/*
 * Asks the server for single packs and keeps each reply for a minute of synced time. FetchPack
 * returns no pack itself: the entry appears once the request's callback reaches Store, and
 * TryGetInDatePack then hands it out until its time is up.
 */
#include "game/playerdata/packs/RequestedPackCache.h"

#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/packs/PackData.h"

namespace Brim {
namespace {

constexpr double kInDateSeconds = 60;

}  // namespace

void RequestedPackCache::FetchPack(const std::string& defId) {
    const auto request = Engine::Make<KW::Server::GenericServerTransactionLogic>(
        "getPackData", KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->AddData("def_id", defId);
    request->Submit({this, [this, request, defId] {
                         // Without a result nothing is stored, and an earlier entry for the same
                         // id stays as it was.
                         if (request->GetResult()) Store(defId, *request->GetResult());
                     }});
}

void RequestedPackCache::Store(const std::string& defId, const Engine::Dictionary& reply) {
    const auto pack = KW::DictReader(reply).Read("pack", Engine::Make<PackData>());
    m_dataCache[defId] = {pack, KW::SyncedTime::GetCurrentTimeInSeconds() + kInDateSeconds};
}

bool RequestedPackCache::TryGetInDatePack(const std::string& defId, Engine::Ref<PackData>& pack) {
    const auto entry = m_dataCache.find(defId);
    if (entry != m_dataCache.end() && entry->second.Timestamp > KW::SyncedTime::GetCurrentTimeInSeconds()) {
        pack = entry->second.m_packData;
        return true;
    }
    // Erasing an id that isn't in the map does nothing, so this line serves a plain miss as well
    // as a stale entry.
    Expire(defId);
    pack = nullptr;
    return false;
}

}  // namespace Brim
