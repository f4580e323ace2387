/*
 * Renders player cards to pictures, contact sheets and videos, and turns source portraits into
 * headshots named by card id. Start takes the launch options and starts Run, which signs in, sets
 * up the camera and picks the job by m_mode. Card jobs ask the server for cards and put each
 * through RenderSingleCard, FinaliseFileFormat and Capture. They share one widget, camera and pair
 * of render targets, so cards must go one after another. The headshot job offers cards to a
 * HeadshotMatcher, which copies matching files and reports the rest.
 */
#include "game/devtools/tools/PlayerCardRenderingTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/LaunchOptions.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimItem.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/cards/league/BrimStructure.h"
#include "game/devtools/boots/BootInPlace.h"
#include "game/ui/cards/PlayerCardLayout.h"
#include "game/ui/cards/PlayerCardRenderManager.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

namespace {

constexpr int ThumbWidth = 80;
constexpr int ThumbHeight = 80;  ///< The pictures are squares.
// A sheet holds 16 by 8, or 128, thumbnails, which at 80 pixels each makes a page of 1280 by 640.
constexpr int SheetColumns = 16;
constexpr int SheetRows = 8;
// Keeps the textures of a long run from piling up in memory; CreateCardRenders counts the cards.
constexpr int CardsBetweenUnloads = 10;

// A show mode and its render mode share a folder, so a job that only shows cards must not empty
// it. Run joins the result to the base directory.
const char* SubFolderOf(PlayerCardRenderingTool::eMode mode) {
    using eMode = PlayerCardRenderingTool::eMode;
    switch (mode) {
        case eMode::ShowSingle:
        case eMode::RenderSingle: return "Single/";
        case eMode::ShowAll:
        case eMode::RenderAll: return "player_cards/";
        case eMode::CreateHeadshots: return "head_shots/Headshots/";
    }
    // Reached by a mode without a case above. Its output path would be the base directory itself,
    // so a new mode needs a folder of its own here before it may call ReplaceDirectory.
    return "";
}

/// A render target holds its colours multiplied by their alpha; a PNG holds them straight.
void Unpremultiply(Bitmap& picture) {
    for (Pixel& pixel : picture.pixels) {
        // An alpha of 0 would divide by zero, and at 255 the two forms are the same.
        if (pixel.a == 0 || pixel.a == 255) continue;
        // Half the alpha is added so that the division rounds to the nearest: a channel of 64
        // under an alpha of 128 gives (16320 + 64) / 128 = 128. A channel above its alpha would
        // pass 255, as 130 under 128 gives 259, and is cut to 255 before it is narrowed to a byte.
        const auto straight = [&](std::uint8_t channel) {
            return static_cast<std::uint8_t>(std::min(255, (channel * 255 + pixel.a / 2) / pixel.a));
        };
        pixel = {straight(pixel.r), straight(pixel.g), straight(pixel.b), pixel.a};
    }
}

/// The first camera in the scene's order, inactive ones included.
Handle<Camera> FirstCamera(const Scene& scene) {
    for (const Handle<Transform>& root : scene.Roots())
        if (const auto camera = root->GetSceneObject()->GetComponentInChildren<Camera>(true)) return camera;
    return {};
}

// Neither the position nor the target texture is copied: SetupRenderCamera sets both itself. A
// setting added to the cameras has to be added here too, or the render will differ from the scene.
void CopyCameraSettings(const Camera& from, Camera& to) {
    to.clear = from.clear;
    to.backgroundColor = from.backgroundColor;
    to.cullingMask = from.cullingMask;
    to.orthographic = from.orthographic;
    to.orthographicSize = from.orthographicSize;
    to.fieldOfView = from.fieldOfView;
    to.nearClipPlane = from.nearClipPlane;
    to.farClipPlane = from.farClipPlane;
    to.viewport = from.viewport;
    to.depth = from.depth;
}

/// Runs the encoder to its end; false when it failed.
bool RunEncoder(const std::vector<std::string>& arguments) {
    // A missing encoder is a warning and not an error, since the frames already written remain
    // usable.
    const std::optional<std::filesystem::path> encoder = PlayerCardRenderingTool::BuildProcess();
    if (!encoder) {
        Log::Warning("No video encoder (ffmpeg) is installed: the card's frames stay as they are");
        return false;
    }
    ChildProcess process(*encoder, arguments);
    // The output is read and dropped until there is no more, so that the encoder cannot stall on
    // output that nobody takes. The next loop waits for the process itself, because its exit
    // status means something only after it has ended. The caller is blocked throughout.
    while (process.ReadLine(60)) {
    }
    while (!process.HasEnded()) process.ReadLine(1);
    if (process.ExitStatus() != 0) Log::Error(fmt::format("The video encoder failed ({0})", process.ExitStatus()));
    return process.ExitStatus() == 0;
}

/// Each pixel of the small picture is the mean of the block of the large one that it covers.
Bitmap Shrink(const Bitmap& picture, int width, int height) {
    Bitmap small = Bitmap::Filled(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each block begins where the one before it ended, so no pixel is left out or counted
            // twice when shrinking. From 1024 to 80, column 0 covers 0 to 11 and column 1 covers
            // 12 to 24. If the picture is smaller than the thumbnail, the maximum still gives a
            // block one pixel, which also keeps the mean from dividing by zero.
            const int x0 = x * picture.width / width, x1 = std::max(x0 + 1, (x + 1) * picture.width / width);
            const int y0 = y * picture.height / height, y1 = std::max(y0 + 1, (y + 1) * picture.height / height);
            // Summed in full integers, as a block's total would overflow the 8 bits of a channel.
            glm::uvec4 sum{0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) sum += glm::uvec4(picture.At(sx, sy));
            small.At(x, y) = Pixel(sum / static_cast<unsigned>((x1 - x0) * (y1 - y0)));
        }
    }
    return small;
}

