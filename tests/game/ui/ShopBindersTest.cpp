/*
 * Binds a marker to a list variable and checks that the binder shows it for a list longer than its
 * limit and hides it otherwise.
 */
#include "engine/scene/SceneObject.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using ShopBinders = BindingTest;

TEST_F(ShopBinders, TheMoreOffersMarkerShowsOnlyForALongerListAndEnablesAgainAtEachOne) {
    Load("<Box name='Marker'><DD_ShowMoreStoreOffersCTA variableName='offers' greaterThan='3'/><Box "
         "name='Inside'/></Box>");
    const Handle<SceneObject> marker = Find("Marker");
    const auto offers = [](int count) {
        List list;
        for (int i = 0; i < count; ++i) list.Add(i);
        return list;
    };
    // The limit itself does not count as longer: 3 offers keep the marker hidden, and 4 bring it
    // up.
    Set("offers", offers(3));
    EXPECT_FALSE(marker->ActiveSelf());
    Set("offers", offers(4));
    EXPECT_TRUE(marker->ActiveSelf());
    Set("offers", offers(5));
    EXPECT_TRUE(marker->ActiveSelf());
    Set("offers", "none");
    EXPECT_FALSE(marker->ActiveSelf()) << "anything but a list hides it";
}

}  // namespace
}  // namespace Tests
