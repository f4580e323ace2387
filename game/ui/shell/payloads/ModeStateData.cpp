/*
 * Ties the mode payloads to the player's data: making a league event or program payload writes the
 * choice there or in the per-player preferences, so construction has side effects. A league event
 * goes through Select both at construction and on a change of difficulty, which keeps the payload
 * and the stored selection on the same event.
 */
#include "game/ui/shell/payloads/ModeStateData.h"

#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

using namespace Engine;

std::string GameModeStateData::LineupId() const { return PlayerTeamData::DEFAULT_TEAM_ID; }

const std::string& LeagueEventStateData::EventID() const { return m_event->Id(); }

bool LeagueEventStateData::CanBeEdited() const { return m_event->CanEditLineup(); }

// An ungrouped event is refused even if both group ids are equal, for example both empty. A
// refusal only logs, leaving the current event and the stored selection as they were.
void LeagueEventStateData::UpdateDifficulty(const Ref<EventData>& eventData) {
    if (eventData->IsGrouped() && eventData->GroupId() == m_event->GroupId()) return Select(eventData);
    KW::Debug::LogError("State Data UpdateDifficulty is being used incorrectly. Method should only be called to "
                        "change events of the same group id");
}

void LeagueEventStateData::Select(const Ref<EventData>& eventData) {
    m_event = eventData;
    // EventID() reads m_event, so the assignment above has to come first, or the previous event's
    // id would be stored.
    PlayerData::GetEventsData()->SelectedEventId = EventID();
}

// The parameter is moved from by the first initialiser, so everything after it reads m_programId.
// That relies on m_programId being declared before m_isPrimaryProgram, because members are
// initialised in declaration order. The flag is worked out once and does not follow a later change
// of season.
ProgramStateData::ProgramStateData(std::string programId)
    : m_programId(std::move(programId)),
      m_isPrimaryProgram(m_programId == PlayerData::GetSeasonalProgramData()->ProgramId()) {
    // CreateProgramStateData reads this key back when a program screen is reached without a
    // payload.
    KW::PerPlayerPrefs::SetString(kLastOpenedKey, m_programId);
}

std::string ProgramStateData::LineupId() const { return PlayerTeamData::PROGRAM_SAGA_TEAM_ID; }

}  // namespace Brim
