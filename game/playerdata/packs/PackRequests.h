/*
 * Declares the requests that buy or claim a pack and the one that fetches drop tables. The three
 * purchase requests share their data and reply handling and differ in the handler id they send.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

class PackData;

// INVALID is the starting value, so it also covers a request that has had no reply yet.
ENGINE_ENUM(eBuyPackStatus, INVALID, SUCCESS, SOLD_OUT);

/// Buys a pack of the shop. Nothing changes until the reply's commands arrive.
class BuyPackLogic : public KW::Server::TransactionLogic {
public:
    explicit BuyPackLogic(const PackData& pack);
    std::string GetHandlerID() const override { return "buyPack"; }

    eBuyPackStatus m_status = eBuyPackStatus::INVALID;
    // Empty until the reply has been read.
    RewardsDefinition m_rewards;

private:
    bool HandleResponse(const std::string& json) override;
};

class BuyTutorialPackLogic : public BuyPackLogic {
public:
    using BuyPackLogic::BuyPackLogic;
    std::string GetHandlerID() const override { return "buyTutorialPack"; }
};

// Takes the same PackData as a purchase, so a granted pack's id, definition and cost are sent too.
class ClaimRewardPackLogic : public BuyPackLogic {
public:
    using BuyPackLogic::BuyPackLogic;
    std::string GetHandlerID() const override { return "claimRewardedPack"; }
};

/// The pools that a pack draws from.
struct DropTable {
    struct Pool {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_itemType;
        std::string m_poolId;
        float m_score = 0;
    };

    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_id;
    std::vector<Pool> m_pools;
};

class GetDropTablesLogic : public KW::Server::TransactionLogic {
public:
    explicit GetDropTablesLogic(const std::vector<std::string>& dropTableIds);
    std::string GetHandlerID() const override { return "getDropTables"; }

    // A reference into this request: copy the tables if they must outlive it. The list is empty
    // before the reply.
    const std::vector<DropTable>& DropTableData() const { return m_dropTables; }

private:
    bool HandleResponse(const std::string& json) override;

    std::vector<DropTable> m_dropTables;
};

}  // namespace Brim