/// A page of the server's list, or one card by its definition id.
Routine AskForCards(Dictionary fields, std::shared_ptr<std::vector<Ref<BrimItem>>> cards) {
    // The cards are added to a list shared with the caller, which stays alive while this routine
    // waits for the reply over several frames.
    const auto request = Make<GenericServerTransactionLogic>("getCardRenderData", fields,
                                                             GenericServerTransactionLogic::ORDER_DEPENDENT);
    request->Submit();
    co_await WaitUntil([request] { return request->IsFinished(); });
    const std::optional<Dictionary>& result = request->GetResult();
    // Without a result the list stays as it was, so the caller sees no cards.
    if (!result) co_return;
    // Takes any value: a key that the reply lacks is not a dictionary and is passed over, as is an
    // entry from which the factory makes no item. The three lookups below can therefore be tried
    // on either kind of reply.
    const auto add = [&](const Value& card) {
        if (!card.IsDictionary()) return;
        KW::DictReader reader(card.AsDictionary());
        if (const Ref<BrimItem> item = BrimItemFactory::SerialiseItem(reader)) cards->push_back(item);
    };
    add(result->Get("definition"));
    // Definitions come before blueprints, which also fixes the order in which a page is rendered
    // and laid out on the contact sheets.
    for (const char* list : {"definitions", "blueprints"}) {
        const Value& entries = result->Get(list);
        if (entries.IsList())
            for (const Value& card : entries.AsList()) add(card);
    }
}

}  // namespace

ENGINE_REGISTER(PlayerCardRenderingTool);

void PlayerCardRenderingTool::TestPlayer::Describe(Type<TestPlayer>& type) {
    type.Field("m_defId", &TestPlayer::m_defId)
        .Field("m_cardId", &TestPlayer::m_cardId)
        .Field("m_cardStars", &TestPlayer::m_cardStars);
}

void PlayerCardRenderingTool::PlayerCardRenderingDisplayConfig::Describe(Type<PlayerCardRenderingDisplayConfig>& type) {
    type.Field("m_imageResolution", &PlayerCardRenderingDisplayConfig::m_imageResolution)
        .Field("m_videoResolution", &PlayerCardRenderingDisplayConfig::m_videoResolution)
        .Field("m_framesPerSecond", &PlayerCardRenderingDisplayConfig::m_framesPerSecond);
}

void PlayerCardRenderingTool::PlayerCardRenderingOptionsConfig::Describe(Type<PlayerCardRenderingOptionsConfig>& type) {
    using Config = PlayerCardRenderingOptionsConfig;
    type.Field("m_renderLE", &Config::m_renderLE)
        .Field("m_RenderBP", &Config::m_RenderBP)
        .Field("m_renderNAT", &Config::m_renderNAT)
        .Field("m_renderBase", &Config::m_renderBase)
        .Field("m_renderShadow", &Config::m_renderShadow)
        .Field("m_transparent", &Config::m_transparent)
        .Field("m_isShopRender", &Config::m_isShopRender)
        .Field("m_renderMissingHeadshots", &Config::m_renderMissingHeadshots)
        .Field("m_editionMode", &Config::m_editionMode)
        .Field("m_editionsToRender", &Config::m_editionsToRender);
}

void PlayerCardRenderingTool::PlayerCardRenderingDirectoryConfig::Describe(
    Type<PlayerCardRenderingDirectoryConfig>& type) {
    using Config = PlayerCardRenderingDirectoryConfig;
    type.Field("m_outputImage", &Config::m_outputImage)
        .Field("m_outputVideo", &Config::m_outputVideo)
        .Field("m_outputGif", &Config::m_outputGif)
        .Field("m_namingMode", &Config::m_namingMode)
        .Field("m_subfolders", &Config::m_subfolders);
}

// The fields are described by strings, so renaming a member leaves its described name as it is; a
// member that is not listed here is unknown to the type's description.
void PlayerCardRenderingTool::Describe(Type<PlayerCardRenderingTool>& type) {
    type.Field("m_cardWidget", &PlayerCardRenderingTool::m_cardWidget)
        .Field("m_cardBacking", &PlayerCardRenderingTool::m_cardBacking)
        .Field("m_baseDirectory", &PlayerCardRenderingTool::m_baseDirectory)
        .Field("m_mode", &PlayerCardRenderingTool::m_mode)
        .Field("m_testPlayer", &PlayerCardRenderingTool::m_testPlayer)
        .Field("m_displayConfig", &PlayerCardRenderingTool::m_displayConfig)
        .Field("m_renderingConfig", &PlayerCardRenderingTool::m_renderingConfig)
        .Field("m_outputConfig", &PlayerCardRenderingTool::m_outputConfig)
        .Field("m_defIdWhitelist", &PlayerCardRenderingTool::m_defIdWhitelist)
        .Field("m_hasDefIdWhitelist", &PlayerCardRenderingTool::m_hasDefIdWhitelist)
        .Field("m_alternativeTeamWord", &PlayerCardRenderingTool::m_alternativeTeamWord)
        .Field("m_alternativeTeam", &PlayerCardRenderingTool::m_alternativeTeam);
}

