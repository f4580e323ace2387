/*
 * Tests the game's configuration in two ways. The first group walks the built-in entries and files
 * and looks up what they name in the libraries that own those names. The second puts a small JSON
 * entry in place with SetGameData, then reads the matching params class to see which values
 * arrive, which fall back and which are ignored. Some settings reach beyond a single entry, such
 * as the soft mask format and the XP road's switch, so their tests set them before checking.
 * Errors and assertions that a test provokes are counted by message with TakeErrors and
 * TakeAssertions.
 */
#include <fmt/format.h>

#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/ui/SoftMask.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/flow/FrontendTweaks.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/presentation/textures/TextureUtils.h"
#include "framework/server/ServerGameParams.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/client/AvatarParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TextureParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/config/modes/ScheduleParams.h"
#include "game/config/programs/PeriodicTaskParams.h"
#include "game/config/rewards/RewardParams.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using testing::ElementsAre;

using BuiltInGameData = GameDataTest;
using ClientParams = GameDataTest;

/// What one piece of game data names elsewhere: the bundles it pays out, the cards and avatars that its items give,
/// and its texts.
void ExpectKnownReferences(const Engine::Value& data, const std::string& where) {
    // The prefix alone marks a text key; other strings are not looked up here. A text is neither a
    // list nor a dictionary, so it ends at the return below.
    if (data.IsText() && data.AsText().starts_with("TEXT_"))
        EXPECT_TRUE(KW::Frontend::Localization::Exists(data.AsText())) << where << ": " << data.AsText();
    if (data.IsList()) {
        // Items keep the path of their list without an index, so a failure inside a list names the
        // list and not the position.
        for (const Engine::Value& item : data.AsList()) ExpectKnownReferences(item, where);
        return;
    }
    if (!data.IsDictionary()) return;

    const Engine::Dictionary& object = data.AsDictionary();
    // Exchange offers have a "type" too, but name their card by "def_id".
    const std::string type = object.Has("id") ? object.Get("type").ToString() : "";
    const std::string id = object.Get("id").ToString();
    // Only these two types have their id looked up. An object of another type, or of none, is
    // still searched for bundles and texts below.
    if (type == "player")
        EXPECT_TRUE(BrimPlayerDefinitionLibrary::Instance()->HasDefinition(id)) << where << ": " << id;
    if (type == "avatar")
        EXPECT_THAT(AvatarParams::Instance()->UnlockableAvatarNames(), testing::Contains(id)) << where;
    for (const auto& [key, value] : object) {
        // Both endings are needed, since "rewards_id" does not end in "reward_id". Only the ending
        // is compared, so a key like "first_reward_id" counts too. An empty value names no bundle
        // and is passed over.
        const std::string bundle = key.ends_with("reward_id") || key.ends_with("rewards_id") ? value.ToString() : "";
        if (!bundle.empty())
            EXPECT_TRUE(RewardParams::Instance()->GetDefinition(bundle)) << where << "/" << key << ": " << bundle;
        // The key joins the path on the way down, so a bad text under "offers" in file f is
        // reported as f/offers.
        ExpectKnownReferences(value, fmt::format("{}/{}", where, key));
    }
}

// A negative version stands for an entry without built-in data. The emptiness check is an
// assertion because the loop would otherwise pass with nothing to look at.
TEST_F(BuiltInGameData, EveryEntryLoads) {
    KW::DictWriter held;
    KW::ServerGameParams::Instance()->SerialiseDataVersions("versions", held);
    const Engine::Dictionary versions = held.GetValue("versions").AsDictionary();
    ASSERT_FALSE(versions.IsEmpty());
    for (const auto& [id, version] : versions) EXPECT_GE(version.ToInt(), 0) << id << " has no built-in data";
}

// The files are walked as plain JSON and not through the params classes, so a bad reference is
// found even in a field that no class reads.
TEST_F(BuiltInGameData, NamesOnlyBundlesCardsAvatarsAndTextsThatExist) {
    Spawn<KW::Frontend::LocalizationInit>();
    const std::vector<std::string> files = Engine::Assets::List("GameData");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        ExpectKnownReferences(ParsedJson(Required(Engine::Assets::LoadText(file), file)), file);
}

