/*
 * Names the kinds of match, the difficulty modes of a play and the steps before kick-off.
 */
#pragma once

#include "engine/core/Enum.h"

namespace Brim {

ENGINE_ENUM(eGameMode, NONE, EVENT, CAMPAIGN, TIERED_LEAGUE, TUTORIAL, QUICKMATCH, PROGRAM_SAGA, STADIUMS_MODE);
ENGINE_ENUM(eDifficultyMode, None, Easy, Hard);
ENGINE_ENUM(ePreMatchEvent, Intro, SelectTeam, PreMatchDialog, PvpDialog, Wait, ActivelyWaiting, StartTutorialMatch);

}  // namespace Brim
