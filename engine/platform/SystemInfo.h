#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ePlatform { Linux, Android, IOS, Browser, Editor };
enum class eReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The names that servers and analytics know these by.
std::string_view PlatformName(ePlatform platform);
std::string_view ReachabilityName(eReachability reachability);

/// Filled in by the renderer once it has a context; empty in a run that draws nothing.
struct GraphicsInfo {
    std::string deviceName;
    std::string vendor;
    std::string version;  ///< Such as "OpenGL ES 3.2 Mesa 22.3.6".
    int memoryMB = 0;
};

/// Facts about the machine, read on first use.
struct SystemInfo {
    SystemInfo();

    /// Writable, so that a test can pose as another device.
    static SystemInfo& Get();
    static bool IsMobilePlatform() { return Get().platform == ePlatform::Android || Get().platform == ePlatform::IOS; }

    ePlatform platform = ePlatform::Linux;
    /// The game's server may run on this machine, so a desktop always counts as being on a local network.
    eReachability reachability = eReachability::ReachableViaLocalAreaNetwork;
    std::string operatingSystem;
    std::string deviceName;
    std::string deviceModel;
    std::string deviceUniqueIdentifier;  ///< Stable for this app on this machine, and of no use to any other app.
    std::string processorType;
    int processorCount = 1;
    int processorFrequencyMHz = 0;  ///< 0 when the system does not tell.
    int systemMemoryMB = 0;
    GraphicsInfo graphics;
};

struct HeapUsage {
    std::int64_t usedBytes = 0;
    std::int64_t reservedBytes = 0;
};

/// The C library's heap, which the drawn client uses. The headless programs that run on an allocator of their own
/// (see cmake/Programs.cmake) neither measure nor trim it.
HeapUsage MeasureHeap();
/// Gives the system back the pages that the heap keeps without using, so that what was freed stops counting as
/// resident. Costs a walk through the heap: for moments such as a change of scene. Does nothing while the free heap
/// is kept.
void ReturnFreeHeap();
/// Whether ReturnFreeHeap keeps the pages from here on: for a program whose resident size matters less than its speed.
void KeepFreeHeap(bool keep);
/// From here on, large blocks (pictures, sounds, buffers) come straight from the system and go straight back when
/// freed, rather than leaving holes in the heap that keep its pages resident. For a program that loads and drops many.
void KeepLargeBlocksOutOfHeap();

/// Ends the process with this status, for a program that has closed whatever it wrote: what is left then is memory
/// alone, which the system takes back at once, where the destructors of the static caches (the game data read, the
/// files parsed) would take tens of milliseconds more. A sanitized build runs them, so that its check for leaks sees
/// everything let go, and returns the status instead.
int EndProcess(int status);

/// The IPv4 addresses of this machine's interfaces, as text.
std::vector<std::string> LocalAddresses();

}  // namespace Engine
