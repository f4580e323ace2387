// The items of the avatar chooser, and the binder that tells when an avatar's texture is ready.

#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/settings/SettingsScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Frontend::UIDataDictionaryListener;

namespace {

/// One avatar of the chooser. It listens to the avatar that the chooser highlights, and marks itself when that is its
/// own. Its "image" is the avatar's name.
class AvatarListItem final : public UIDataDictionaryListener, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<AvatarListItem>& type) {
        type.Base<UIDataDictionaryListener>().Handler("OnPicked", &AvatarListItem::OnPicked);
    }

    void OnInitItem(int, const Value& data) override {
        AvatarName = data.IsText() ? data.ToString() : "";
        OwnDictionary().SetVariables(
            {{"image", AvatarName}, {"is_selected", IsNamed(PlayerData::Instance()->PlayerAvatar())}});
    }

    void OnVariableUpdated(const Value& value) override {
        OwnDictionary().SetVariable("is_selected", IsNamed(value.ToString()));
    }

    std::string AvatarName;  ///< Empty for an item whose data was no name.

private:
    void OnPicked() { GetComponentInParent<SettingsScreen>()->OnSelectAvatar(AvatarName); }
    bool IsNamed(const std::string& avatar) const { return !AvatarName.empty() && AvatarName == avatar; }
    UIDataDictionary& OwnDictionary() {
        if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
        return *m_dd;
    }

    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(AvatarListItem);

/// Passes an avatar's name on as "def_id" for the image that loads it, and sets "texture_loaded" once the texture
/// manager has it. A name that arrives while the object is hidden is waited for when it shows.
class AvatarLoadWidget final : public UIDataDictionaryListener {
public:
    static void Describe(Type<AvatarLoadWidget>& type) { type.Base<UIDataDictionaryListener>(); }

    void OnVariableUpdated(const Value& value) override {
        m_defId = value.ToString();
        m_wait.Stop();
        OwnDictionary().SetVariables({{"texture_loaded", false}, {"def_id", m_defId}});
        m_triggerOnEnable = !GetSceneObject()->ActiveInHierarchy();
        if (!m_triggerOnEnable) m_wait = StartRoutine(WaitForTexture());
    }

private:
    void OnEnable() override {
        if (m_defId.empty() || !m_triggerOnEnable) return;
        m_triggerOnEnable = false;
        m_wait = StartRoutine(WaitForTexture());
    }

    // The image that shows "def_id" asks for the texture; this only watches.
    Routine WaitForTexture() {
        const std::string name = "Avatars/" + m_defId;
        while (!IsLoaded(name)) co_await NextFrame();
        OwnDictionary().SetVariable("texture_loaded", true);
    }

    static bool IsLoaded(const std::string& name) {
        const auto textures = KW::Frontend::TextureManager::Instance();
        return textures && textures->IsLoaded(name);
    }

    UIDataDictionary& OwnDictionary() {
        if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
        return *m_dd;
    }

    Handle<UIDataDictionary> m_dd;
    std::string m_defId;
    bool m_triggerOnEnable = false;
    RoutineHandle m_wait;
};
ENGINE_REGISTER(AvatarLoadWidget);

}  // namespace
}  // namespace Brim
