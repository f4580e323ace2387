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
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Global.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Regex.h"

namespace Engine {
namespace {

Global<SystemInfo> g_systemInfo;

/// What the pattern's first group captures in a system file.
std::optional<std::string> FindInFile(const char* path, std::string_view pattern) {
    return Regex(pattern).Find(ReadFile(path).value_or(""), 1);
}

std::optional<std::string> FirstLineOf(const char* path) { return FindInFile(path, R"(\A\s*(\S.*?)\s*(?:\n|\z))"); }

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

    processorType = FindInFile("/proc/cpuinfo", R"(model name\s*:\s*(.+))").value_or(kernel.machine);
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