// Gives the name without folder or extension. By name, "A B'C" with the variant "x" becomes
// "A_B_C_x"; parts that are empty add no underscore. A naming mode other than these two throws.
std::string PlayerCardRenderingTool::FileNameOf(const BrimItem& card, eNamingMode naming) {
    if (naming == eNamingMode::Id) return card.m_defId;
    if (naming != eNamingMode::Name) throw std::invalid_argument("Unsupported OutputNameMode");
    std::string name = card.m_name;
    std::ranges::replace(name, ' ', '_');
    std::ranges::replace(name, '\'', '_');
    if (!card.m_editionAlternative.empty()) name += "_" + card.m_editionAlternative;
    if (!card.m_cardVariant.empty()) name += "_" + card.m_cardVariant;
    return name;
}

// The modes are applied in their order, each adding one level: "out/" with Team and then Edition
// gives "out/team/id/". The root must end in a slash, since the first level is joined straight to
// it, and the result ends in one as well.
std::string PlayerCardRenderingTool::FolderOf(const BrimItem& card, const std::string& root,
                                              const std::vector<eFolderModes>& modes) {
    std::string folder = root;
    for (const eFolderModes mode : modes) {
        switch (mode) {
            case eFolderModes::Team: folder += EnumName(card.m_team) + "/"; break;
            case eFolderModes::CardType: folder += card.m_cardVariant + "/"; break;
            case eFolderModes::Edition: folder += card.ID() + "/"; break;
        }
    }
    return folder;
}

// Brings names to a form that can be compared, by dropping junior and senior marks and then the
// characters that join words. The marks go first, because they are recognised by the separator
// next to them: "Lee_Jr.png" becomes "Lee.png" and then "Leepng". The case of the letters is kept,
// so comparisons remain sensitive to it.
std::string PlayerCardRenderingTool::FixupName(std::string_view name) {
    static const std::regex juniorOrSenior("([_ ][js]r)|([js]r[ .])", std::regex::icase);
    static const std::regex joiners("[_'. -]*");
    return std::regex_replace(std::regex_replace(std::string(name), juniorOrSenior, ""), joiners, "");
}

// Finds the club by looking for its word anywhere in the path, file name included. The clubs are
// tried in the order of their numbers and the first hit wins. The path is in lower case but the
// enum's names are used as they stand, so they match only where they are lower case. The result is
// -1 when there is no club, or for anything marked as retired.
int PlayerCardRenderingTool::GetTeamFromPath(std::string_view relativeFile, const std::string& alternativeWord,
                                             int alternativeTeam) {
    const std::string path = ToLower(relativeFile);
    if (Contains(path, "retired")) return -1;
    for (int team = 0; team <= BrimStructure::kNumClubs; ++team) {
        // The alternative word replaces the usual name of that one club, rather than being tried
        // in addition to it.
        const std::string word = team == alternativeTeam && !alternativeWord.empty()
                                     ? ToLower(alternativeWord)
                                     : EnumName(static_cast<BrimStructure::eTeam>(team));
        if (Contains(path, word)) return team;
    }
    // Looks at the path in its original case. An old folder still gives -1, but without an error,
    // as a file there is expected to have no club.
    const bool old = Contains(relativeFile, "\\OLD") || Contains(relativeFile, "/OLD");
    if (!old) KW::Debug::LogError("Failed to find team in " + std::string(relativeFile));
    return -1;
}

// Rounds to the nearest whole frame, and by default a half goes to the even side: at 30 frames a
// second, 0.25 s is 7.5 and gives 8, while 0.75 s is 22.5 and gives 22.
int PlayerCardRenderingTool::FrameCount(float loopTime, int framesPerSecond) {
    return static_cast<int>(std::nearbyint(static_cast<double>(loopTime) * framesPerSecond));
}

// Deletes everything below the path and leaves it as an empty folder. Errors are dropped here, and
// a folder that could not be made shows itself when the first file is written.
void PlayerCardRenderingTool::ReplaceDirectory(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path, ignored);
}

// Decodes the source and encodes it again instead of copying its bytes, so a file that is no
// readable picture is refused and nothing is written for it.
bool PlayerCardRenderingTool::CopyTexture(const std::filesystem::path& source,
                                          const std::filesystem::path& destination) {
    const std::optional<std::string> bytes = ReadFile(source);
    const std::optional<Bitmap> picture = bytes ? Bitmap::Decode(*bytes) : std::nullopt;
    if (!picture) return false;
    std::filesystem::path file = destination;
    // Appends to the name, where replace_extension would cut off whatever follows a dot in the
    // card's id.
    file += ".png";
    return WriteFileAtomically(file, picture->EncodePng());
}

