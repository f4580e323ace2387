/*
 * Turns the bytes of a binary glTF file into a Model in the engine's mirrored space.
 * Model::FromGlb looks for the bytes among the models it has kept, and only on a miss has
 * GltfReader parse and read them; either way the caller gets a copy. The reader takes the nodes
 * with their meshes and skins first, then links parents, then reads clips, because a clip's tracks
 * are named by paths that need the finished parents. A failed check throws, so a half-read model
 * is neither returned nor kept.
 */
#include "engine/render/mesh/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/render/mesh/Mesh.h"

namespace Engine {
namespace {

// glTF is right-handed, so everything is mirrored in x on the way in.
constexpr Vector3 Mirror{-1, 1, 1};
// In the order x, y, z, w. Mirroring in x keeps turns about x and reverses those about y and z:
// (0, 0.6, 0, 0.8) becomes (0, -0.6, 0, 0.8).
constexpr Vector4 MirrorRotation{1, -1, -1, 1};

void Require(bool condition, const char* fault) {
    if (!condition) throw std::runtime_error(fault);
}

template <class T>
float ReadAs(const unsigned char* bytes, bool normalized) {
    T value;
    // Copied rather than cast, because the bytes need not be aligned for T.
    std::memcpy(&value, bytes, sizeof value);
    // A normalized byte of 51 becomes 51 / 255 = 0.2; otherwise it stays 51.
    return static_cast<float>(value) / (normalized ? static_cast<float>(std::numeric_limits<T>::max()) : 1);
}

float ReadNumber(const unsigned char* bytes, const tinygltf::Accessor& accessor) {
    // Floats and 32-bit integers are taken as they are, whatever the accessor's normalized flag
    // says.
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return ReadAs<float>(bytes, false);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadAs<std::uint8_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadAs<std::uint16_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadAs<std::uint32_t>(bytes, false);
        default: throw std::runtime_error("signed integers are not read");
    }
}

/// Each item's numbers in rows of four, as ReadNumber reads them one by one, for the kinds of number that it reads.
template <class T>
void AppendRows(const unsigned char* item, std::size_t count, std::size_t stride, int numbers, bool normalized,
                std::vector<Vector4>& rows) {
    const float divisor = normalized ? static_cast<float>(std::numeric_limits<T>::max()) : 1;
    for (std::size_t left = count; left > 0; --left, item += stride) {
        for (int i = 0; i < numbers; ++i) {
            // Each fourth number opens a new row, so the three numbers 5, 6, 7 end up as (5, 6, 7,
            // 1).
            if (i % 4 == 0) rows.emplace_back(0, 0, 0, 1);
            T value;
            std::memcpy(&value, item + static_cast<std::size_t>(i) * sizeof(T), sizeof value);
            rows.back()[i % 4] = static_cast<float>(value) / divisor;
        }
    }
}

// The parser leaves the list empty for a property that the file omits, and then the whole fallback
// is returned.
Vector4 ToVector(const std::vector<double>& numbers, Vector4 fallback) {
    for (int i = 0; i < std::min<int>(std::ssize(numbers), 4); ++i) fallback[i] = static_cast<float>(numbers[i]);
    return fallback;
}

std::shared_ptr<const tinygltf::Model> Parse(std::string_view bytes) {
    auto file = std::make_shared<tinygltf::Model>();
    tinygltf::TinyGLTF parser;
    std::string error, warning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Warnings are collected but do not stop the load.
    if (!parser.LoadBinaryFromMemory(file.get(), &error, &warning, data, static_cast<unsigned>(bytes.size())))
        throw std::runtime_error("the model is damaged: " + error);
    return file;
}

/// A model whose meshes are its own, with the same triangles, shapes and bind poses. A mesh holds its geometry on the
/// GPU, which a game started again on its window draws with a context of its own, and a renderer may reshape the one
/// that it draws, so no two loads share one.
Ref<Model> CopyOf(const Model& model) {
    // The copied nodes still refer to the original's meshes until the loop gives each a new one.
    Ref<Model> copy = Make<Model>(model);
    for (Model::Node& node : copy->nodes) {
        if (!node.mesh) continue;
        const Mesh& original = *node.mesh;
        node.mesh = Make<Mesh>(original.Data());
        // The constructor takes the triangles alone, so every other public field of Mesh has to be
        // carried over by hand here.
        node.mesh->blendShapes = original.blendShapes;
        node.mesh->bindPoses = original.bindPoses;
    }
    return copy;
}

class GltfReader {
public:
    explicit GltfReader(std::string_view bytes) : m_parsed(Parse(bytes)), m_file(*m_parsed) {}

