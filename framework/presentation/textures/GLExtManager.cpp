/*
 * Asks the Android graphics driver which texture formats it supports and keeps the answer for
 * later queries. Awake reads the extension string once through Java calls and derives the
 * compression family from it. On other platforms the fields keep their defaults: DXT, no ETC1 and
 * an empty extension string.
 */
#include "framework/presentation/textures/GLExtManager.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/JNIUtils.h"

namespace KW::Frontend {
namespace {

using enum GLExtManager::eTexCompression;

/// In order of preference. The DXT extensions need no rows, since that is also the family of a driver with none.
constexpr std::pair<std::string_view, GLExtManager::eTexCompression> kFamilies[] = {
    {"GL_IMG_texture_compression_pvrtc", PVR},
    {"GL_AMD_compressed_ATC_texture", ATC},
    {"GL_ATI_texture_compression_atitc", ATC},
    {"GL_AMD_compressed_3DC_texture", ATI_3DC},
};

GLExtManager::eTexCompression FamilyOf(const std::string& extensions) {
    // The first row found wins, so a driver that lists both PVRTC and ATC counts as PVR.
    // Reordering the table changes the result.
    for (const auto& [extension, family] : kFamilies) {
        if (Engine::Contains(extensions, extension)) return family;
    }
    return DXT;
}

}  // namespace

ENGINE_REGISTER(GLExtManager);

void GLExtManager::Awake() {
    if (Engine::SystemInfo::Get().platform == Engine::ePlatform::Android) ReadAndroidDriver();
    SingletonComponent::Awake();
}

void GLExtManager::ReadAndroidDriver() {
    const Engine::JavaValue gl = Engine::JavaClass("android.opengl.GLES20");
    m_extensions = gl.Call("glGetString", gl.Field("GL_EXTENSIONS")).Text();
    m_texCompression = FamilyOf(m_extensions);
    m_supportsETC1 = Engine::JavaClass("android.opengl.ETC1Util").Call("isETC1Supported").As<bool>();
}

GLExtManager::eTexCompression GLExtManager::GetTextureCompression() const {
    // The driver's real family stays in the field; callers see DXT in its place, and so does
    // analytics.
    return m_texCompression == ATI_3DC ? DXT : m_texCompression;
}

void GLExtManager::LogToBI() const {
    // Without an extension string, as on platforms other than Android, nothing is sent.
    if (m_extensions.empty()) return;
    const Engine::Dictionary parameters{{"gles_ver", Device::Instance().GetGlesVersion()},
                                        {"tex_comp", Engine::Value(GetTextureCompression()).ToString()},
                                        {"supports_etc1", m_supportsETC1}};
    // Each extension becomes a parameter of its own, with its name as the key.
    for (const std::string& extension : Engine::Split(m_extensions, ' ')) parameters.Set(extension, "true");
    AnalyticsRelay::Log("gl_extensions", parameters);
}

}  // namespace KW::Frontend