// Lists the PNG files below the source folder with the club and set that their paths tell. The set
// is the folder two levels above the file: "/setA/club/x.png" gives "setA", and a path with fewer
// than three parts gives an empty set.
std::vector<PlayerCardRenderingTool::FileLookup> PlayerCardRenderingTool::FindSourceFiles(
    const std::filesystem::path& sourceFolder, const std::string& alternativeWord, int alternativeTeam) {
    std::vector<FileLookup> files;
    std::error_code error;
    // The forms with an error code are used, so a folder that cannot be read ends the search
    // instead of throwing.
    for (auto entry = std::filesystem::recursive_directory_iterator(sourceFolder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file() || ToLower(entry->path().extension().string()) != ".png") continue;
        const std::string full = entry->path().string();
        // Cuts the source folder off the front. The separator after it stays, so a folder at the
        // top level can still be recognised by "/OLD". The minimum keeps substr from throwing on a
        // shorter path.
        const std::string relative = full.substr(std::min(full.size(), sourceFolder.string().size()));
        // Both kinds of separator, as the folders may come from any desktop.
        std::vector<std::string> parts = SplitNonEmpty(Replace(relative, "\\", "/"), "/");
        FileLookup file{.m_file = entry->path(),
                        .m_team = GetTeamFromPath(relative, alternativeWord, alternativeTeam),
                        .m_name = FixupName(parts.back()),
                        .m_originalName = parts.back(),
                        .m_card = parts.size() >= 3 ? parts[parts.size() - 3] : std::string()};
        // Files without a club are dropped here, so they can neither match a card nor be reported
        // as unused.
        if (file.m_team != -1) files.push_back(std::move(file));
    }
    // A directory is listed in no particular order; sorting makes the reports the same from run to
    // run.
    std::ranges::sort(files, {}, &FileLookup::m_file);
    return files;
}

// The sets are kept in a list and not a map, so that they are reported in the order of their first
// error. The iterator is taken from the insertion, as growing the list may invalidate the old one.
void PlayerCardRenderingTool::HeadshotMatcher::AddError(const std::string& set, std::string error) {
    auto found = std::ranges::find(m_errors, set, &std::pair<std::string, std::vector<std::string>>::first);
    if (found == m_errors.end()) found = m_errors.insert(m_errors.end(), {set, {}});
    found->second.push_back(std::move(error));
}

// Looks for the one file that belongs to the card: the same club, the card's set somewhere in the
// path, and every part of the name in the cleaned path, in any order. No match is noted for the
// report, and several are logged without picking one.
void PlayerCardRenderingTool::HeadshotMatcher::Take(const BrimItem& card) {
    // No whitelist lets every card through, whereas an empty one lets none through.
    if (m_whitelist && std::ranges::count(*m_whitelist, card.m_defId) == 0) return;
    std::vector<std::string> parts;
    // Hyphens, dots and apostrophes split a name as spaces do, so "Al B-Cd" is looked for as "Al",
    // "B" and "Cd".
    for (const std::string& part : SplitNonEmpty(std::regex_replace(card.m_name, std::regex("[ \\-'.]"), " "), " ")) {
        const std::string cleaned = FixupName(part);
        if (!cleaned.empty() && cleaned != "jr" && cleaned != "sr") parts.push_back(cleaned);
    }
    std::vector<FileLookup*> matches;
    for (FileLookup& file : m_files) {
        const std::string full = file.m_file.string();
        const std::string cleaned = FixupName(full);
        if (!Contains(full, card.m_card) || file.m_team != static_cast<int>(card.m_team)) continue;
        if (std::ranges::all_of(parts, [&](const std::string& part) { return Contains(cleaned, part); }))
            matches.push_back(&file);
    }
    const std::string who = EnumName(card.m_team) + " " + card.m_name;
    if (matches.empty()) return AddError(card.m_card, "Missing: " + who);
    if (matches.size() > 1) {
        KW::Debug::LogError("Too many results for - " + who);
        // None of these files is marked as used, so they also turn up in the report unless another
        // card takes them.
        for (const FileLookup* match : matches) KW::Debug::LogError(match->m_file.string());
        return;
    }
    // The file counts as used, and the headshot as copied, only once the picture has been written.
    // A used file is not taken out of the search, so a second card may match it too.
    if (CopyTexture(matches.front()->m_file, m_output / card.m_defId)) {
        matches.front()->m_used = true;
        ++m_copied;
    }
}

// To be called once, after the last card: it adds the unused files to the same lists that Take
// fills, so a second call would add them again. Within a set the errors are sorted, which puts the
// missing ones before the unused.
std::vector<std::string> PlayerCardRenderingTool::HeadshotMatcher::Report(const std::filesystem::path& sourceFolder) {
    for (const FileLookup& file : m_files) {
        if (file.m_used) continue;
        const std::string full = file.m_file.string();
        AddError(file.m_card, "Unused: " + full.substr(std::min(full.size(), sourceFolder.string().size())));
    }
    std::vector<std::string> lines;
    for (auto& [set, errors] : m_errors) {
        std::ranges::sort(errors);
        lines.push_back("Errors in set " + set + "\n" + Join(errors, " \n"));
    }
    return lines;
}

// Looks in two fixed folders and not along the search path; the first hit wins. An empty result
// makes RunEncoder give up with a warning.
std::optional<std::filesystem::path> PlayerCardRenderingTool::BuildProcess() {
    for (const char* folder : {"/usr/bin", "/usr/local/bin"}) {
        const std::filesystem::path encoder = std::filesystem::path(folder) / "ffmpeg";
        std::error_code ignored;
        if (std::filesystem::exists(encoder, ignored)) return encoder;
    }
    return std::nullopt;
}

// Expects the numbered frames in a folder with the video's own name, as RenderMultipleFrames
// leaves them, and puts the video beside that folder.
bool PlayerCardRenderingTool::ConvertPNGsToMP4(const std::filesystem::path& path, const std::string& filename,
                                               int framesPerSecond) {
    const std::filesystem::path frames = path / filename;
    std::filesystem::path video = path / filename;
    video += ".mp4";
    // The frame rate stands before the input because it tells how the pictures are to be read. The
    // yuv420p format needs even sides, so the filter pads an odd one: 721 becomes 722. An existing
    // video is overwritten without a question that would stop the run.
    return RunEncoder({"-y", "-loglevel", "error", "-framerate", std::to_string(framesPerSecond), "-i",
                       (frames / "%d.png").string(), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-vf",
                       "pad=ceil(iw/2)*2:ceil(ih/2)*2", video.string()});
}