    Ref<Model> Read() const {
        Ref<Model> model = Make<Model>();
        // Nodes keep the file's order, so a glTF node index is also an index into the model's
        // nodes. Children, bones and animation targets rely on this.
        for (const tinygltf::Node& node : m_file.nodes) {
            Require(!node.name.empty() && !model->FindNode(node.name), "each node needs a name of its own");
            model->nodes.push_back(ReadNode(node));
        }
        LinkNodes(*model);
        for (const tinygltf::Animation& animation : m_file.animations)
            model->clips.push_back(ReadClip(animation, *model));
        return model;
    }

private:
    /// A matrix gives four rows; a row of fewer than four numbers ends as 0, 0, 0, 1 does.
    std::vector<Vector4> Rows(int index) const {
        const tinygltf::Accessor& accessor = m_file.accessors.at(index);
        Require(!accessor.sparse.isSparse, "sparse data is not read");
        // An accessor without a buffer view has the index -1, for which at() throws.
        const tinygltf::BufferView& view = m_file.bufferViews.at(accessor.bufferView);
        const std::vector<unsigned char>& buffer = m_file.buffers.at(view.buffer).data;
        const int numbers = tinygltf::GetNumComponentsInType(accessor.type);
        const int numberSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        const int stride = accessor.ByteStride(view);
        // Huge counts and offsets are turned away before they enter the sums below, where they
        // could wrap around and pass the later check.
        Require(stride > 0 && std::max({accessor.count, accessor.byteOffset, view.byteOffset}) <= buffer.size(),
                "data lies outside the file");

        std::vector<Vector4> rows;
        // T appears in no parameter and cannot be deduced, hence the explicit operator() calls
        // below.
        const auto append = [&]<class T>(bool normalized) {
            // The last number lies furthest into the buffer.
            const std::size_t first = view.byteOffset + accessor.byteOffset;
            // Three items of three floats, 12 bytes apart from byte 100, give 100 + 24 + 8 = 132,
            // so the buffer must have at least 136 bytes.
            const std::size_t last = first + (accessor.count - 1) * stride + (numbers - 1) * sizeof(T);
            Require(last + sizeof(T) <= buffer.size(), "data lies outside the file");
            // Rounded up: 3 numbers take one row and 16 take four.
            rows.reserve(accessor.count * static_cast<std::size_t>((numbers + 3) / 4));
            AppendRows<T>(buffer.data() + first, accessor.count, stride, numbers, normalized, rows);
        };
        // An empty accessor must not get to append, where count - 1 would wrap around.
        if (numbers > 0 && accessor.count > 0) {
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: append.template operator()<float>(false); return rows;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    append.template operator()<std::uint8_t>(accessor.normalized);
                    return rows;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                    append.template operator()<std::uint16_t>(accessor.normalized);
                    return rows;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    append.template operator()<std::uint32_t>(false);
                    return rows;
                default: break;
            }
        }
        // Left for accessors with nothing to read, which give no rows, and for kinds of number
        // without a case above, which end in an exception at the first number.
        for (std::size_t item = 0; item < accessor.count; ++item) {
            for (int i = 0; i < numbers; ++i) {
                const std::size_t at =
                    view.byteOffset + accessor.byteOffset + item * stride + static_cast<std::size_t>(i) * numberSize;
                Require(at + numberSize <= buffer.size(), "data lies outside the file");
                if (i % 4 == 0) rows.emplace_back(0, 0, 0, 1);
                rows.back()[i % 4] = ReadNumber(&buffer[at], accessor);
            }
        }
        return rows;
    }

