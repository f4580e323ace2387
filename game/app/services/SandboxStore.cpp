/*
 * Sells products through the local server's "store/" requests and reports the results to one
 * listener. Initialize waits for the player to sign in, fetches the catalogue, and then hands over
 * purchases still pending from earlier. A new purchase goes from the confirmation dialog to a
 * "buy" request and ends in the listener's ProcessPurchase or OnPurchaseFailed.
 * ConfirmPendingPurchase closes it by its transaction id. Initialize must come before
 * InitiatePurchase, as the purchase paths use the listener unchecked.
 */
#include "engine/core/Json.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/device/Device.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "game/app/services/IStore.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"

namespace Brim {

using Engine::Dictionary;
using Engine::StoreProduct;

/// The desktop's store, which takes no money. The local server plays its far side, and keeps each receipt for this
/// device until it is confirmed.
class SandboxStore final : public Engine::Component, public IStore {
public:
    void Initialize(const Engine::Handle<IStoreListener>& listener, const std::vector<std::string>& ids) override {
        m_listener = listener;
        // A call made while the routine is still running replaces the listener but starts no
        // second routine, so the outcome is reported once, to the latest listener.
        if (!std::exchange(m_isInitializing, true)) StartRoutine(DoInitialize(ids));
    }

    void FetchAdditionalProducts(const std::vector<std::string>& ids, const Engine::Callback<>& fetched) override {
        StartRoutine(Fetch(ids, fetched));
    }

    const std::vector<StoreProduct>& Products() const override { return m_products; }

    /// As a store would, it names the product and its price, and charges only once the player agrees.
    void InitiatePurchase(const StoreProduct& product, const std::string& developerPayload) override {
        // A product without metadata is shown by its id, with an empty price.
        const std::string title = product.metadata ? product.metadata->localizedTitle : product.Id();
        const std::string price = product.metadata ? product.metadata->localizedPriceString : "";
        // The sheet stands in front of the game, as a store's own would, so nothing waits in front of it meanwhile.
        const bool wasBusy = BusyDialog::IsVisible();
        if (wasBusy) BusyDialog::Close();
        // The answer comes after this method has returned, so the product and payload are captured
        // by value.
        const auto answer = [this, product, developerPayload, wasBusy](bool agreed) {
            if (agreed) {
                // Brings back the busy dialog closed above, now that the game waits for the server
                // again.
                if (wasBusy) BusyDialog::Show("TEXT_Busy");
                StartRoutine(Purchase(product, developerPayload));
            } else {
                m_listener->OnPurchaseFailed(product, {product.Id(), eReason::UserCancelled, "The player cancelled"});
            }
        };
        ConfirmationDialog::Show(KW::Frontend::Localization::Format("TEXT_SandboxStore_Confirm", title, price),
                                 KW::Frontend::Localization::Format("TEXT_SandboxStore_Buy", price), "TEXT_Cancel",
                                 {this, answer});
    }

    void ConfirmPendingPurchase(const StoreProduct& product) override {
        // If this is lost, the purchase is handed over once more, and the game server knows it.
        NewRequest("confirm", {{"transaction_id", product.transactionId}})->Send();
    }

private:
    using eReason = PurchaseFailureDescription::eReason;

    void Awake() override { Provide(); }

    // Builds a request but does not send it. The player's id and token are read at this moment, so
    // a request made before sign-in would not carry them.
    static Engine::Ref<KW::HttpRequest> NewRequest(const std::string& path, const Dictionary& fields) {
        fields.Set("account", KW::Device::Instance().GetDeviceID());
        // The store knows its user as the player signed in on the device.
        if (const auto server = KW::Server::ServerController::Instance()) {
            fields.Set("player_id", server->GetPlayerId());
            fields.Set("authtoken", server->GetAuthToken());
        }
        return Engine::Make<KW::HttpRequest>(KW::Server::ServerSettings::GetServerURL() + "store/" + path,
                                             Engine::Json::Write(fields));
    }

