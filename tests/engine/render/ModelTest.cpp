/*
 * Checks an imported figure as model and as scene object: bones, blend shapes, clips, levels of
 * detail, materials and the errors for damaged assets. Much of it asks that one copy does not
 * affect another, be it an instance in the scene, a material or a second read of the same file.
 * The expected numbers belong to the shared TestFigure model.
 */
#include "engine/render/mesh/Model.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/LodGroup.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Required.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

class ModelTest : public Tests::EngineTest {
protected:
    static Handle<SceneObject> NewFigure() {
        return Instantiate(Handle(Assets::Require<SceneObject>("Models/TestFigure")));
    }

    // Initialised before m_body, which is looked up inside it; the order of these two members
    // matters.
    Handle<SceneObject> m_figure = NewFigure();
    Handle<SkinnedMeshRenderer> m_body = m_figure->GetComponentInChildren<SkinnedMeshRenderer>();
};

TEST_F(ModelTest, EachCopyIsBentByItsOwnBones) {
    const auto other = NewFigure()->GetComponentInChildren<SkinnedMeshRenderer>();
    const Handle<Transform> arm = m_figure->GetTransform()->Find("Hips/Spine/R_Arm");
    EXPECT_LT(Length(arm->Position() - Vector3(0.31f, 1.45f, 0)), 0.001f);

    arm->SetLocalEulerAngles({0, 0, 90});
    // The arm swings from hanging to level, moving the right edge from 0.42 to 0.96. The bounds
    // are those of the bent mesh, and the second figure keeps its own.
    EXPECT_NEAR(m_body->WorldBounds().Max().x, 0.96f, 0.01f);
    EXPECT_NEAR(other->WorldBounds().Max().x, 0.42f, 0.01f);
}

TEST_F(ModelTest, BlendShapesReshapeOneCopy) {
    EXPECT_EQ(m_body->SharedMesh()->blendShapes.at(0).name, "Broad");
    m_body->SetBlendShapeWeight(0, 50);
    // A weight of 50 on Broad widens the figure by a fifth, from 0.42 to about 0.50.
    EXPECT_NEAR(m_body->WorldBounds().Max().x, 0.42f * 1.2f, 0.01f);
    EXPECT_NEAR(NewFigure()->GetComponentInChildren<Renderer>()->WorldBounds().Max().x, 0.42f, 0.01f);
    // Index 1 is refused since the mesh has a single shape, at 0.
    EXPECT_THROW(m_body->SetBlendShapeWeight(1, 50), std::out_of_range);
}

TEST_F(ModelTest, ClipsAreKeysInTheEnginesSpace) {
    const Ref<Model> model = Assets::Require<Model>("Models/TestFigure");
    EXPECT_FLOAT_EQ(model->FindClip("Run")->length, 0.7f);
    const ModelTrack& arm = model->FindClip("Wave")->tracks.at(0);
    const Vector4 key = arm.values.at(0);
    EXPECT_EQ(arm.path, "Hips/Spine/R_Arm");
    // The track keeps x, y, z, w, while Quaternion takes w first.
    EXPECT_LT(Angle(Quaternion(key.w, key.x, key.y, key.z), Euler({0, 0, 125})), 0.1f);
}

