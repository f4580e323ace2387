// How screens are found and written as assets. docs/adding-a-screen.md shows it in use.

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Shorthands.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/FEScreenProxy.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

Global<std::set<std::string>> g_screenNames;

bool IsScreenAsset(const std::string& name) {
    if (g_screenNames->contains(name)) return true;
    for (const std::filesystem::path path : Assets::List(ScreenFolder)) g_screenNames->insert(path.filename());
    return g_screenNames->contains(name);
}

/// Layers share one set of names, so a screen's own is named after the screen.
std::string NameOwnLayer(ObjectDraft& screen, const XmlAttribute& layers) {
    const auto layer = std::ranges::find(screen.children, "Layer", &ObjectDraft::name);
    if (layer == screen.children.end()) layers.Fail("the screen has no child called 'Layer'");
    return layer->name = screen.name + "Layer";
}

/// `layers="Stadium, own, TopBar"`: what a screen requires, back to front. "own" is its child called Layer.
bool ExpandLayers(const XmlAttribute& layers, ObjectDraft& screen) {
    if (!screen.Has(TypeOf<FEScreen>())) return false;
    std::vector<std::string> names = SplitNonEmpty(layers.value, ", ");
    for (std::string& name : names) {
        if (name == "own") name = NameOwnLayer(screen, layers);
    }
    screen.Merge(XmlNode{"FEScreen", layers.location}.Set("m_activeLayers", Join(names, ",")));
    return true;
}

const NameValidator g_screenValidator("screen", &IsScreenAsset);
const AttributeShorthand g_layersShorthand("layers", &ExpandLayers);

}  // namespace

/// Comes after the screen manager on its object, and gives it a proxy for every screen asset that the scene lacks.
class ScreenAssetProxies final : public Component {
    void Awake() override {
        std::set<std::string> names;
        for (const std::filesystem::path path : Assets::List(ScreenFolder)) {
            const std::string name = path.filename();
            if (!names.insert(name).second) Debug::LogError("Two screen assets are called " + name);
            if (!FEScreenManager::Instance()->IsScreenRegistered(name)) {
                FEScreenProxy::Create(name, path.parent_path(), GetTransform());
            }
        }
    }
};
ENGINE_REGISTER(ScreenAssetProxies);

}  // namespace KW::Frontend
