/*
 * Checks the surroundings of a match: end zone paint, echo, touchdown effects, the crowd's
 * behaviour and its mesh, and what a slow device goes without. One group of tests begins with the
 * match already started, and changes the setup and refreshes or plays on from there. The other
 * sets modifiers, customisation or device tier first and starts the match itself, because the
 * dressing is settled from them at the start. Expected failures are collected with TakeAssertions,
 * which gives the number reported.
 */
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/match/audio/EnvironmentalSounds.h"
#include "game/match/ball/Field.h"
#include "game/match/ball/TouchdownParticles.h"
#include "game/match/presentation/stadium/CrowdManager.h"
#include "game/match/presentation/stadium/EndzoneBannerController.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;

class Stadium : public StagedMatchTest {
protected:
    Stadium() { StartStagedMatch(); }
};

TEST_F(Stadium, EndZonesShowTheClubsUnlessTheirDressingIsAllThere) {
    using eTeam = BrimStructure::eTeam;
    EndzoneBannerController& banners = *EndzoneBannerController::Instance();
    // Bound once and read again after every Refresh, so it has to show the renderer's current
    // materials. Slot 1 is the home side's end zone and slot 2 the away side's.
    const auto& painted = banners.GetComponent<Engine::Renderer>()->SharedMaterials();
    const auto bannerOf = [](eTeam club) {
        return Engine::Assets::Load<Engine::Material>("Materials/Endzones/M_Endzone_" + Engine::EnumName(club));
    };

    MatchSetup().HomeTeam = eTeam::regents;
    MatchSetup().AwayTeam = eTeam::free_agent;
    banners.Refresh();
    EXPECT_EQ(painted.at(1), bannerOf(eTeam::regents));
    // A side without a club of its own is given the banner of the club numbered 17.
    EXPECT_EQ(painted.at(2), bannerOf(static_cast<eTeam>(17)));

    MatchSetup().m_stadiumSetup.m_customisation["end_zones"] = "Nowhere";
    banners.Refresh();
    // A single name serves both ends, so the one missing material is reported twice, and the
    // clubs' banners stay.
    EXPECT_EQ(TakeAssertions("Failed to find endzone material Nowhere"), 2);
    EXPECT_EQ(painted.at(1), bannerOf(eTeam::regents));

    // Two of three drawn at random, from the stream of what is only seen: the play's own draws stay as they were.
    MatchSetup().m_stadiumSetup.m_customisation["end_zones"] = "Nowhere,Nowhere,Nowhere";
    // Seeding, drawing a number, seeding again and refreshing in between shows whether Refresh
    // draws from the shared stream: if it did, the next number would differ from the one
    // remembered.
    Engine::Random::Shared().Seed(7);
    const float undressed = Engine::Random::Shared().NextFloat();
    Engine::Random::Shared().Seed(7);
    banners.Refresh();
    EXPECT_EQ(TakeAssertions("Failed to find endzone material Nowhere"), 2);
    EXPECT_EQ(Engine::Random::Shared().NextFloat(), undressed);
}

TEST_F(Stadium, EveryStadiumOfTheModePaintsBothEndZonesWithItsOwnName) {
    const auto& painted = EndzoneBannerController::Instance()->GetComponent<Engine::Renderer>()->SharedMaterials();
    // Loads the material by the same name the setup is given, so paint and expectation can be
    // compared directly.
    const auto dressed = [](const std::string& name) {
        return Engine::Assets::Load<Engine::Material>("StadiumCustomisation/" + name);
    };
    // Writes the customisation and applies it at once; the setup alone changes nothing until
    // Refresh runs.
    const auto dress = [](const std::string& endZones) {
        MatchSetup().m_stadiumSetup.m_customisation["end_zones"] = endZones;
        EndzoneBannerController::Instance()->Refresh();
    };
    for (const auto& stadium : StadiumsModeParams::Instance()->m_stadiums) {
        const std::string name = "M_Endzone_" + stadium.m_id;
        dress(name);
        ASSERT_TRUE(dressed(name)) << name;
        EXPECT_EQ(painted.at(1), dressed(name));
        EXPECT_EQ(painted.at(2), dressed(name));
    }

    // With two names the first goes to slot 1 and the second to slot 2, and the space after the
    // comma does not count as part of the name.
    dress("M_Endzone_harbor, M_Endzone_crown");
    EXPECT_EQ(painted.at(1), dressed("M_Endzone_harbor"));
    EXPECT_EQ(painted.at(2), dressed("M_Endzone_crown"));
    // Half a dressing is none: both end zones stay as they were.
    dress("M_Endzone_sandlot,Nowhere");
    // Only the second name fails, hence one report; the sandlot material that was found must not
    // be painted on its own.
    EXPECT_EQ(TakeAssertions("Failed to find endzone material Nowhere"), 1);
    dress("");
    EXPECT_EQ(TakeAssertions("Failed to find endzone material "), 2) << "not even the folder of them all";
    EXPECT_EQ(painted.at(1), dressed("M_Endzone_harbor"));
    EXPECT_EQ(painted.at(2), dressed("M_Endzone_crown"));
}

