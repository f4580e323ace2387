#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/Frame.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

bool HasLeaks() {
#if __has_feature(address_sanitizer)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

/// Replaces the check at exit, by when the graphics driver has unloaded and left leaks that no suppression can name.
void MakeFinalLeakCheck() {
#if __has_feature(address_sanitizer)
    __lsan_do_leak_check();
#endif
}

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        Engine::ResetEngine();
        // A leak is reported again by every later check, so only the first test is blamed.
        if (m_leaked || !HasLeaks()) return;
        m_leaked = true;
        ADD_FAILURE() << "The test leaked memory.";
    }

    bool m_leaked = false;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<CleanSlate>().release());
    const int result = RUN_ALL_TESTS();
    MakeFinalLeakCheck();
    return result;
}
