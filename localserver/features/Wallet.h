#pragma once

#include <string>

#include "game/config/ResourceType.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The balances of the player who asks: `Wallet(request).Spend(cost)`. Every change is told to the client in the reply,
/// and experience raises the player's level.
class Wallet {
public:
    explicit Wallet(Request& request);

    int Balance(eResourceType type) const;
    bool CanAfford(const ResourceCollection& cost) const;

    /// Declines the request with `statusWhenShort` unless the player can pay. `item` says what was bought.
    void Spend(const ResourceCollection& cost, const std::string& item = {},
               const std::string& statusWhenShort = "CANT_AFFORD");
    void Spend(eResourceType type, int amount, const std::string& item = {},
               const std::string& statusWhenShort = "CANT_AFFORD");
    void Add(const ResourceCollection& resources);
    void Add(eResourceType type, int amount);

private:
    void Change(eResourceType type, std::int64_t amount, const std::string& reason);

    Request& m_request;
    Dictionary m_balances;
};

/// Sends the player's balances and level as they stand.
void SendBalances(Request& request);

/// Counted from 0.
int PlayerLevel(Documents& player);
/// Stores the level and tells the client.
void SetPlayerLevel(Request& request, int level);

}  // namespace Brim::LocalServer