TEST_F(Stadium, TheMatchIsHeardInTheBowlsEchoAndTheInterfaceAndMusicDry) {
    // Exactly one zone is expected, so that the echo does not depend on where in the stadium a
    // sound is played.
    const auto echoes = Engine::SceneObject::FindAll<Engine::AudioReverbZone>();
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_TRUE(echoes.front()->IsActiveAndEnabled());
    KW::Audio::SoundManager2D& sounds = *KW::Audio::SoundManager2D::Instance();
    // The whistle belongs to the match and passes through the echo; the click belongs to the
    // interface and goes round it.
    EXPECT_FALSE(sounds.PlaySound("Whistle")->bypassReverbZones);
    EXPECT_TRUE(sounds.PlaySound("Click")->bypassReverbZones);
    EXPECT_TRUE(KW::Audio::MusicManager::Instance()->MusicSource()->bypassReverbZones);
}

TEST_F(Stadium, ATouchdownsFireworksAndFlamesEachSoundOnceAsTheyGoUp) {
    // The manager may appear only some time after the start, so it is waited for rather than
    // assumed.
    ASSERT_TRUE(StepUntil([] { return TouchdownParticlesManager::Instance() != nullptr; }, 1));
    Step(2);  // The effects join the manager as they start.
    EnvironmentalSoundManager& sounds = *EnvironmentalSoundManager::Instance();
    // Neither sound may be running beforehand, or the wait at the end would prove nothing.
    EXPECT_FALSE(sounds.IsPlaying("Flames") || sounds.IsPlaying("Fireworks"));
    TouchdownParticlesManager::Instance()->m_emit.Raise();
    ASSERT_TRUE(StepUntil([&] { return sounds.IsPlaying("Flames") && sounds.IsPlaying("Fireworks"); }, 1));
}

TEST_F(Stadium, TheCrowdWarmsToEachTenYardsOnceAndJumpsForATouchdown) {
    CrowdManager& crowd = *CrowdManager::Instance();
    const auto fans = crowd.GetComponentsInChildren<Engine::Animator>();
    const auto allFans = [&](std::string_view state) {
        return std::ranges::all_of(fans, [&](const auto& fan) { return fan->CurrentState().name == state; });
    };
    // Starts from a crowd at rest, so that the excitement measured below comes from the listed
    // gains alone.
    SetDown({.scrimmage = 30, .target = 40});
    ASSERT_TRUE(StepUntil([&] { return allFans("Sit") && crowd.Target().excitement == 0; }, 4));

    // The loss and the 9 add nothing. The first 10 and the 20 add one step each, together 0.13;
    // the later tens, and the 25 that reaches no further ten, add nothing more.
    for (const int yards : {-10, 9, 10, 10, 20, 10, 25}) crowd.OnYardsGained(yards);
    EXPECT_NEAR(crowd.Target().excitement, 0.06f + 0.07f, 1e-3);

    // Running in for the touchdown sets the excitement to its full 1, whatever had been gathered
    // before.
    RunTo(51);
    EXPECT_TRUE(StepUntil([&] { return allFans("Jump"); }, 1.5));
    EXPECT_EQ(crowd.Target().excitement, 1);
}