// Works from the finished video, so ConvertPNGsToMP4 must have succeeded first. A GIF holds few
// colours, so the stream is split in two: one copy yields a palette made for this card, and the
// other is drawn with it.
bool PlayerCardRenderingTool::ConvertMP4ToGIF(const std::filesystem::path& path, const std::string& filename) {
    std::filesystem::path video = path / filename, picture = path / filename;
    video += ".mp4";
    picture += ".gif";
    return RunEncoder({"-y", "-loglevel", "error", "-i", video.string(), "-vf",
                       "split[a][b];[a]palettegen[p];[b][p]paletteuse", picture.string()});
}

void PlayerCardRenderingTool::Start() {
    // A widget assigned in the scene takes precedence over one found among the children.
    if (!m_cardWidget) m_cardWidget = GetComponentInChildren<PlayerCardWidget>();
    // Must come before Run, which reads the mode and the output switches.
    TakeLaunchOptions();
    StartRoutine(Run());
}

/// The command line may pick the job and the outputs without a scene of their own.
void PlayerCardRenderingTool::TakeLaunchOptions() {
    const CardToolLaunch& launch = CardToolOptions();
    // A job that names no mode leaves the one set in the scene.
    if (const std::optional<eMode> mode = ParseEnum<eMode>(launch.job)) m_mode = *mode;
    for (const std::string& word : launch.switches) {
        // "no-video" turns the video off, and "video" turns it on. The words are taken in order,
        // so the last one about an output wins; unknown words change nothing.
        const bool on = !word.starts_with("no-");
        const std::string_view name = on ? std::string_view(word) : std::string_view(word).substr(3);
        if (name == "image") m_outputConfig.m_outputImage = on;
        if (name == "video") m_outputConfig.m_outputVideo = on;
        if (name == "gif") m_outputConfig.m_outputGif = on;
        if (name == "transparent") m_renderingConfig.m_transparent = on;
        if (name == "shop") m_renderingConfig.m_isShopRender = on;
    }
}

Routine PlayerCardRenderingTool::Run() {
    Report("Signing in...");
    if (const auto device = KW::DeviceSettings::Instance()) device->StartInit();
    m_missingHeadshots.clear();
    co_await NextFrame();
    // The game's parameters and the player's data come with the sign-in, which the cards' requests need.
    co_await BootInPlace(GetSceneObject()->GetScene()->Name());
    // Set before the first card is shown, so that a picture does not depend on downloads or on an
    // artificial delay.
    if (const auto textures = KW::Frontend::TextureManager::Instance()) {
        textures->m_simulateCdnLoadTime = false;
        textures->m_onlyUseResourceFiles = true;
        textures->SetCdnTexturesEnabled(false);
    }
    if (m_cardBacking) {
        const auto machines = m_cardBacking->GetComponentsInChildren<KW::Frontend::SimpleStateMachine>(true);
        if (!machines.empty()) m_background = machines.front();
        // A transparent picture must not have the backing behind the card.
        m_cardBacking->SetActive(!m_renderingConfig.m_transparent);
    }
    SetupRenderCamera();
    if (m_baseDirectory.empty()) m_baseDirectory = ToolOutputFolder();
    // Set before the jobs begin, as they read, empty and fill this path.
    m_outputPath = m_baseDirectory / SubFolderOf(m_mode);
    switch (m_mode) {
        case eMode::ShowAll:
        case eMode::RenderAll: co_await CreateCardRenders(); break;
        case eMode::CreateHeadshots: co_await CreateHeadshots(); break;
        case eMode::ShowSingle:
        case eMode::RenderSingle: co_await CreateSingleCard(); break;
    }
    // A single card on show keeps the application open, so that it can be looked at; every other
    // job ends it when the launch asks for that.
    if (ToolQuitsWhenDone() && m_mode != eMode::ShowSingle) Application::Quit();
}

/// The tool's camera copies the scene's first, which stays off as its pattern, and draws into the image target. The
/// stage's screen shows that target, so what is seen is what is written.
void PlayerCardRenderingTool::SetupRenderCamera() {
    const Handle<Camera> first = FirstCamera(*GetSceneObject()->GetScene());
    // Without a pattern m_renderCamera stays empty, which is why the later steps test it before
    // use.
    if (!first) return Log::Error("The card rendering tool's scene has no camera");
    const int image = static_cast<int>(m_displayConfig.ImageResolution());
    const int video = static_cast<int>(m_displayConfig.VideoResolution());
    m_imageRenderTexture = Make<RenderTexture>(image, image, 24);
    m_imageRenderTexture->name = "CardRenderImage";
    m_videoRenderTexture = Make<RenderTexture>(video, video, 0);
    m_videoRenderTexture->name = "CardRenderVideo";

    // The new camera sits on the tool's own object, so that object takes the pattern's place and
    // direction.
    GetTransform()->SetPosition(first->GetTransform()->Position());
    GetTransform()->SetRotation(first->GetTransform()->Rotation());
    m_renderCamera = GetSceneObject()->AddComponent<Camera>();
    CopyCameraSettings(*first, *m_renderCamera);
    m_renderCamera->targetTexture = m_imageRenderTexture;
    // Where nothing is drawn the alpha stays 0, and so the PNG is see-through there.
    if (m_renderingConfig.m_transparent) m_renderCamera->backgroundColor = Color{0, 0, 0, 0};
    if (const auto picture = GetTransform()->Find("Screen/Picture"))
        if (const auto image = picture->GetComponent<RawImage>()) image->SetTexture(m_imageRenderTexture);
}

