#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace Engine {
class AspectRatioFitter;
class RawImage;
class Texture;
}  // namespace Engine

namespace Brim {

/// Shows the portrait that its variable names on its object's raw image, and a placeholder until that has loaded.
class DD_SetHeadshot final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_SetHeadshot>& type);

    // Each is ignored for a name that it no longer shows.
    void OnLoaded(const std::string& texName, const Engine::Ref<Engine::Texture>& tex);
    void OnUnloaded(const std::string& texName);

private:
    void Initialise() override;
    void OnVariableUpdated(const Engine::Value& val) override;
    void OnEnable() override { Show(); }
    void OnDisable() override { ShowPlaceholder(); }
    void Show();
    void ShowPlaceholder();

    Engine::Ref<Engine::Texture> m_defaultTexture;  ///< When empty, what the image begins with.
    Engine::Handle<Engine::RawImage> m_rawImage;
    Engine::Handle<Engine::AspectRatioFitter> m_aspectFitter;
    std::string m_textureName;
};

/// Loads portraits, and unloads the one asked for longest ago when there are more than the device should hold.
class HeadshotManager : public KW::SingletonComponent<HeadshotManager> {
public:
    /// True when it was loaded already, and the binder has it.
    bool Load(const std::string& textureName, const Engine::Handle<DD_SetHeadshot>& headshotImage);
    void KeepTextureLoaded(const std::string& texName, bool resetKeepList);
    void ResetTextureKeepList() { m_texturesToKeepLoaded.clear(); }

private:
    struct HeadshotData {
        bool operator==(const HeadshotData&) const = default;

        std::string m_textureName;
        Engine::Handle<DD_SetHeadshot> m_headshotImage;
    };

    void Remember(const HeadshotData& headshot);
    void EvictOldest();

    std::vector<HeadshotData> m_headshotImages;
    std::deque<std::string> m_texturesLoaded;  ///< Oldest first.
    std::vector<std::string> m_texturesToKeepLoaded;
};

}  // namespace Brim
