#include "game/devtools/pages/DebugMenuLog.h"

#include "engine/core/Log.h"
#include "game/devtools/menu/DebugMenu.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;
using KW::Shared::DebugMenuLog;
using eLogType = DebugMenuLog::eLogType;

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
    ASSERT_GE(m_log->Logs().size(), 2u);
    EXPECT_EQ(std::prev(m_log->Logs().end(), 2)->m_type, eLogType::Warning);
    EXPECT_EQ(m_log->Logs().back().m_type, eLogType::Error);
    EXPECT_EQ(m_log->WaitingErrors().back().m_text, "broken");
}

}  // namespace
}  // namespace Tests
