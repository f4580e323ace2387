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

}  // namespace
}  // namespace Brim::LocalServer
