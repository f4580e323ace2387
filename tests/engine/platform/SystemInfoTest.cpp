/*
 * Checks the reported processor frequency against a loose lower bound of 100 MHz, and only where
 * Linux offers a figure.
 */
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include "engine/core/Text.h"
#include "engine/platform/Files.h"

namespace Tests {
namespace {

using namespace Engine;

TEST(SystemInfo, KnowsHowFastTheProcessorCanRunWhereTheSystemTells) {
    // Either source is enough: the cpuinfo text or the cpufreq file.
    const bool told = Contains(ReadFile("/proc/cpuinfo").value_or(""), "cpu MHz") ||
                      ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!told) GTEST_SKIP() << "This system does not tell";
    EXPECT_GT(Engine::SystemInfo().processorFrequencyMHz, 100);
}

}  // namespace
}  // namespace Tests
