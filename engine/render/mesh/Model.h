#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Mesh;

/// Keys for one part of one node's local pose.
struct ModelTrack {
    enum class eChannel { Position, Rotation, Scale };

    std::string path;  ///< From the model's root object: "Hips/Spine".
    eChannel channel = eChannel::Position;
    bool isStepped = false;       ///< Otherwise linear, and spherical for rotations.
    std::vector<float> times;     ///< Seconds.
    std::vector<Vector4> values;  ///< One for each time: x, y, z, and w for a rotation.
};

struct ModelClip {
    std::string name;
    float length = 0;  ///< Seconds.
    std::vector<ModelTrack> tracks;
};

/// The contents of a binary glTF file, in the engine's space.
///
/// The same path is also an object asset, for Instantiate and <Instance of="...">: a root with an object for each node,
/// their renderers, and a LodGroup when nodes are named *_LOD0, *_LOD1... Each mesh is the asset "<path>/<node>".
struct Model : Object {
    struct Node {
        std::string name;  ///< Unique in the model.
        int parent = -1;
        Vector3 position{0};
        Quaternion rotation = NoRotation;
        Vector3 scale{1};
        Ref<Mesh> mesh;
        std::vector<std::string> materials;  ///< Asset paths, one for each part of the mesh.
        std::vector<int> bones;              ///< Nodes, one for each of the mesh's bind poses.
    };

    /// Throws for a file that is damaged, or uses more of the format than the engine reads.
    static Ref<Model> FromGlb(std::string_view bytes);

    const Node* FindNode(std::string_view name) const;
    const ModelClip* FindClip(std::string_view name) const;
    std::string PathOf(int node) const;

    std::vector<Node> nodes;
    std::vector<ModelClip> clips;
};

}  // namespace Engine
