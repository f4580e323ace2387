/*
 * Tests the tool that renders player cards: how it names files and folders, how it matches
 * portraits to cards and how it turns frames into a video. The naming tests call static functions
 * on a card filled in by hand. The matching test writes small pictures into a temporary folder,
 * collects them with FindSourceFiles, hands them to a HeadshotMatcher, offers it one card at a
 * time and asks for the report last, since unused portraits are known only after all cards were
 * taken.
 */
#include "engine/core/Object.h"
#include "engine/platform/Files.h"
#include "engine/render/Bitmap.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/devtools/tools/PlayerCardRenderingTool.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using Brim::PlayerCardRenderingTool;

TEST(CardRenderNames, NameTheFileAfterTheCardAndTheFolderAfterTheModes) {
    const auto card = Engine::Make<Brim::BrimPlayerItem>();
    card->m_defId = "anchors_qb_0";
    card->m_name = "Ab Cd'ef";
    card->m_team = Brim::BrimStructure::eTeam::anchors;
    using eNaming = PlayerCardRenderingTool::eNamingMode;
    // Spaces and apostrophes both become underscores. The definition's id is used as it stands.
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Name), "Ab_Cd_ef");
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Id), "anchors_qb_0");
    card->m_editionAlternative = "x";
    card->m_cardVariant = "y";
    // The alternative edition and the variant are appended, in that order, once they are set.
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Name), "Ab_Cd_ef_x_y");

    card->m_id = "card7";
    using eFolder = PlayerCardRenderingTool::eFolderModes;
    // Each mode adds one folder level, in the order given. The edition level here comes from the
    // card's id, and the card type level below from its variant.
    EXPECT_EQ(PlayerCardRenderingTool::FolderOf(*card, "out/", {eFolder::Team, eFolder::Edition}),
              "out/anchors/card7/");
    EXPECT_EQ(PlayerCardRenderingTool::FolderOf(*card, "out/", {eFolder::CardType}), "out/y/");
}

TEST(CardRenderNames, PortraitNamesLoseTheirJoinersAndJuniorsAndPathsNameTheirClub) {
    // The suffixes Jr. and Sr. are dropped along with spaces, underscores, hyphens and
    // apostrophes, but "Juniper" must survive although it begins like one. Letters of a file
    // extension are kept, as in "AbCdpng".
    for (const auto& [name, fixed] : std::vector<std::pair<const char*, const char*>>{
             {"Ab_Cd Jr.png", "AbCdpng"}, {"O'Neil-Smith Sr. Jones", "ONeilSmithJones"}, {"Juniper", "Juniper"}}) {
        EXPECT_EQ(PlayerCardRenderingTool::FixupName(name), fixed) << name;
    }
    using Team = Brim::BrimStructure::eTeam;
    EXPECT_EQ(PlayerCardRenderingTool::GetTeamFromPath("/2026/Anchors/cards/ab.png"), static_cast<int>(Team::anchors));
    // A path through the Retired folder has no club, even though a club's name follows.
    EXPECT_EQ(PlayerCardRenderingTool::GetTeamFromPath("/Retired/Anchors/ab.png"), -1);
    // The last two arguments add a folder name for a club whose own name differs: "ships" stands
    // for mainsails.
    EXPECT_EQ(
        PlayerCardRenderingTool::GetTeamFromPath("/2026/Ships/ab.png", "ships", static_cast<int>(Team::mainsails)),
        static_cast<int>(Team::mainsails));
    EXPECT_EQ(PlayerCardRenderingTool::FrameCount(2.5f, 30), 75);
    EXPECT_EQ(PlayerCardRenderingTool::FrameCount(0.05f, 30), 2) << "1.5 frames, to even";
}

using CardHeadshots = FrameworkTest;

