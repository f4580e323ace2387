/*
 * Checks the camera's conversions between world, screen and ray, the choice of the main camera,
 * and drawing without a display. Expected pixels assume a 1280 by 720 screen with its origin at
 * the bottom left.
 */
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using CameraTest = Tests::EngineTest;

Handle<Camera> MakeCamera(std::string_view xml) { return Tests::InstantiateXml(xml)->GetComponent<Camera>(); }

TEST_F(CameraTest, ProjectsOntoPixelsFromTheBottomLeft) {
    const auto camera = MakeCamera(R"(<Object position="0 0 -10"><Camera fieldOfView="90"/></Object>)");
    // At 90 degrees and 10 units away, half the view is 10 units or 360 pixels high. 5 units are
    // thus 180 pixels, giving 640+180 and 360+180; z is the depth of 10.
    EXPECT_LT(Length(camera->WorldToScreenPoint({5, 5, 0}) - Vector3(820, 540, 10)), 0.01f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -12}).z, 0);
}

TEST_F(CameraTest, ConversionsAndRaysAgreeWithWhatIsDrawn) {
    const Vector3 point(6, -1, 9);
    const auto camera =
        MakeCamera(R"(<Object position="1 4 -3" rotation="20 30 5"><Camera viewport="0.5 0 0.5 0.5"/></Object>)");
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 screen = camera->WorldToScreenPoint(point);
        const Vector4 clip = camera->GetView().viewProjection * Vector4(point, 1);
        const Ray ray = camera->ScreenPointToRay(screen);

        // The viewport covers x 640 to 1280 and y 0 to 360, so its centre is (960, 180) and clip
        // coordinates scale by (320, 180).
        EXPECT_LT(Length(Vector2(960, 180) + Vector2(clip) / clip.w * Vector2(320, 180) - Vector2(screen)), 0.01f);
        EXPECT_LT(Length(camera->ScreenToWorldPoint(screen) - point), 0.001f);
        EXPECT_LT(Length(ray.PointAt(Length(point - ray.origin)) - point), 0.001f);
    }
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneWithTheTag) {
    // Made first and untagged, this camera must not be taken for the main one, even once the other
    // is disabled.
    MakeCamera("<Object><Camera/></Object>");
    const auto main = MakeCamera(R"(<Object tag="MainCamera"><Camera/></Object>)");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, DrawsNothingAndFailsNothingHeadless) {
    const auto camera = MakeCamera(R"(<Object><Camera/><Instance of="Models/TestFigure" position="0 0 3"/></Object>)");
    camera->targetTexture = Make<RenderTexture>(8, 4);
    camera->Render();
    Graphics::Clear(*camera->targetTexture);

    EXPECT_EQ(camera->Aspect(), 2);
    EXPECT_EQ(camera->targetTexture->ReadPixels().At(4, 2), Pixel(0));
    EXPECT_EQ(Graphics::CaptureScreen().width, 1280);
}

}  // namespace
}  // namespace Engine
