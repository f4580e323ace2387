// A string table's file: lines of "KEY = value" in UTF-8 or with another byte-order mark. Every text it gives is then
// looked up and filled in, as the screens do; a malformed pattern may only be refused.
// Layer: framework
#include <cstdint>
#include <stdexcept>

#include "framework/presentation/localisation/Localization.h"
#include "tests/fuzz/support/QuietEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Localization = KW::Frontend::Localization;
    Localization::Set("en", Fuzz::Text(data, size), /*additive=*/false);
    for (const auto& [key, text] : Localization::Table()) {
        Localization::Get(key);
        try {
            Localization::Format(key, 7, "seven", 7.5);
        } catch (const std::invalid_argument& refusal) {
            Engine::Log::Info(refusal.what());
        }
    }
    return 0;
}
