// The debug menu's way into the gallery: a button for each page of assets/GalleryPages/, which opens it over the game.

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

class DebugMenuGallery final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGallery() : DebugMenuPage("Gallery") {}

private:
    static constexpr std::string_view Folder = "GalleryPages/";

    void OnDebugGUI() override {
        DebugMenu::Label("The framework's binders, tweeners and scroll views at work on sample values.");
        for (const std::string& path : Assets::List(Folder)) {
            if (DebugMenu::Button(path.substr(Folder.size()))) Open(path);
        }
        if (m_page && DebugMenu::Button("Close the gallery page")) m_page->Destroy();
    }

    void Open(const std::string& path) {
        if (m_page) m_page->Destroy();
        m_page = Instantiate(Handle<SceneObject>(Assets::Require<SceneObject>(path)));
        // The page's graphs find its dictionary by the name of the file.
        m_page->SetName(path.substr(Folder.size()));
        DebugMenu::Instance()->Close();
    }

    Handle<SceneObject> m_page;
};
ENGINE_REGISTER(DebugMenuGallery);

}  // namespace Brim
