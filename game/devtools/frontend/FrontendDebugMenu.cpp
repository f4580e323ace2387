#include "game/devtools/frontend/FrontendDebugMenu.h"

#include <imgui.h>

#include <array>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/utils/StringUtils.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;

constexpr const char* kGlobal = "global";
constexpr double kSecondsPerHour = 60 * 60;

std::string Names(const std::vector<eOfferLocation>& locations) {
    std::vector<std::string> names;
    for (const eOfferLocation location : locations) names.push_back(Engine::EnumName(location));
    return Engine::Join(names, "\n");
}

}  // namespace

ENGINE_REGISTER(FrontendDebugMenu);

void FrontendDebugMenu::OfferRowData::DetermineNextShowTime(double debounceTime, double debounceHours) {
    const double next = debounceTime + debounceHours * kSecondsPerHour;
    NextOfferTime = debounceTime > 0 ? KW::StringUtils::GetNiceDateTime(next) : "";
    const double remaining = next - KW::SyncedTime::GetCurrentTimeInSeconds();
    TimeUntilNextOffer = remaining > 0 ? KW::StringUtils::GetNiceTime(remaining, "READY") : "READY";
}

FrontendDebugMenu::OfferRowData FrontendDebugMenu::PackOfferHeader() {
    return {.Id = "ID",
            .DefId = "Def ID",
            .Locations = "Locations",
            .SeenStatus = "Pack Seen",
            .TimeUntilNextOffer = "Time Remaining",
            .NextOfferTime = "Next Offer Time"};
}

FrontendDebugMenu::OfferRowData FrontendDebugMenu::PackOfferRow(const PackData& pack, bool hasSeen,
                                                                double debounceTime) {
    OfferRowData row{.Id = pack.m_id, .DefId = pack.m_defId};
    row.CanReset = hasSeen && debounceTime > 0;
    row.CanClear = hasSeen;
    if (hasSeen) {
        row.SeenStatus = "Seen";
        row.Locations = Names(pack.m_offerData.m_repeatLocations);
        row.DetermineNextShowTime(debounceTime, pack.m_offerData.m_debounceHours);
    } else {
        row.SeenStatus = "Unseen";
        row.Locations = Names(pack.m_offerData.m_initialLocations);
        row.TimeUntilNextOffer = "READY";
    }
    return row;
}

FrontendDebugMenu::OfferRowData FrontendDebugMenu::PackOfferRow(bool hasSeen, double debounceTime,
                                                                double debounceHours) {
    OfferRowData row{.Id = kGlobal};
    row.CanReset = hasSeen && debounceTime > 0;
    if (hasSeen)
        row.DetermineNextShowTime(debounceTime, debounceHours);
    else
        row.TimeUntilNextOffer = "READY";
    return row;
}

/// "Reset" lets an offer pop up at once, as if its pause had run out; "Clear" forgets that it was ever shown.
void FrontendDebugMenu::OnDebugGUI() {
    if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
    PlayerPacksData::DebounceTimes shown = PlayerPacksData::GetOfferDebounceTimes();
    const auto seen = [&](const std::string& id) { return shown.contains(id) ? shown.at(id) : 0.0; };
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();

    std::vector<std::pair<OfferRowData, double>> rows;  // Each with the pause that Reset runs out.
    const double globalHours = ClientTweakParams::Instance()->m_nonContextualGlobalDebounceHours;
    rows.emplace_back(PackOfferRow(shown.contains(kGlobal), seen(kGlobal), globalHours), globalHours);
    for (const auto& pack : PlayerData::GetPacksData()->Packs())
        if (!pack->m_offerData.m_popupScreen.empty())
            rows.emplace_back(PackOfferRow(*pack, shown.contains(pack->m_id), seen(pack->m_id)),
                              pack->m_offerData.m_debounceHours);

    // Each column as wide as its longest text; the table scrolls sideways in a narrow menu.
    const OfferRowData header = PackOfferHeader();
    const auto texts = [](const OfferRowData& row) {
        return std::array<std::string, 6>{row.Id.value_or(""), row.DefId,         row.Locations,
                                          row.SeenStatus,      row.NextOfferTime, row.TimeUntilNextOffer};
    };
    std::array<float, 6> widths{};
    for (const OfferRowData& row : {header}) {
        for (int column = 0; column < 6; ++column)
            widths[column] = std::max(widths[column], ImGui::CalcTextSize(texts(row)[column].c_str()).x);
    }
    for (const auto& [row, pause] : rows) {
        for (int column = 0; column < 6; ++column)
            widths[column] = std::max(widths[column], ImGui::CalcTextSize(texts(row)[column].c_str()).x);
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    float height = 2 * ImGui::GetFrameHeightWithSpacing() + style.ScrollbarSize;
    for (const auto& [row, pause] : rows)
        height +=
            std::max(ImGui::CalcTextSize(row.Locations.c_str()).y, ImGui::GetFrameHeight()) + 2 * style.CellPadding.y;

    bool changed = false;
    if (ImGui::BeginTable("PackOffers", 7, ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollX, {0, height})) {
        for (int column = 0; column < 6; ++column)
            ImGui::TableSetupColumn(texts(header)[column].c_str(), ImGuiTableColumnFlags_WidthFixed, widths[column]);
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, ImGui::CalcTextSize("Reset Clear").x * 1.5f);
        ImGui::TableNextRow();
        for (int column = 0; column < 6; ++column) {
            ImGui::TableSetColumnIndex(column);
            DebugMenu::BoldLabel(texts(header)[column]);
        }
        for (const auto& [row, pause] : rows) {
            const std::string id = row.Id.value_or("");
            ImGui::TableNextRow();
            for (int column = 0; const std::string& text : {id, row.DefId, row.Locations, row.SeenStatus,
                                                            row.NextOfferTime, row.TimeUntilNextOffer}) {
                ImGui::TableSetColumnIndex(column++);
                DebugMenu::Label(text);
            }
            ImGui::TableSetColumnIndex(6);
            ImGui::PushID(id.c_str());
            if (row.CanReset && DebugMenu::Button("Reset", id + ": Reset")) {
                shown[id] = now - pause * kSecondsPerHour;
                changed = true;
            }
            if (row.CanClear) {
                if (row.CanReset) ImGui::SameLine();
                if (DebugMenu::Button("Clear", id + ": Clear")) {
                    shown.erase(id);
                    changed = true;
                }
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (rows.size() == 1) DebugMenu::Label("No pack on sale pops up as an offer.");
    if (changed) PlayerPacksData::SaveOfferDebounceTimes(shown);
}

}  // namespace Brim
