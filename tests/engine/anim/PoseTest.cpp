/*
 * Checks that a bone's transform comes out the same whether it is read rarely and alone or often
 * and with the whole skeleton. Two copies of one figure get the same settings and are stepped
 * together; one is read first or in full and gives the expected placements, the other is read
 * sparsely or late. Comparisons use plain equality with no tolerance, so both ways of reading must
 * arrive at identical numbers. The fixture's figures run an Animator with a blend, transitions and
 * a masked layer, while two tests build figures with a ClipPlayer instead.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;

// A blend that moves every bone, a state that moves none, and a layer masked to the right arm over them.
constexpr const char* Runner = R"(
<Instance of="Models/TestFigure">
  <Animator><controller><AnimatorController model="Models/TestFigure">
    <Parameter name="pace"/><Parameter name="still" type="Bool"/>
    <Clip name="Run" loop="true"/><Clip name="Corner"/><Clip name="Wave" loop="true"/>
    <Layer>
      <State name="Move">
        <Blend x="pace"><Motion clip="Run" at="0"/><Motion clip="Corner" at="1"/></Blend>
        <Transition to="Still" when="still" duration="0.3"/>
      </State>
      <State name="Still"><Transition to="Move" when="not still" duration="0.2"/></State>
    </Layer>
    <Layer mask="Hips/Spine/R_Arm" weight="0.6">
      <State name="Wave"><Blend x="pace"><Motion clip="Wave" at="0"/><Motion clip="Run" at="1"/></Blend></State>
    </Layer>
  </AnimatorController></controller></Animator>
</Instance>)";

// Parents come before their children, and the order fixes the indices used in the tests: 0 is the
// hips, 1 the spine and 6 the right forearm. Inserting a bone in front of these shifts what
// expected[1] and expected[6] mean.
constexpr const char* Bones[] = {"Hips",
                                 "Hips/Spine",
                                 "Hips/Spine/Head",
                                 "Hips/Spine/L_Arm",
                                 "Hips/Spine/L_Arm/L_Forearm",
                                 "Hips/Spine/R_Arm",
                                 "Hips/Spine/R_Arm/R_Forearm",
                                 "Hips/L_Thigh",
                                 "Hips/L_Thigh/L_Shin",
                                 "Hips/R_Thigh",
                                 "Hips/R_Thigh/R_Shin"};

// Keeps the world position beside the local values, so a comparison also catches a bone that is
// right in itself but hangs from a wrongly placed parent.
struct Placement {
    Vector3 position, scale, world;
    Quaternion rotation;
    bool operator==(const Placement&) const = default;
};

// The values are matched to the members by order: position, scale, world, rotation. The first
// three share a type, so swapping them in the struct would still compile and mix them up here.
Placement PlacementOf(const Transform& bone) {
    return {bone.LocalPosition(), bone.LocalScale(), bone.Position(), bone.LocalRotation()};
}

struct PoseTest : EngineTest {
    /// Reads every bone in every frame, some alone and the rest at once.
    Handle<Transform> full = InstantiateXml(Runner)->GetTransform();
    Handle<Transform> lazy = InstantiateXml(Runner)->GetTransform();

    // Both figures get equal input, so any difference between them can come only from how they are
    // read. Layer 1 is the one masked to the right arm, and a weight of 0 takes it out of the
    // blend.
    void Set(float pace, bool still, float armWeight) {
        for (const Handle<Transform>& figure : {full, lazy}) {
            const Handle<Animator> animator = figure->GetComponent<Animator>();
            animator->SetFloat("pace", pace);
            animator->SetBool("still", still);
            animator->SetLayerWeight(1, armWeight);
        }
    }

    // Result i belongs to Bones[i]. Each path is dereferenced without a check, so the figure must
    // have every bone in the list.
    std::vector<Placement> ReadAll(const Transform& figure) const {
        std::vector<Placement> placements;
        for (const char* bone : Bones) placements.push_back(PlacementOf(*figure.Find(bone)));
        return placements;
    }
};

TEST_F(PoseTest, ABoneReadNowAndThenIsWhereAFullEvaluationPutsIt) {
    for (int frame = 0; frame < 120; ++frame) {
        // Pace swings between 0 and 1: it starts at 0.5, is near 1 at frame 14 and near 0 at frame
        // 42. The switch to Still at 40 and back at 70 puts both transitions under test, and the
        // arm layer drops out at 90.
        Set(0.5f + 0.5f * std::sin(static_cast<float>(frame) / 9), frame >= 40 && frame < 70, frame < 90 ? 0.6f : 0);
        Step();
        // A leg from its foot up and the head are placed one by one, and the rest together.
        const Vector3 foot = full->Find("Hips/R_Thigh/R_Shin")->Position();
        const Vector3 head = full->Find("Hips/Spine/Head")->LocalPosition();
        const std::vector<Placement> expected = ReadAll(*full);

        // The periods 3, 4 and 10 make the reads fall in changing combinations: frame 2 reads
        // nothing of this figure, while frame 9 meets all three conditions and so mixes single
        // reads with a full one.
        if (frame % 3 == 0) {
            EXPECT_EQ(lazy->Find("Hips/Spine")->LocalRotation(), expected[1].rotation) << frame;
        }
        if (frame % 4 == 1) {
            EXPECT_EQ(lazy->Find("Hips/Spine/R_Arm/R_Forearm")->Position(), expected[6].world) << frame;
        }
        if (frame % 10 == 9) {
            EXPECT_EQ(lazy->Find("Hips/R_Thigh/R_Shin")->Position(), foot) << frame;
            EXPECT_EQ(lazy->Find("Hips/Spine/Head")->LocalPosition(), head) << frame;
            EXPECT_EQ(ReadAll(*lazy), expected) << frame;
        }
    }
}

TEST_F(PoseTest, ABonePlacedWithOneBelowItKeepsWhatItIsThenSetTo) {
    const Quaternion turned = Euler({0, 30, 0});
    for (int frame = 0; frame < 6; ++frame) {
        Set(0.2f * static_cast<float>(frame), false, 0.6f);
        Step();
        ReadAll(*full);
        // The full read above has already placed each bone, so this turn comes on top of a
        // finished pose. The expected values are read again afterwards because the world positions
        // below the spine change with it.
        full->Find("Hips/Spine")->SetLocalRotation(turned);
        const std::vector<Placement> expected = ReadAll(*full);

        // The spine is placed with the forearm below it, then set, then everything else is worked out at once.
        lazy->Find("Hips/Spine/R_Arm/R_Forearm")->Position();
        // Placing the forearm needed the spine as well. The full read that follows must therefore
        // leave this rotation alone instead of writing the animated one over it.
        lazy->Find("Hips/Spine")->SetLocalRotation(turned);
        EXPECT_EQ(ReadAll(*lazy), expected) << frame;
    }
}

TEST_F(PoseTest, ABoneThatAClipPlayerLeavesKeepsThePlaceOfTheLastFrameThatMovedIt) {
    constexpr const char* Player = R"(
<Instance of="Models/TestFigure">
  <ClipPlayer><clips>
    <Clip name="Run" model="Models/TestFigure" loop="true"/><Clip name="Wave" model="Models/TestFigure" loop="true"/>
  </clips></ClipPlayer>
</Instance>)";
    const Handle<Transform> seen = InstantiateXml(Player)->GetTransform();
    const Handle<Transform> unseen = InstantiateXml(Player)->GetTransform();
    for (const Handle<Transform>& figure : {seen, unseen}) figure->GetComponent<ClipPlayer>()->Play("Run");
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ReadAll(*seen);
    }
    // Wave moves the right arm alone.
    for (const Handle<Transform>& figure : {seen, unseen}) figure->GetComponent<ClipPlayer>()->Play("Wave");
    Step(3);
    // The unread figure must still give the legs the last pose of Run, although Wave was already
    // playing for three steps when its bones were first asked for.
    EXPECT_EQ(ReadAll(*unseen), ReadAll(*seen));
    // Without this, the equality above could also be met by two figures whose legs had never
    // turned.
    EXPECT_NE(seen->Find("Hips/L_Thigh")->LocalRotation(), NoRotation);
}

TEST_F(PoseTest, ABoneReadAloneFindsThePartsThatALaterClipMoves) {
    constexpr const char* Player = R"(
<Instance of="Models/TestFigure">
  <ClipPlayer><clips>
    <Clip name="Run" model="Models/TestFigure" loop="true"/><Clip name="Corner" model="Models/TestFigure"/>
  </clips></ClipPlayer>
</Instance>)";
    const Handle<Transform> seen = InstantiateXml(Player)->GetTransform();
    // Hides the fixture's member of the same name, so the reads below go to the ClipPlayer figure.
    const Handle<Transform> lazy = InstantiateXml(Player)->GetTransform();
    // Run moves the hips up and down, and Corner turns them too.
    for (const char* clip : {"Run", "Corner"}) {
        for (const Handle<Transform>& figure : {seen, lazy}) figure->GetComponent<ClipPlayer>()->Play(clip);
        for (int frame = 0; frame < 10; ++frame) {
            Step();
            const std::vector<Placement> expected = ReadAll(*seen);
            EXPECT_EQ(lazy->Find("Hips")->LocalPosition(), expected[0].position) << clip << frame;
            EXPECT_EQ(lazy->Find("Hips")->LocalRotation(), expected[0].rotation) << clip << frame;
        }
    }
    EXPECT_NE(lazy->Find("Hips")->LocalRotation(), NoRotation);
}

TEST_F(PoseTest, ABoneReadInTheWorldFindsThePartsAboveItThatALaterClipMoves) {
    // The run alone plays at first; once the corner weighs in, it turns the hips above the spine too.
    for (int frame = 0; frame < 20; ++frame) {
        // At pace 0 the blend is Run alone; at 0.5 it lies halfway between Run at 0 and Corner at
        // 1. The arm layer is off throughout.
        Set(frame < 10 ? 0 : 0.5f, false, 0);
        Step();
        const std::vector<Placement> expected = ReadAll(*full);
        // The spine is read before the hips on purpose: its world position depends on the hips'
        // rotation, so the change has to be noticed from below.
        EXPECT_EQ(lazy->Find("Hips/Spine")->Position(), expected[1].world) << frame;
        EXPECT_EQ(lazy->Find("Hips")->LocalRotation(), expected[0].rotation) << frame;
    }
    EXPECT_NE(lazy->Find("Hips")->LocalRotation(), NoRotation);
}

TEST_F(PoseTest, ABoneNotYetReadWhenItsAnimatorGoesTakesItsLastPose) {
    std::vector<Handle<Transform>> balls;
    for (const Handle<Transform>& figure : {full, lazy})
        balls.push_back(SceneObject::Create("Ball", figure->Find("Hips/Spine/R_Arm/R_Forearm"))->GetTransform());
    Set(0.3f, false, 0.6f);
    Step(5);
    // Taken before the next step, since this figure keeps its Animator and moves on. The other
    // figure has not been read at all up to here, so its pose has to be settled when its Animator
    // is destroyed.
    const Vector3 expected = balls[0]->Position();
    lazy->GetComponent<Animator>()->DestroyImmediate();
    Step();
    EXPECT_EQ(balls[1]->Position(), expected);
}

}  // namespace
}  // namespace Tests
