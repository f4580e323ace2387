#pragma once

#include <optional>
#include <string>

#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

class PackData;

/// The debug menu's table of the timed pack offers: where each may pop up, whether the player has seen it, and when it
/// may pop up again.
class FrontendDebugMenu final : public KW::Shared::DebugMenuPage {
public:
    /// The texts of one row of the table.
    struct OfferRowData {
        std::optional<std::string> Id;
        std::string DefId;
        std::string Locations;
        std::string SeenStatus;
        std::string TimeUntilNextOffer;
        std::string NextOfferTime;
        bool CanReset = false;
        bool CanClear = false;

        /// From when it was last shown, on the synced clock; 0 before it was.
        void DetermineNextShowTime(double debounceTime, double debounceHours);
    };

    static OfferRowData PackOfferHeader();
    static OfferRowData PackOfferRow(const PackData& pack, bool hasSeen, double debounceTime);
    /// The pause between offers that were not asked for by what the player did.
    static OfferRowData PackOfferRow(bool hasSeen, double debounceTime, double debounceHours);

    FrontendDebugMenu() : DebugMenuPage("Pack Offers") {}

private:
    void OnDebugGUI() override;
};

}  // namespace Brim
