#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The groups by which cards are filtered and searched for. The names travel in game data and marketplace searches.
ENGINE_ENUM(eFilterType, Header = -1, Position, Rarity, Level, Team, Category, HideUnableToSell, Edition, Power,
            Varient, Period, Collection, Duplicates, Season, LevelRange, PowerRange, ProgramHero, EventTag, ItemName,
            TradableItems, Synergy, EventBonus, Lineup, MaxLevel, NUM);

}  // namespace Brim
