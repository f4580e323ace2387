/*
 * Mirrors the server's record of the stadiums mode: stadiums, crates, trophies and fuel. Each
 * payload passes through SetPlayerStadiumsModeData, which rebuilds the stadium and crate
 * collections and then raises StadiumsUpdatedEvents. While the stadiums are read, old and new
 * locks are compared to find those just opened. StartUnlockingCrate changes the local crates by
 * itself, without waiting for a payload.
 */
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

#include "framework/core/SyncedTime.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/modes/StadiumsModeParams.h"

namespace Brim {

void PlayerStadiumsModeData::StadiumData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", Id);
    serialiser.Serialise("trophies", Trophies);
    serialiser.Serialise("completion_rewards_collected", CompletionRewardsCollected);
    serialiser.Serialise("wins", Wins);
    serialiser.Serialise("losses", Losses);
    serialiser.Serialise("is_completed", IsCompleted);
    serialiser.Serialise("is_locked", IsLocked);
}

void PlayerStadiumsModeData::CrateData::Serialise(KW::DictSerialiser& serialiser) {
    // The id is written but not read, because ReadCrates has already passed it to the constructor.
    if (serialiser.IsWriting()) serialiser.Serialise("id", Id);
    serialiser.Serialise("item_info", ItemInfo);
    serialiser.Serialise("open_ts", OpenTs);
    serialiser.Serialise("state", State);
    serialiser.Serialise("cost_type", CostType);
    serialiser.Serialise("cost_amount", CostAmount);
    serialiser.Serialise("open_start_ts", OpenStartTs);
    serialiser.Serialise("open_finish_ts", OpenFinishTs);
    serialiser.Serialise("crate_type", CrateType);
}

// Cuts the id at "_tier_": "gold_tier_2" gives "gold". An id without that marker is kept whole,
// since find then returns npos. One trailing underscore is dropped too, so "gold__tier_2" also
// gives "gold".
std::string PlayerStadiumsModeData::CrateData::IconName() const {
    std::string name = Id.substr(0, Id.find("_tier_"));
    if (name.ends_with('_')) name.pop_back();
    return name;
}

void PlayerStadiumsModeData::OnCreated() {
    // Both commands share one handler, so an update is treated as a full payload: it replaces the
    // stadiums and crates and does not merge into them.
    for (const char* command : {"setPlayerStadiumsModeData", "updatePlayerStadiumsModeData"}) {
        KW::Server::ServerTransactionController::RegisterClientCommand(
            command, {this, &PlayerStadiumsModeData::SetPlayerStadiumsModeData});
    }
    // The fuel limits come from the game parameters, so they are set again whenever those have
    // been read.
    KW::ServerGameParams::Instance()->m_postReadEvent.Add(this, &PlayerStadiumsModeData::UpdateParams);
}

void PlayerStadiumsModeData::UpdateParams() {
    const StadiumsModeParams::GlobalConfig& config = StadiumsModeParams::Instance()->m_globalConfig;
    // PlayerFuel is given its interval in seconds: 2 hours per unit becomes 7200.
    Fuel.Init(config.m_maxFuel, config.m_hoursPerFuel * 3600);
}

Engine::Ref<PlayerStadiumsModeData::StadiumData> PlayerStadiumsModeData::GetStadiumData(
    const std::string& stadiumId) const {
    const auto found = Stadiums.find(stadiumId);
    return found == Stadiums.end() ? nullptr : found->second;
}

std::string PlayerStadiumsModeData::GetCrateState(int index) const {
    return HoldsCrate(index) ? Crates[index]->State : "";
}

// Does nothing for an index outside the crates. It sends no request; it changes the crates held
// here and tells the listeners, and the next payload replaces the result.
void PlayerStadiumsModeData::StartUnlockingCrate(int index) {
    if (!HoldsCrate(index)) return;
    CrateData& started = *Crates[index];
    started.State = "unlocking";
    started.OpenStartTs = KW::SyncedTime::GetCurrentTimeInSeconds();
    // OpenTs is in hours and the timestamps are in seconds: a 3-hour crate started at 1000
    // finishes at 1000 + 10800 = 11800.
    started.OpenFinishTs = started.OpenStartTs + started.OpenTs * 3600;
    // The started crate is already "unlocking", so this loop passes it by. Crates that are
    // "unlocked" keep their state as well.
    for (const auto& crate : Crates)
        if (crate->State == "locked") crate->State = "busy";
    StadiumsUpdatedEvents.Raise();
}

void PlayerStadiumsModeData::SetPlayerStadiumsModeData(const std::string& json) {
    KW::DictReader reader(json);
    ReadStadiums(reader);
    reader.Serialise("total_trophies", m_totalTrophies);
    reader.Serialise("current_stadium", m_current_stadium);
    reader.Serialise("free_crate", m_free_crate);
    reader.Serialise("free_crate_next_available_ts", m_free_crate_next_available_ts);
    Fuel.Serialise("fuel", reader);
    reader.Serialise("extra_fuel", m_extraFuel);
    reader.Serialise("fuel_refill_ts", m_fuelRefillTime);
    reader.Serialise("fuel_refill_count", m_fuelRefillCount);
    ReadCrates(reader);
    StadiumsUpdatedEvents.Raise();
}

void PlayerStadiumsModeData::ReadStadiums(KW::DictReader& reader) {
    // The old map is set aside for the comparison of locks below. Stadiums is emptied even if the
    // payload turns out to hold no dictionary of them.
    const auto previous = std::exchange(Stadiums, {});
    m_newlyUnlockedStadiums.clear();
    if (!reader.GetValue("stadiums").IsDictionary()) return;

    reader.IterateHashtable("stadiums", [&](const std::string& id) {
        const auto stadium = Engine::Make<StadiumData>(id);
        stadium->Serialise(reader);
        Stadiums[id] = stadium;
        // A stadium counts as newly unlocked if it was known and locked before. One seen for the
        // first time does not, so the first payload reports none.
        const bool wasLocked = previous.contains(id) && previous.at(id)->IsLocked;
        if (wasLocked && !stadium->IsLocked) m_newlyUnlockedStadiums.push_back(id);
    });
}

// Replaces the crates with new objects, so a Ref kept from before the read no longer belongs to
// the list. Elements that are null or lack an id are left out.
void PlayerStadiumsModeData::ReadCrates(KW::DictReader& reader) {
    Crates.clear();
    if (!reader.GetValue("crates").IsList()) return;

    reader.IterateArray("crates", [&](int, KW::DictReader* element) {
        if (!element) return;
        const std::string id = element->GetValue("id").ToString();
        if (id.empty()) return;
        const auto crate = Engine::Make<CrateData>(id);
        crate->Serialise(*element);
        Crates.push_back(crate);
    });
}

}  // namespace Brim
