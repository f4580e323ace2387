#pragma once

#include "game/cards/items/BrimItem.h"

namespace Brim {

class BrimPlayerItem;

/// A card that fuses with a fully trained base card to become a limited edition.
class BrimBlueprintItem : public BrimItem {
public:
    ENGINE_ENUM(eFuseState, MissingCard, Underleveled, Ready);

    void TakeGameData() override;
    std::string GetHeadshotId() const override;
    Engine::Ref<BrimItem> Clone() const override { return CloneOf(*this); }

    /// `matchingCard` becomes the owned base card of the highest level, or empty.
    eFuseState GetFuseState(Engine::Ref<BrimPlayerItem>& matchingCard) const;

    std::string m_targetId;              ///< The definition that it turns into.
    std::vector<std::string> m_baseIds;  ///< The definitions that it fuses with.
    bool IsFusing = false;               ///< Set by screens while a fuse runs.

protected:
    void SerialiseFields(KW::DictSerialiser& serialiser) override;
};

}  // namespace Brim
