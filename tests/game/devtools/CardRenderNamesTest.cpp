#include "engine/core/Object.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/devtools/tools/PlayerCardRenderingTool.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using Brim::PlayerCardRenderingTool;

TEST(CardRenderNames, NameTheFileAfterTheCardAndTheFolderAfterTheModes) {
    const auto card = Engine::Make<Brim::BrimPlayerItem>();
    card->m_defId = "anchors_qb_0";
    card->m_name = "Ab Cd'ef";
    card->m_team = Brim::BrimStructure::eTeam::anchors;
    using eNaming = PlayerCardRenderingTool::eNamingMode;
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Name), "Ab_Cd_ef");
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Id), "anchors_qb_0");
    card->m_editionAlternative = "x";
    card->m_cardVariant = "y";
    EXPECT_EQ(PlayerCardRenderingTool::FileNameOf(*card, eNaming::Name), "Ab_Cd_ef_x_y");

    card->m_id = "card7";
    using eFolder = PlayerCardRenderingTool::eFolderModes;
    EXPECT_EQ(PlayerCardRenderingTool::FolderOf(*card, "out/", {eFolder::Team, eFolder::Edition}),
              "out/anchors/card7/");
    EXPECT_EQ(PlayerCardRenderingTool::FolderOf(*card, "out/", {eFolder::CardType}), "out/y/");
}

}  // namespace
}  // namespace Tests