    /// Exactly `count` rows: the attribute's, or the fallback when there is no such attribute.
    std::vector<Vector4> Attribute(const std::map<std::string, int>& attributes, const std::string& name,
                                   std::size_t count, Vector4 fallback) const {
        const auto found = attributes.find(name);
        std::vector<Vector4> rows = found == attributes.end() ? std::vector(count, fallback) : Rows(found->second);
        // Lets AddVertices use one index for all of its lists.
        Require(rows.size() == count, "a mesh's attributes differ in length");
        return rows;
    }

    Model::Node ReadNode(const tinygltf::Node& source) const {
        Require(source.matrix.empty(), "a node's pose must be given as translation, rotation and scale");
        const Vector4 rotation = ToVector(source.rotation, {0, 0, 0, 1}) * MirrorRotation;
        // Scale is not mirrored, since mirroring an axis both before and after scaling along it
        // cancels out.
        Model::Node node{.name = source.name,
                         .position = Vector3(ToVector(source.translation, Vector4(0))) * Mirror,
                         .rotation = Quaternion(rotation.w, rotation.x, rotation.y, rotation.z),
                         .scale = ToVector(source.scale, Vector4(1))};
        if (source.mesh >= 0) ReadMesh(m_file.meshes.at(source.mesh), node);
        // ReadSkin writes into the mesh that ReadMesh has just made, so it must come second. A
        // skin on a node without a mesh is ignored.
        if (source.mesh >= 0 && source.skin >= 0) ReadSkin(m_file.skins.at(source.skin), node);
        return node;
    }

    // The file lists children, while the model stores parents. Each link is checked before it is
    // made, so the parent chains never form a loop, on which PathOf would recurse without end.
    void LinkNodes(Model& model) const {
        for (int parent = 0; parent < std::ssize(m_file.nodes); ++parent) {
            for (int child : m_file.nodes[parent].children) {
                // The walk starts at the parent itself, which also catches a node that lists
                // itself as a child.
                for (int above = parent; above >= 0; above = model.nodes[above].parent)
                    Require(above != child, "a node is its own ancestor");
                model.nodes.at(child).parent = parent;
            }
        }
    }

    // Each primitive becomes one part with one material. Neighbours with the same attributes share
    // their vertices: when two parts use the same 100 vertices, the second adds nothing but
    // indices.
    void ReadMesh(const tinygltf::Mesh& source, Model::Node& node) const {
        MeshData data;
        std::vector<BlendShape> shapes = NamedShapes(source);
        const tinygltf::Primitive* previous = nullptr;
        std::uint32_t firstVertex = 0;
        for (const tinygltf::Primitive& part : source.primitives) {
            Require(part.mode == TINYGLTF_MODE_TRIANGLES && part.indices >= 0, "only indexed triangles are read");
            // The first part's start at 0 is implied, so parts of 30 and 12 indices give
            // partStarts of {30}.
            if (previous) data.partStarts.push_back(static_cast<int>(data.indices.size()));
            // Only the primitive just before is compared; the same attributes further back are
            // added again.
            if (!previous || previous->attributes != part.attributes) {
                firstVertex = static_cast<std::uint32_t>(data.vertices.size());
                AddVertices(part, data, shapes);
            }
            AddTriangles(part, firstVertex, data);
            node.materials.push_back(part.material >= 0 ? m_file.materials.at(part.material).name
                                                        : "Materials/Default");
            previous = &part;
        }
        node.mesh = Make<Mesh>(std::move(data));
        node.mesh->blendShapes = std::move(shapes);
    }

    static std::vector<BlendShape> NamedShapes(const tinygltf::Mesh& source) {
        // The first primitive's targets set the number of shapes for the whole mesh. A mesh
        // without primitives throws here.
        std::vector<BlendShape> shapes(source.primitives.at(0).targets.size());
        if (!source.extras.Has("targetNames")) return shapes;
        const tinygltf::Value& names = source.extras.Get("targetNames");
        // Shapes beyond the list of names keep an empty name, and surplus names are ignored.
        for (std::size_t i = 0; i < std::min(shapes.size(), names.ArrayLen()); ++i)
            shapes[i].name = names.Get(static_cast<int>(i)).Get<std::string>();
        return shapes;
    }

