#pragma once

#include "game/ui/inventory/filters/FilterModal.h"

namespace Brim {

/// The picker's filter over the cards that can be trained. It remembers nothing.
class TrainPlayerFilterModal final : public FilterModal {
public:
    static void Describe(Engine::Type<TrainPlayerFilterModal>& type);
};

/// The training screen's filter over the ingredients, whose remembered choices are kept for the player when applied.
class TrainPlayerSettingsModal final : public FilterModal {
public:
    static void Describe(Engine::Type<TrainPlayerSettingsModal>& type);

private:
    void Apply() override;
};

}  // namespace Brim