// Asks for one page, counted from 0, with the filters of the rendering options. Callers ask for
// page after page and take an empty one as the end.
Routine PlayerCardRenderingTool::AskForPage(int page, std::shared_ptr<std::vector<Ref<BrimItem>>> cards) const {
    List editions;
    for (const int edition : m_renderingConfig.m_editionsToRender) editions.Add(edition);
    co_await AskForCards({{"page", page},
                          {"get_le", m_renderingConfig.m_renderLE},
                          {"get_bp", m_renderingConfig.m_RenderBP},
                          {"get_nat", m_renderingConfig.m_renderNAT},
                          {"get_base", m_renderingConfig.m_renderBase},
                          {"get_shadow", m_renderingConfig.m_renderShadow},
                          {"ignore_beta", true},
                          {"included_editions", editions}},
                         cards);
}

Routine PlayerCardRenderingTool::CreateSingleCard() {
    // A render to file shows the card as the server describes it; the test id and stars apply only
    // when the card is just shown.
    if (m_mode == eMode::RenderSingle) {
        m_testPlayer.m_cardId.clear();
        m_testPlayer.m_cardStars = -1;
    }
    const auto cards = std::make_shared<std::vector<Ref<BrimItem>>>();
    co_await AskForCards({{"def_id", m_testPlayer.m_defId}}, cards);
    if (cards->empty()) co_return Report("There is no card " + m_testPlayer.m_defId);
    BrimItem& card = *cards->front();
    if (!m_testPlayer.m_cardId.empty()) card.m_id = m_testPlayer.m_cardId;
    const int rarities = static_cast<int>(EnumValues<BrimItem::eRarity>().size());
    // Stars count from 1 and rarities from 0, so 3 stars give the rarity 2. With 5 rarities, 9
    // stars are limited to 5 and give 4. Zero or less keeps the card's own rarity.
    if (m_testPlayer.m_cardStars > 0)
        card.m_rarity = static_cast<BrimItem::eRarity>(std::min(m_testPlayer.m_cardStars, rarities) - 1);
    if (m_mode == eMode::ShowSingle) {
        if (const auto renders = PlayerCardRenderManager::Instance()) renders->ReturnAll();
        m_cardWidget->Init(cards->front(), false, true);
        // Leaves before RenderSingleCard, so showing a card writes no file.
        co_return Report(m_testPlayer.m_defId);
    }
    // The folder is not emptied first, so the renders of other single cards stay in it.
    co_await RenderSingleCard(cards->front(), m_outputPath.string() + "/", std::make_shared<std::set<std::string>>());
    Report(fmt::format("Wrote {0} to {1}", m_testPlayer.m_defId, m_outputPath.string()));
}

Routine PlayerCardRenderingTool::CreateCardRenders() {
    if (m_mode == eMode::RenderAll) {
        if (const Handle<Camera> first = FirstCamera(*GetSceneObject()->GetScene()))
            first->clear = Camera::eClear::Color;
        // Only the render empties the folder: ShowAll uses the same path and would otherwise
        // delete the pictures of an earlier run.
        ReplaceDirectory(m_outputPath);
    }
    // Shared by all the pages, so that a folder is created once in the whole run.
    const auto createdFolders = std::make_shared<std::set<std::string>>();
    for (int page = 0;; ++page) {
        const auto cards = std::make_shared<std::vector<Ref<BrimItem>>>();
        co_await AskForPage(page, cards);
        if (cards->empty()) break;
        for (std::size_t index = 0; index < cards->size(); ++index) {
            co_await RenderSingleCard(cards->at(index), m_outputPath.string() + "/", createdFolders);
            // One is added so that the textures go after the 10th and 20th card and not after the
            // first. The count starts again with each page: a page of 25 unloads twice.
            if ((index + 1) % CardsBetweenUnloads == 0) KW::Frontend::TextureManager::Instance()->UnloadAllTextures();
        }
    }
    // The sheets are made of thumbnails that are kept only when pictures are written.
    if (m_mode == eMode::RenderAll && m_outputConfig.m_outputImage) WriteContactSheets();
    std::string line =
        fmt::format("Wrote {0} cards and their contact sheets to {1}", m_rendered, m_outputPath.string());
    if (!m_missingHeadshots.empty())
        line += fmt::format("; {0} without a headshot: {1}", m_missingHeadshots.size(), Join(m_missingHeadshots, ", "));
    Report(line);
}

