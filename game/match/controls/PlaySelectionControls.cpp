/*
 * Publishes the current offer of plays to the UI and applies the pick to the game. Toggles and the
 * flip button both end in the two-play OnPlayPicked(), which pairs an offensive with a defensive
 * play and resets the down. PlayManager owns the offers and the selected index; this class keeps
 * only its UI handles.
 */
#include "game/match/controls/PlaySelectionControls.h"

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/DefensivePlay.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {

ENGINE_REGISTER(PlaySelectionControls);

void PlaySelectionControls::Describe(Engine::Type<PlaySelectionControls>& type) {
    // Handlers take no index, so each toggle gets its own instance of OnToggled; it ignores the
    // toggle that is switched off when another is picked.
    type.Handler("OnPlay0Picked", &PlaySelectionControls::OnToggled<0>)
        .Handler("OnPlay1Picked", &PlaySelectionControls::OnToggled<1>)
        .Handler("OnPlay2Picked", &PlaySelectionControls::OnToggled<2>)
        .Handler("OnFlipPlayOffer", &PlaySelectionControls::OnFlipPlayOffer);
}

void PlaySelectionControls::Init() {
    // Refresh() and OnPlayPicked() both call this, so either may come first; later calls do
    // nothing.
    if (m_dd) return;
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_screen = GetComponentInParent<GameScreen>(true);
}

void PlaySelectionControls::Refresh() {
    Init();
    const PlayManager& plays = *PlayManager::Instance();
    const bool mayFlip = InGameModeSetup::Current().GameplayConfig->m_playSettings.m_offerAlternatePlays;
    m_dd->SetVariable("offer_alternate_plays", mayFlip && plays.DoAlternatePlaysVary());
    m_dd->SetVariable("selected_play_index", plays.SelectedPlayIndex);

    int count = 0;
    for (const Engine::Ref<OffensivePlay>& play : plays.OffensivePlays()) {
        m_dd->SetVariable(Engine::Format("play_type_{0}", count), play->GetPlayType());
        m_dd->SetVariable(Engine::Format("play_name_{0}", count), play->m_name);
        ++count;
    }
    // After a shorter offer, names and types from the longer one remain under the higher numbers.
    // The count tells the UI how many are current.
    m_dd->SetVariable("play_count", count);
}

void PlaySelectionControls::OnPlayPicked(int index) {
    const PlayManager& plays = *PlayManager::Instance();
    // One index serves both lists, so it must be valid in each.
    OnPlayPicked(plays.OffensivePlays().at(index), plays.DefensivePlays().at(index));
}

void PlaySelectionControls::OnPlayPicked(Engine::Ref<OffensivePlay> offensive, Engine::Ref<DefensivePlay> defensive) {
    Init();
    // A pick during a screen change is dropped, so it cannot reset the play.
    if (!m_screen->IsScreenActive || KW::Frontend::FEScreenManager::Instance()->IsTransitioning()) return;
    Game& game = *Game::Instance();
    game.ApplyPlay(offensive);
    game.ApplyPlay(defensive);
    game.ResetPlay(false, false, false);
}

void PlaySelectionControls::OnFlipPlayOffer() {
    PlayManager& plays = *PlayManager::Instance();
    // The offer turns first, so the clamp and the pick both read the new lists. With index 4 and 3
    // plays the pick is 2; an index of -1 gives 0.
    plays.AlternatePlayOffer();
    // The other offer may be shorter, and a lesson's play is in neither.
    OnPlayPicked(Engine::Clamp(plays.SelectedPlayIndex, 0, static_cast<int>(plays.OffensivePlays().size()) - 1));
}

}  // namespace Brim
