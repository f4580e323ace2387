#pragma once

#include <string>
#include <vector>

#include "framework/server/TransactionLogic.h"
#include "game/config/shop/ChainedOffersParams.h"

namespace Brim {

/// The chains of purchases that run for this player, and how far each has come. Only the server advances one.
class PlayerChainedOfferData : public Engine::Object {
public:
    /// One run of a chain. Without a definition it counts as complete, and is never shown.
    class Offer : public Engine::Object {
    public:
        void Serialise(KW::DictSerialiser& serialiser);

        const std::string& DefId() const { return m_defId; }
        const std::string& ScheduleId() const { return m_scheduleId; }
        double StartTs() const { return m_startTs; }
        double FinishTs() const { return m_finishTs; }
        /// Of the next node to buy.
        int Index() const { return m_currentIndex; }
        int Priority() const { return m_priority; }

        Engine::Ref<ChainedOffersParams::ChainedOfferDefinition> GetDefinition() const;
        bool IsComplete() const;
        bool IsOnboarded() const;
        bool IsActive() const;
        bool HasFreeOffer() const;

    private:
        std::string m_defId;
        std::string m_scheduleId;
        double m_startTs = 0;
        double m_finishTs = 0;
        int m_currentIndex = 0;
        int m_priority = 0;
    };

    Engine::Ref<Offer> GetOffer(const std::string& scheduleId) const;
    bool TryGetIndex(const std::string& scheduleId, int& index) const;
    /// Those that are running, and for which the player is onboarded.
    std::vector<Engine::Ref<Offer>> GetActiveOffers() const;
    /// Of the active offers with something left to buy: the one that has come furthest, and the one that began last.
    bool TryGetIncompleteOffer(Engine::Ref<Offer>& offer) const;
    bool TryGetNewestIncompleteOffer(Engine::Ref<Offer>& offer) const;

private:
    void OnCreated() override;
    void SetOffers(const std::string& json);
    Engine::Ref<Offer> FindBestIncompleteOffer(Engine::FunctionRef<double(const Offer&)> score) const;

    std::vector<Engine::Ref<Offer>> m_offers;
};

/// Buys the current node of a chain, unless that is sold for real money.
class BuyChainedOfferLogic : public KW::Server::TransactionLogic {
public:
    ENGINE_ENUM(eResult, FAIL, SUCCESS);

    explicit BuyChainedOfferLogic(const PlayerChainedOfferData::Offer& offer);
    std::string GetHandlerID() const override { return "buyChainedOffer"; }

    const RewardsDefinition& Rewards() const { return m_rewards; }
    eResult Result() const { return m_result; }
    const std::string& ErrorMessage() const { return m_errorMessage; }

private:
    bool HandleResponse(const std::string& json) override;

    RewardsDefinition m_rewards;
    eResult m_result = eResult::FAIL;
    std::string m_errorMessage;
};

}  // namespace Brim
