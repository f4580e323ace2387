/*
 * Requests a texture by name when enabled and puts it in the RawImage when the answer arrives.
 * Awake settles the default texture, OnEnable starts the load, and OnDisable restores the default
 * and makes pending answers void. SetTexture is the common way in for managed and other textures,
 * and it also keeps the aspect ratio in step.
 */
#include "framework/presentation/textures/ManagedRawImage.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "framework/core/Assert.h"
#include "framework/presentation/textures/TextureManager.h"

namespace KW::Frontend {
namespace {

std::string TextureNameOf(const std::string& path) {
    std::string name = Engine::Replace(path, "\\", "/");
    for (const std::string_view folder : {"Textures/", "/Textures/"}) {
        if (name.starts_with(folder)) return name.substr(folder.size());
    }
    return name;
}

const Engine::NameValidator g_validator("texture path", [](const std::string& path) {
    // Checks the same shortened name that OnEnable loads.
    return TextureManager::IsKnownName(TextureNameOf(path));
});

}  // namespace

ENGINE_REGISTER(ManagedRawImage);

void ManagedRawImage::Describe(Engine::Type<ManagedRawImage>& type) {
    type.Field("m_path", &ManagedRawImage::m_path)
        .Names("texture path")
        .Field("m_onlySetIfImageReady", &ManagedRawImage::m_onlySetIfImageReady)
        .Field("m_instanceManagedTextures", &ManagedRawImage::m_instanceManagedTextures)
        .Field("m_keepInMemory", &ManagedRawImage::m_keepInMemory)
        .Field("m_defaultTexture", &ManagedRawImage::m_defaultTexture);
}

void ManagedRawImage::Awake() {
    m_rawImage = GetComponent<Engine::RawImage>();
    m_aspectFitter = GetComponent<Engine::AspectRatioFitter>();
    if (!m_rawImage) {
        Assert::LogError("No RawImage on " + GetName(), this);
    } else if (!m_rawImage->GetTexture()) {
        // The default and the image's own texture fill in for each other: whichever is set
        // supplies the missing one. If both are set, the image keeps its own until it is changed.
        m_rawImage->SetTexture(m_defaultTexture);
    } else if (!m_defaultTexture) {
        m_defaultTexture = m_rawImage->GetTexture();
    }
}

void ManagedRawImage::OnEnable() {
    const Engine::Handle<TextureManager> manager = TextureManager::Instance();
    if (!manager) return;
    const std::string name = TextureNameOf(m_path);
    if (m_keepInMemory) manager->AddCriticalTexture(name);

    // Availability is noted before the load starts, since the load itself may make the texture
    // local.
    const auto show = [this, isLocal = manager->IsTextureAvailableLocally(name),
                       request = m_timesDisabled](const Engine::Ref<TextureManager::ManagedTexture>& loaded) {
        // An answer asked for at count 0 is dropped once a disabling has raised the count to 1,
        // even if the object is enabled again by then.
        if (request == m_timesDisabled) SetTexture(loaded->Texture, /*isManaged=*/true, isLocal);
    };
    manager->Load(name, {}, /*refCounted=*/false, {this, show});
}

void ManagedRawImage::OnDisable() {
    ++m_timesDisabled;
    DropInstance();
    if (m_rawImage && m_defaultTexture) m_rawImage->SetTexture(m_defaultTexture);
}

void ManagedRawImage::SetTexture(Engine::Ref<Engine::Texture> tex, bool isManaged, bool isLocal) {
    // With m_onlySetIfImageReady, a texture that was not local when requested is left out even
    // after it arrives.
    if (!m_rawImage || (isManaged && !isLocal && m_onlySetIfImageReady)) return;
    if (isManaged && m_instanceManagedTextures && tex && tex->HasPixels()) {
        // The pixels are copied before the previous copy is destroyed. This object owns the new
        // copy and must destroy it through DropInstance.
        tex = Engine::Texture::FromBitmap(tex->Pixels());
        DropInstance();
        m_textureInstance = tex;
    }
    if (!tex) tex = m_defaultTexture;
    m_rawImage->SetTexture(tex);
    // The casts avoid integer division, which would turn 512 by 1024 into 0 instead of 0.5.
    if (tex && m_aspectFitter)
        m_aspectFitter->SetAspectRatio(static_cast<float>(tex->Width()) / static_cast<float>(tex->Height()));
}

void ManagedRawImage::DropInstance() {
    if (const auto instance = std::exchange(m_textureInstance, nullptr)) instance->Destroy();
}

}  // namespace KW::Frontend
