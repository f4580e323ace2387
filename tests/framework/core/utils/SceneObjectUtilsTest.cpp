/*
 * Builds small object trees and checks the helpers that search, relayer, replace, fade and measure
 * them. Results are compared by handle, so finding a different object of the same name counts as a
 * failure. The last test covers a snapshot of the loaded materials that is kept between calls.
 */
#include "framework/core/utils/SceneObjectUtils.h"

#include <gmock/gmock.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace KW::SceneObjectUtils;
using testing::ElementsAre;

namespace {

class SceneObjectUtilsTest : public Tests::FrameworkTest {
protected:
    static Handle<Transform> Add(const char* name, const Handle<Transform>& parent = {}) {
        return SceneObject::Create(name, parent)->GetTransform();
    }

    Handle<Transform> m_root = Add("Root");
};

}  // namespace

TEST_F(SceneObjectUtilsTest, SearchesDepthFirstByTrimmedName) {
    const auto branch = Add("Branch", m_root);
    const auto deep = Add(" Ball", branch);
    const auto shallow = Add("Ball", m_root);
    // Spaces are trimmed from both the wanted and the stored name. The deeper Ball wins because
    // Branch was added first and is searched to its end before its sibling.
    EXPECT_EQ(FindChildTransform(m_root, "Ball ", false), deep);
    branch->GetSceneObject()->SetActive(false);
    EXPECT_EQ(FindChildTransform(m_root, "Ball", false), shallow);
    EXPECT_EQ(FindChildTransform(m_root, "Ball", true), deep);
    EXPECT_FALSE(FindChildTransform(m_root, "Root", true));
    // The child's own flag is still on, but its parent is off, so it counts only when inactive
    // children are asked for.
    EXPECT_EQ(GetNumActiveChildren(branch, false), 0);
    EXPECT_EQ(GetNumActiveChildren(branch, true), 1);
}

TEST_F(SceneObjectUtilsTest, ListsNumberedChildrenUpToTheFirstGap) {
    const auto slots = Add("Slots", m_root);
    // Children are made out of order to show that the result goes by number. With 2 missing the
    // list stops there, and 3 is left out.
    const auto one = Add("1", slots), zero = Add("0", slots);
    Add("3", slots);
    EXPECT_THAT(GetNumberedChildren<Transform>(m_root->GetSceneObject()), ElementsAre(zero, one));
}

TEST_F(SceneObjectUtilsTest, MovesOnlyTheDefaultLayer) {
    const auto special = Add("Special", m_root), hidden = Add("Hidden", special);
    special->GetSceneObject()->SetLayer(5);
    hidden->GetSceneObject()->SetLayer(0);
    hidden->GetSceneObject()->SetActive(false);
    // The walk has to pass through Special, which keeps its layer 5, to reach the inactive object
    // on layer 0 below it. The root moves as well, so it is the first one found on layer 9.
    SetDefaultLayersRecursive(m_root, 9);
    EXPECT_EQ(hidden->GetSceneObject()->Layer(), 9);
    EXPECT_EQ(FindSceneObjectOnLayer(m_root->GetSceneObject(), 9), m_root->GetSceneObject());
    EXPECT_EQ(FindSceneObjectOnLayer(m_root->GetSceneObject(), 5), special->GetSceneObject());
}

TEST_F(SceneObjectUtilsTest, ReplacesChildrenOfTheSameName) {
    const auto head = Add("Head", m_root);
    const auto oldHelmet = Add("Helmet", head), hair = Add("Hair", head);
    const auto kit = Add("Kit");
    const auto helmet = Add("Helmet", kit), visor = Add("Visor", kit);
    head->SetLocalPosition({0, 2, 0});
    helmet->SetLocalPosition({0, 0, 1});

    // An unknown target name must leave the kit whole, since the next call still needs its
    // children.
    MoveAndReplaceChildSceneObjects(m_root, "Foot", kit);
    EXPECT_EQ(TakeAssertions("can't find 'Foot' under Root"), 1);

    MoveAndReplaceChildSceneObjects(m_root, "Head", kit);
    // The old helmet leaves the list at once, although its handle empties only after the next
    // step. Helmet keeps its local offset under the new parent: (0, 2, 0) + (0, 0, 1) = (0, 2, 1).
    EXPECT_THAT(head->Children(), ElementsAre(hair, visor, helmet));
    EXPECT_EQ(helmet->Position(), Engine::Vector3(0, 2, 1));
    Step();
    EXPECT_FALSE(oldHelmet);
}

TEST_F(SceneObjectUtilsTest, FadesDescendantsWithoutTouchingTheirSharedMaterial) {
    const auto shared = Engine::Make<Engine::Material>(Engine::Shader::Find("Unlit"));
    shared->SetMainColor({1, 0, 0, 1});
    const auto own = m_root->GetSceneObject()->AddComponent<Engine::MeshRenderer>();
    const auto below = Spawn<Engine::MeshRenderer>("Below", Add("Between", m_root));
    own->SetSharedMaterial(shared);
    below->SetSharedMaterial(shared);

    // The root's own renderer is skipped, and the one below gets a material of its own. Had the
    // shared material been changed, the root would show an alpha of 0.5 too.
    SetMaterialAlpha(m_root->GetSceneObject(), 0.5f);
    EXPECT_EQ(below->SharedMaterial()->MainColor(), (Engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(own->SharedMaterial()->MainColor().a, 1);
}

TEST_F(SceneObjectUtilsTest, PlacesARectangleOnTheScreen) {
    const auto rect = SceneObject::Create<Engine::RectTransform>("Panel")->GetComponent<Engine::RectTransform>();
    // With the pivot at the top left, the position names that corner. The size doubles to 320 by
    // 180, so the lower edge lies at 360 - 180 = 180. On a screen of 1280 by 720 that corner is
    // 0.5, 0.25.
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({160, 90});
    rect->SetLocalScale({2, 2, 1});
    rect->SetPosition({640, 360, 0});
    EXPECT_EQ(RectTransformToScreenSpace(rect), (Engine::Rect{640, 180, 320, 180}));
    EXPECT_EQ(RectTransformToViewportBounds(rect).Min(), Engine::Vector3(0.5f, 0.25f, 0));
    EXPECT_EQ(RectTransformToViewportBounds(rect).Max(), Engine::Vector3(0.75f, 0.5f, 0));
}

TEST_F(SceneObjectUtilsTest, SnapshotsTheMaterialsInMemoryOnlyWhenTheirNumberChanged) {
    EXPECT_TRUE(LoadedMaterials().empty()) << "nothing is taken before the first check";
    CheckForNewMaterials(true);
    const std::size_t before = LoadedMaterials().size();
    auto added = Engine::Make<Engine::Material>(Engine::Shader::Find("Unlit"));
    CheckForNewMaterials(true);
    ASSERT_EQ(LoadedMaterials().size(), before + 1);
    EXPECT_EQ(LoadedMaterials().back(), Engine::Handle<Engine::Material>(added));

    // One gone and one made leave the number as it was, and with it the snapshot.
    added = nullptr;
    const auto replacement = Engine::Make<Engine::Material>(Engine::Shader::Find("Unlit"));
    CheckForNewMaterials(true);
    ASSERT_EQ(LoadedMaterials().size(), before + 1);
    // The snapshot does not keep its materials alive, so a released one reads as an empty handle.
    // Code that walks the list has to allow for such entries.
    EXPECT_FALSE(LoadedMaterials().back()) << "the snapshot still holds the one that went";
    EXPECT_EQ(Engine::Material::Loaded().back(), Engine::Handle<Engine::Material>(replacement));
}
