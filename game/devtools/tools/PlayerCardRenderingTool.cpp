#include "game/devtools/tools/PlayerCardRenderingTool.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/DictSerialiser.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/LaunchOptions.h"
#include "game/cards/items/BrimItem.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/devtools/boots/BootInPlace.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

namespace {

constexpr int ThumbWidth = 80;
constexpr int ThumbHeight = 112;
constexpr int SheetColumns = 16;
constexpr int SheetRows = 8;
constexpr int CardsBetweenUnloads = 10;

const char* SubFolderOf(PlayerCardRenderingTool::eMode mode) {
    using eMode = PlayerCardRenderingTool::eMode;
    return mode == eMode::ShowAll || mode == eMode::RenderAll ? "player_cards/" : "Single/";
}

Bitmap Crop(const Bitmap& screen, const Rect& rect) {
    const int left = std::clamp(RoundToInt(rect.x), 0, screen.width);
    const int bottom = std::clamp(RoundToInt(rect.y), 0, screen.height);
    const int width = std::clamp(RoundToInt(rect.width), 0, screen.width - left);
    const int height = std::clamp(RoundToInt(rect.height), 0, screen.height - bottom);
    Bitmap cropped = Bitmap::Filled(std::max(width, 1), std::max(height, 1), {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) cropped.At(x, y) = screen.At(left + x, bottom + y);
    return cropped;
}

/// Each pixel of the small picture is the mean of the block of the large one that it covers.
Bitmap Shrink(const Bitmap& picture, int width, int height) {
    Bitmap small = Bitmap::Filled(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = x * picture.width / width, x1 = std::max(x0 + 1, (x + 1) * picture.width / width);
            const int y0 = y * picture.height / height, y1 = std::max(y0 + 1, (y + 1) * picture.height / height);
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
    const auto request = Make<GenericServerTransactionLogic>("getCardRenderData", fields,
                                                             GenericServerTransactionLogic::ORDER_DEPENDENT);
    request->Submit();
    co_await WaitUntil([request] { return request->IsFinished(); });
    const std::optional<Dictionary>& result = request->GetResult();
    if (!result) co_return;
    const auto add = [&](const Value& card) {
        if (!card.IsDictionary()) return;
        KW::DictReader reader(card.AsDictionary());
        if (const Ref<BrimItem> item = BrimItemFactory::SerialiseItem(reader)) cards->push_back(item);
    };
    add(result->Get("definition"));
    for (const char* list : {"definitions", "blueprints"}) {
        const Value& entries = result->Get(list);
        if (entries.IsList())
            for (const Value& card : entries.AsList()) add(card);
    }
}

}  // namespace

ENGINE_REGISTER(PlayerCardRenderingTool);

void PlayerCardRenderingTool::Describe(Type<PlayerCardRenderingTool>& type) {
    type.Field("m_mode", &PlayerCardRenderingTool::m_mode)
        .Field("m_testDefId", &PlayerCardRenderingTool::m_testDefId)
        .Field("m_testCardId", &PlayerCardRenderingTool::m_testCardId)
        .Field("m_testCardStars", &PlayerCardRenderingTool::m_testCardStars)
        .Field("m_namingMode", &PlayerCardRenderingTool::m_namingMode)
        .Field("m_subfolders", &PlayerCardRenderingTool::m_subfolders)
        .Field("m_renderLE", &PlayerCardRenderingTool::m_renderLE)
        .Field("m_renderBP", &PlayerCardRenderingTool::m_renderBP)
        .Field("m_renderNAT", &PlayerCardRenderingTool::m_renderNAT)
        .Field("m_renderBase", &PlayerCardRenderingTool::m_renderBase)
        .Field("m_renderShadow", &PlayerCardRenderingTool::m_renderShadow)
        .Field("m_editionsToRender", &PlayerCardRenderingTool::m_editionsToRender);
}

std::string PlayerCardRenderingTool::FileNameOf(const BrimItem& card, eNamingMode naming) {
    if (naming == eNamingMode::Id) return card.m_defId;
    std::string name = card.m_name;
    std::ranges::replace(name, ' ', '_');
    std::ranges::replace(name, '\'', '_');
    if (!card.m_editionAlternative.empty()) name += "_" + card.m_editionAlternative;
    if (!card.m_cardVariant.empty()) name += "_" + card.m_cardVariant;
    return name;
}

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

void PlayerCardRenderingTool::Start() {
    m_cardWidget = GetComponentInChildren<PlayerCardWidget>();
    StartRoutine(Run());
}

Routine PlayerCardRenderingTool::Run() {
    Report("Signing in...");
    co_await BootInPlace(GetSceneObject()->GetScene()->Name());
    m_outputPath = ToolOutputFolder() / SubFolderOf(m_mode);
    if (m_mode == eMode::ShowAll || m_mode == eMode::RenderAll) {
        co_await CreateCardRenders();
    } else {
        co_await CreateSingleCard();
    }
    if (ToolQuitsWhenDone() && m_mode != eMode::ShowSingle) Application::Quit();
}

Routine PlayerCardRenderingTool::CreateSingleCard() {
    if (m_mode == eMode::RenderSingle) {
        m_testCardId.clear();
        m_testCardStars = -1;
    }
    const auto cards = std::make_shared<std::vector<Ref<BrimItem>>>();
    co_await AskForCards({{"def_id", m_testDefId}}, cards);
    if (cards->empty()) co_return Report("There is no card " + m_testDefId);
    BrimItem& card = *cards->front();
    if (!m_testCardId.empty()) card.m_id = m_testCardId;
    const int rarities = static_cast<int>(EnumValues<BrimItem::eRarity>().size());
    if (m_testCardStars > 0) card.m_rarity = static_cast<BrimItem::eRarity>(std::min(m_testCardStars, rarities) - 1);
    if (m_mode == eMode::ShowSingle) {
        m_cardWidget->Init(cards->front(), false, true);
        co_return Report(m_testDefId);
    }
    co_await RenderSingleCard(cards->front(), m_outputPath.string() + "/");
    Report(fmt::format("Wrote {0} to {1}", m_testDefId, m_outputPath.string()));
}

Routine PlayerCardRenderingTool::CreateCardRenders() {
    if (m_mode == eMode::RenderAll) {
        std::error_code ignored;
        std::filesystem::remove_all(m_outputPath, ignored);
        std::filesystem::create_directories(m_outputPath, ignored);
    }
    List editions;
    for (const int edition : m_editionsToRender) editions.Add(edition);
    for (int page = 0;; ++page) {
        const auto cards = std::make_shared<std::vector<Ref<BrimItem>>>();
        co_await AskForCards({{"page", page},
                              {"get_le", m_renderLE},
                              {"get_bp", m_renderBP},
                              {"get_nat", m_renderNAT},
                              {"get_base", m_renderBase},
                              {"get_shadow", m_renderShadow},
                              {"ignore_beta", true},
                              {"included_editions", editions}},
                             cards);
        if (cards->empty()) break;
        for (std::size_t index = 0; index < cards->size(); ++index) {
            co_await RenderSingleCard(cards->at(index), m_outputPath.string() + "/");
            if ((index + 1) % CardsBetweenUnloads == 0) KW::Frontend::TextureManager::Instance()->UnloadAllTextures();
        }
    }
    if (m_mode == eMode::RenderAll) WriteContactSheets();
    Report(fmt::format("Wrote {0} cards and their contact sheets to {1}", m_rendered, m_outputPath.string()));
}

Routine PlayerCardRenderingTool::RenderSingleCard(Ref<BrimItem> card, std::string outputPath) {
    Report(card->m_defId);
    m_cardWidget->Init(card, false, false);
    co_await WaitUntil([] {
        const auto textures = KW::Frontend::TextureManager::Instance();
        return !textures || !textures->IsBusy();
    });
    // The layout settles, and the card's art is drawn, over two frames.
    co_await NextFrame();
    co_await NextFrame();
    if (m_mode == eMode::ShowAll) co_return co_await WaitSeconds(0.1);

    const std::filesystem::path folder = FolderOf(*card, outputPath, m_subfolders);
    if (m_createdFolders.insert(folder.string()).second) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    FinaliseFileFormat(folder, FileNameOf(*card, m_namingMode), card->m_isBlueprint ? "_bp" : "");
}

/// Writes what the stage shows of the card as a PNG, and keeps a thumbnail of it for the contact sheets.
void PlayerCardRenderingTool::FinaliseFileFormat(const std::filesystem::path& folder, const std::string& fileName,
                                                 const std::string& suffix) {
    Graphics::DrawFrame();
    const Bitmap picture =
        Crop(Graphics::CaptureScreen(), m_cardWidget->GetComponent<RectTransform>()->ScreenRect(nullptr));
    const std::string name = fileName.ends_with(suffix) ? fileName : fileName + suffix;
    if (!WriteFileAtomically(folder / (name + ".png"), picture.EncodePng())) {
        Log::Error("Cannot write " + (folder / (name + ".png")).string());
        return;
    }
    m_thumbnails.push_back(Shrink(picture, ThumbWidth, ThumbHeight));
    ++m_rendered;
}

/// Sheets of thumbnails in the order of the cards, left to right and top to bottom.
void PlayerCardRenderingTool::WriteContactSheets() const {
    constexpr int PerSheet = SheetColumns * SheetRows;
    for (std::size_t first = 0, sheet = 0; first < m_thumbnails.size(); first += PerSheet, ++sheet) {
        Bitmap page = Bitmap::Filled(SheetColumns * ThumbWidth, SheetRows * ThumbHeight, {10, 16, 36, 255});
        for (std::size_t index = first; index < std::min(first + PerSheet, m_thumbnails.size()); ++index) {
            const int cell = static_cast<int>(index - first);
            const int left = (cell % SheetColumns) * ThumbWidth;
            const int bottom = (SheetRows - 1 - cell / SheetColumns) * ThumbHeight;
            for (int y = 0; y < ThumbHeight; ++y)
                for (int x = 0; x < ThumbWidth; ++x) page.At(left + x, bottom + y) = m_thumbnails[index].At(x, y);
        }
        const std::filesystem::path file = m_outputPath / fmt::format("contact_sheet_{:02}.png", sheet);
        if (!WriteFileAtomically(file, page.EncodePng())) Log::Error("Cannot write " + file.string());
    }
}

void PlayerCardRenderingTool::Report(const std::string& line) {
    if (const auto status = GetTransform()->Find("Status")) {
        if (const auto text = status->GetComponent<Engine::Text>()) text->SetText(line);
    }
}

}  // namespace Brim
