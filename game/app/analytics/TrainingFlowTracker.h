#pragma once

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

class BrimPlayerItem;

/// Logs the player's way through the training screens. Every step carries the ids of the card that was last passed.
class TrainingFlowTracker : public KW::SingletonComponent<TrainingFlowTracker> {
public:
    ENGINE_ENUM(eFlowEvent, entered_training_panel, training_slot_how_to_viewed, training_slot_purchase_button_click,
                training_slot_purchase_modal, training_slot_cannot_afford_modal, viewed_player_training,
                player_training_filter_change, player_training_search, player_training_mint_button_clicked,
                player_training_level_up_button_click, player_card_tab_view, player_card_synergy_tab_click,
                player_card_lore_tab_click, player_card_mint_button_click, player_card_level_up_click,
                player_card_view_in_training_click, train_player_view, train_player_how_to_view, train_player_filter,
                train_player_autoselect_click, train_player_max_click, train_player_level_up_click,
                train_player_consume_minted_player_pop_up, rank_up_player_view, rank_up_filter,
                rank_up_autoselect_click, rank_up_button_click, rank_up_how_to_view, level_cap_reached_modal_view,
                train_player_mint_view, train_player_mint_autoselect_click, train_player_buy_mint_tokens_button_click,
                train_player_mint_button_click, train_player_mint_how_to_view,
                train_player_use_higher_rarity_tokens_modal_viewed);

    /// An empty item keeps the tracked card.
    void TrackFlowEvent(eFlowEvent flowEvent, const Engine::Dictionary& extraParams,
                        const Engine::Ref<BrimPlayerItem>& item);
    void OnEvent(eFlowEvent flowEvent, const Engine::Dictionary& extraParams = {}) const;
    void ClearTrackedItem() { m_trainingItem = nullptr; }
    /// Starts the way anew, with no card, as the training screens open from a menu.
    static void TrackEnteredTraining();

private:
    void Start() override;

    Engine::Ref<BrimPlayerItem> m_trainingItem;
};

}  // namespace Brim
