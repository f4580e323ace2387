#pragma once

#include <tsl/ordered_map.h>

#include "framework/server/TransactionLogic.h"

namespace Brim {

/// Tells the server which cards and lineups have changed in power.
class SynergyUpdatedLogic : public KW::Server::TransactionLogic {
public:
    using Powers = tsl::ordered_map<std::string, int>;

    SynergyUpdatedLogic(Powers playerPowers, Powers teamPowers);

    std::string GetHandlerID() const override { return "synergyUpdated"; }

private:
    void GetData(KW::DictWriter& writer) override;
    bool HandleResponse(const std::string&) override { return true; }

    Powers m_playerPowers;
    Powers m_teamPowers;
};

}  // namespace Brim
