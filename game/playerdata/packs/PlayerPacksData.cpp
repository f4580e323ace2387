/*
 * Keeps the player's scheduled and rewarded packs in step with the server and answers questions
 * about them. Server commands replace or patch the two lists and then raise m_packsUpdated; a full
 * scheduled list also books the next refresh. What the player has already seen is kept on the
 * device as lists of pack ids, against which the checks for new packs compare. Offer popups are
 * drawn from both lists, filtered by time, stock, store and textures.
 */
#include "game/playerdata/packs/PlayerPacksData.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {
namespace {

using Engine::Ref;
using KW::ListExtensions::FirstOrDefault;

constexpr double kRefreshSeconds = 300;
// These names are where the device keeps its data, so changing one would abandon whatever is
// stored under it.
constexpr std::string_view kSeenPacksKey = "call_to_action::last_seen_packs";
constexpr std::string_view kSeenRewardedPacksKey = "call_to_action::last_seen_rewarded_packs";
constexpr std::string_view kUnsuitablePacksKey = "call_to_action::unsuitable_rewarded_pack_ids";
constexpr std::string_view kOfferDebounceKey = "offer_popup_debouce_json";

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

/// A list of pack ids, as the device keeps it. One that was never stored is empty.
struct ViewedPackData {
    static ViewedPackData Load(std::string_view key) {
        KW::DictReader reader(KW::PerPlayerPrefs::GetString(key));
        ViewedPackData viewed;
        viewed.Serialise(reader);
        return viewed;
    }

    void Save(std::string_view key) {
        // Stamped before writing, because DetermineIfPacksNew compares start times with the moment
        // of the last save.
        m_lastSeen = Now();
        KW::DictWriter writer;
        Serialise(writer);
        KW::PerPlayerPrefs::SetString(key, writer.ToJSON());
    }

    void Serialise(KW::DictSerialiser& s) {
        s.Serialise("seen_packs", m_seenPacks);
        s.Serialise("last_seen", m_lastSeen);
    }

    bool Has(const std::string& id) const { return std::ranges::count(m_seenPacks, id) > 0; }

    void Add(const std::string& id) {
        if (!Has(id)) m_seenPacks.push_back(id);
    }

    std::vector<std::string> m_seenPacks;
    double m_lastSeen = 0;
};

// Merges with the stored list, so an id once seen stays seen even after its pack has gone. Packs a
// and b over a stored b and c give a, b, c.
void SaveSeenPacks(const PlayerPacksData::PackList& packs, std::string_view key) {
    ViewedPackData viewed;
    for (const Ref<PackData>& pack : packs) viewed.Add(pack->m_id);
    for (const std::string& id : ViewedPackData::Load(key).m_seenPacks) viewed.Add(id);
    viewed.Save(key);
}

auto IsFreePack(bool onlyIncludeCollectable) {
    // Collectable means that the start has passed: a pack starting at 500 counts from just after
    // 500. A rewarded pack without times starts at 0 and so counts at once.
    return [=](const auto& pack) { return pack->IsFree() && (!onlyIncludeCollectable || Now() > pack->m_startTs); };
}

}  // namespace

void PlayerPacksData::OnCreated() {
    using Controller = KW::Server::ServerTransactionController;
    Controller::RegisterClientCommand("setActivePacks", {this, &PlayerPacksData::SetActivePacks});
    Controller::RegisterClientCommand("updateActivePack", {this, &PlayerPacksData::UpdateActivePack});
    Controller::RegisterClientCommand("setRewardedPacks", {this, &PlayerPacksData::SetRewardedPacks});
    Controller::RegisterClientCommand("addRewardedPack", {this, &PlayerPacksData::AddRewardedPack});
    Controller::RegisterClientCommand("removeRewardedPack", {this, &PlayerPacksData::RemoveRewardedPack});
    Controller::RegisterClientCommand("setPackTabOrdering", {this, &PlayerPacksData::SetPackTabOrdering});
}

// Replaces the schedule but reuses the object of any pack created before, found by id in
// m_allCreatedPacks. A pack that leaves the schedule and later returns is therefore the same
// object, and references held elsewhere see its new values.
void PlayerPacksData::SetActivePacks(const std::string& json) {
    m_scheduledPacks.clear();
    KW::DictReader(json).IterateArray("packs", [this](int, KW::DictReader* reader) {
        if (!reader) return;
        Ref<PackData> pack = GetPackData(reader->Read<std::string>("id"));
        if (!pack) pack = m_allCreatedPacks.emplace_back(Engine::Make<PackData>());
        pack->Serialise(*reader);
        m_scheduledPacks.push_back(pack);
    });
    m_packsUpdated.Raise();
    // Each full list books one request, 300 seconds on: a list received at 1000 leads to a refresh
    // at 1300.
    KW::Server::LocalScheduler::Instance()->AddJob("refresh_packs", {}, Now() + kRefreshSeconds,
                                                   {this, &PlayerPacksData::RefreshPacks});
}

