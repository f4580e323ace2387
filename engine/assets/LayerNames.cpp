/*
 * Turns layer names into numbers and back, using the list read from the "Layers" asset, where a
 * layer's number is its position among the root's children. Both lookups ask Assets for that list
 * on each call, and the registered validator accepts exactly what Find accepts.
 */
#include "engine/assets/LayerNames.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Text.h"

namespace Engine::LayerNames {
namespace {

struct NameList : Object {
    std::vector<std::string> names;
};

Ref<NameList> ReadList(const XmlNode& root) {
    if (std::ssize(root.children) > LayerCount) root.Fail("there are too many layers");
    auto list = Make<NameList>();
    for (const XmlNode& layer : root.children) list->names.push_back(layer.Require("name").value);
    return list;
}

const XmlAssetLoader<NameList> g_loader("Layers", &ReadList);
const NameValidator g_validator("object layer", [](const std::string& name) { return Find(name).has_value(); });

}  // namespace

std::optional<int> Find(std::string_view name) {
    const Ref<NameList> list = Assets::Require<NameList>("Layers");
    const auto named = std::ranges::find(list->names, name);
    // Names are tried before numbers, so a layer named "7" in third place gives 2, not 7. With
    // duplicate names the first one wins.
    if (named != list->names.end()) return static_cast<int>(named - list->names.begin());
    const std::optional<int> number = ParseInt(name);
    return number && *number >= 0 && *number < LayerCount ? number : std::nullopt;
}

std::string NameOf(int layer) {
    const Ref<NameList> list = Assets::Require<NameList>("Layers");
    return layer >= 0 && layer < std::ssize(list->names) ? list->names[layer] : std::to_string(layer);
}

}  // namespace Engine::LayerNames
