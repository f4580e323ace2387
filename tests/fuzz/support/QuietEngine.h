#pragma once

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Frame.h"

namespace Fuzz {

/// A fresh engine on a virtual clock with an empty data folder of its own, that prints nothing: errors about bad
/// input are expected by the thousand, and only crashes, sanitizer reports and broken promises count.
inline void StartQuietEngine() {
    static Engine::TemporaryFolder dataFolder;
    Engine::ResetEngine();
    Engine::Time::UseVirtualClock(1'800'000'000);
    Engine::Random::SeedAll(1);
    Engine::SetDataFolder(dataFolder.Path());
    Engine::Log::SetPrinting(false);
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace Fuzz
