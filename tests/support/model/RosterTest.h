#pragma once

#include "game/cards/items/BrimPlayerItem.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {

/// A signed-in player whose roster and lineups, on the client, hold only what the test puts there.
class RosterTest : public ModelTest {
protected:
    RosterTest();

    /// A common base card of a definition of its own, unless `fields` says otherwise. It keeps this power until the
    /// next synergy update.
    static Engine::Ref<Brim::BrimPlayerItem> AddCard(const std::string& id, const std::string& position, int power,
                                                     const Engine::Dictionary& fields = {});

    /// The cards' ids, with blanks between them.
    static std::string Ids(const auto& cards) {
        std::string ids;
        for (const auto& card : cards) ids += (ids.empty() ? "" : " ") + card->ID();
        return ids;
    }
};

}  // namespace Tests
