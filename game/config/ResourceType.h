#pragma once

#include "engine/core/Enum.h"
#include "framework/server/ResourceCollection.h"

namespace Brim {

/// Everything that the player has a balance of. NUM also stands for "no resource".
ENGINE_ENUM(eResourceType, xp, cash, gems, token, exchange_points, training_de, training_dt, training_lb, training_cb,
            training_fs, training_ss, training_qb, training_rb, training_te, training_wr, training_ol, training_k,
            training_kr, tt_1, tt_2, tt_3, training_wild, arena_program_tickets, credits, event_cash, program_cash_a,
            program_cash_b, arena_autowin_tickets, loyalty, synergy24_cash, synergy25_cash, saga_program_tickets,
            mint_token_common, mint_token_rare, mint_token_epic, mint_token_legendary, mint_token_orvane, rank_up_token,
            NUM);

using ResourceCollection = KW::Server::ResourceCollection<eResourceType>;

}  // namespace Brim
