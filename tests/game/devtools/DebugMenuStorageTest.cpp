/*
 * Works through the debug menu's storage page as a user would: a tap on a button, then a wait
 * until the page draws its answer. The steps of the test build on one another, because the file
 * that one step uploads is what the later ones download, measure and list.
 */
#include <algorithm>

#include "engine/core/Text.h"
#include "game/devtools/menu/DebugMenu.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using KW::Shared::DebugMenu;

/// The storage page of the signed-in game's debug menu.
class DebugMenuStorageTest : private StorageKeyInEnvironment, public ClientTest {
protected:
    // The storage key's base comes first in the list, so it is constructed before ClientTest and
    // destroyed after it.
    DebugMenuStorageTest() {
        DebugMenu::Instance()->Open();
        DebugMenu::Instance()->GetSection("Storage")->m_expanded = true;
        Step(2);
    }

    void Press(const std::string& text) {
        const auto& items = DebugMenu::DrawnItems();
        const auto found = std::ranges::find_if(
            items, [&](const DebugMenu::DrawnItem& item) { return item.pressable && item.text == text; });
        ASSERT_NE(found, items.end()) << text;
        QueueTap(found->rect.Center());
        Step(3);
    }

    /// The page's last answer, once it has one that holds this text.
    std::string Answer(std::string_view part) {
        // Empty means no answer yet, which works because an item that contains the non-empty part
        // can't itself be empty. If several items match, the last one drawn wins.
        std::string answer;
        const bool shown = StepUntil(
            [&] {
                for (const DebugMenu::DrawnItem& item : DebugMenu::DrawnItems())
                    if (Engine::Contains(item.text, part)) answer = item.text;
                return !answer.empty();
            },
            20);
        EXPECT_TRUE(shown) << part;
        return answer;
    }
};

TEST_F(DebugMenuStorageTest, WritesTestsReadsAndListsAFileOfTheBucket) {
    // This has to come before the upload, since it expects the file to be absent; the same button
    // reports a size further down.
    Press("Test File");
    EXPECT_EQ(Answer("There is no file"), "There is no file debug/notes.txt");
    Press("Upload File");
    EXPECT_EQ(Answer("Uploaded"), "Uploaded debug/notes.txt");
    Press("Download File");
    EXPECT_TRUE(Engine::Contains(Answer(" bytes: "), " bytes: Written from the debug menu at "));
    Press("Test File");
    EXPECT_TRUE(Answer("debug/notes.txt has ").ends_with(" bytes"));
    Press("List Folder");
    EXPECT_EQ(Answer("debug/:"), "debug/: 1 file\ndebug/notes.txt");
}

}  // namespace
}  // namespace Tests