    void AddVertices(const tinygltf::Primitive& part, MeshData& data, std::vector<BlendShape>& shapes) const {
        // Positions are the one attribute that must be there; their number is what the others are
        // held to.
        const std::vector<Vector4> positions = Rows(part.attributes.at("POSITION"));
        const std::size_t count = positions.size();
        const auto normals = Attribute(part.attributes, "NORMAL", count, {0, 1, 0, 0});
        const auto uvs = Attribute(part.attributes, "TEXCOORD_0", count, Vector4(0));
        const auto colors = Attribute(part.attributes, "COLOR_0", count, Vector4(1));
        const auto bones = Attribute(part.attributes, "JOINTS_0", count, Vector4(0));
        const auto weights = Attribute(part.attributes, "WEIGHTS_0", count, Vector4(0));
        for (std::size_t i = 0; i < count; ++i) {
            // The v axis is flipped, so 0.25 becomes 0.75. Bones are clamped to what a byte holds:
            // an index of 300 becomes 255, which ReadSkin then refuses, where a plain conversion
            // would wrap it to 44 and could name a wrong bone.
            data.vertices.push_back({Vector3(positions[i]) * Mirror, Vector3(normals[i]) * Mirror,
                                     Vector2(uvs[i].x, 1 - uvs[i].y),
                                     ToPixel({colors[i].r, colors[i].g, colors[i].b, colors[i].a}),
                                     glm::clamp(bones[i], 0.0f, 255.0f), weights[i]});
        }
        // Offsets are added for exactly the vertices added above, so a shape's list keeps the
        // length and order of the mesh's vertices. A target without positions adds zeros, and a
        // part with fewer targets than the first throws.
        for (std::size_t shape = 0; shape < shapes.size(); ++shape)
            for (const Vector4& offset : Attribute(part.targets.at(shape), "POSITION", count, Vector4(0)))
                shapes[shape].offsets.push_back(Vector3(offset) * Mirror);
    }

    void AddTriangles(const tinygltf::Primitive& part, std::uint32_t firstVertex, MeshData& data) const {
        const std::vector<Vector4> corners = Rows(part.indices);
        // Fronts run counter-clockwise in glTF and clockwise in MeshData, so the last two corners
        // change places: 4, 5, 6 is stored as 4, 6, 5. One or two indices left over at the end are
        // dropped.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            for (std::size_t corner : {i, i + 2, i + 1}) data.indices.push_back(firstVertex + ToInt(corners[corner].x));
    }

    void ReadSkin(const tinygltf::Skin& skin, Model::Node& node) const {
        // glTF stores matrices column by column, so each row read here is a column, and bone 2
        // takes rows 8 to 11. A skin that names no matrices has the index -1 and throws.
        const std::vector<Vector4> columns = Rows(skin.inverseBindMatrices);
        Require(skin.joints.size() <= Mesh::MaxBones, "a mesh has too many bones");
        const Matrix4 mirror = Compose(Vector3(0), NoRotation, Mirror);
        for (std::size_t i = 0; i < skin.joints.size(); ++i) {
            // Later code looks nodes up by these indices without a check of its own.
            Require(skin.joints[i] >= 0 && skin.joints[i] < std::ssize(m_file.nodes), "a bone is not a node");
            const Matrix4 pose(columns.at(4 * i), columns.at(4 * i + 1), columns.at(4 * i + 2), columns.at(4 * i + 3));
            // The right-hand mirror takes a vertex back to the file's space, the pose takes it to
            // the bone's, and the left-hand mirror brings the result into the engine's.
            node.mesh->bindPoses.push_back(mirror * pose * mirror);
        }
        node.bones = skin.joints;
        // All four bones are checked, even those with a weight of zero.
        for (const Vertex& vertex : node.mesh->Data().vertices)
            for (int i = 0; i < 4; ++i) Require(vertex.bones[i] < skin.joints.size(), "a vertex names no bone");
    }