TEST_F(BuiltInGameData, EveryAvatarHasAPicture) {
    const auto avatars = AvatarParams::Instance();
    // Each list must hold something, or the inner loop would prove nothing. FindBuiltIn gives an
    // empty string when it has no picture of that name.
    for (const auto& names : {avatars->CoreAvatarNames(), avatars->UnlockableAvatarNames()}) {
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names)
            EXPECT_NE(KW::Frontend::TextureManager::FindBuiltIn("Avatars/" + name), "") << name;
    }
}

TEST_F(ClientParams, TweaksReachTheDeviceAndTheFrontEnd) {
    // The last key and the field checked for it have different names:
    // reboot_flow_remove_children_fix is read into rebootRemovesBottomChildren.
    SetGameData("tweaks", R"({"low_cdn_ram_android": 99999999, "low_cdn_ram_ios": 0, "urls": {"help": "brim:help"},
        "reboot_flow_remove_children_fix": false})");
    EXPECT_TRUE(KW::Device::Instance().ShouldUseHalfResCdn());
    EXPECT_EQ(KW::Frontend::FrontendTweaks::Get().urls.at("help"), "brim:help");
    EXPECT_FALSE(KW::Frontend::FrontendTweaks::Get().rebootRemovesBottomChildren);
}

TEST_F(ClientParams, TweakLookupsFallBack) {
    // The first limit names no location. It must not act as a catch-all: POST_QUICK_MATCH has no
    // entry of its own and gets 1, not 5.
    SetGameData("tweaks", R"({"offer_sequence_limits": [{"limit": 5}, {"location": "POST_UPGRADE", "limit": 2}],
        "color_coding_tweaks": {"colours": [[1,0,0,1], [0,1,0,1], [0,0,1,1]], "min_deltas_required": [10, 0, -10, -15]},
        "filtering_default_tweaks": {"defaults": [{"filter_type": "Rarity", "default": 5}]}})");
    const auto tweaks = ClientTweakParams::Instance();
    EXPECT_EQ(tweaks->GetOfferSequenceLimit(eOfferLocation::POST_UPGRADE), 2);
    EXPECT_EQ(tweaks->GetOfferSequenceLimit(eOfferLocation::POST_QUICK_MATCH), 1);

    const ColourCodingParams& coding = tweaks->m_colourCodingParams;
    // There are four thresholds but three colours. 10 meets the first threshold and 5 meets the
    // second, giving colours 0 and 1. -12 first meets -15, the fourth, which has no colour, so the
    // last one, 2, is used. -20 meets none and also gets the last.
    for (const auto [delta, index] : {std::pair{10, 0}, {5, 1}, {-12, 2}, {-20, 2}})
        EXPECT_EQ(coding.GetCorrespondingColor(delta), coding.m_colours.at(index)) << delta;

    // The stored default of 5 holds when the first argument is 6 but drops to 0 when it is 3. A
    // filter type without an entry gives -1, so callers can tell the two cases apart.
    EXPECT_EQ(tweaks->m_filteringDefaultTweaks.GetDefault(6, eFilterType::Rarity), 5);
    EXPECT_EQ(tweaks->m_filteringDefaultTweaks.GetDefault(3, eFilterType::Rarity), 0);
    EXPECT_EQ(tweaks->m_filteringDefaultTweaks.GetDefault(3, eFilterType::Team), -1);

    // The cast makes a value that the lookup does not know. It answers with null and reports one
    // error, so a caller has to be ready for null.
    EXPECT_EQ(tweaks->GetFeatureUnlockCriteria(eUnlockableFeature{8}), nullptr);
    EXPECT_EQ(TakeErrors("Unknown unlockable feature: 8"), 1);
}