TEST_F(Stadium, FansSitAtRestBetweenLongRunsAndRiseForEachOfThem) {
    const auto fans = CrowdManager::Instance()->GetComponentsInChildren<Engine::Animator>();
    const auto allFans = [&](std::string_view state) {
        return std::ranges::all_of(fans, [&](const auto& fan) { return fan->CurrentState().name == state; });
    };
    // The animation moves the body relative to the fan, so its local position shows the pose
    // wherever the seat is.
    const auto bodyOf = [](const auto& fan) { return fan->GetTransform()->Find("Body")->LocalPosition(); };
    SetDown({.scrimmage = 30, .target = 40});
    // The second round shows that the fans settle again after a long run and rise anew for the
    // next.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(StepUntil([&] { return allFans("Sit"); }, 4)) << run;
        // The state's name can change before the movement has finished; the pause lets the body
        // come to rest before it is compared exactly with zero.
        StepSeconds(1);
        for (const auto& fan : fans) EXPECT_EQ(bodyOf(fan), Engine::Vector3(0)) << run;

        // From the line at 30 to 45 the first run gains 15 yards, enough to bring everyone up.
        HandTo(Match().SnapReceiver(), ePlayState::Runner);
        MoveHolder(45);
        ASSERT_TRUE(StepUntil([&] { return allFans("Stand"); }, 2)) << run;
        StepSeconds(0.5);
        for (const auto& fan : fans) EXPECT_GE(bodyOf(fan).y, 0.35f) << run;
        // Ends the run and goes on to the next down, after which the fans have to sit before the
        // next round begins.
        StopHolderAt(45);
        Next();
    }
}

TEST_F(Stadium, SeenFromAboveTheSideStandIsCrowdedFromItsFrontRowToItsBack) {
    const auto renderer = [](std::string_view name) {
        return Engine::SceneObject::Find(name)->GetComponent<Engine::MeshRenderer>();
    };
    // The triangles of one material of a mesh, as the corners of each seen from above.
    using Flat = std::array<Engine::Vector2, 3>;
    // The starts are stored from the second part on, as the first begins at 0. With starts of 300
    // and 900, part 1 covers indices 300 to 899, which is 200 triangles, and the last part runs to
    // the end of the indices.
    const auto trianglesOf = [](const Engine::MeshRenderer& mesh, int part) {
        const Engine::MeshData& data = mesh.mesh->Data();
        const std::size_t begin = part == 0 ? 0 : data.partStarts.at(part - 1);
        const std::size_t end = part + 1 < mesh.mesh->PartCount() ? data.partStarts.at(part) : data.indices.size();
        std::vector<Flat> flat;
        for (std::size_t i = begin; i + 2 < end; i += 3) {
            Flat corners;
            for (int k = 0; k < 3; ++k) {
                const Engine::Vector3 at = data.vertices.at(data.indices.at(i + k)).position;
                // Height is dropped: the y of the flat point holds the z of the mesh.
                corners.at(k) = {at.x, at.z};
            }
            flat.push_back(corners);
        }
        return flat;
    };
    // Twice the signed area of the triangle seen from above. Its sign tells which way the corners
    // run round, and so which side faces up; near zero the triangle stands on edge.
    const auto turn = [](const Flat& t) {
        return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    };
    // The turf faces the sky, and so does whatever a camera above the stand is to see.
    const auto turf = trianglesOf(*renderer("Turf"), 0);
    ASSERT_FALSE(turf.empty());
    // Takes the sign for upward from the turf itself, so the check does not depend on the
    // convention the meshes are wound by.
    const bool upIsPositive = turn(turf.front()) > 0;

    const auto stands = renderer("Stands");
    const auto& materials = stands->SharedMaterials();
    // A material's place in the list is also the number of the mesh part it is drawn on, so
    // finding the spectators' material gives their triangles.
    const auto spectators =
        std::ranges::find(materials, Engine::Assets::Load<Engine::Material>("Materials/Stadium/Spectators"));
    ASSERT_NE(spectators, materials.end());
    const auto crowd = trianglesOf(*stands, static_cast<int>(spectators - materials.begin()));
    const auto covered = [&](Engine::Vector2 point) {
        return std::ranges::any_of(crowd, [&](const Flat& t) {
            // Triangles standing on edge or facing down would not be seen from above, so they do
            // not count as cover.
            if (std::abs(turn(t)) < 1e-6f || (turn(t) > 0) != upIsPositive) return false;
            const auto side = [&](int a, int b) {
                return (t[b].x - t[a].x) * (point.y - t[a].y) - (t[b].y - t[a].y) * (point.x - t[a].x);
            };
            const float ab = side(0, 1), bc = side(1, 2), ca = side(2, 0);
            // A point is inside when it lies on the same side of all three edges. Zero is allowed,
            // so a point on the seam between two triangles counts as covered.
            return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
        });
    };
    // Across the side stand at the halfway line, both tiers: the lower from just behind the boards to its back wall,
    // the upper from just behind that wall to the roof's edge.
    for (const float x : {31.0f, 33.3f, 36.0f, 38.9f, 41.5f, 43.0f, 45.7f, 48.2f, 51.1f, 52.8f})
        EXPECT_TRUE(covered({x, 0.5f})) << "a gap between the rows at " << x << " m";
}

