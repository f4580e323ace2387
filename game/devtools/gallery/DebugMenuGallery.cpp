// The debug menu's way into the gallery: a button for each page of assets/GalleryPages/, which opens it over the game,
// and one for each of the gallery's screens, which its flow opens over the hub.

#include <array>

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

namespace {

/// The page of flow actions takes the place of the hub's screens, and puts them back when it closes.
constexpr const char* kHubScreen = "GameHUBScreen";

struct GalleryScreen {
    const char* title;
    const char* event;  ///< That the gallery's flow opens the screen on.
};

constexpr std::array kScreens = {
    GalleryScreen{"Text effects", "ON_TEXT"},
    GalleryScreen{"Layout elements", "ON_LAYOUT"},
    GalleryScreen{"Input", "ON_INPUT"},
    GalleryScreen{"Pointer events", "ON_EVENTS"},
    GalleryScreen{"Visual helpers", "ON_HELPERS"},
    GalleryScreen{"Safe area", "ON_SAFE_AREA"},
    GalleryScreen{"Camera layer", "ON_CAMERA"},
    GalleryScreen{"Flow actions", "ON_FLOW"},
};

}  // namespace

class DebugMenuGallery final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGallery() : DebugMenuPage("Gallery") {}

private:
    static constexpr std::string_view Folder = "GalleryPages/";

    void OnDebugGUI() override {
        DebugMenu::Label("The binders, tweeners, actions, scroll views and texture tools of the framework and the "
                         "match, at work on sample values, and the synergy grids of the player's own cards.");
        for (const std::string& path : Assets::List(Folder)) {
            if (DebugMenu::Button(path.substr(Folder.size()))) Open(path);
        }
        if (m_page && DebugMenu::Button("Close the gallery page")) m_page->Destroy();
        DrawScreens();
    }

    /// Text effects, layout, input, helpers and flow actions, on screens of their own.
    static void DrawScreens() {
        DebugMenu::Label("\nThe front end's components and flow actions, on screens over the hub.");
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        const auto current = screens ? screens->GetCurrentScreen() : nullptr;
        if (!current || current->GetName() != kHubScreen) return DebugMenu::Label("These open from the hub.");
        for (const GalleryScreen& screen : kScreens) {
            if (!DebugMenu::Button(screen.title)) continue;
            KW::Frontend::FEFlowController::Instance()->PushFlowFsm("DebugGallery", screen.event, current->StackName());
            DebugMenu::Instance()->Close();
        }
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