TEST_F(ClientParams, LevelLimitsAndTheXPRoadStayOff) {
    // Every limit here is given a value other than zero, so the zeros expected below cannot come
    // from the data.
    SetGameData("tweaks", R"({"connect_cta_minimum_level": 4, "onboarding_tweaks": {"level": 4}})");
    SetGameData("tutorial",
                R"({"min_level_to_enable_sprint_tutorial": 7, "level_tweaks": {"reward_node_tutorial_max_level": 5}})");
    SetGameData("xp_reward_road",
                R"({"enabled": true, "maximum_tutorial_level": 10, "road": [{"xp": 100}, {"xp": 150}, {"xp": 250}]})");
    EXPECT_EQ(ClientTweakParams::Instance()->m_connectCtaMinimumLevel, 0);
    EXPECT_EQ(ClientTweakParams::Instance()->m_onboardingTweaks.m_onboardedLevel, 0);
    EXPECT_EQ(TutorialParams::Instance()->m_minLevelToEnableSprintTutorial, 0);
    EXPECT_EQ(TutorialParams::Instance()->m_levelTweaks.m_rewardNodeTutorialMaxLevel, 0);
    EXPECT_FALSE(XPRewardRoadParams::Instance()->m_enabled);
    EXPECT_EQ(XPRewardRoadParams::Instance()->m_maximumTutorialLevel, 0);
    // The data gives the XP of each step, while m_totalXP is the running sum: 100 + 150 + 250 =
    // 500 for the third. The road is built even though the feature is off.
    EXPECT_EQ(XPRewardRoadParams::Instance()->m_road.at(2).m_totalXP, 500);
    EXPECT_EQ(XPRewardRoadParams::Instance()->m_road.at(2).m_index, 2);
}

TEST_F(ClientParams, TheXPRoadFollowsItsDataOnlyWhenADeveloperAsks) {
    // The switch belongs to the class and not to one entry, so it is turned on before the data is
    // set and turned off again before the test ends.
    XPRewardRoadParams::FollowDataSwitch(true);
    SetGameData("xp_reward_road", R"({"enabled": true, "maximum_tutorial_level": 10})");
    EXPECT_TRUE(XPRewardRoadParams::Instance()->m_enabled);
    EXPECT_EQ(XPRewardRoadParams::Instance()->m_maximumTutorialLevel, 0) << "the lesson stays off";
    SetGameData("xp_reward_road", R"({"enabled": false})");
    EXPECT_FALSE(XPRewardRoadParams::Instance()->m_enabled);
    XPRewardRoadParams::FollowDataSwitch(false);
    // With the switch off, the same "enabled": true that worked above has no effect.
    SetGameData("xp_reward_road", R"({"enabled": true})");
    EXPECT_FALSE(XPRewardRoadParams::Instance()->m_enabled);
}

TEST_F(ClientParams, EntriesImportedOnTheServerRefuseToBeWrittenAndTheServersTasksToBeRead) {
    const std::pair<std::string, std::string> refusals[] = {
        {"xp_reward_road", "XPRewardRoadParams cant be written. It is imported on the server"},
        {"stadiums_mode", "StadiumsModeParams is not writable."},
        {"rewardCalender", "RewardCalendarParams cant be written. It is imported on the server"},
        {"chained_offers", "ChainedOffersParams cant be written. It is imported on the server"}};
    for (const auto& [id, message] : refusals) {
        const auto entry = KW::ServerGameParams::Instance()->GetParams(id);
        // Ends the test here if the entry is absent, since it is dereferenced below.
        ASSERT_TRUE(entry) << id;
        try {
            entry->WriteGameData();
            // Reached only when the write did not throw. It records a failure without stopping, so
            // the remaining entries are still tried.
            ADD_FAILURE() << id << " was written";
        } catch (const std::exception& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr(message)) << id;
        }
        // The count is ignored here; the proof is the exception's text, checked above.
        TakeAssertions(message);
    }

    // The client never asks for the server's own tasks; given them all the same, it keeps none.
    EXPECT_FALSE(KW::ServerGameParams::Instance()->GetParams("periodic_tasks"));
    // As the entry cannot be had from ServerGameParams, one is spawned by hand. Reading raises an
    // assertion instead of throwing, so the empty task list has to be checked separately.
    const auto tasks = Spawn<PeriodicTaskParams>();
    tasks->ReadGameData(
        Engine::Dictionary{{"programs", Engine::Dictionary{{"p", Engine::Dictionary{{"program_id", "p"}}}}}});
    EXPECT_EQ(TakeAssertions("Cant read PeriodicTaskParams. Server only!"), 1);
    EXPECT_TRUE(tasks->m_seasonalProgramTasks.empty());
}