TEST_F(CardHeadshots, EachCardTakesItsOnePortraitAndTheRestIsReportedBySet) {
    Engine::TemporaryFolder base;
    // Writes a real picture, if a tiny one. The ASSERT leaves only this function when writing
    // fails and not the test, and it needs the function to return nothing.
    const auto portrait = [&](const std::string& relative) {
        const auto path = base.Path() / "Source" / relative;
        ASSERT_TRUE(Engine::WriteFileAtomically(path, Engine::Bitmap::Filled(4, 4, {200, 10, 10, 255}).EncodePng()));
    };
    // A card set's folder is two above its portraits.
    portrait("set1/Anchors/Ab_Cd.png");
    portrait("set1/Beacons/Ef_Gh.png");
    portrait("set1/Beacons/Ef Gh Jr.png");
    portrait("set1/Regents/Unclaimed.png");
    portrait("set1/OLD/nobody.png");
    const auto files = PlayerCardRenderingTool::FindSourceFiles(base.Path() / "Source");
    ASSERT_EQ(files.size(), 4u) << "the portrait without a club is left out";
    EXPECT_EQ(files[0].m_card, "set1");

    const auto card = [](const char* defId, const char* name, Brim::BrimStructure::eTeam team) {
        const auto item = Engine::Make<Brim::BrimPlayerItem>();
        item->m_defId = defId;
        item->m_name = name;
        item->m_team = team;
        item->m_card = "set1";
        return item;
    };
    const auto output = base.Path() / "Headshots";
    std::filesystem::create_directories(output);
    PlayerCardRenderingTool::HeadshotMatcher matcher(files, output, std::nullopt);
    using Team = Brim::BrimStructure::eTeam;
    // Exactly one portrait fits this card, so it is copied and named after the card's definition.
    matcher.Take(*card("anchors_qb_0", "Ab Cd", Team::anchors));
    // Once underscores, spaces and Jr are ignored, both Beacons portraits carry this name. With
    // two candidates neither is copied: one error names the card and one more names each portrait.
    matcher.Take(*card("beacons_wr_0", "Ef Gh", Team::beacons));
    // No portrait fits this card at all, so it appears in the report as missing.
    matcher.Take(*card("hatchets_rb_0", "Ij Kl", Team::hatchets));
    EXPECT_EQ(TakeErrors("Too many results for - beacons Ef Gh"), 1);
    EXPECT_EQ(TakeErrors("/set1/Beacons/Ef"), 2) << "each of the portraits that match";
    EXPECT_EQ(matcher.Copied(), 1);
    EXPECT_TRUE(std::filesystem::exists(output / "anchors_qb_0.png"));

    const std::vector<std::string> report = matcher.Report(base.Path() / "Source");
    ASSERT_EQ(report.size(), 1u);
    // The ambiguous portraits count as unused, but their card is not listed as missing. Missing
    // cards come first, then the unused paths in text order, where a space sorts before an
    // underscore.
    EXPECT_EQ(report[0], "Errors in set set1\nMissing: hatchets Ij Kl \nUnused: /set1/Beacons/Ef Gh Jr.png \n"
                         "Unused: /set1/Beacons/Ef_Gh.png \nUnused: /set1/Regents/Unclaimed.png");
}

TEST_F(CardHeadshots, AFrameSequenceBecomesAVideoAndAnAnimatedPicture) {
    // The encoder is an external program, so the test is skipped and not failed where it is
    // absent.
    if (!PlayerCardRenderingTool::BuildProcess()) GTEST_SKIP() << "no video encoder is installed";
    Engine::TemporaryFolder folder;
    for (int frame = 0; frame < 6; ++frame) {
        // The brightest of the six frames is 5 * 40 = 200, which fits into 8 bits; from a seventh
        // step on, 280 would wrap around.
        const auto shade = static_cast<std::uint8_t>(frame * 40);
        ASSERT_TRUE(Engine::WriteFileAtomically(folder.Path() / "card" / (std::to_string(frame) + ".png"),
                                                Engine::Bitmap::Filled(16, 16, {shade, 0, 0, 255}).EncodePng()));
    }
    ASSERT_TRUE(PlayerCardRenderingTool::ConvertPNGsToMP4(folder.Path(), "card", 30));
    // The animated picture is made from the video, so the previous step has to succeed first.
    ASSERT_TRUE(PlayerCardRenderingTool::ConvertMP4ToGIF(folder.Path(), "card"));
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "card.mp4"), 0u);
    // A GIF file begins with these three letters, which shows that the format was converted and
    // not just the file's name.
    EXPECT_EQ(Engine::ReadFile(folder.Path() / "card.gif")->substr(0, 3), "GIF");
}

}  // namespace
}  // namespace Tests
