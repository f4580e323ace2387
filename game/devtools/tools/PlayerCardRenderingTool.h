#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {
class SimpleStateMachine;
}

namespace Engine {
class Camera;
class RenderTexture;
}  // namespace Engine

namespace Brim {

class BrimItem;
class PlayerCardLayout;
class PlayerCardWidget;

/// An offline tool in a scene of its own: signs in, asks the server for cards page by page and shows each in the
/// game's own card widget over a backing. It writes each card's picture as a PNG, with contact sheets of all of them
/// to look over, and of an animated card its loop as frames, a video and an animated picture; or it builds the
/// game's headshots from a folder of source portraits. `brim --test-boot cards --output DIR` runs it.
class PlayerCardRenderingTool final : public Engine::Component {
public:
    ENGINE_ENUM(eMode, ShowSingle, ShowAll, RenderSingle, RenderAll, CreateHeadshots);
    ENGINE_ENUM(eNamingMode, Name, Id);
    ENGINE_ENUM(eFolderModes, Edition, CardType, Team);
    ENGINE_ENUM(eResolution, _512 = 512, _1024 = 1024, _2048 = 2048, _4096 = 4096);
    ENGINE_ENUM(eEditionSelectionMode, All, Range, Specified, Singular);

    /// The card of the single modes. Shown, it may take another card id and number of stars; rendered, it is as the
    /// server defines it.
    struct TestPlayer {
        static void Describe(Engine::Type<TestPlayer>& type);
        std::string m_defId = "beacons_qb_0";  ///< One that ends "_bp" is a blueprint.
        std::string m_cardId;
        int m_cardStars = 4;  ///< None when 0 or less.
    };

    struct PlayerCardRenderingDisplayConfig {
        static void Describe(Engine::Type<PlayerCardRenderingDisplayConfig>& type);
        eResolution ImageResolution() const { return m_imageResolution; }
        eResolution VideoResolution() const { return m_videoResolution; }

        eResolution m_imageResolution = eResolution::_1024;  ///< The side of a picture's square.
        eResolution m_videoResolution = eResolution::_1024;
        int m_framesPerSecond = 30;
    };

    struct PlayerCardRenderingOptionsConfig {
        static void Describe(Engine::Type<PlayerCardRenderingOptionsConfig>& type);
        // The kinds of card to ask for.
        bool m_renderLE = true, m_RenderBP = true, m_renderNAT = true, m_renderBase = true, m_renderShadow = true;
        bool m_transparent = false;             ///< With no backing behind the card.
        bool m_isShopRender = false;            ///< Without the parts that the layouts mark to leave out of renders.
        bool m_renderMissingHeadshots = false;  ///< When on, a card whose headshot is not loaded is skipped and listed.
        eEditionSelectionMode m_editionMode = eEditionSelectionMode::All;  ///< Kept; the edition list is what is sent.
        std::vector<int> m_editionsToRender;
    };

    struct PlayerCardRenderingDirectoryConfig {
        static void Describe(Engine::Type<PlayerCardRenderingDirectoryConfig>& type);
        bool m_outputImage = true;
        bool m_outputVideo = false;  ///< Of an animated card: its loop as an MP4 beside its frames.
        bool m_outputGif = false;    ///< Of an animated card: its loop as a GIF.
        eNamingMode m_namingMode = eNamingMode::Id;
        std::vector<eFolderModes> m_subfolders;
    };

    /// One source portrait of the headshot job.
    struct FileLookup {
        std::filesystem::path m_file;
        int m_team = -1;
        std::string m_name;          ///< The file name, cleaned.
        std::string m_originalName;  ///< With its extension.
        std::string m_card;          ///< The card set's folder.
        bool m_used = false;
    };

    /// Finds each card's portrait among the source files, copies it under the card's definition id, and keeps what to
    /// report by card set.
    class HeadshotMatcher {
    public:
        HeadshotMatcher(std::vector<FileLookup> files, std::filesystem::path outputFolder,
                        std::optional<std::vector<std::string>> whitelist)
            : m_files(std::move(files)), m_output(std::move(outputFolder)), m_whitelist(std::move(whitelist)) {}

        void Take(const BrimItem& card);
        /// The "Unused: " portraits are added, and each set's errors given sorted, in the order the sets were met.
        std::vector<std::string> Report(const std::filesystem::path& sourceFolder);
        int Copied() const { return m_copied; }

    private:
        void AddError(const std::string& set, std::string error);

        std::vector<FileLookup> m_files;
        std::filesystem::path m_output;
        std::optional<std::vector<std::string>> m_whitelist;
        std::vector<std::pair<std::string, std::vector<std::string>>> m_errors;
        int m_copied = 0;
    };