TEST_F(ClientParams, LessonsAreReadByName) {
    using enum PlayerTutorial::eLesson;
    // ElementsAre also compares order, so the priority order must survive reading. The lookup by
    // name minds upper and lower case: "guildsunlock" throws.
    SetGameData("tutorial", R"({"game_hub_screen_tutorial_priority_order": ["SynergyIntroduction", "GuildsUnlock"]})");
    EXPECT_THAT(TutorialParams::Instance()->m_gameHubScreenTutorialPriorityOrder,
                ElementsAre(SynergyIntroduction, GuildsUnlock));
    EXPECT_ANY_THROW(SetGameData("tutorial", R"({"game_hub_screen_tutorial_priority_order": ["guildsunlock"]})"));
}

TEST_F(ClientParams, TexturesStartTheManagerOnlyForTheirOwnEnvironment) {
    SetGameData("textures",
                R"({"configs": [{"end": "QA"}], "versions": [{"p": "ab"}, {"p": "abcdef"}, {"p": "abcd"}]})");
    // In the order given, index 1 would be "abcdef". Finding "abcd" there shows that the versions
    // are sorted when read; it is the middle one by length in either direction.
    EXPECT_EQ(TextureParams::Instance()->m_cdnTextureVersions.at(1).m_path, "abcd");
    const auto textures = Spawn<KW::Frontend::TextureManager>();
    // The picture is requested once, while the only config is for another environment. That
    // request stays waiting through the steps and is fulfilled after the LOCAL config arrives,
    // with no second Load.
    textures->Load("Avatars/ball_1", "", false, {});
    Step(5);
    EXPECT_FALSE(textures->IsLoaded("Avatars/ball_1"));

    SetGameData("textures", R"({"configs": [{"end": "LOCAL"}]})");
    EXPECT_TRUE(StepUntil([&] { return textures->IsLoaded("Avatars/ball_1"); }));
}

TEST_F(ClientParams, SoftMasksDrawInTheDevicesSixteenBitFormatOnlyWhenTheTexturesAskForIt) {
    using enum Engine::eTextureFormat;
    struct Device {
        bool halfSize;
        std::set<Engine::eTextureFormat> drawsInto;
        Engine::eTextureFormat expected;
    };
    // With half size asked for, RGB565 is preferred, then ARGB1555, then RGBA32 when the device
    // has neither. Without it the answer is RGBA32, even where the smaller formats are available.
    const Device devices[] = {
        {true, {RGBA32, RGB565, ARGB1555}, RGB565},
        {true, {RGBA32, ARGB1555}, ARGB1555},
        {true, {RGBA32}, RGBA32},
        {false, {RGBA32, RGB565, ARGB1555}, RGBA32},
    };
    for (const Device& device : devices) {
        // The choice asks about formats through a function, so these rows do not depend on the
        // machine that runs the tests.
        const auto drawsInto = [&](Engine::eTextureFormat format) { return device.drawsInto.contains(format); };
        EXPECT_EQ(TextureParams::SoftMaskFormat(device.halfSize, drawsInto), device.expected)
            << device.halfSize << " on a device of " << device.drawsInto.size() << " formats";
    }

    // Each read sets it for the whole process, on this device, whatever was set before.
    Engine::SoftMask::SetRenderTextureFormat(RGB565);
    SetGameData("textures", R"({"half_size_soft_mask_rt": false})");
    EXPECT_EQ(Engine::SoftMask::RenderTextureFormat(), RGBA32);
    // A different format is put in place before each read, so a read that changed nothing could
    // not pass by luck.
    Engine::SoftMask::SetRenderTextureFormat(ARGB4444);
    SetGameData("textures", R"({"half_size_soft_mask_rt": true})");
    EXPECT_EQ(Engine::SoftMask::RenderTextureFormat(), KW::Frontend::TextureUtils::GetRenderTexFormat16());

    const auto textures = TextureParams::Instance();
    // Here the field is changed by hand with no read, and TestInit carries it to SoftMask. This
    // also leaves the shared format at RGBA32.
    textures->m_halfSizeSoftMaskRT = false;
    textures->TestInit();
    EXPECT_EQ(Engine::SoftMask::RenderTextureFormat(), RGBA32);
}

