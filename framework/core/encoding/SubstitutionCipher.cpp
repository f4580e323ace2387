#include "framework/core/encoding/SubstitutionCipher.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/Assert.h"

namespace KW {
namespace {

struct Maps {
    Maps();

    SubstitutionCipher::CharMap encryption;
    SubstitutionCipher::CharMap decryption;
};

Maps::Maps() {
    constexpr std::string_view kNotAReorder = "dest map must be a reorder of source map";
    const SubstitutionCipher& cipher = *SubstitutionCipher::Instance();
    const std::string& source = cipher.m_source;
    const std::string& dest = cipher.m_dest;

    Assert::Test(source.size() == dest.size(), kNotAReorder, &cipher);
    for (size_t i = 0; i < std::min(source.size(), dest.size()); ++i) {
        Assert::Test(dest.find(source[i]) != std::string::npos, kNotAReorder, &cipher);
        encryption[source[i]] = dest[i];
        decryption[dest[i]] = source[i];
    }
}

Engine::Global<Maps> g_maps;

}  // namespace

ENGINE_REGISTER(SubstitutionCipher);

void SubstitutionCipher::Describe(Engine::Type<SubstitutionCipher>& type) {
    type.Field("m_source", &SubstitutionCipher::m_source).Field("m_dest", &SubstitutionCipher::m_dest);
}

std::string SubstitutionCipher::Encrypt(std::string_view input) { return SwapChars(input, g_maps->encryption); }

std::string SubstitutionCipher::Decrypt(std::string_view input) { return SwapChars(input, g_maps->decryption); }

std::string SubstitutionCipher::SwapChars(std::string_view input, const CharMap& map) {
    std::string output(input);
    for (char& character : output)
        if (const auto swapped = map.find(character); swapped != map.end()) character = swapped->second;
    return output;
}

}  // namespace KW
