#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The exchange store's offers, which are bought with in-game resources. They are updated in place and never dropped.
class PlayerExchangeStoreData : public Engine::Object {
public:
    class OfferData : public Engine::Object {
    public:
        ENGINE_ENUM(eSize, small, large);
        ENGINE_ENUM(eType, image, player, resource, pack);
        ENGINE_ENUM(eAvailabilityTypes, inactive, lead_up_presale, charter_league_presale, lead_up, charter_league,
                    active, finished);
        ENGINE_ENUM(eLockType, None, CharterLeague);

        /// A window of the offer's schedule. It begins where the one before it ends.
        struct Availability {
            void Serialise(KW::DictSerialiser& serialiser);

            eAvailabilityTypes m_type = eAvailabilityTypes::inactive;
            double m_finishTime = 0;
        };

        void Serialise(KW::DictSerialiser& serialiser);

        /// `finishTs` is the end of the present window, or -1.
        eAvailabilityTypes GetAvailability(double& finishTs) const;
        eLockType GetLockType(eAvailabilityTypes availability) const;

        bool IsNew = false;

        std::string m_id;
        std::string m_defId;
        eSize m_size = eSize::small;
        eType m_type = eType::image;
        std::string m_location;
        std::string m_tab;
        int m_priority = 0;
        std::string m_title;
        std::string m_banner;
        std::string m_image;
        std::string m_itemText;
        std::string m_restriction;
        int m_stock = 0;
        int m_totalStock = 0;  ///< 0 or less is no limit.
        int m_purchased = 0;
        int m_maxPurchases = 0;  ///< 0 or less is no limit.
        double m_activeTs = 0;
        double m_finishTs = 0;  ///< For ordering only.
        std::vector<std::string> m_programs;
        ResourceCollection m_cost;
        RewardsDefinition m_rewards;
        std::vector<Availability> m_availability;
    };

    Engine::Ref<OfferData> GetOfferData(const std::string& id) const;
    /// Appends to `offers`. Active means not inactive: those that are coming or finished count.
    void GetActiveOffers(const std::string& location, std::vector<Engine::Ref<OfferData>>& offers) const;
    bool HasActiveOffers(const std::string& location) const;

    static void SetOffersSeen(const std::string& location);
    // Each sets IsNew on the offers that it covers, and answers whether any is new.
    bool DetermineIfOffersNew(const std::string& location);
    bool DetermineIfOffersNewInProgram(const std::string& programId);
    /// An empty id covers the packs that belong to no program.
    bool DetermineIfNewPackInProgram(const std::string& programId);

    Engine::Event<> UpdatedEvents;

private:
    void OnCreated() override;
    void SetExchangeStore(const std::string& json);
    bool MarkNewOffers(const std::string& location, Engine::FunctionRef<bool(const OfferData&)> covers);

    std::vector<Engine::Ref<OfferData>> m_offers;  ///< The large ones first, then by their end.
};

class BuyExchangeStoreOfferLogic : public KW::Server::TransactionLogic {
public:
    ENGINE_ENUM(eStatus, invalid, success, sold_out);

    explicit BuyExchangeStoreOfferLogic(const PlayerExchangeStoreData::OfferData& offer);
    std::string GetHandlerID() const override { return "buyExchangeStoreOffer"; }

    eStatus Status() const { return m_status; }
    const RewardsDefinition& Rewards() const { return m_rewards; }

private:
    bool HandleResponse(const std::string& json) override;

    eStatus m_status = eStatus::invalid;
    RewardsDefinition m_rewards;
};

}  // namespace Brim