TEST_F(ClientParams, TheScheduleExportsItsAuthoredJobsWhateverIsRead) {
    const auto schedule = KW::ServerGameParams::Instance()->GetParams("schedule").As<ScheduleParams>();
    const auto exported = [&] { return Engine::Json::Write(schedule->WriteGameData()); };
    const std::string before = exported();
    // The job set here is unlike the authored ones, so it would show in the export if reading fed
    // into writing.
    SetGameData("schedule", R"({"jobs": [{"id": "other", "cmd": "inbox"}]})");
    EXPECT_EQ(exported(), before);

    const Engine::List jobs = schedule->WriteGameData().At("jobs").AsList();
    // The simple jobs come first, then the inbox jobs, then the event jobs.
    ASSERT_EQ(jobs.Count(), 5);
    // Comparing whole strings also fixes the order of the keys. The notice's job starts 604800
    // seconds, or seven days, before the start_time in its data, which is the start of the event
    // in the last job.
    EXPECT_EQ(Engine::Json::Write(jobs.At(0)),
              R"({"id":"kickoff_classic_notice","cmd":"notice","start_time":1851033600,"data":{)"
              R"("id":"kickoff_classic_notice","start_time":1851638400,"duration":259200,"text":"KickoffClassic"}})");
    EXPECT_EQ(
        Engine::Json::Write(jobs.At(4)),
        R"({"id":"kickoff_classic_2028","cmd":"event","start_time":1851638400,"data":{"id":"kickoff_classic_2028",)"
        R"("def_id":"weekend_cup","name":"TEXT_Event_KickoffClassic","start_ts":1851638400,"duration":259200}})");
    // One simple job precedes the inbox jobs, hence the 1: data(0) to data(2) are jobs 1 to 3, and
    // job 4 is the event.
    const auto data = [&](int inbox) { return jobs.At(1 + inbox).AsDictionary().At("data").AsDictionary(); };
    EXPECT_EQ(jobs.At(1).AsDictionary().At("cmd").AsText(), "inbox");
    EXPECT_TRUE(data(0).At("rewards").AsDictionary().IsEmpty());
    EXPECT_FALSE(data(0).At("data").AsDictionary().Has("survey_id"));
    EXPECT_EQ(Engine::Json::Write(data(1).At("rewards")), R"({"cash":1500,"gems":25,"reason":"welcome_gift"})");
    const Engine::Dictionary survey = data(2).At("data").AsDictionary();
    EXPECT_EQ(survey.At("survey_id").AsText(), "first_week");
    EXPECT_EQ(survey.At("options").AsList().Count(), 3);
    EXPECT_EQ(survey.At("multi_options"), Engine::Value(false));

    // This is the job seen above as data(1), so it is job 2 in a fresh export. Its reason is still
    // set but has no rewards to explain: the export leaves it out and raises one assertion.
    schedule->m_inboxJobs.at(1)->m_rewards.clear();
    EXPECT_FALSE(schedule->WriteGameData()
                     .At("jobs")
                     .AsList()
                     .At(2)
                     .AsDictionary()
                     .At("data")
                     .AsDictionary()
                     .At("rewards")
                     .AsDictionary()
                     .Has("reason"));
    EXPECT_EQ(TakeAssertions("Reward reason without rewards"), 1);
}

}  // namespace
}  // namespace Tests
