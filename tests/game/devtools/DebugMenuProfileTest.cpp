/*
 * Drives the debug menu's profile page in a signed-in client, with taps on the items that the menu
 * last drew. One test saves the current profile, switches to it and waits for the new sign-in,
 * then compares the player and the secret with those noted beforehand. The other fills in a player
 * id and looks at the request that reaches the server.
 */
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "framework/server/ServerController.h"
#include "game/devtools/menu/DebugMenu.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

/// The profile page of the signed-in game's debug menu.
class DebugMenuProfileTest : public ClientTest {
protected:
    DebugMenuProfileTest() {
        DebugMenu::Instance()->Open();
        DebugMenu::Instance()->GetSection("Profile")->m_expanded = true;
        Step(2);
    }

    // Matches only the start of the text, and only pressable items, so a plain label with the same
    // beginning isn't tapped. An ASSERT in here leaves this helper alone; the calling test goes
    // on.
    void Press(std::string_view start) {
        const auto& items = DebugMenu::DrawnItems();
        const auto found = std::ranges::find_if(
            items, [&](const DebugMenu::DrawnItem& item) { return item.pressable && item.text.starts_with(start); });
        ASSERT_NE(found, items.end()) << start;
        QueueTap(found->rect.Center());
        Step(3);
    }
};

TEST_F(DebugMenuProfileTest, ASwitchedProfileSignsInAgainAndItsSecretStaysOutOfThePlainPreferences) {
    const std::string playerId = Player()->PlayerId();
    const std::string secret = KW::Server::ServerController::Instance()->GetSecretKey();
    ASSERT_FALSE(secret.empty());
    const Handle<Brim::PlayerData> before = Player();
    Press("Save Profile");
    Press("PRODUCTION - " + playerId);
    EXPECT_FALSE(DebugMenu::IsShowing());
    WaitForFrontend();

    // The id is the same before and after, so only the dead handle to the old player data shows
    // that a new sign-in took place.
    EXPECT_FALSE(before);
    EXPECT_EQ(Player()->PlayerId(), playerId);
    EXPECT_EQ(KW::Server::ServerController::Instance()->GetSecretKey(), secret);
    for (const std::string& key : Preferences::Keys()) EXPECT_NE(Preferences::GetString(key), secret) << key;
    EXPECT_EQ(ProtectedStore::Get("PRODUCTION:ServerController:m_secretKey"), secret) << "the location's own slot";
}

TEST_F(DebugMenuProfileTest, SetPlayerSendsTheTypedIdToTheServer) {
    const TypeInfo& page = *TypeInfo::Find("DebugMenuProfile");
    // The page is found by its reflected type and its field is written by name, which takes the
    // place of typing the id.
    for (const Ref<Component>& component : DebugMenu::Instance()->GetSceneObject()->Components())
        if (TypeInfo::Of(*component) == &page)
            page.WriteFields(component.Get(), {{"m_hackPlayerId", Player()->PlayerId()}});
    Press("Set Player");
    Settle();
    const auto sent = RequestsTo("api/debugSetPlayer");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.Get("new_player_id").ToString(), Player()->PlayerId());
    EXPECT_TRUE(TakeFailedTransactions().empty());
}

}  // namespace
}  // namespace Tests