TEST_F(ModelTest, EachReadOfAFileHasAModelOfItsOwn) {
    const std::string glb = Tests::Required(
        ReadFile(Tests::Required(Assets::FindFile("Models/TestFigure", {".glb"}), "the model")), "its file");
    const Ref<Model> first = Model::FromGlb(glb);
    const auto meshed =
        std::ranges::find_if(first->nodes, [](const Model::Node& node) { return node.mesh != nullptr; });
    ASSERT_NE(meshed, first->nodes.end());
    // The index finds the same node in the second model, as an iterator would belong to the first.
    const std::size_t node = meshed - first->nodes.begin();
    const Mesh& mesh = *meshed->mesh;
    // These are copies, taken before the first model is spoiled; mesh itself is a reference and
    // changes with it.
    const MeshData data = mesh.Data();
    const Bounds bounds = mesh.LocalBounds();
    const std::vector<BlendShape> shapes = mesh.blendShapes;
    const std::vector<Matrix4> bindPoses = mesh.bindPoses;
    const ModelTrack track = first->clips.at(0).tracks.at(0);

    // Whatever one load does to its model, the next one reads the file as it is.
    meshed->mesh->SetData({});
    meshed->mesh->blendShapes.clear();
    meshed->mesh->bindPoses.clear();
    meshed->position = Vector3(7);
    first->clips.at(0).tracks.at(0).values.clear();
    const Ref<Model> second = Model::FromGlb(glb);

    const Model::Node& again = second->nodes.at(node);
    ASSERT_TRUE(again.mesh);
    EXPECT_NE(again.mesh, meshed->mesh);
    EXPECT_EQ(again.mesh->Data().vertices.size(), data.vertices.size());
    EXPECT_EQ(again.mesh->Data().indices, data.indices);
    EXPECT_EQ(again.mesh->Data().partStarts, data.partStarts);
    EXPECT_EQ(again.mesh->LocalBounds().Min(), bounds.Min());
    EXPECT_EQ(again.mesh->LocalBounds().Max(), bounds.Max());
    ASSERT_EQ(again.mesh->blendShapes.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(again.mesh->blendShapes[i].offsets, shapes[i].offsets);
    EXPECT_EQ(again.mesh->bindPoses, bindPoses);
    EXPECT_NE(again.position, Vector3(7));
    EXPECT_EQ(second->clips.at(0).tracks.at(0).values, track.values);
}

TEST_F(ModelTest, DetailFollowsDistanceUnlessForced) {
    const Handle<Camera> camera = Spawn<Camera>();
    const auto isFineFrom = [&](float distance) {
        camera->GetTransform()->SetPosition({0, 0, -distance});
        // m_body is the fine level's mesh, so whether it is shown tells which level the distance
        // selects.
        return m_body->IsShownIn(camera->GetView());
    };
    EXPECT_TRUE(isFineFrom(3));
    EXPECT_FALSE(isFineFrom(30));
    m_figure->GetComponent<LodGroup>()->ForceLOD(0);
    EXPECT_TRUE(isFineFrom(30));
    m_figure->GetComponent<LodGroup>()->ForceLOD(3);
    EXPECT_FALSE(isFineFrom(3));
    // The camera is still 3 away, where level 0 would be chosen; forcing 3 is held to level 1, the
    // last one.
    EXPECT_EQ(m_figure->GetComponent<LodGroup>()->LevelFor(*camera), 1);
}

TEST_F(ModelTest, AnOwnMaterialLeavesTheSharedOneAlone) {
    const Ref<Material> shared = m_body->SharedMaterial();
    const Color before = shared->MainColor();
    // The first call gives the renderer a copy of its own, which SharedMaterial then returns too;
    // properties not set on it keep the shared values.
    m_body->OwnMaterial()->SetMainColor(Color::Black());

    EXPECT_EQ(shared->MainColor(), before);
    EXPECT_EQ(m_body->OwnMaterial(), m_body->OwnMaterial());
    EXPECT_EQ(m_body->SharedMaterial()->MainColor(), Color::Black());
    EXPECT_EQ(m_body->SharedMaterial()->GetColor("_TrimColor"), shared->GetColor("_TrimColor"));
}

TEST_F(ModelTest, FaultyAssetsAreLoadErrors) {
    const std::string glb = Tests::Required(
        ReadFile(Tests::Required(Assets::FindFile("Models/TestFigure", {".glb"}), "the model")), "its file");
    Tests::WriteAsset("Cut.glb", glb.substr(0, glb.size() / 2));
    // The line break puts the misspelt attribute on the second line, which the error has to name.
    Tests::WriteAsset("Misspelt.xml", "<Material shader=\"Lit\"\n_Colour=\"#FFFFFF\"/>");

    EXPECT_FALSE(Assets::Load<Model>("Cut"));
    EXPECT_EQ(TakeErrors("Cut: the model is damaged"), 1);
    EXPECT_FALSE(Assets::Load<Material>("Misspelt"));
    EXPECT_EQ(TakeErrors("Misspelt.xml:2"), 1);
    // Instantiating XML throws on a fault, here the unknown layer IU, where Load logs an error and
    // returns nothing.
    EXPECT_THROW(Tests::InstantiateXml(R"(<Object><Camera layers="Default, IU"/></Object>)"), AssetError);
}

}  // namespace
}  // namespace Engine
