/*
 * Shows named textures on raw images and limits how many stay loaded. A binder puts up its
 * placeholder and asks the manager, which answers through OnLoaded and records the name as the
 * youngest. Past the device's limit the oldest name is taken off; unless it is on the keep list,
 * its binders return to the placeholder and the texture is unloaded.
 */
#include "game/ui/cards/HeadshotManager.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/TextureManager.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::TextureManager;

namespace {

std::string BareName(std::string name) {
    // Slashes are unified first so that the folder test matches either style: "Textures\Heads\a"
    // becomes "Heads/a".
    std::ranges::replace(name, '\\', '/');
    for (const std::string_view folder : {"Textures/", "/Textures/"})
        if (name.starts_with(folder)) return name.substr(folder.size());
    return name;
}

}  // namespace

void DD_SetHeadshot::Describe(Type<DD_SetHeadshot>& type) {
    type.Base<UIDataDictionaryListener>().Field("m_defaultTexture", &DD_SetHeadshot::m_defaultTexture);
}

ENGINE_REGISTER(DD_SetHeadshot);

void DD_SetHeadshot::Initialise() {
    m_rawImage = GetComponent<RawImage>();
    m_aspectFitter = GetComponent<AspectRatioFitter>();
    if (!m_rawImage) return Log::Error("DD_SetHeadshot needs a raw image on " + GetName(), this);
    if (!m_defaultTexture) m_defaultTexture = m_rawImage->GetTexture();
}

void DD_SetHeadshot::OnVariableUpdated(const Value& val) {
    m_textureName = BareName(ConvertValueToString(val));
    Show();
}

void DD_SetHeadshot::Show() {
    if (!m_rawImage) return;
    // The placeholder goes up before the request, since a texture that is already loaded may
    // arrive during Load and would otherwise be covered.
    if (!m_textureName.empty() || !m_rawImage->GetTexture()) ShowPlaceholder();
    if (!m_textureName.empty()) HeadshotManager::Instance()->Load(m_textureName, this);
}

void DD_SetHeadshot::ShowPlaceholder() {
    if (m_rawImage) m_rawImage->SetTexture(m_defaultTexture);
}

void DD_SetHeadshot::OnLoaded(const std::string& texName, const Ref<Texture>& tex) {
    // If the variable moves from one name to another before the first has loaded, the late answer
    // must not replace the newer portrait.
    if (texName != m_textureName) return;
    if (!tex) return ShowPlaceholder();
    m_rawImage->SetTexture(tex);
    if (m_aspectFitter)
        m_aspectFitter->SetAspectRatio(static_cast<float>(tex->Width()) / static_cast<float>(tex->Height()));
}

void DD_SetHeadshot::OnUnloaded(const std::string& texName) {
    if (texName == m_textureName) ShowPlaceholder();
}

ENGINE_REGISTER(HeadshotManager);

bool HeadshotManager::Load(const std::string& textureName, const Handle<DD_SetHeadshot>& headshotImage) {
    const auto onLoaded = [this, headshotImage](Ref<TextureManager::ManagedTexture> loaded) {
        if (!headshotImage) return;
        headshotImage->OnLoaded(loaded->Name, loaded->Texture);
        // The pair is recorded even if the binder has moved on to another name, so the texture
        // still counts towards the limit.
        if (loaded->Texture) Remember({loaded->Name, headshotImage});
    };
    return TextureManager::Instance()->Load(textureName, {}, false, {this, onLoaded});
}

void HeadshotManager::KeepTextureLoaded(const std::string& texName, bool resetKeepList) {
    if (resetKeepList) ResetTextureKeepList();
    m_texturesToKeepLoaded.push_back(texName);
}

void HeadshotManager::Remember(const HeadshotData& headshot) {
    std::erase_if(m_headshotImages,
                  [&](const HeadshotData& other) { return other == headshot || !other.m_headshotImage; });
    m_headshotImages.push_back(headshot);
    // Removing the name before appending it keeps it unique and makes it the youngest: a, b, c
    // becomes b, c, a when a is loaded again.
    std::erase(m_texturesLoaded, headshot.m_textureName);
    m_texturesLoaded.push_back(headshot.m_textureName);
    if (std::ssize(m_texturesLoaded) > KW::DeviceSettings::MaxHeadshots()) EvictOldest();
}

void HeadshotManager::EvictOldest() {
    const std::string name = m_texturesLoaded.front();
    m_texturesLoaded.pop_front();
    // A kept name goes to the young end and nothing is unloaded this time, so the list can stay
    // above the limit until a later call.
    if (std::ranges::count(m_texturesToKeepLoaded, name) > 0) return m_texturesLoaded.push_back(name);

    // Binders let go of the texture before it is unloaded. Disabled ones already show the
    // placeholder, and ask again when enabled.
    for (const auto& [shown, image] : m_headshotImages)
        if (shown == name && image && image->IsActiveAndEnabled()) image->OnUnloaded(name);
    std::erase_if(m_headshotImages, [&](const HeadshotData& headshot) { return headshot.m_textureName == name; });
    TextureManager::Instance()->UnloadTexture(name);
}

}  // namespace Brim
