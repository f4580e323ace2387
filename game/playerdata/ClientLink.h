#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Engine {
class Dictionary;
}

namespace Brim {

class MarketplaceItemData;
class PackData;

ENGINE_ENUM(eGameState, Boot, Frontend, InGame);

/// A real-money product, as the platform's store describes it.
struct ProductDefinition {
    std::string ProductId;
    std::string Name;
    std::string LocalisedPrice;
    std::string RealCurrency;
    double RealPrice = 0;
    bool IsAvailable = false;
};

/// What the model asks of real-money purchases.
class IProductStore {
public:
    /// Has the store look up the shop's products.
    virtual void ConfigureIaps() = 0;
    virtual std::optional<ProductDefinition> GetProductDefinition(const std::string& productId) const = 0;

protected:
    ~IProductStore() = default;
};

/// The model's one way up to the client, which keeps this state current and listens to these events. On the server and
/// in tools nobody does, and the model works all the same.
struct ClientLink {
    ENGINE_ENUM(ePurchaseWaitResult, Success, NotAvailable, Failed);

    static ClientLink& Get();

    static bool IsInFrontend() { return Get().gameState == eGameState::Frontend; }
    /// `co_await` this before a refresh that must not happen during a match.
    static Engine::Wait WaitForFrontend() { return Engine::WaitUntil(IsInFrontend); }
    static bool IsLessonActive();
    /// None when there is no store, or it does not know the product.
    static std::optional<ProductDefinition> FindProduct(const std::string& productId);
    /// The facts about the device and the install that go with a purchase.
    static Engine::Dictionary AttributionParams();

    // Set by the client.
    Engine::Callback<bool&> askIsLessonActive;
    eGameState gameState = eGameState::Boot;
    Engine::Handle<IProductStore> store;  ///< Empty until purchases have started.
    Engine::Callback<Engine::Dictionary> fillAttributionParams;
    /// Rewrites a power pass's content lines as the rewards that it unlocks.
    Engine::Callback<Engine::Handle<PackData>> replacePowerPassItems;
    /// Raised by the client between unloading one level and loading the next.
    Engine::Event<> preloadingNewLevel;

    /// Raised by the model for a message dialog: its text, and that of its button.
    Engine::Event<std::string, std::string> messageRequested;

    // Raised by the model, for milestones and funnels.
    Engine::Event<int> playerLevelReached;
    /// The player's tier, each time the tiered league is read.
    Engine::Event<int> leagueTierRead;
    /// The team's id and its power.
    Engine::Event<std::string, int> teamLineupChanged;
    /// How the purchase of a marketplace card ended, and the card's id.
    Engine::Event<ePurchaseWaitResult, std::string> marketplacePurchaseEnded;
    /// A screen has prepared the match setup.
    Engine::Event<> matchJoining;

    /// A key and a number to report at the next log-in, should the game crash.
    Engine::Event<std::string, int> crashDataChanged;
    Engine::Event<std::vector<Engine::Ref<MarketplaceItemData>>> marketplaceSearchAnswered;
};

}  // namespace Brim
