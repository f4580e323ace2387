/*
 * Buys the crates that the shipped game data puts on sale and compares the player's balances with
 * what each crate's tile lists. The expected change is worked out from the catalogue, so new
 * crates are covered without touching the test. Setup, look-ups and purchases all go through one
 * helper that runs and commits a request for the same account.
 */
#include <map>
#include <set>

#include "engine/core/Enum.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Wallet.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

/// "x1,000": how a pack's contents name an amount.
std::string CountLabel(int amount) {
    std::string digits = std::to_string(amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return "x" + digits;
}

eResourceType ResourceNamed(const std::string& name) {
    const auto type = Engine::ParseEnum<eResourceType>(name);
    EXPECT_TRUE(type.has_value()) << name;
    // An unknown name fails the test above but still returns a value, so the remaining crates are
    // checked too.
    return type.value_or(eResourceType::NUM);
}

/// A new account with plenty to spend, on the shipped game data.
class ShopCrates : public Tests::GameDataTest {
protected:
    ShopCrates() {
        Run("login", {}, [this](Request& request) {
            m_playerId = CreateAccount(request).At("player_id").AsText();
            Wallet wallet(request);
            wallet.Add(eResourceType::gems, 100000);
            wallet.Add(eResourceType::cash, 100000);
        });
    }

    Dictionary Run(const std::string& id, const Dictionary& fields, const std::function<void(Request&)>& work) {
        Request request(m_backend, id, fields);
        // The id is empty during the constructor's call, which is the one that creates the
        // account.
        if (!m_playerId.empty()) request.SetPlayer(m_playerId);
        request.Run(work);
        request.Commit();
        return request.Reply();
    }

    Dictionary Params(const std::string& id) {
        Dictionary params;
        Run("look", {}, [&](Request& request) { params = request.Params(id); });
        return params;
    }

    // Reads in a request of its own, so it sees what earlier requests have committed.
    int Balance(eResourceType type) {
        int balance = 0;
        Run("look", {}, [&](Request& request) { balance = Wallet(request).Balance(type); });
        return balance;
    }

    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    std::string m_playerId;
};

/// A crate of the shop holds no cards, only its fixed rewards: buying one takes exactly its price and gives exactly
/// what its tile lists, and the mint tokens that the training screen sends the player for are among them.
TEST_F(ShopCrates, EachCrateOnSaleGivesWhatItListsForItsPrice) {
    const Dictionary packs = Params("packs");
    const Dictionary catalogue = packs.At("catalogue").AsDictionary();
    std::set<std::string> tokensSold;
    int crates = 0;
    for (const Value& defId : packs.At("on_sale").AsList()) {
        const Dictionary crate = catalogue.At(defId.AsText()).AsDictionary();
        // Passes over packs that hold cards, are sold for real money or have no fixed rewards.
        if (crate.Get("num_cards").ToInt() > 0 || crate.Has("iap_product_id") || !crate.Has("rewards")) continue;
        SCOPED_TRACE(defId.AsText());
        ++crates;

        // The net change for each resource: the price is subtracted and the rewards added. A
        // resource that is both paid and given therefore ends up with one combined figure.
        std::map<eResourceType, int> change;
        for (const auto& [name, amount] : crate.At("cost").AsDictionary())
            change[ResourceNamed(name)] -= amount.ToInt();
        const List listed = crate.At("item_info").AsList();
        const List rewards = crate.At("rewards").AsDictionary().At("items").AsList();
        // Asserted because the loop below reads both lists at the same index.
        ASSERT_EQ(listed.Count(), rewards.Count());
        for (int at = 0; at < rewards.Count(); ++at) {
            const Dictionary reward = rewards.At(at).AsDictionary();
            const std::string name = reward.At("resource_type").AsText();
            EXPECT_EQ(listed.At(at).AsDictionary().At("id"), Value(name));
            EXPECT_EQ(listed.At(at).AsDictionary().At("label"), Value(CountLabel(reward.At("num").ToInt())));
            change[ResourceNamed(name)] += reward.At("num").ToInt();
            if (name.starts_with("mint_token_")) tokensSold.insert(name);
        }

        // Must be read before the purchase. Going through `change` covers the resources paid as
        // well as those received.
        std::map<eResourceType, int> before;
        for (const auto& [type, amount] : change) before[type] = Balance(type);
        const Dictionary reply = Run("buyPack", {{"pack_id", defId}, {"def_id", defId}},
                                     FeatureRegistry::Instance().endpoints.at("buyPack").handler);
        EXPECT_EQ(reply.Get("status"), Value("SUCCESS"));
        for (const auto& [type, amount] : change)
            EXPECT_EQ(Balance(type), before[type] + amount) << Engine::EnumName(type);
    }
    // Without this the test would pass when the filter above skipped every pack.
    EXPECT_GE(crates, 3);
    EXPECT_TRUE(tokensSold.contains("mint_token_rare"));
}

}  // namespace
}  // namespace Brim::LocalServer
