// Game data as the server pushes it. The first byte picks one of the entries and the second how the rest arrives: as
// the entry's data, packed (and for format 1 scrambled) into an envelope here, or as the whole envelope's JSON text.
// Layer: model
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/core/encoding/SubstitutionCipher.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

std::vector<std::string>& EntryIds() {
    static std::vector<std::string> ids;
    return ids;
}

Engine::Value Envelope(int format, std::string_view rest) {
    if (format == 2) return Engine::Json::Parse(rest).value_or(Engine::Value());
    std::string packed = KW::Encryption::Compress(rest);
    if (format == 1) packed = KW::SubstitutionCipher::Encrypt(packed);
    return Engine::Dictionary{{"version", 7}, {"format", format}, {"data", packed}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    const auto params = KW::ServerGameParams::LoadBuiltIn();
    for (const auto& entry : params->GetComponentsInChildren<KW::ServerGameParamsEntry>())
        EntryIds().push_back(entry->GetGameDataId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string& id = EntryIds().at(data[0] % EntryIds().size());
    const Engine::Dictionary payload{
        {"segment", 0}, {"data", Engine::Dictionary{{id, Envelope(data[1] % 3, Fuzz::Text(data + 2, size - 2))}}}};
    try {
        KW::ServerGameParams::Instance()->SetGameData(Engine::Json::Write(payload));
    } catch (const std::exception& refusal) {
        // The reply that carried it would be dropped, as any reply that cannot be applied is.
        Engine::Log::Warning(refusal.what());
    }
    return 0;
}
