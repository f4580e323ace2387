/*
 * Checks how attributes in XML assets become rectangles and how these behave afterwards, when the
 * parent is resized or the rectangle is moved or copied. The fixture instantiates a child in a box
 * of known size and steps a frame, so that sizes taken from content are settled before they are
 * read.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Instantiate.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

class RectTransformTest : public Tests::EngineTest {
protected:
    /// Puts a box with these attributes and content in a parent of 400 by 200, whose bottom left is the origin.
    Handle<RectTransform> Place(const std::string& attributes, const std::string& content = "") {
        m_parent = Tests::InstantiateXml(R"(<Box size="400 200" pivot="0"><Row name="Child" )" + attributes + ">" +
                                         content + "</Row></Box>")
                       ->GetComponent<RectTransform>();
        Step();
        return m_parent->Find("Child").As<RectTransform>();
    }

    Handle<RectTransform> m_parent;
};

TEST_F(RectTransformTest, AssetsPlaceRectanglesByAnchorAndLength) {
    // Insets read left, top, right, bottom. An axis without anchor or length fills the parent, and
    // one with only a length is centred. In the bottom-right case, x is 400 - 8 - 60 + 1 = 333 and
    // y is 8 + 2 = 10. Anchored axes without a length take the 30 by 20 of the content, and "auto"
    // asks for the same in place of the length from size.
    const std::pair<std::string, Rect> cases[] = {
        {"", {0, 0, 400, 200}},
        {R"(inset="10 20 30 40")", {10, 40, 360, 140}},
        {R"(width="100")", {150, 0, 100, 200}},
        {R"(anchor="top" height="50" inset="10")", {10, 140, 380, 50}},
        {R"(size="60 40" inset="8" at="1 2" anchor="bottom-right")", {333, 10, 60, 40}},
        {R"(anchor="top-left")", {0, 180, 30, 20}},
        {R"(anchor="left" size="9" width="auto" height="fill")", {0, 0, 30, 200}},
    };
    for (const auto& [attributes, expected] : cases)
        EXPECT_EQ(Place(attributes, R"(<Box size="30 20"/>)")->ScreenRect({}), expected) << attributes;
    EXPECT_THROW(Place(R"(anchor="middle")"), std::runtime_error);
}

TEST_F(RectTransformTest, ColumnsStretchChildrenThatHaveNoWidth) {
    const auto row = Place("", R"(<Column name="Column" width="fill">
        <Box name="Free" height="10"/><Box name="Fixed" size="50 10"/><Row name="Spaced" minHeight="10"><Spacer/></Row>
        <Box name="Rest" height="fill"/></Column>)");
    const auto sizeOf = [&](const char* path) { return row->Find(path).As<RectTransform>()->GetRect().Size(); };
    // The column names no height and takes it from its content, although one child asks to fill
    // what is left.
    EXPECT_EQ(sizeOf("Column"), Vector2(400, 54));
    EXPECT_EQ(sizeOf("Column/Free"), Vector2(400, 10));
    EXPECT_EQ(sizeOf("Column/Fixed"), Vector2(50, 10));
    EXPECT_EQ(sizeOf("Column/Spaced"), Vector2(400, 10));
}

TEST_F(RectTransformTest, FollowsItsParentAndKeepsItsPlaceWhenMovedOrCopied) {
    const auto child = Place(R"(anchor="right" width="50" inset="10")");
    m_parent->SetSizeDelta({600, 100});
    // The right edge stays 10 from the parent's: 600 - 10 - 50 = 540. The height follows the
    // parent less both insets, 100 - 20 = 80.
    EXPECT_EQ(child->ScreenRect({}), (Rect{540, 10, 50, 80}));

    child->SetLocalPosition(child->LocalPosition() - Vector3(5, 0, 0));
    // The inset already counts as -10, and the move adds -5.
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-15, 0));
    const auto copy = Instantiate(child->GetSceneObject(), m_parent)->GetComponent<RectTransform>();
    EXPECT_EQ(copy->ScreenRect({}), child->ScreenRect({}));

    child->SetInsetAndSizeFromParentEdge(RectTransform::eEdge::Top, 5, 20);
    // Only the vertical axis changes: y is 100 - 5 - 20 = 75, while x keeps the move made above.
    EXPECT_EQ(child->ScreenRect({}), (Rect{535, 75, 50, 20}));
}

}  // namespace
}  // namespace Engine