/// The stadium as the match setup and the device leave it, before any play.
class StadiumDressing : public StagedMatchTest {
protected:
    static bool IsOn(std::string_view path) { return static_cast<bool>(Engine::SceneObject::Find(path)); }
    // False both when the object is not found and when it is there with its particle system
    // switched off.
    static bool IsEmitting(std::string_view path) {
        const auto found = Engine::SceneObject::Find(path);
        return found && found->GetComponent<Engine::ParticleSystem>()->IsEnabled();
    }
    static bool IsPictureSmoothed() {
        return Engine::SceneObject::Find("MainCamera")->GetComponent<Engine::Camera>()->postProcessing;
    }
};

TEST_F(StadiumDressing, TrialsAndCustomisationsComeFromTheMatchSetup) {
    StartStagedMatch();
    EXPECT_FALSE(IsOn("Snowfall"));
    EXPECT_TRUE(IsOn("Dressing/Fountains"));
}

TEST_F(StadiumDressing, ASnowfallTrialIsBlownByTheWindAndACustomisationTakesTheFountainsAway) {
    // Both entries are written before the match is started, which this fixture leaves to the test
    // for that reason.
    MatchSetup().m_gameplayMods.m_mods = {{GameplayMods::eModType::prototype_option, "snowfall"}};
    MatchSetup().m_stadiumSetup.m_customisation["touchdown_effect"] = "none";
    StartStagedMatch();
    ASSERT_TRUE(IsOn("Snowfall"));
    EXPECT_FALSE(IsOn("Dressing/Fountains"));

    SetDown({.target = 10});
    // The wind is set after the down and before the hand-over, and the snow is read straight after
    // it, with no step in between.
    Match().WindSpeed = 10;
    Match().WindDirection = 90;
    HandTo(Match().SnapReceiver(), ePlayState::Runner);
    const auto snow = Engine::SceneObject::Find("Snowfall");
    const Engine::Vector3 drift = snow->GetComponent<Engine::ParticleSystem>()->drift;
    // The speed lies along the snow's own z, converted from yards to metres, while the direction
    // is given by turning the whole object: at 90 its forward axis points right.
    EXPECT_NEAR(drift.z, 10 * Match().m_field->YardsToMetres(), 1e-4f);
    EXPECT_NEAR(glm::dot(snow->GetTransform()->Forward(), Engine::Axis::Right), 1, 1e-4f);
}

/// A device's tier, and whether it is fast enough for the picture's smoothing and the floodlights' glare.
using QualityCase = std::pair<KW::eDevicePerformance, bool>;
// Builds on the fixture that does not start the match, so the tier can be set first.
class StadiumQuality : public StadiumDressing, public testing::WithParamInterface<QualityCase> {};

TEST_P(StadiumQuality, ASlowDeviceGoesWithoutFlashesSnowGlareOrSmoothing) {
    const auto [tier, isFast] = GetParam();
    // No individual settings are passed, so the tier alone decides what is on.
    KW::DeviceSettings::Instance()->SetPerformanceSettings(tier, std::nullopt);
    MatchSetup().m_gameplayMods.m_mods = {{GameplayMods::eModType::prototype_option, "snowfall"}};
    StartStagedMatch();
    // Three grades come out of this: LOW has none of the effects, MED has flashes and snow but
    // neither glare nor smoothing, and BEST has them all.
    const bool isRated = tier != KW::eDevicePerformance::LOW;
    EXPECT_EQ(IsEmitting("Photographers/North"), isRated);
    EXPECT_EQ(IsEmitting("Snowfall"), isRated);
    EXPECT_EQ(IsEmitting("Glare"), isFast);
    EXPECT_EQ(IsPictureSmoothed(), isFast);
}

// Each case is named after its tier, so a tier may appear only once in the list: test names within
// a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Tiers, StadiumQuality,
                         testing::Values(QualityCase{KW::eDevicePerformance::LOW, false},
                                         QualityCase{KW::eDevicePerformance::MED, false},
                                         QualityCase{KW::eDevicePerformance::BEST, true}),
                         [](const auto& info) { return Engine::EnumName(info.param.first); });

}  // namespace
}  // namespace Tests
