#include "engine/platform/SystemInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Global.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"

/// Written at exit by a build that counts where it runs (`-fprofile-generate`); absent from any other build.
extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

namespace Engine {
namespace {

Global<SystemInfo> g_systemInfo;

constexpr std::string_view kBlanks = " \t\r\n\v\f";

/// The text from the first character that is not blank to the end of its line, without the blanks at its end. System
/// files are read as plain text: compiling a pattern to search them would cost more than the rest of the facts.
std::optional<std::string> FirstLineOf(std::string_view text) {
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(start, text.find('\n', start) - start);
    return std::string(line.substr(0, line.find_last_not_of(kBlanks) + 1));
}

std::optional<std::string> FirstLineOf(const char* path) { return FirstLineOf(ReadFile(path).value_or("")); }

/// What follows the first "model name:" of the processors' list, to the end of its line.
/// The first processor's value of the key in the kernel's list.
std::optional<std::string> ProcessorValue(const std::string& list, std::string_view key) {
    for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
        const size_t colon = list.find_first_not_of(kBlanks, at + key.size());
        if (colon == std::string::npos || list[colon] != ':') continue;
        const size_t start = list.find_first_not_of(kBlanks, colon + 1);
        if (start != std::string::npos) return list.substr(start, list.find('\n', start) - start);
    }
    return std::nullopt;
}

/// The fastest that the first processor can run, or failing that how fast it runs now; 0 when neither is told.
int ProcessorFrequencyMHz(const std::string& list) {
    const std::string most = ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq").value_or("");
    int kiloHertz = 0;
    if (std::from_chars(most.data(), most.data() + most.size(), kiloHertz).ec == std::errc() && kiloHertz > 0)
        return kiloHertz / 1000;
    const std::string now = ProcessorValue(list, "cpu MHz").value_or("");
    double megaHertz = 0;
    if (std::from_chars(now.data(), now.data() + now.size(), megaHertz).ec != std::errc()) return 0;
    return std::max(0, static_cast<int>(std::lround(megaHertz)));
}

}  // namespace

std::string_view PlatformName(ePlatform platform) {
    switch (platform) {
        case ePlatform::Linux: return "Linux";
        case ePlatform::Android: return "Android";
        case ePlatform::IOS: return "iOS";
        case ePlatform::Browser: return "WebGL";
        case ePlatform::Editor: return "Editor";
    }
    return {};
}

std::string_view ReachabilityName(eReachability reachability) {
    switch (reachability) {
        case eReachability::NotReachable: return "NotReachable";
        case eReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case eReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return {};
}

SystemInfo::SystemInfo() {
    utsname kernel{};
    uname(&kernel);
    operatingSystem = std::string(kernel.sysname) + ' ' + kernel.release;
    deviceName = kernel.nodename;
    deviceModel = FirstLineOf("/sys/class/dmi/id/product_name").value_or("PC");

    // The machine id is private to the machine, so only a keyed hash of it may be sent anywhere.
    const std::string machineId = FirstLineOf("/etc/machine-id").value_or(deviceName);
    deviceUniqueIdentifier = ToHex(Hmac(eHash::SHA256, machineId, BuildInfo::Get().identifier).substr(0, 16));

    const std::string processors = ReadFile("/proc/cpuinfo").value_or("");
    processorType = ProcessorValue(processors, "model name").value_or(kernel.machine);
    processorFrequencyMHz = ProcessorFrequencyMHz(processors);
    processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    systemMemoryMB = static_cast<int>((std::int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE)) >> 20);
}

SystemInfo& SystemInfo::Get() { return *g_systemInfo; }

HeapUsage MeasureHeap() {
    const struct mallinfo2 heap = mallinfo2();
    return {.usedBytes = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd),
            .reservedBytes = static_cast<std::int64_t>(heap.arena + heap.hblkhd)};
}

namespace {

std::atomic<bool> g_keepingFreeHeap = false;

}  // namespace

void ReturnFreeHeap() {
    if (!g_keepingFreeHeap) malloc_trim(0);
}

void KeepFreeHeap(bool keep) { g_keepingFreeHeap = keep; }

void KeepLargeBlocksOutOfHeap() {
    // A fixed threshold also stops the allocator from raising it each time such a block is freed.
    constexpr int kLargeBlock = 256 << 10;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

int EndProcess(int status) {
#if __has_feature(address_sanitizer)
    return status;
#else
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Ending here skips the handlers that run at exit, among them the one that writes a counting build's counts.
    if (__llvm_profile_write_file) __llvm_profile_write_file();
    std::_Exit(status);
#endif
}

std::vector<std::string> LocalAddresses() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> interfaces(first, freeifaddrs);

    std::vector<std::string> addresses;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        std::array<char, INET_ADDRSTRLEN> text{};
        if (inet_ntop(AF_INET, &address, text.data(), text.size())) addresses.emplace_back(text.data());
    }
    return addresses;
}

}  // namespace Engine
