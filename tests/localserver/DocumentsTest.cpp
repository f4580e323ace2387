/*
 * Exercises Documents, which holds one player's named JSON documents over a table in a SQLite
 * database. Short-lived Documents objects stand for requests: they read or change a document
 * through a shared handle, and Save then writes it within the caller's transaction. A
 * Documents::Kept outlives those objects and carries documents and their versions from one to the
 * next, so the tests compare reads through it with reads made without it.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"
#include "localserver/store/Documents.h"

namespace Brim::LocalServer {
namespace {

// 3 MiB is stored, 2 MiB more would make 5 MiB and is refused, then 512 KiB more, 3.5 MiB in all,
// goes in. The final count of 2 shows that the refused item left no trace.
TEST(Documents, RefusesToStoreADocumentThatGrowsPastItsBoundAndKeepsTheLastOne) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    // Opens Documents afresh so that it starts from what the store holds; an item whose Save
    // throws goes away with the object.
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

TEST(Documents, AreStoredPackedOnceLongAndReadAsTheyWereWrittenEitherWay) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    const List cards;
    for (int card = 0; card < 40; ++card)
        cards.Add(Dictionary{{"id", card}, {"speed_rating", 63}, {"strength_rating", 63}, {"is_blueprint", false}});
    {
        Documents documents(database, "player");
        documents.Replace("roster", {{"items", cards}});
        documents.Replace("wallet", {{"coins", 5}});
        documents.Save();
    }
    // Written as it was before documents were packed.
    database.Run("REPLACE INTO documents VALUES ('player', 'old', '{\"coins\":7}')");

    // The cast to BLOB makes SQLite count bytes; for text, length counts the characters before the
    // first NUL.
    const auto storedBytes = [&](const char* name) {
        return std::stoi(*database.Find("SELECT length(CAST(json AS BLOB)) FROM documents WHERE name = ?", {name}));
    };
    // Forty nearly equal cards must take less than a fifth of their plain JSON.
    EXPECT_LT(storedBytes("roster") * 5, static_cast<int>(Engine::Json::Write(Dictionary{{"items", cards}}).size()));
    // A short document stays plain text, byte for byte.
    EXPECT_EQ(storedBytes("wallet"), 11);  // {"coins":5}
    Documents documents(database, "player");
    EXPECT_EQ(Value(documents.Document("roster")), Value(Dictionary{{"items", cards}}));
    EXPECT_EQ(documents.Document("old").Get("coins").ToInt(), 7);
}

TEST(Documents, KeepOnlyWhatTheStoreHoldsWhateverBecomesOfATransaction) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    Documents::Kept kept;
    // The transaction is declared first and so ends last, after the documents are gone. Without
    // Commit it rolls back there, taking a saved change with it.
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
    // Passes no Kept, so the answer comes from the database itself.
    const auto stored = [&] { return Documents(database, "player").Document("wallet").Get("coins").ToInt(); };

    // The coins set, whether the change is saved and committed, and the coins that every later request finds.
    const std::tuple<int, bool, bool, int> steps[] = {
        {1, true, true, 1},
        {2, false, false, 1},
        {3, true, false, 1},
        {4, true, true, 4},
    };
    // The steps build on each other. The third saves 3 and rolls back, so both readers must still
    // find the 1 of the first step; a kept copy updated at Save rather than at the commit would
    // answer 3.
    for (const auto& [coins, save, commit, found] : steps) {
        change(coins, save, commit);
        EXPECT_EQ(keptCoins(), found) << coins;
        EXPECT_EQ(stored(), found) << coins;
    }
}

TEST(Documents, WrittenAreKeptAsWrittenOnceTheWriteStands) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    Documents::Kept kept;
    const List cards;
    for (int card = 0; card < 40; ++card) cards.Add(Dictionary{{"id", card}, {"speed_rating", 63}});
    const Dictionary roster{{"items", cards}};
    const auto write = [&](const std::string& name, const Dictionary& data) {
        Database::Transaction transaction(database);
        Documents documents(database, "player", &kept);
        documents.Replace(name, data);
        documents.Save();
        transaction.Commit();
    };
    const auto version = [&](const std::string& name) {
        const Database::Transaction transaction(database);
        return Documents(database, "player", &kept).Version(name);
    };
    write("roster", {});
    // The empty roster is written first to have a version that the real write must replace.
    const uint64_t before = version("roster");
    write("roster", roster);
    write("wallet", {{"coins", 5}});
    write("bag", {{"keys", 1}});
    write("bag", {});
    // Read after the writes to the wallet and the bag, and compared again at the end of the test.
    const uint64_t after = version("roster");
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);

    // The store is emptied behind their back: what the kept documents give is what was written, packed or not.
    database.Run("DELETE FROM documents");
    // Without the kept documents the roster is gone, so the reads below can be answered only from
    // them.
    EXPECT_TRUE(Documents(database, "player").Peek("roster").IsEmpty());
    const Database::Transaction transaction(database);
    Documents documents(database, "player", &kept);
    EXPECT_EQ(Value(documents.Peek("roster")), Value(roster));
    EXPECT_EQ(Value(documents.Document("wallet")), Value(Dictionary{{"coins", 5}}));
    EXPECT_TRUE(documents.Document("bag").IsEmpty());
    // Asks through another Documents: the version belongs to what is kept, not to the object that
    // reads it.
    EXPECT_EQ(Documents(database, "player", &kept).Version("roster"), after);
}

TEST(Documents, ShareAVersionOnlyWhileTheStoreHoldsTheSameText) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    Documents::Kept kept;
    // Sets the coins, or only reads them for -1, and returns the version that it found.
    const auto request = [&](int coins, bool commit) {
        Database::Transaction transaction(database);
        Documents documents(database, "player", &kept);
        // Must come before Document: once a document is opened for changes, its version reads 0,
        // since its content may no longer match the store.
        const uint64_t version = documents.Version("wallet");
        const Dictionary wallet = documents.Document("wallet");
        EXPECT_EQ(documents.Version("wallet"), 0u);
        if (coins >= 0) wallet.Set("coins", coins);
        documents.Save();
        if (commit) transaction.Commit();
        return version;
    };

    // A wallet that was not stored yet has a version too, and writing it gives a new one.
    const uint64_t first = request(1, true);
    EXPECT_NE(first, 0u);
    // The coins set (-1 to only read them), whether the request stands, and whether the next one finds a new version:
    // one that stored nothing keeps it, one that wrote renews it even when taken back.
    const std::tuple<int, bool, bool> steps[] = {
        {-1, true, false}, {1, true, false}, {2, false, true}, {2, true, true}, {-1, false, false},
    };
    uint64_t last = request(-1, true);
    EXPECT_NE(last, first);
    // Setting 1 over 1 leaves the same text and keeps the version. Setting 2 and rolling back
    // renews it although the store still says 1.
    for (const auto& [coins, commit, isNew] : steps) {
        request(coins, commit);
        const uint64_t next = request(-1, true);
        EXPECT_EQ(next != last, isNew) << coins << commit;
        last = next;
    }
    // With nothing kept there is no version to share, which reads as 0.
    EXPECT_EQ(Documents(database, "player").Version("wallet"), 0u);
}

TEST(Documents, ArePeekedAtAsTheyStandWithoutBeingOpened) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    Documents::Kept kept;
    {
        Database::Transaction transaction(database);
        Documents documents(database, "player", &kept);
        documents.Document("wallet").Set("coins", 1);
        documents.Save();
        transaction.Commit();
    }
    // The same checks run with and without kept documents; the cast gives both list elements one
    // type.
    for (Documents::Kept* keptOrNot : {&kept, static_cast<Documents::Kept*>(nullptr)}) {
        const Database::Transaction transaction(database);
        Documents documents(database, "player", keptOrNot);
        EXPECT_EQ(documents.Peek("wallet").Get("coins").ToInt(), 1);
        EXPECT_TRUE(documents.Peek("bag").IsEmpty());
        // Opening would have turned the version to 0. Without a Kept it is 0 anyway, so that pass
        // skips the check.
        if (keptOrNot) EXPECT_NE(documents.Version("wallet"), 0u) << "a peek opened the document";
        // Once the request has changed it, a peek sees the change; the request is then taken back.
        documents.Document("wallet").Set("coins", 2);
        EXPECT_EQ(documents.Peek("wallet").Get("coins").ToInt(), 2);
    }
    // Neither pass saved or committed its 2, so both the kept copy and the store still say 1.
    EXPECT_EQ(Documents(database, "player", &kept).Peek("wallet").Get("coins").ToInt(), 1);
    EXPECT_EQ(Documents(database, "player").Peek("wallet").Get("coins").ToInt(), 1);
}

}  // namespace
}  // namespace Brim::LocalServer
