#pragma once

#include <string>

namespace Engine {

/// What this build of the app calls itself.
struct BuildInfo {
    /// Writable, so that a test can pose as another build.
    static BuildInfo& Get();

    std::string productName = "Brim";
    std::string identifier = "games.orvane.brimclient";
    std::string version = "1.0.0";
#ifdef NDEBUG
    bool isDebugBuild = false;
#else
    bool isDebugBuild = true;
#endif
};

}  // namespace Engine
