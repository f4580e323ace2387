/*
 * Declares the roles a clan member can hold, ROOKIE through OWNER.
 */
#pragma once

#include "engine/core/Enum.h"

namespace Brim::ClanRoles {

ENGINE_ENUM(eRole, ROOKIE, MEMBER, LEADER, OWNER);

}  // namespace Brim::ClanRoles
