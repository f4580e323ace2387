/*
 * Drives the scroll binders through variables and reads the content's offset back from the scroll
 * view, first for scrolling to an index, then for a reset whose rows live in another list.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using ScrollToElementTest = BindingTest;

TEST_F(ScrollToElementTest, CentresAnItemAsFarAsTheListReachesAndIgnoresIndexesOutsideIt) {
    Load(R"(<Box height="300" anchor="top"><ScrollList spacing="0" items="{rows:count}">
              <Modify path="Viewport/Content">
                <DD_ScrollToElementByIndex variableName="index"/><DD_ResetScrollOnChange variableName="tab"/>
              </Modify>
              <Box height="100"/>
            </ScrollList></Box>)");
    Step();
    Set("rows", 50);
    const auto scrolled = [this] { return First<ScrollView>()->content->AnchoredPosition().y; };
    // Item 20 has its centre at 2050, and half of the 300 view taken off gives 1900. Item 49 would
    // give 4800 but stops at 5000 - 300 = 4700. The indexes -2 and 50 keep the 1900 set before
    // them, so the order matters.
    for (const auto& [index, y] : {std::pair{20, 1900}, {-2, 1900}, {50, 1900}, {49, 4700}}) {
        Set("index", index);
        Step(2);
        EXPECT_EQ(scrolled(), y) << index;
    }
    Set("tab", "other");
    EXPECT_EQ(scrolled(), 0);
}

TEST_F(ScrollToElementTest, ScrollsTheListThatHoldsTheBinderWhenItsItemsComeFromAnotherList) {
    Load(R"(<Box height="300" anchor="top">
              <Column name="Rows" items="{rows:count}"><Box height="100"/></Column>
              <ScrollList spacing="0">
                <Modify path="Viewport/Content">
                  <DD_ResetScrollOnChange variableName="tab" populator="Rows" resetToIndex="20"/>
                </Modify>
                <Box height="5000"/>
              </ScrollList>
            </Box>)");
    Step();
    Set("rows", 50);
    // The rows stand in a plain column, so the offset that moves is that of the list around the
    // binder.
    Set("tab", "other");
    EXPECT_NE(First<ScrollView>()->content->AnchoredPosition().y, 0);
}

}  // namespace
}  // namespace Tests