Engine::Routine PlayerPacksData::RefreshPacks() {
    // The job may fall due while the frontend is not ready, so the request waits for it.
    co_await ClientLink::WaitForFrontend();
    Engine::Make<KW::Server::GenericServerTransactionLogic>("getPacks", KW::Server::TransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

void PlayerPacksData::UpdateActivePack(const std::string& json) {
    KW::DictReader reader(json);
    Ref<PackData> pack = GetPackData(reader.Read<std::string>("id"));
    // Just a pack with an unknown id joins the schedule here. One created earlier is updated in
    // place, and its membership of the schedule does not change.
    if (!pack) {
        pack = m_allCreatedPacks.emplace_back(Engine::Make<PackData>());
        m_scheduledPacks.push_back(pack);
    }
    pack->Serialise(reader);
    m_packsUpdated.Raise();
}

// Afterwards the player holds exactly the packs listed, in the server's order. The new list is
// built aside because the old one is still searched for objects to reuse; packs not listed are
// dropped by the move.
void PlayerPacksData::SetRewardedPacks(const std::string& json) {
    std::vector<Ref<RewardedPackData>> packs;
    KW::DictReader(json).IterateArray("packs", [&](int, KW::DictReader* reader) {
        if (!reader) return;
        const Ref<RewardedPackData> held =
            FirstOrDefault(m_rewardedPacks, &PackData::m_id, reader->Read<std::string>("id"));
        packs.emplace_back(held ? held : Engine::Make<RewardedPackData>())->Serialise(*reader);
    });
    m_rewardedPacks = std::move(packs);
    m_packsUpdated.Raise();
}

void PlayerPacksData::AddRewardedPack(const std::string& json) {
    KW::DictReader reader(json);
    Ref<RewardedPackData> pack = FirstOrDefault(m_rewardedPacks, &PackData::m_id, reader.Read<std::string>("id"));
    // A grant whose id is already held updates that pack instead of adding a second one.
    if (!pack) pack = m_rewardedPacks.emplace_back(Engine::Make<RewardedPackData>());
    pack->Serialise(reader);
    m_packsUpdated.Raise();
}

void PlayerPacksData::RemoveRewardedPack(const std::string& json) {
    const auto id = KW::DictReader(json).Read<std::string>("id");
    std::erase_if(m_rewardedPacks, [&](const auto& pack) { return pack->m_id == id; });
    m_packsUpdated.Raise();
}

void PlayerPacksData::SetPackTabOrdering(const std::string& json) {
    KW::DictReader(json).Serialise("order", m_tabOrdering);
}

// Takes a definition id, not an offer id, and accepts a pack from either list.
bool PlayerPacksData::IsPackAvailable(const std::string& defId) const {
    return FirstOrDefault(m_scheduledPacks, &PackData::m_defId, defId) || GetNextRewardedPack(defId);
}

bool PlayerPacksData::IsPackContextual(const PackData& pack) const {
    return !FirstOrDefault(m_scheduledPacks, &PackData::m_id, pack.m_id);
}

// Searches the packs made for the schedule, including those no longer on it. Rewarded packs are
// kept apart and are not found here.
Ref<PackData> PlayerPacksData::GetPackData(const std::string& id) const {
    return FirstOrDefault(m_allCreatedPacks, &PackData::m_id, id);
}

int PlayerPacksData::GetNumRewardedPacks(const std::string& defId) const {
    return static_cast<int>(std::ranges::count(m_rewardedPacks, defId, &PackData::m_defId));
}

Ref<RewardedPackData> PlayerPacksData::GetNextRewardedPack(const std::string& defId) const {
    // Several grants may share a definition; the earliest in the list is taken first.
    return FirstOrDefault(m_rewardedPacks, &PackData::m_defId, defId);
}

int PlayerPacksData::GetNumFreeRewardedPacks(bool onlyIncludeCollectable) const {
    return static_cast<int>(std::ranges::count_if(m_rewardedPacks, IsFreePack(onlyIncludeCollectable)));
}

Ref<RewardedPackData> PlayerPacksData::GetNextFreeRewardedPack(bool onlyIncludeCollectable) const {
    return FirstOrDefault(m_rewardedPacks, IsFreePack(onlyIncludeCollectable));
}

Ref<RewardedPackData> PlayerPacksData::GetHighlightedPack() const {
    return FirstOrDefault(m_rewardedPacks, [](const auto& pack) {
        // Affordability is checked against current resources, so the answer can change as the
        // player spends or earns.
        return pack->m_defId.starts_with("tutorial") && PlayerData::GetResources()->CanAfford(pack->m_cost);
    });
}

bool PlayerPacksData::HasRewardedPackOnTab(const std::string& tab) const {
    return std::ranges::any_of(m_rewardedPacks, [&](const auto& pack) {
        // A pack without a tab is counted on the default one, so it still has a place in the shop.
        return pack->Tab() == tab || (!pack->HasTab() && tab == ShopParams::Instance()->m_defaultPackTab);
    });
}

void PlayerPacksData::DetermineIfPacksNew() {
    const ViewedPackData viewed = ViewedPackData::Load(kSeenPacksKey);
    for (const Ref<PackData>& pack : m_scheduledPacks) {
        // A known pack is new again if it started after the last save. With a save at 500 and a
        // start at 600, it is not new at 550 but is at 700.
        const bool hasRestarted = Now() > pack->m_startTs && pack->m_startTs > viewed.m_lastSeen;
        pack->IsNew = !viewed.Has(pack->m_id) || hasRestarted;
    }
}

bool PlayerPacksData::HasNewRewardedPack() {
    const ViewedPackData viewed = ViewedPackData::Load(kSeenRewardedPacksKey);
    // A separate loop, because any_of stops at the first match and would leave later packs with
    // stale flags.
    for (const auto& pack : m_rewardedPacks) pack->IsNew = !viewed.Has(pack->m_id);
    return std::ranges::any_of(m_rewardedPacks, &PackData::IsNew);
}

void PlayerPacksData::SetSeenPacks(const PackList& packs) const { SaveSeenPacks(packs, kSeenPacksKey); }

void PlayerPacksData::SetSeenRewardedPacks(PackList packs) const {
    for (const auto& pack : m_rewardedPacks) {
        // Seeing one pack marks every held pack of the same definition. With three grants of one
        // definition, passing in any of them stores all three ids.
        if (FirstOrDefault(packs, &PackData::m_defId, pack->m_defId)) packs.push_back(pack);
    }
    SaveSeenPacks(packs, kSeenRewardedPacksKey);
}

Ref<RewardedPackData> PlayerPacksData::GetSuitableRewardTutorialPack() const {
    if (KW::PerPlayerPrefs::GetString(kUnsuitablePacksKey).empty()) ViewedPackData().Save(kUnsuitablePacksKey);

    const ViewedPackData unsuitable = ViewedPackData::Load(kUnsuitablePacksKey);
    return FirstOrDefault(m_rewardedPacks, [&](const auto& pack) {
        // The stored list rules packs out for good by id, while the second test depends on the
        // time and the stock.
        return !unsuitable.Has(pack->m_id) && pack->IsSuitableForRewardedPacksTutorial();
    });
}

void PlayerPacksData::SaveUnsuitableRewardPackTutorialIds() const {
    // Starts from an empty list rather than merging, so just the packs held now are ruled out; a
    // pack granted later can still qualify.
    ViewedPackData unsuitable;
    for (const auto& pack : m_rewardedPacks) unsuitable.Add(pack->m_id);
    unsuitable.Save(kUnsuitablePacksKey);
}

PlayerPacksData::PackList PlayerPacksData::GetOfferPopups() const {
    PackList offers = m_scheduledPacks;
    offers.insert(offers.end(), m_rewardedPacks.begin(), m_rewardedPacks.end());
    // Validity comes first, so textures are looked up just for packs that could be shown.
    std::erase_if(offers, [](const auto& pack) { return !IsPackValidOffer(*pack) || !pack->HasOfferTextures(); });
    // Lower numbers come first, and ties keep their order, with scheduled packs ahead of rewarded
    // ones. Scheduled priorities 5 and 1 with a rewarded 1 give the scheduled 1, the rewarded 1,
    // then 5.
    std::ranges::stable_sort(offers, {}, &PackData::m_priority);
    return offers;
}

bool PlayerPacksData::IsPackValidOffer(PackData& pack) {
    const double now = Now();
    const bool isRunning = pack.m_startTs < now && now < pack.m_finishTs;
    if (pack.m_offerData.m_popupScreen.empty() || !isRunning || !pack.CanBuyStock()) return false;
    // The look-up comes after the cheaper checks and must precede IsAvailable, which answers from
    // its result. It stores the product in the pack, hence the non-const parameter.
    pack.Init();
    return pack.IsAvailable();
}

PlayerPacksData::DebounceTimes PlayerPacksData::GetOfferDebounceTimes() {
    const KW::DictReader stored(KW::PerPlayerPrefs::GetString(kOfferDebounceKey));
    return KW::DictSerialiser::GenericRead<DebounceTimes>(stored.GetHashtable());
}

// Overwrites the whole stored set, so a caller changing one time should start from
// GetOfferDebounceTimes and pass everything back.
void PlayerPacksData::SaveOfferDebounceTimes(const DebounceTimes& times) {
    KW::PerPlayerPrefs::SetString(kOfferDebounceKey, Engine::Json::Write(KW::DictSerialiser::GenericWrite(times)));
}

}  // namespace Brim
