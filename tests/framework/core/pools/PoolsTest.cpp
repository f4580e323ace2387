/*
 * Exercises the pool of scene objects, the controller that finds pools by id, and the simpler
 * pool. Free copies wait switched off under a store, and a copy handed out is recognised later by
 * comparing handles. An empty handle is how a pool says it has nothing to give.
 */
#include <gmock/gmock.h>

#include "framework/core/pools/SceneObjectPoolController.h"
#include "framework/core/pools/SimpleSceneObjectPool.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace Engine;
using namespace KW;

namespace {

class PoolsTest : public Tests::FrameworkTest {
protected:
    Handle<SceneObject> m_template = SceneObject::Create("Dust");
    Handle<Transform> m_store = SceneObject::Create("Store")->GetTransform();
};

}  // namespace

TEST_F(PoolsTest, HandsOutItsCopiesAndGrowsOnlyWhenDynamic) {
    m_template->GetTransform()->SetLocalPosition({1, 2, 3});
    SceneObjectPool pool(m_template, m_store, 2, false);
    const auto oldest = m_store->GetChild(0)->GetSceneObject();
    EXPECT_FALSE(oldest->ActiveSelf());
    EXPECT_EQ(pool.Instantiate(), oldest);
    EXPECT_TRUE(oldest->ActiveInHierarchy());
    EXPECT_FALSE(oldest->GetTransform()->Parent());
    EXPECT_EQ(oldest->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(pool.Instantiate());
    EXPECT_FALSE(pool.Instantiate());

    // The smaller size removes nothing; the call matters for its flag, which lets the pool grow.
    // Both copies are out, so the next request makes a third, and that latest copy is the first
    // one given after the return.
    pool.EnsureSize(1, true);
    const auto newest = pool.Instantiate();
    pool.ReturnAllToPool();
    EXPECT_EQ(m_store->ChildCount(), 3);
    EXPECT_EQ(pool.Instantiate(), newest);
}

TEST_F(PoolsTest, NeverGivesOneCopyToTwoUsers) {
    SceneObjectPool pool(m_template, m_store, 1, false);
    const auto copy = pool.Instantiate();
    pool.ReturnToPool(copy);
    // The second return has to be ignored. If the copy were listed as free twice, both requests
    // below would succeed and two users would share it.
    pool.ReturnToPool(copy);
    pool.ReturnAllToPool();
    EXPECT_EQ(pool.Instantiate(), copy);
    EXPECT_FALSE(pool.Instantiate());
}

TEST_F(PoolsTest, TakesBackHiddenCopiesAndSkipsDestroyedOnes) {
    SceneObjectPool pool(m_template, m_store, 3, false);
    const auto holder = SceneObject::Create("Holder");
    // Switching the holder off hides this copy through its parent, while its own flag stays on.
    // Collecting disabled copies therefore has to look at the whole hierarchy.
    const auto hidden = pool.Instantiate(holder->GetTransform(), {}, NoRotation);
    const auto shown = pool.Instantiate();
    // Two of the three copies have left the store, so its first child is the one still free. It is
    // destroyed behind the pool's back, which is why the last request finds nothing.
    m_store->GetChild(0)->GetSceneObject()->DestroyImmediate();
    holder->SetActive(false);

    pool.ReturnDisabledToPool();
    EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_TRUE(shown->ActiveInHierarchy());
    EXPECT_EQ(pool.Instantiate(), hidden);
    EXPECT_FALSE(pool.Instantiate());
}

TEST_F(PoolsTest, ControllerServesPoolsByIdAndDestroysTheirCopies) {
    const auto controller = Make<SceneObjectPoolController>();
    controller->m_poolsToCreate = {{.m_id = "dust", .m_template = m_template}};
    m_store->GetSceneObject()->Attach(controller);

    const auto copy = SceneObjectPoolController::Instance()->Instantiate("dust");
    // Destroying through the controller gives the copy back to its pool, so the same handle is
    // served again. An object from no pool is refused with an assertion and left as it was.
    controller->Destroy(copy);
    EXPECT_EQ(controller->Instantiate("dust"), copy);
    const auto stranger = SceneObject::Create("Stranger");
    controller->Destroy(stranger);
    EXPECT_EQ(TakeAssertions("Only a pool's copy"), 1);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_FALSE(controller->Instantiate("smoke"));
    EXPECT_EQ(TakeErrors("smoke"), 1);
    EXPECT_FALSE(controller->EnsurePool("lost", "No/Such/Template", 2, true)->Instantiate());
    EXPECT_EQ(TakeAssertions("Couldnt find No/Such/Template"), 1);
    EXPECT_EQ(TakeAssertions("template is missing"), 2);

    controller->Destroy();
    Step(2);
    EXPECT_FALSE(copy);
}

TEST_F(PoolsTest, SimplePoolGrowsAndIsToppedUpToTwiceItsSize) {
    SimpleSceneObjectPool pool;
    pool.Init(m_store, m_template, 2);
    EXPECT_FALSE(m_template->ActiveSelf());
    const auto row = SceneObject::Create("Row")->GetTransform();
    const auto first = pool.GetFreeGO(row), second = pool.GetFreeGO(row, false), third = pool.GetFreeGO(row);
    EXPECT_THAT(pool.Allocated(), testing::ElementsAre(first, second, third));
    EXPECT_TRUE(third->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());

    // Initialising again takes back the three copies in use and adds one, reaching 4, twice the
    // size of 2.
    pool.Init(m_store, 2);
    EXPECT_TRUE(pool.Allocated().empty());
    EXPECT_FALSE(third->ActiveSelf());
    EXPECT_EQ(m_store->ChildCount(), 4);
    EXPECT_EQ(pool.GetFreeGO(row), first);
}
