/*
 * Makes a .glb file available to the asset system in three forms, registered by the constants at
 * the end: a Model, single meshes, and a tree of objects in XML. ObjectWriter builds the tree from
 * the loaded model and refers to meshes by the model's path and the node's name. LoadMesh splits
 * such paths again, so the two must change together.
 */
#include <fmt/format.h>

#include <map>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Text.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/Model.h"

namespace Engine {
namespace {

constexpr std::string_view LevelSuffix = "_LOD";
/// The share of the picture's height down to which the finest level is used; each level after it halves that.
constexpr float FinestScreenHeight = 0.25f;

std::string ToText(Vector3 vector) { return fmt::format("{} {} {}", vector.x, vector.y, vector.z); }

// The last suffix counts: for "Tree_LOD1", the text "1" goes to ParseInt. A node without a mesh
// has no level, which lets AddLodGroup use the mesh unchecked.
std::optional<int> LevelOf(const Model::Node& node) {
    const std::size_t suffix = node.name.rfind(LevelSuffix);
    if (!node.mesh || suffix == std::string::npos) return std::nullopt;
    return ParseInt(std::string_view(node.name).substr(suffix + LevelSuffix.size()));
}

/// Writes a model out as the object asset that it stands for.
class ObjectWriter {
public:
    explicit ObjectWriter(const std::string& path)
        : m_path(path),
          m_model(Assets::Require<Model>(path)),
          m_location{std::make_shared<std::string>(path + ".glb")} {}

    XmlNode Root() const {
        XmlNode root = Element("Object");
        AddLodGroup(root);
        AddChildren(root, -1);
        return root;
    }

private:
    XmlNode Element(std::string name) const { return {std::move(name), m_location}; }

    void AddChildren(XmlNode& object, int parent) const {
        // Looks through all nodes at each depth, so siblings keep the model's order. A parent of
        // -1 picks the top nodes.
        for (int index = 0; index < std::ssize(m_model->nodes); ++index) {
            const Model::Node& node = m_model->nodes[index];
            if (node.parent != parent) continue;
            XmlNode child = Element("Object");
            child.Set("name", node.name)
                .Set("position", ToText(node.position))
                .Set("rotation", ToText(EulerAngles(node.rotation)))
                .Set("scale", ToText(node.scale));
            if (node.mesh) child.children.push_back(RendererFor(node));
            AddChildren(child, index);
            object.children.push_back(std::move(child));
        }
    }

    XmlNode RendererFor(const Model::Node& node) const {
        const bool deforms = !node.bones.empty() || !node.mesh->blendShapes.empty();
        XmlNode renderer = Element(deforms ? "SkinnedMeshRenderer" : "MeshRenderer");
        renderer.Set("mesh", m_path + "/" + node.name).Set("materials", Join(node.materials, ", "));

        std::vector<std::string> bones;
        // The order must stay that of the bind poses, as the renderer pairs bones with them by
        // index.
        for (int bone : node.bones) bones.push_back(m_model->nodes[bone].name);
        if (!bones.empty()) renderer.Set("bones", Join(bones, ", "));
        return renderer;
    }

    void AddLodGroup(XmlNode& root) const {
        std::map<int, std::vector<std::string>> nodesByLevel;
        float height = 0;
        for (const Model::Node& node : m_model->nodes) {
            if (const std::optional<int> level = LevelOf(node)) {
                nodesByLevel[*level].push_back(node.name);
                // The group's size is the height of its tallest mesh, before any node's scale.
                height = std::max(height, node.mesh->LocalBounds().Size().y);
            }
        }
        if (nodesByLevel.empty()) return;

        XmlNode levels = Element("levels");
        float screenHeight = FinestScreenHeight;
        // The map runs from the lowest level up, and the height halves for each level present,
        // whatever its number: levels 0, 1 and 3 get 0.25, 0.125 and 0.0625.
        for (const auto& [level, names] : nodesByLevel) {
            levels.children.push_back(
                Element("Level").Set("screenHeight", fmt::to_string(screenHeight)).Set("renderers", Join(names, ", ")));
            screenHeight /= 2;
        }
        root.children.push_back(Element("LodGroup").Set("size", fmt::to_string(height)));
        root.children.back().children.push_back(std::move(levels));
    }

    std::string m_path;
    Ref<Model> m_model;
    AssetLocation m_location;
};

Ref<Mesh> LoadMesh(const std::string& path) {
    // The last slash divides the path: "Props/Tree/Leaf" asks the model "Props/Tree" for its node
    // "Leaf". Without a slash, model or node the result is null.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    const Ref<Model> model = Assets::Find(path.substr(0, slash), AssetType::Of<Model>()).As<Model>();
    const Model::Node* node = model ? model->FindNode(path.substr(slash + 1)) : nullptr;
    return node ? node->mesh : nullptr;
}

const AssetLoader<Model> g_modelLoader({".glb"}, [](const AssetFile& file) { return Model::FromGlb(file.bytes); });
const DerivedAssetLoader<Mesh> g_meshLoader(&LoadMesh);
const XmlImporter g_objectImporter(".glb", [](const std::string& path) { return ObjectWriter(path).Root(); });

}  // namespace
}  // namespace Engine