    // Serves catalogue entries, pending purchases and the reply to "buy" alike. This store has no
    // separate ids of its own, so both id fields get the same value.
    static StoreProduct ReadProduct(KW::DictReader record) {
        const auto id = record.Read<std::string>("id");
        StoreProduct product{.definition = {{.id = id, .storeSpecificId = id}},
                             .receipt = record.Read<std::string>("receipt"),
                             .transactionId = record.Read<std::string>("transaction_id"),
                             .availableToPurchase = record.HasKey("price")};
        // The price decides: a record without one is marked as not available and its metadata
        // stays unset.
        if (product.availableToPurchase) {
            const auto price = record.Read<double>("price");
            product.metadata = {.localizedTitle = record.Read<std::string>("title"),
                                .localizedDescription = record.Read<std::string>("description"),
                                .localizedPriceString = fmt::format("${:.2f}", price),
                                .localizedPrice = price,
                                .isoCurrencyCode = "USD"};
        }
        return product;
    }

    // One reply to "products" can be read twice, under "products" for the catalogue and under
    // "pending" for unconfirmed purchases.
    static std::vector<StoreProduct> ReadProducts(const KW::HttpRequest& reply, std::string_view key) {
        std::vector<StoreProduct> products;
        for (const Engine::Value& record : KW::DictReader(reply.Text()).Read<Engine::List>(key))
            products.push_back(ReadProduct(KW::DictReader(record)));
        return products;
    }

    void AddProducts(const KW::HttpRequest& reply) {
        for (const StoreProduct& product : ReadProducts(reply, "products")) {
            // Keeps one entry per id: a fetched product replaces its older entry and moves to the
            // back. Products() returns this same vector, so references into it do not outlast this
            // call.
            std::erase_if(m_products, [&](const auto& old) { return old.Id() == product.Id(); });
            m_products.push_back(product);
        }
    }

    // The ids are taken by value because the routine outlives the call that started it, and a
    // reference could dangle across a co_await. Fetch and Purchase do the same.
    Engine::Routine DoInitialize(std::vector<std::string> ids) {
        using KW::Server::ServerController;
        // The store knows its user once the player has signed in.
        while (!ServerController::Instance() || !ServerController::Instance()->IsConnected() ||
               ServerController::Instance()->GetAuthToken().empty())
            co_await Engine::NextFrame();
        const auto request = NewRequest("products", {{"ids", ids}});
        co_await request->Exchange();
        // Cleared on failure as well as success, and before the listener is told, so the listener
        // may call Initialize again from its callback.
        m_isInitializing = false;
        if (request->HasError()) co_return m_listener->OnInitializeFailed("PurchasingUnavailable", request->Error());

        // The order matters to the listener: the catalogue is filled before OnInitialized, and
        // pending purchases come last, when their products can already be looked up.
        AddProducts(*request);
        m_listener->OnInitialized();
        for (const StoreProduct& purchase : ReadProducts(*request, "pending")) m_listener->ProcessPurchase(purchase);
    }

    Engine::Routine Fetch(std::vector<std::string> ids, Engine::Callback<> fetched) {
        const auto request = NewRequest("products", {{"ids", ids}});
        co_await request->Exchange();
        if (request->HasError()) co_return;
        // Adds to the catalogue before the callback runs, so the callback already sees the new
        // products.
        AddProducts(*request);
        fetched();
    }

    Engine::Routine Purchase(StoreProduct product, std::string developerPayload) {
        // Refers into the routine's own copy of the product, which lives until the routine ends.
        const std::string& id = product.Id();
        const auto request = NewRequest("buy", {{"id", id}, {"payload", developerPayload}});
        co_await request->Exchange();
        KW::DictReader reply(request->Text());
        // The body decides the outcome, not HasError: a receipt means the purchase was made. What
        // the listener gets is built from the reply, with the transaction id that
        // ConfirmPendingPurchase later sends.
        if (reply.HasKey("receipt")) {
            m_listener->ProcessPurchase(ReadProduct(reply));
        } else {
            // A reply that names no "failure" is reported as PurchasingUnavailable.
            m_listener->OnPurchaseFailed(product,
                                         {id, reply.Read("failure", eReason::PurchasingUnavailable), request->Error()});
        }
    }

    Engine::Handle<IStoreListener> m_listener;
    std::vector<StoreProduct> m_products;
    bool m_isInitializing = false;
};

ENGINE_REGISTER(SandboxStore);

}  // namespace Brim
