/*
 * Feeds log lines to the debug menu's log page and checks the two lists it fills: the capped
 * history and the errors that wait for the pop-up. Lines arrive either straight through the
 * callback or by way of the engine log. The menu and the page live side by side in the fixture, so
 * an error can be followed from the callback to the drawn Clear button and the tap on it.
 */
#include "game/devtools/pages/DebugMenuLog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/server/ServerSettings.h"
#include "game/devtools/menu/DebugMenu.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;
using KW::Shared::DebugMenuLog;
using eLogType = DebugMenuLog::eLogType;
using KW::Server::ServerSettings;

class DebugMenuLogTest : public FrontendTest {
protected:
    DebugMenuLogTest() { Step(); }

    Handle<DebugMenu> m_menu = Spawn<DebugMenu>();
    Handle<DebugMenuLog> m_log = Spawn<DebugMenuLog>();
};

TEST_F(DebugMenuLogTest, KeepsTheLastHundredLinesAndQueuesOnlyErrorsForThePopUp) {
    for (int line = 0; line < 101; ++line)
        m_log->LogCallback("line " + std::to_string(line), "", line % 10 == 0 ? eLogType::Error : eLogType::Log);
    ASSERT_EQ(m_log->Logs().size(), DebugMenuLog::MaxLogs);
    EXPECT_EQ(m_log->Logs().front().m_text, "line 1");
    EXPECT_EQ(m_log->WaitingErrors().size(), 11u) << "the pop-up keeps every error, even those the list has dropped";
}

TEST_F(DebugMenuLogTest, HearsTheEngineLog) {
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(TakeErrors("broken"), 1);
    // Stepping back two from the end is undefined on a shorter list, so the size is asserted
    // first.
    ASSERT_GE(m_log->Logs().size(), 2u);
    EXPECT_EQ(std::prev(m_log->Logs().end(), 2)->m_type, eLogType::Warning);
    EXPECT_EQ(m_log->Logs().back().m_type, eLogType::Error);
    EXPECT_EQ(m_log->WaitingErrors().back().m_text, "broken");
}

TEST_F(DebugMenuLogTest, ThePopUpShowsWhileAnErrorWaitsAndGoesWhenItIsCleared) {
    Spawn<ServerSettings>()->m_server = ServerSettings::eServer::LOCAL;
    // Returns the centre by value, so the tap doesn't depend on a list that later frames redraw.
    const auto clearButton = [] {
        const auto& items = DebugMenu::DrawnItems();
        const auto found = std::ranges::find(items, "Clear", &DebugMenu::DrawnItem::text);
        return found != items.end() ? std::optional(found->rect.Center()) : std::nullopt;
    };
    Step();
    EXPECT_TRUE(DebugMenu::DrawnItems().empty()) << "nothing pops up before an error";

    m_log->LogCallback("broken", "", eLogType::Error);
    Step(2);
    const std::optional<Vector2> clear = clearButton();
    ASSERT_TRUE(clear);
    QueueTap(*clear);
    Step(3);
    EXPECT_TRUE(m_log->WaitingErrors().empty());
    EXPECT_TRUE(DebugMenu::DrawnItems().empty());

    m_log->LogCallback("broken again", "", eLogType::Error);
    Step();
    EXPECT_TRUE(clearButton()) << "the next error pops up again";
}

}  // namespace
}  // namespace Tests
