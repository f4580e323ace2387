#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"
#include "localserver/store/Documents.h"

namespace Brim::LocalServer {
namespace {

TEST(Documents, RefusesToStoreADocumentThatGrowsPastItsBoundAndKeepsTheLastOne) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    const auto grow = [&](size_t bytes) {
        Documents documents(database, "player");
        List items = ListIn(documents.Document("chat"), "items");
        items.Add(std::string(bytes, 'x'));
        documents.Save();
    };
    const auto stored = [&] {
        Documents documents(database, "player");
        return documents.Document("chat").Get("items").AsList().Count();
    };

    grow(size_t{3} << 20);
    EXPECT_THROW(grow(size_t{2} << 20), Rejected);
    EXPECT_EQ(stored(), 1);
    grow(size_t{512} << 10);
    EXPECT_EQ(stored(), 2);
}

TEST(Documents, KeepOnlyWhatTheStoreHoldsWhateverBecomesOfATransaction) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    Documents::Kept kept;
    const auto change = [&](int coins, bool save, bool commit) {
        Database::Transaction transaction(database);
        Documents documents(database, "player", &kept);
        documents.Document("wallet").Set("coins", coins);
        if (save) documents.Save();
        if (commit) transaction.Commit();
    };
    const auto keptCoins = [&] {
        const Database::Transaction transaction(database);
        Documents documents(database, "player", &kept);
        return documents.Document("wallet").Get("coins").ToInt();
    };
    const auto stored = [&] { return Documents(database, "player").Document("wallet").Get("coins").ToInt(); };

    // The coins set, whether the change is saved and committed, and the coins that every later request finds.
    const std::tuple<int, bool, bool, int> steps[] = {
        {1, true, true, 1},
        {2, false, false, 1},
        {3, true, false, 1},
        {4, true, true, 4},
    };
    for (const auto& [coins, save, commit, found] : steps) {
        change(coins, save, commit);
        EXPECT_EQ(keptCoins(), found) << coins;
        EXPECT_EQ(stored(), found) << coins;
    }
}

}  // namespace
}  // namespace Brim::LocalServer
