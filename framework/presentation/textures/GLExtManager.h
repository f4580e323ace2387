#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Frontend {

/// Tells which family of compressed textures an Android device's driver reads. Elsewhere it is DXT.
class GLExtManager : public SingletonComponent<GLExtManager> {
public:
    ENGINE_ENUM(eTexCompression, DXT, ATC, PVR, ATI_3DC);

    /// Never ATI_3DC, which counts as DXT.
    eTexCompression GetTextureCompression() const;
    bool SupportsETC1() const { return m_supportsETC1; }
    /// Sends the driver's extensions to analytics.
    void LogToBI() const;

private:
    void Awake() override;
    void ReadAndroidDriver();

    eTexCompression m_texCompression = eTexCompression::DXT;
    std::string m_extensions;
    bool m_supportsETC1 = false;
};

}  // namespace KW::Frontend
