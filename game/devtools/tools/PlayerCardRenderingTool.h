#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"

namespace Brim {

class BrimItem;
class PlayerCardWidget;

/// An offline tool in a scene of its own: signs in, asks the server for every card page by page, shows each in the
/// game's own card widget over a plain backing, and writes its picture as a PNG, with contact sheets of all of them
/// to look over. `brim --test-boot cards --output DIR` runs it.
class PlayerCardRenderingTool final : public Engine::Component {
public:
    ENGINE_ENUM(eMode, ShowSingle, ShowAll, RenderSingle, RenderAll);
    ENGINE_ENUM(eNamingMode, Name, Id);
    ENGINE_ENUM(eFolderModes, Edition, CardType, Team);

    static void Describe(Engine::Type<PlayerCardRenderingTool>& type);

    /// The file's name without its extension: the definition id, or the display name with its edition's alternative
    /// and variant, blanks and apostrophes made "_".
    static std::string FileNameOf(const BrimItem& card, eNamingMode naming);
    /// The folder under `root` that the sub-folder modes give, ending with "/".
    static std::string FolderOf(const BrimItem& card, const std::string& root, const std::vector<eFolderModes>& modes);

private:
    void Start() override;
    Engine::Routine Run();
    Engine::Routine CreateSingleCard();
    Engine::Routine CreateCardRenders();
    Engine::Routine RenderSingleCard(Engine::Ref<BrimItem> card, std::string outputPath);
    void FinaliseFileFormat(const std::filesystem::path& folder, const std::string& fileName,
                            const std::string& suffix);
    void WriteContactSheets() const;
    void Report(const std::string& line);

    eMode m_mode = eMode::RenderAll;
    // The card of the single modes. Shown, it may take another card id and number of stars; rendered, it is as the
    // server defines it.
    std::string m_testDefId = "beacons_qb_0";
    std::string m_testCardId;
    int m_testCardStars = 4;  ///< None when 0 or less.
    eNamingMode m_namingMode = eNamingMode::Id;
    std::vector<eFolderModes> m_subfolders;
    bool m_renderLE = true, m_renderBP = true, m_renderNAT = true, m_renderBase = true, m_renderShadow = true;
    std::vector<int> m_editionsToRender;

    Engine::Handle<PlayerCardWidget> m_cardWidget;
    std::filesystem::path m_outputPath;
    std::set<std::string> m_createdFolders;
    std::vector<Engine::Bitmap> m_thumbnails;
    int m_rendered = 0;
};

}  // namespace Brim
