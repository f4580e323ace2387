// Texture files as they come from the server or its cache on the disk. The first byte says which kind the rest is: a
// raw texture, PVR, or PNG or JPEG. Each gives a texture of the size it promised, or nothing. (SVG comes only from the
// game's own assets.)
// Layer: framework
#include <cstdint>
#include <cstdlib>

#include "engine/render/Texture.h"
#include "framework/presentation/textures/TextureUtils.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

void Check(const Engine::Ref<Engine::Texture>& texture) {
    if (texture && (texture->Width() <= 0 || texture->Height() <= 0 || texture->MipCount() < 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes = Fuzz::Text(data + 1, size - 1);
    namespace TextureUtils = KW::Frontend::TextureUtils;
    switch (data[0] % 3) {
        case 0: Check(TextureUtils::LoadRawTexture(bytes)); break;
        case 1: Check(TextureUtils::CreateTextureFromPvrData(bytes)); break;
        default: Check(Engine::Texture::Decode(bytes)); break;
    }
    return 0;
}