Routine PlayerCardRenderingTool::CreateHeadshots() {
    const std::filesystem::path source = m_baseDirectory.string() + "/head_shots/Source";
    std::error_code error;
    // Tested before anything is deleted, so a wrong source folder leaves the earlier headshots in
    // place.
    if (!std::filesystem::is_directory(source, error)) {
        KW::Debug::LogError("Failed to find source folder - " + source.string());
        co_return Report("Failed to find source folder - " + source.string());
    }
    ReplaceDirectory(m_outputPath);
    std::optional<std::vector<std::string>> whitelist;
    // The switch tells a missing whitelist from an empty one, which Take treats differently.
    if (m_hasDefIdWhitelist) whitelist = m_defIdWhitelist;
    HeadshotMatcher matcher(FindSourceFiles(source, m_alternativeTeamWord, m_alternativeTeam), m_outputPath, whitelist);
    for (int page = 0;; ++page) {
        const auto cards = std::make_shared<std::vector<Ref<BrimItem>>>();
        co_await AskForPage(page, cards);
        if (cards->empty()) break;
        // A blueprint turns into a card of its own, whose portrait its page brings.
        for (const Ref<BrimItem>& card : *cards)
            if (!card->m_isBlueprint) matcher.Take(*card);
    }
    // The game takes its built-in headshots from here.
    const std::filesystem::path destination = DataFolder().string() + "/Resources/CDN/Textures/PlayerCards/Headshots";
    // The new headshots are complete before the old ones are removed. The target has to be gone
    // and its parent has to exist for the rename to work. Each call sets the error anew, so the
    // test below concerns the move alone; if it fails, the files remain in the output folder.
    std::filesystem::remove_all(destination, error);
    std::filesystem::create_directories(destination.parent_path(), error);
    std::filesystem::rename(m_outputPath, destination, error);
    if (error) KW::Debug::LogError("Cannot move the headshots to " + destination.string() + ": " + error.message());
    for (const std::string& line : matcher.Report(source)) KW::Debug::LogError(line);
    Report(fmt::format("Wrote {0} headshots to {1}", matcher.Copied(), destination.string()));
}

// Shows a card, waits until it is fully drawn, and writes its files in the render modes. The
// parameters are held by value, so they stay valid over the many frames for which this routine is
// suspended.
Routine PlayerCardRenderingTool::RenderSingleCard(Ref<BrimItem> card, std::string outputPath,
                                                  std::shared_ptr<std::set<std::string>> createdFolders) {
    Report(card->m_defId);
    const int stars = static_cast<int>(card->m_rarity) + 1;
    if (m_background) {
        // A background state is named after the card's id and its stars, so the rarity 2 looks for
        // the id followed by "_3". A card without a state of its own gets the default, which also
        // clears what the previous card had set.
        const std::string state = fmt::format("{0}_{1}", card->ID(), stars);
        m_background->SetState(m_background->HasState(state) ? state : "Default");
    }
    m_cardWidget->Init(card, false, false);
    // Capturing earlier could catch the card with textures still missing. Without a texture
    // manager there is nothing to wait for.
    co_await WaitUntil([] {
        const auto textures = KW::Frontend::TextureManager::Instance();
        return !textures || !textures->IsBusy();
    });
    // The layout settles, and the card's art is drawn, over two frames.
    co_await NextFrame();
    co_await NextFrame();
    // When cards are just shown, each stays for a moment and nothing below runs, so no file is
    // written.
    if (m_mode != eMode::RenderSingle && m_mode != eMode::RenderAll) co_return co_await WaitSeconds(0.1);

    const std::string headshot = card->GetHeadshotId();
    const auto textures = KW::Frontend::TextureManager::Instance();
    // With this option on, a card whose headshot is not loaded is listed for the final report and
    // gets no picture. It leaves before the layout is stopped, so there is nothing to restore.
    if (m_renderingConfig.m_renderMissingHeadshots && textures &&
        !textures->IsLoaded("PlayerCards/Headshots/" + headshot)) {
        m_missingHeadshots.push_back(card->m_defId);
        co_return;
    }
    const std::string fileName = FileNameOf(*card, m_outputConfig.m_namingMode);
    const std::filesystem::path folder = FolderOf(*card, outputPath, m_outputConfig.m_subfolders);
    // The insertion succeeds only the first time a folder comes up, which spares the file system
    // the later calls.
    if (createdFolders->insert(folder.string()).second) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const Handle<PlayerCardLayout> layout = m_cardWidget->Layout();
    if (layout) {
        // Stopped and set to its start, so that the picture shows the same moment of the animation
        // in every run.
        layout->Stop();
        layout->Sample(0);
    }
    std::vector<Handle<SceneObject>> hidden;
    if (m_renderingConfig.m_isShopRender && layout) {
        for (const auto& marker : layout->GetComponentsInChildren<PlayerCardHideForRenders>(true)) {
            // Parts that are already off are not remembered, or the loop at the end would switch
            // on something that was hidden before.
            if (!marker->GetSceneObject()->ActiveSelf()) continue;
            marker->GetSceneObject()->SetActive(false);
            hidden.push_back(marker->GetSceneObject());
        }
    }
    // Two more frames let the stopped animation and the hidden parts take effect before the
    // picture is taken.
    if (m_renderCamera) m_renderCamera->targetTexture = m_imageRenderTexture;
    co_await NextFrame();
    co_await NextFrame();
    co_await FinaliseFileFormat(layout, folder, fileName, card->m_isBlueprint ? "_bp" : "",
                                static_cast<int>(card->m_rarity));
    // The layouts are pooled: the next card that takes this one shows its parts again.
    for (const Handle<SceneObject>& object : hidden)
        if (object) object->SetActive(true);
    // Undoes the Stop above, since the layout goes back into use.
    if (layout) layout->Play();
}

// Renders at once into the target and reads it back, with the colours made straight for a PNG. The
// camera is left on that target, so a caller that uses another one must set it back. Without a
// camera or target the picture is empty.
Bitmap PlayerCardRenderingTool::Capture(const Ref<RenderTexture>& target) {
    if (!m_renderCamera || !target) return {};
    m_renderCamera->targetTexture = target;
    m_renderCamera->Render();
    Bitmap picture = target->ReadPixels();
    Unpremultiply(picture);
    return picture;
}

