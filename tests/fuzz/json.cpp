// JSON text from anywhere: whatever parses must write out as text that parses again to the same writing.
// Layer: engine
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Engine::Value> parsed = Engine::Json::Parse(text, &error);
    if (!parsed) return 0;
    const std::string written = Engine::Json::Write(*parsed);
    const std::optional<Engine::Value> again = Engine::Json::Parse(written);
    if (!again || Engine::Json::Write(*again) != written) std::abort();
    return 0;
}