    ModelClip ReadClip(const tinygltf::Animation& animation, const Model& model) const {
        ModelClip clip{animation.name};
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            ModelTrack track = ReadTrack(animation.samplers.at(channel.sampler), channel.target_path);
            track.path = model.PathOf(channel.target_node);
            // The longest track decides: tracks that end at 1.5 and 2 seconds make a clip of 2.
            // ReadTrack refuses a track without keys, so back() has a key to return.
            clip.length = std::max(clip.length, track.times.back());
            clip.tracks.push_back(std::move(track));
        }
        return clip;
    }

    ModelTrack ReadTrack(const tinygltf::AnimationSampler& sampler, const std::string& channel) const {
        ModelTrack track{.isStepped = sampler.interpolation == "STEP"};
        Vector4 mirror(1);
        if (channel == "translation") {
            mirror = Vector4(Mirror, 1);
        } else if (channel == "rotation") {
            track.channel = ModelTrack::eChannel::Rotation;
            mirror = MirrorRotation;
        } else {
            // The channel that animates blend shape weights in glTF is refused here too.
            Require(channel == "scale", "a clip can only move, turn and scale nodes");
            track.channel = ModelTrack::eChannel::Scale;
        }
        const std::vector<Vector4> times = Rows(sampler.input);
        const std::vector<Vector4> values = Rows(sampler.output);
        track.times.reserve(times.size());
        track.values.reserve(values.size());
        for (const Vector4& time : times) track.times.push_back(time.x);
        for (const Vector4& value : values) track.values.push_back(value * mirror);
        // This also turns away cubic splines, which store three values for each key.
        Require(!track.times.empty() && track.times.size() == track.values.size(), "a key needs exactly one value");
        return track;
    }

    // m_file refers to what m_parsed owns, and members are initialised in the order of
    // declaration, so m_parsed has to stay first.
    std::shared_ptr<const tinygltf::Model> m_parsed;
    const tinygltf::Model& m_file;
};

}  // namespace

Ref<Model> Model::FromGlb(std::string_view bytes) {
    // Parsing and reading are all of what loading a model costs, and a game started again in the same process loads
    // the same files again: the last few models read are kept, by their files' bytes, and each load is given a copy.
    // A Ref counts for one thread at a time, so the kept models are only reached under the lock.
    struct Kept {
        // A copy, as the view passed in need not outlive the call.
        std::string bytes;
        Ref<const Model> model;
    };
    constexpr std::size_t kKept = 8;
    static std::mutex mutex;
    static std::deque<Kept> kept;
    const std::scoped_lock lock(mutex);
    auto found = std::ranges::find(kept, bytes, &Kept::bytes);
    if (found == kept.end()) {
        // Reading comes before dropping, so a file that throws leaves the kept models as they
        // were.
        Ref<const Model> read = GltfReader(bytes).Read();
        // The model read longest ago goes first. A hit does not move an entry back, however often
        // it is used.
        if (kept.size() == kKept) kept.pop_front();
        kept.push_back({std::string(bytes), std::move(read)});
        // Adding to a deque invalidates its iterators, so the old one cannot be used.
        found = std::prev(kept.end());
    }
    // Still under the lock, since another call could drop this entry during the copying.
    return CopyOf(*found->model);
}

// The result points into the node list and is no longer valid once that list grows.
const Model::Node* Model::FindNode(std::string_view name) const {
    const auto found = std::ranges::find(nodes, name, &Node::name);
    return found == nodes.end() ? nullptr : &*found;
}

const ModelClip* Model::FindClip(std::string_view name) const {
    const auto found = std::ranges::find(clips, name, &ModelClip::name);
    return found == clips.end() ? nullptr : &*found;
}

// Recurses up to the top node and adds names on the way back, as in "Body/Arm/Hand". An index
// outside the list throws.
std::string Model::PathOf(int node) const {
    const Node& last = nodes.at(node);
    return last.parent < 0 ? last.name : PathOf(last.parent) + "/" + last.name;
}

}  // namespace Engine