/// The picture, and for an animated card its loop as frames, a video or an animated picture, as the output switches
/// say. A blueprint's name carries its mark.
Routine PlayerCardRenderingTool::FinaliseFileFormat(Handle<PlayerCardLayout> layout, std::filesystem::path folder,
                                                    std::string fileName, std::string suffix, int rarity) {
    // The mark is not added twice. Every string ends with an empty suffix, so the name of an
    // ordinary card stays as it is.
    const std::string name = fileName.ends_with(suffix) ? fileName : fileName + suffix;
    if (m_outputConfig.m_outputImage) {
        const Bitmap picture = Capture(m_imageRenderTexture);
        if (!WriteFileAtomically(folder / (name + ".png"), picture.EncodePng())) {
            Log::Error("Cannot write " + (folder / (name + ".png")).string());
        } else {
            // Only a picture that was written gets a thumbnail and is counted, so the sheets agree
            // with the files.
            m_thumbnails.push_back(Shrink(picture, ThumbWidth, ThumbWidth));
            ++m_rendered;
        }
    }
    // The animated picture is made from the video, so either switch needs the frames and the
    // video; a card that does not move stops here.
    const bool moving = m_outputConfig.m_outputVideo || m_outputConfig.m_outputGif;
    if (!moving || !layout || !layout->IsAnimated()) co_return;
    co_await RenderMultipleFrames(layout, folder, name);
    if (!ConvertPNGsToMP4(folder, name, m_displayConfig.m_framesPerSecond)) co_return;
    if (m_outputConfig.m_outputGif) ConvertMP4ToGIF(folder, name);
    // The video was then just a step on the way to the animated picture. It may go only after that
    // conversion.
    if (!m_outputConfig.m_outputVideo) {
        std::error_code ignored;
        std::filesystem::remove(folder / (name + ".mp4"), ignored);
    }
    (void)rarity;
}

Routine PlayerCardRenderingTool::RenderMultipleFrames(Handle<PlayerCardLayout> layout, std::filesystem::path folderPath,
                                                      std::string fileName) {
    const std::filesystem::path frames = folderPath / fileName;
    // Frames left from a longer loop would carry on the numbering, and the encoder would add them
    // to the end of the video.
    ReplaceDirectory(frames);
    const float loopTime = layout->LoopTime();
    const int count = FrameCount(loopTime, m_displayConfig.m_framesPerSecond);
    // The step divides the loop evenly instead of using the frame rate: 0.25 s in 8 frames gives
    // 0.03125 s. The last frame is then at 0.21875 s and not at the end, which would repeat the
    // first frame when the loop starts over. With no frames the division is avoided.
    const float dt = count > 0 ? loopTime / static_cast<float>(count) : 0;
    // The layout is tested each time round, because it may be destroyed while the routine waits
    // for a frame.
    for (int index = 0; index < count && layout; ++index) {
        layout->Sample(static_cast<float>(index) * dt);
        if (m_renderCamera) m_renderCamera->targetTexture = m_videoRenderTexture;
        co_await NextFrame();
        co_await NextFrame();
        const Bitmap frame = Capture(m_videoRenderTexture);
        if (!WriteFileAtomically(fmt::format("{0}/{1}.png", frames.string(), index), frame.EncodePng()))
            Log::Error("Cannot write the frames to " + frames.string());
    }
    // Back to the target that the stage's screen shows, as Capture left the camera on the video's.
    if (m_renderCamera) m_renderCamera->targetTexture = m_imageRenderTexture;
}

/// Sheets of thumbnails in the order of the cards, left to right and top to bottom.
void PlayerCardRenderingTool::WriteContactSheets() const {
    constexpr int PerSheet = SheetColumns * SheetRows;
    // With 300 thumbnails the sheets start at 0, 128 and 256, and the last one holds 44; its free
    // cells keep the background colour.
    for (std::size_t first = 0, sheet = 0; first < m_thumbnails.size(); first += PerSheet, ++sheet) {
        Bitmap page = Bitmap::Filled(SheetColumns * ThumbWidth, SheetRows * ThumbHeight, {10, 16, 36, 255});
        for (std::size_t index = first; index < std::min(first + PerSheet, m_thumbnails.size()); ++index) {
            const int cell = static_cast<int>(index - first);
            const int left = (cell % SheetColumns) * ThumbWidth;
            // Row 0 of a bitmap is at the bottom, so the rows are turned over to read from the
            // top. Cell 0 lands at a bottom of 560, and cell 17, the second of the second row, at
            // a left of 80 and a bottom of 480.
            const int bottom = (SheetRows - 1 - cell / SheetColumns) * ThumbHeight;
            for (int y = 0; y < ThumbHeight; ++y)
                for (int x = 0; x < ThumbWidth; ++x) page.At(left + x, bottom + y) = m_thumbnails[index].At(x, y);
        }
        const std::filesystem::path file = m_outputPath / fmt::format("contact_sheet_{:02}.png", sheet);
        if (!WriteFileAtomically(file, page.EncodePng())) Log::Error("Cannot write " + file.string());
    }
}

// Shows the progress on the stage itself; a scene without the status text does the same work in
// silence.
void PlayerCardRenderingTool::Report(const std::string& line) {
    if (const auto status = GetTransform()->Find("Screen/Status")) {
        if (const auto text = status->GetComponent<Engine::Text>()) text->SetText(line);
    }
}

}  // namespace Brim