    static void Describe(Engine::Type<PlayerCardRenderingTool>& type);

    /// The file's name without its extension: the definition id, or the display name with its edition's alternative
    /// and variant, blanks and apostrophes made "_".
    static std::string FileNameOf(const BrimItem& card, eNamingMode naming);
    /// The folder under `root` that the sub-folder modes give, ending with "/".
    static std::string FolderOf(const BrimItem& card, const std::string& root, const std::vector<eFolderModes>& modes);
    /// Takes out "jr" and "sr" with what joins them, then every "_", "'", ".", " " and "-".
    static std::string FixupName(std::string_view name);
    /// The club that the path names, -1 for none or for a retired player. One club's folders may use another word.
    static int GetTeamFromPath(std::string_view relativeFile, const std::string& alternativeWord = {},
                               int alternativeTeam = -1);
    /// Of a loop at that rate, halves to even.
    static int FrameCount(float loopTime, int framesPerSecond);
    /// Empties the folder, making it where it is missing.
    static void ReplaceDirectory(const std::filesystem::path& path);
    /// A picture as a PNG, decoded and written again; false when it cannot be read or written.
    static bool CopyTexture(const std::filesystem::path& source, const std::filesystem::path& destination);
    /// The portraits under the folder, with their clubs; those without one are left out.
    static std::vector<FileLookup> FindSourceFiles(const std::filesystem::path& sourceFolder,
                                                   const std::string& alternativeWord = {}, int alternativeTeam = -1);
    /// The video encoder's run, or none when it is not installed.
    static std::optional<std::filesystem::path> BuildProcess();
    /// Frames 0.png, 1.png... of the folder `path`/`filename` into `path`/`filename`.mp4. False on failure.
    static bool ConvertPNGsToMP4(const std::filesystem::path& path, const std::string& filename, int framesPerSecond);
    /// `path`/`filename`.mp4 into `path`/`filename`.gif. False on failure.
    static bool ConvertMP4ToGIF(const std::filesystem::path& path, const std::string& filename);

private:
    void Start() override;
    void TakeLaunchOptions();
    Engine::Routine Run();
    void SetupRenderCamera();
    Engine::Routine CreateSingleCard();
    Engine::Routine CreateCardRenders();
    Engine::Routine CreateHeadshots();
    Engine::Routine RenderSingleCard(Engine::Ref<BrimItem> card, std::string outputPath,
                                     std::shared_ptr<std::set<std::string>> createdFolders);
    Engine::Routine FinaliseFileFormat(Engine::Handle<PlayerCardLayout> layout, std::filesystem::path folder,
                                       std::string fileName, std::string suffix, int rarity);
    Engine::Routine RenderMultipleFrames(Engine::Handle<PlayerCardLayout> layout, std::filesystem::path folderPath,
                                         std::string fileName);
    /// What the render camera sees now, drawn into that target.
    Engine::Bitmap Capture(const Engine::Ref<Engine::RenderTexture>& target);
    Engine::Routine AskForPage(int page, std::shared_ptr<std::vector<Engine::Ref<BrimItem>>> cards) const;
    void WriteContactSheets() const;
    void Report(const std::string& line);

    Engine::Handle<PlayerCardWidget> m_cardWidget;
    Engine::Handle<Engine::SceneObject> m_cardBacking;
    std::filesystem::path m_baseDirectory;  ///< The tool's output folder unless the scene gives one.
    eMode m_mode = eMode::RenderAll;
    TestPlayer m_testPlayer;
    PlayerCardRenderingDisplayConfig m_displayConfig;
    PlayerCardRenderingOptionsConfig m_renderingConfig;
    PlayerCardRenderingDirectoryConfig m_outputConfig;
    Engine::Handle<Engine::Camera> m_renderCamera;  ///< A copy of the scene's first camera, on the tool's object.
    Engine::Ref<Engine::RenderTexture> m_imageRenderTexture, m_videoRenderTexture;
    std::vector<std::string> m_defIdWhitelist;
    bool m_hasDefIdWhitelist = false;  ///< Then, even empty, the headshot job takes only the cards that it lists.
    Engine::Handle<KW::Frontend::SimpleStateMachine> m_background;
    std::vector<std::string> m_missingHeadshots;
    std::string m_alternativeTeamWord;  ///< The word that the portraits' folders use for one club,
    int m_alternativeTeam = -1;         ///< this one.

    std::filesystem::path m_outputPath;
    std::vector<Engine::Bitmap> m_thumbnails;
    int m_rendered = 0;
};

}  // namespace Brim
