/*
 * Draws small scenes and compares single pixels of the captured screen with colours worked out by
 * hand. The fixture supplies two unlit materials and one camera; the tests add objects from XML
 * and read pixels through At, which maps world units to the screen. Later tests turn to shader
 * warm-up, the textures and programs it may touch, and debug lines.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureMemory.h"
#include "engine/render/effects/DebugLines.h"
#include "engine/render/effects/TrailRenderer.h"
#include "tests/support/engine/GraphicsTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using Tests::IsPixel;

/// The camera shows 100 pixels to the unit, with the origin in the middle, on blue.
class Drawing : public Tests::GraphicsTest {
protected:
    // Member initializers run before this body, so the camera's XML must not name Flat or Glass.
    Drawing() {
        Tests::WriteAsset("Flat.xml", R"(<Material shader="Unlit"/>)");
        Tests::WriteAsset("Glass.xml", R"(<Material shader="Unlit" blend="Alpha"/>)");
    }

    static Handle<SceneObject> Add(std::string_view objects) {
        return Tests::InstantiateXml(fmt::format("<Object>{}</Object>", objects));
    }
    // The attributes go on the object and the material name on its renderer. A quad without
    // attributes is one unit wide, white and faces the camera.
    static Handle<SceneObject> AddQuad(std::string_view attributes, std::string_view material = "Flat") {
        return Tests::InstantiateXml(
            fmt::format(R"(<Object {}><MeshRenderer primitive="Quad" material="{}"/></Object>)", attributes, material));
    }
    // Each call captures the screen afresh, so a change shows without a Step. The point (-6, -3)
    // is pixel (40, 60), for example.
    static Pixel At(float x, float y) {
        return Graphics::CaptureScreen().At(FloorToInt(640 + 100 * x), FloorToInt(360 + 100 * y));
    }

    // An orthographicSize of 3.6 is half the view's height: 7.2 units over 720 pixels give 100 to
    // the unit.
    Handle<Camera> m_camera = Add(R"(<Object position="0 0 -10">
        <Camera orthographic="true" orthographicSize="3.6" backgroundColor="0 0 1" layers="Default, Outline"/></Object>)")
                                  ->GetComponentInChildren<Camera>();
};

TEST_F(Drawing, NearHidesFarAndGlassBlendsFromTheBack) {
    AddQuad(R"(position="0 0 -2" color="0 1 0 0.5")", "Glass");
    AddQuad(R"(position="0 0 1" color="1 1 1")");
    AddQuad(R"(color="0 0 0")");
    const auto red = AddQuad(R"(position="0 0 -1" color="1 0 0 0.5")", "Glass");
    // The black quad hides the white one. Red at half strength over black gives 128, then the
    // nearer green halves it to 64 and adds 128 of its own.
    EXPECT_THAT(At(0, 0), IsPixel(64, 128, 0));
    red->GetComponent<Renderer>()->sortingOrder = 1;
    EXPECT_THAT(At(0, 0), IsPixel(128, 64, 0));
}

TEST_F(Drawing, SkipsOtherLayersBackFacesAndWhatIsOutOfSight) {
    AddQuad(R"(layer="UI")");
    AddQuad(R"(rotation="0 180 0")");
    // This quad covers 6.5 to 7.5 while the view ends at 6.4, so it is the one culled; the next
    // covers 6 to 7 and reaches in.
    AddQuad(R"(position="7 0 0")");
    // A negative scale reverses the winding, which must not turn the front into a back face.
    AddQuad(R"(position="6.5 0 0" scale="-1 1 1")");
    EXPECT_THAT(At(0, 0), IsPixel(0, 0, 255));
    EXPECT_THAT(At(6.2f, 0), IsPixel(255, 255, 255));
    EXPECT_EQ(Gpu::Stats().culledRenderers, 1);
    EXPECT_EQ(Gpu::Stats().drawCalls, 2);
    EXPECT_EQ(Gpu::Stats().bufferUploads, 0);
}

TEST_F(Drawing, CamerasDrawByDepthIntoTheirViewportsAndTextures) {
    const auto inset = Add(R"(<Camera backgroundColor="1 0 0" viewport="0 0 0.25 0.25" depth="1" layers="UI"/>)")
                           ->GetComponent<Camera>();
    EXPECT_THAT(At(-6, -3), IsPixel(255, 0, 0));
    EXPECT_THAT(At(-6, 3), IsPixel(0, 0, 255));

    inset->targetTexture = Make<RenderTexture>(64, 64);
    AddQuad("")->GetComponent<Renderer>()->OwnMaterial()->SetMainTexture(inset->targetTexture);
    // The inset fills the lower left quarter of each side of the texture; this point lies a tenth
    // in from the quad's left and lower edges.
    EXPECT_THAT(At(-0.4f, -0.4f), IsPixel(255, 0, 0));
    EXPECT_THAT(At(-6, -3), IsPixel(0, 0, 255));

    inset->SetEnabled(false);
    inset->backgroundColor = {0, 1, 0, 1};
    // A disabled camera leaves its texture as it last was, until Render is called on it.
    EXPECT_THAT(At(-0.4f, -0.4f), IsPixel(255, 0, 0));
    inset->Render();
    EXPECT_THAT(At(-0.4f, -0.4f), IsPixel(0, 255, 0));
}

TEST_F(Drawing, TheSunLightsWhatFacesIt) {
    // The light shines along +x, so the sphere's left side faces it. The right side gets only the
    // halfway mix of green sky and black ground, 128.
    Add(R"(<Object rotation="0 90 0"><Light color="1 0 0" skyColor="0 1 0" groundColor="0 0 0"/></Object>
           <Object scale="2"><MeshRenderer primitive="Sphere"/></Object>)");
    EXPECT_GT(At(-0.9f, 0).r, 200);
    EXPECT_THAT(At(0.9f, 0), IsPixel(0, 128, 0));
    EXPECT_GT(At(0, 0.9f).g, 220);
}

TEST_F(Drawing, ASkinFollowsItsBones) {
    const auto figure = Add(R"(<Instance of="Models/TestFigure" name="Figure"/>)");
    // At first the arm hangs, leaving this point blue; turned by 90 degrees it reaches out over
    // it.
    EXPECT_THAT(At(0.9f, 1.45f), IsPixel(0, 0, 255));
    figure->GetTransform()->Find("Figure/Hips/Spine/R_Arm")->SetLocalEulerAngles({0, 0, 90});
    const Pixel hand = At(0.9f, 1.45f);
    EXPECT_GT(hand.r, hand.b);
}

TEST_F(Drawing, ALineKeepsItsWidthRoundCornersAndShowsEveryStop) {
    // The line is 8 units long, so x = 0 lies at its middle, on the red stop. The doubled point
    // makes a piece of no length, which must not spoil the corner.
    Add(R"(<LineRenderer positions="-4 0 0, 2 0 0, 2 0 0, 2 2 0" width="0.4" gradient="0 #FFFFFF, 0.5 #FF0000, 1 #FFFFFF"/>)");
    EXPECT_THAT(At(0, 0.15f), IsPixel(255, 0, 0));
    EXPECT_THAT(At(0, 0.25f), IsPixel(0, 0, 255));
    // This point is 0.21 from the corner, past the half width of 0.2, so the joint must run to a
    // point; a round one would miss it.
    EXPECT_EQ(At(2.15f, -0.15f).r, 255);
}

TEST_F(Drawing, ATrailFadesBehindItsObject) {
    const auto trail = Add(R"(<TrailRenderer lifetime="0.5"/>)");
    Step();
    trail->GetTransform()->SetPosition({4, 0, 0});
    Step();
    EXPECT_THAT(At(2, 0), IsPixel(255, 255, 255));
    StepSeconds(0.6);
    EXPECT_THAT(At(2, 0), IsPixel(0, 0, 255));
}

TEST_F(Drawing, AStoppedTrailNoLongerReachesItsObjectAndFadesOut) {
    const auto trail = Add(R"(<TrailRenderer lifetime="0.5" spacing="0.1"/>)");
    Step();
    trail->GetTransform()->SetPosition({2, 0, 0});
    Step();
    trail->GetComponent<TrailRenderer>()->emitting = false;
    // Caught far away: the streak stays where it was laid, and does not stretch after the object.
    trail->GetTransform()->SetPosition({-4, 0, 0});
    Step();
    EXPECT_THAT(At(1, 0), IsPixel(255, 255, 255));
    EXPECT_THAT(At(-2, 0), IsPixel(0, 0, 255));
    StepSeconds(0.6);
    EXPECT_THAT(At(1, 0), IsPixel(0, 0, 255));
}

TEST_F(Drawing, AnOutlineRingsOnlyItsLayersAndShowsThroughUnlessDepthTested) {
    Add(R"(<OutlineEffect layers="Outline" color="1 0 0 0.5" width="10"/>
           <Object scale="2" layer="Outline"><MeshRenderer primitive="Sphere" material="Flat"/></Object>)");
    AddQuad(R"(position="-1 0 -3" color="0 0 0")");
    EXPECT_THAT(At(0.95f, 0), IsPixel(255, 255, 255));
    // The sphere's edge is 100 pixels from the middle and the ring covers the next 10. Half red
    // over blue gives (128, 0, 128); over the black quad only red is left.
    EXPECT_THAT(At(1.05f, 0), IsPixel(128, 0, 128));
    EXPECT_THAT(At(1.15f, 0), IsPixel(0, 0, 255));
    EXPECT_THAT(At(-1.05f, 0), IsPixel(128, 0, 0));
    RenderSettings::Get().outlineDepthTest = true;
    EXPECT_THAT(At(-1.05f, 0), IsPixel(0, 0, 0));
}

TEST_F(Drawing, EdgesAreSmoothedByEitherMeans) {
    AddQuad(R"(rotation="0 0 20")");
    const auto blendedPixels = [] {
        // The quad is white on blue, so red is 0 or 255 unless an edge was blended.
        return std::ranges::count_if(Graphics::CaptureScreen().pixels, [](Pixel p) { return p.r > 30 && p.r < 220; });
    };
    EXPECT_EQ(blendedPixels(), 0);
    RenderSettings::Get().antiAliasing = 4;
    EXPECT_GT(blendedPixels(), 100);
    // Multisampling goes off again, so the second count rests on post-processing alone.
    RenderSettings::Get().antiAliasing = 0;
    m_camera->postProcessing = true;
    EXPECT_GT(blendedPixels(), 100);
}

TEST_F(Drawing, APostProcessingWarmUpLeavesTheFramesAfterItAsTheyWere) {
    AddQuad(R"(rotation="0 0 20")");
    for (const bool postProcessed : {false, true}) {
        m_camera->postProcessing = postProcessed;
        const Bitmap expected = Graphics::CaptureScreen();
        Graphics::WarmUpPostProcessing();
        EXPECT_TRUE(Graphics::CaptureScreen().pixels == expected.pixels) << postProcessed;
    }
}

TEST_F(Drawing, AWarmUpNamesWhatItCannotFind) {
    for (const char* collection : {"ShaderVariants/Frontend", "ShaderVariants/InGame"}) {
        Graphics::WarmUp(collection);
        EXPECT_EQ(TakeErrors(""), 0) << collection;
    }
    Tests::WriteAsset("ShaderVariants/Menu.txt", "Flat\nMaterials/Nothing\n");
    Graphics::WarmUp("ShaderVariants/Menu");
    EXPECT_EQ(TakeErrors("ShaderVariants/Menu: there is no material or folder Materials/Nothing"), 1);
    Graphics::WarmUp("ShaderVariants/Match");
    EXPECT_EQ(TakeErrors("There is no shader-variant collection ShaderVariants/Match"), 1);
    // Its programs are compiled already: a warmed collection is not read again, as each match would otherwise.
    Tests::WriteAsset("ShaderVariants/Menu.txt", "Flat\nMaterials/Elsewhere\n");
    Graphics::WarmUp("ShaderVariants/Menu");
    EXPECT_EQ(TakeErrors(""), 0);
    Graphics::WarmUp("ShaderVariants/Match");
    EXPECT_EQ(TakeErrors("There is no shader-variant collection ShaderVariants/Match"), 1) << "nor warmed";
}

TEST_F(Drawing, AWarmUpKeepsTheShadersItCompiledForLaterMaterials) {
    Tests::WriteAsset("ShaderVariants/Menu.txt", "Flat\nGlass\n");
    Graphics::WarmUp("ShaderVariants/Menu");
    // The handle does not keep the shader loaded, so it stays valid after the unload only if the
    // warm-up holds on to it.
    const Handle<Shader> unlit = Assets::Require<Shader>("Shaders/Unlit");
    Assets::UnloadUnused();
    ASSERT_TRUE(unlit) << "a material loaded after the warm-up would compile the program again";
    EXPECT_EQ(Assets::Require<Shader>("Shaders/Unlit").Get(), unlit.Get());
}

TEST_F(Drawing, EveryShaderCompilesWithItsSwitchesOffAndOn) {
    const int uploads = Gpu::Stats().textureUploads;
    const std::int64_t textureBytes = TextureMemoryInUse();
    Graphics::WarmUp("ShaderVariants/InGame");
    EXPECT_EQ(Gpu::Stats().textureUploads, uploads) << "warming up compiles programs, and readies no texture";
    EXPECT_EQ(TextureMemoryInUse(), textureBytes) << "nor keeps the textures of the materials it looked at";
    for (const std::string& path : Assets::List("Shaders")) {
        const Ref<Shader> shader = Assets::Require<Shader>(path);
        EXPECT_TRUE(shader->GetProgram({}).Use()) << path;
        // With every switch bit set this is the opposite extreme to the empty key above; mixtures
        // between the two are not tried.
        EXPECT_TRUE(shader->GetProgram({.switches = ~0u, .skinned = true, .opaque = true}).Use()) << path;
    }
}

TEST_F(Drawing, DebugLinesDrawInTheMainViewBehindOrOverTheScene) {
    AddQuad(R"(color="1 1 1")");
    const Color red(1, 0, 0, 1);
    // At z 1 both lines lie behind the quad, which covers x and y from -0.5 to 0.5; at x = 2
    // nothing is in front.
    DebugLines::Add({-3, 0.2f, 1}, {3, 0.2f, 1}, red, 0, /*depthTest=*/true);
    DebugLines::Add({-3, -0.2f, 1}, {3, -0.2f, 1}, red, 0, /*depthTest=*/false);
    EXPECT_THAT(At(0, 0.2f), IsPixel(255, 255, 255)) << "only the camera tagged as the main one shows them";
    m_camera->GetSceneObject()->tag = "MainCamera";
    EXPECT_THAT(At(2, 0.2f), IsPixel(255, 0, 0));
    EXPECT_THAT(At(0, 0.2f), IsPixel(255, 255, 255)) << "the quad in front hides a tested line";
    EXPECT_THAT(At(0, -0.2f), IsPixel(255, 0, 0)) << "an untested one is drawn over it";
    EXPECT_THAT(At(0, -0.3f), IsPixel(255, 255, 255)) << "a few pixels wide";
}

TEST_F(Drawing, ADebugLineLastsItsDurationAndOneWithoutForItsOwnFrame) {
    m_camera->GetSceneObject()->tag = "MainCamera";
    DebugLines::Add({-3, 1, 0}, {3, 1, 0}, Color::White(), 1, false);
    DebugLines::Add({-3, -1, 0}, {3, -1, 0}, Color::White(), 0, false);
    EXPECT_EQ(DebugLines::Count(), 2u);
    EXPECT_THAT(At(0, -1), IsPixel(255, 255, 255));
    Step();
    EXPECT_EQ(DebugLines::Count(), 1u);
    EXPECT_THAT(At(0, -1), IsPixel(0, 0, 255));
    EXPECT_THAT(At(0, 1), IsPixel(255, 255, 255));
    StepSeconds(1);
    EXPECT_EQ(DebugLines::Count(), 0u);
    EXPECT_THAT(At(0, 1), IsPixel(0, 0, 255));
}

}  // namespace
}  // namespace Engine
