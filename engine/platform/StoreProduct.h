#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Enum.h"

namespace Engine {

/// Something that the platform's store sells for real money and, once it is bought, the proof of that.
struct StoreProduct {
    ENGINE_ENUM(eType, Consumable, NonConsumable, Subscription);

    struct Definition {
        std::string id;  ///< The game's own.
        std::string storeSpecificId;
        eType type = eType::Consumable;
    };

    struct Metadata {
        std::string localizedTitle;
        std::string localizedDescription;
        std::string localizedPriceString;
        double localizedPrice = 0;
        std::string isoCurrencyCode;
    };

    bool HasReceipt() const { return !receipt.empty(); }
    /// The game's id. Every product that a store lists has a definition; this throws for one that does not.
    const std::string& Id() const {
        if (!definition) throw std::logic_error("A store product has no definition");
        return definition->id;
    }

    std::optional<Definition> definition;
    std::optional<Metadata> metadata;
    std::string receipt;  ///< JSON, whose "Payload" is JSON text that holds the signed "json" and its "signature".
    std::string transactionId;
    bool availableToPurchase = false;
};

}  // namespace Engine
