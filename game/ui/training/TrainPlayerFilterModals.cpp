/*
 * Both modals take their handlers from FilterModal; only the settings modal adds a step, saving on
 * apply.
 */
#include "game/ui/training/TrainPlayerFilterModals.h"

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"

namespace Brim {

ENGINE_REGISTER(TrainPlayerFilterModal);
ENGINE_REGISTER(TrainPlayerSettingsModal);

void TrainPlayerFilterModal::Describe(Engine::Type<TrainPlayerFilterModal>& type) { type.Base<FilterModal>(); }

void TrainPlayerSettingsModal::Describe(Engine::Type<TrainPlayerSettingsModal>& type) { type.Base<FilterModal>(); }

void TrainPlayerSettingsModal::Apply() {
    // Applying comes first, so that the choices saved are the new ones. With another kind of
    // filter they still apply, but nothing is saved.
    FilterModal::Apply();
    if (const auto settings = m_filter.As<TrainPlayerSettingsFilter>()) return settings->SavePlayerPrefs();
    KW::Debug::LogError("The training settings modal was opened over another filter");
}

}  // namespace Brim
