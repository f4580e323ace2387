#pragma once

#include <tsl/ordered_map.h>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "framework/server/player/PlayerFuel.h"

namespace KW {
class DictReader;
class DictSerialiser;
}  // namespace KW

namespace Brim {

/// The player's trophies, crates and fuel in the stadiums mode.
class PlayerStadiumsModeData : public Engine::Object {
public:
    struct StadiumData : Engine::Object {
        explicit StadiumData(std::string id) : Id(std::move(id)) {}
        void Serialise(KW::DictSerialiser& serialiser);

        std::string Id;
        int Trophies = 0;
        int Wins = 0;
        int Losses = 0;
        bool CompletionRewardsCollected = false;
        bool IsCompleted = false;
        bool IsLocked = false;
    };

    struct CrateData : Engine::Object {
        explicit CrateData(std::string id) : Id(std::move(id)) {}
        void Serialise(KW::DictSerialiser& serialiser);

        /// The id without its tier.
        std::string IconName() const;

        std::string Id;
        Engine::List ItemInfo;         ///< A dictionary for each thing that it may hold.
        double OpenTs = 0;             ///< Hours that it takes to open.
        std::string State = "locked";  ///< Or "busy" while another opens, "unlocking", "unlocked".
        std::string CostType;          ///< The price of opening it at once.
        int CostAmount = 0;
        double OpenStartTs = 0;
        double OpenFinishTs = 0;
        std::string CrateType;
    };

    void Login() { UpdateParams(); }
    void UpdateParams();

    /// Empty when there is none.
    Engine::Ref<StadiumData> GetStadiumData(const std::string& stadiumId) const;
    int TotalTrophies() const { return m_totalTrophies; }
    const std::string& CurrentStadium() const { return m_current_stadium; }
    /// Those that the server's last word unlocked.
    const std::vector<std::string>& NewlyUnlockedStadiums() const { return m_newlyUnlockedStadiums; }
    std::vector<std::string> ConsumeNewlyUnlockedStadiums() { return std::exchange(m_newlyUnlockedStadiums, {}); }

    bool HasCrate() const { return !Crates.empty(); }
    /// Empty for a slot without a crate.
    std::string GetCrateState(int index) const;
    void StartUnlockingCrate(int index);
    const std::string& FreeCrate() const { return m_free_crate; }
    double FreeCrateNextAvailableTS() const { return m_free_crate_next_available_ts; }

    /// With the extra fuel. `nextFuelTime` is the seconds until the next unit, or 0 when the counter is full.
    int GetFuel(float& nextFuelTime) const { return m_extraFuel + Fuel.GetFuel(nextFuelTime); }
    double LastFuelRefillTime() const { return m_fuelRefillTime; }
    int FuelRefillCount() const { return m_fuelRefillCount; }

    tsl::ordered_map<std::string, Engine::Ref<StadiumData>> Stadiums;
    std::vector<Engine::Ref<CrateData>> Crates;  ///< By slot.
    KW::Server::PlayerFuel Fuel;
    Engine::Event<> StadiumsUpdatedEvents;

private:
    void OnCreated() override;
    void SetPlayerStadiumsModeData(const std::string& json);
    void ReadStadiums(KW::DictReader& reader);
    void ReadCrates(KW::DictReader& reader);
    bool HoldsCrate(int index) const { return index >= 0 && index < std::ssize(Crates); }

    int m_totalTrophies = 0;
    std::string m_current_stadium;
    std::string m_free_crate;
    double m_free_crate_next_available_ts = 0;
    int m_extraFuel = 0;
    double m_fuelRefillTime = 0;
    int m_fuelRefillCount = 0;
    std::vector<std::string> m_newlyUnlockedStadiums;
};

}  // namespace Brim
