#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/cards/league/Role.h"
#include "game/config/events/EventDefinition.h"
#include "game/ui/inventory/InventoryScreenEnums.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine
namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimPlayerItem;
class EditTeamScreenStateData;
class ILineupChangedHandler;
class PlayerTeamData;
class RecommendedPlayerWidget;
class TeamLineup;
class TeamPlayerWidget;
class TeamPositionWidget;

/// The screen on which the player fields a lineup of his own cards: one section of slots at a time, with the dock of
/// unplaced cards that fit them below. Every edit goes to the working lineup of the payload's lineup id. The main
/// lineup is saved as the screen is covered or left; an entry lineup only when the player enters or saves it.
class EditTeamScreen final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IFocusHandler,
                             public KW::Frontend::IUnfocusHandler,
                             public KW::Frontend::ITransitionOutStartHandler,
                             public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eValid, None, Valid, Invalid);
    ENGINE_ENUM(ButtonState, Hide, Disabled, Enabled);
    ENGINE_ENUM(eRecommendationState, None, Show);
    ENGINE_ENUM(eFindPlayersState, Recommendations, Marketplace, Inventory, None);
    using eTeamSection = Brim::eTeamSection;

    /// One roster card, and where it stands in the lineup on screen.
    struct Player final : Engine::Object {
        bool CanFillRole(eRole role) const;
        bool HoldsSlot() const { return FilledRole != eRole::None && FilledRoleIndex != -1; }

        bool IsRequired = false;   ///< By an entry lineup's rules.
        bool IsAvailable = false;  ///< To an entry lineup.
        int Index = 0;             ///< In the roster's order.
        eRole FilledRole = eRole::None;
        int FilledRoleIndex = -1;
        eValid Valid = eValid::None;
        Engine::Ref<BrimPlayerItem> Card;
        eRole CardRole = eRole::None;
        bool IsNew = false;
    };

    /// Narrows the dock to a slot's role, or to the cards that earn an event's bonus.
    struct CardDockFilter {
        bool TestPlayer(const BrimItem& card) const { return Test.Test(card); }

        std::string Title;
        RosterFilter::FilterCollection Test;
        eRole Role = eRole::None;  ///< None for a bonus.
        std::string BonusId;       ///< Empty for a role.
    };

    static void Describe(Engine::Type<EditTeamScreen>& type);
    /// Shows only the bonus's cards in the dock the next time the screen opens.
    static void SetBonusFilter(const EventParams::EventDefinition::RosterWinBonus& bonus);
    static const std::optional<CardDockFilter>& GetCardDockFilter();

    void OnScreenActivated() override;
    void OnFocus(bool isInitialFocus) override;
    void OnUnfocus() override;
    void OnTransitionOutStart() override;
    void OnScreenDisabled() override;

    // From the slots and the cards.

    void DragStart(const Engine::Ref<Player>& entry);
    void Drag(Engine::Vector3 position);
    void DragEnd();
    void DropPlayer(const Engine::Handle<TeamPositionWidget>& target);
    void SelectPosition(const Engine::Handle<TeamPositionWidget>& slot);
    void HighlightPositions(eRole role, int index);
    bool ShouldBlockDrag(const BrimPlayerItem& card) const;

    // What the tutorial and tests drive.

    eTeamSection CurrentSection() const { return m_currentSection; }
    void SetTeamSection(eTeamSection section, bool setOn, bool log);
    /// Opens the section whose position holds the card, and names the card's info pip "synergy_pip" for a lesson to
    /// point at; nothing happens when no position holds it.
    void SetTeamSectionForTutorial(const Engine::Ref<BrimPlayerItem>& card);
    bool RosterUpdated() const { return m_changesMade; }
    void SetRosterUpdated(bool changed) { m_changesMade = changed; }
    void EnableSideBarButtons(bool enable);
    void DisableAllInfoPips();
    void ReenableInfoPips();
    void AutoSetTeam(bool allSections);
    void ResetTeam();
    int GetPowerDeltaOfSection(eTeamSection section) const;
    /// A pointing hand that glides, over and over, from the card that alone may be dragged to the quarterback's slot.
    void StartThumbAnim();
    /// Fades the hand out.
    void StopThumbAnim();
    /// The panel of the players on the market who would make the lineup stronger.
    void OpenImproveMyLineup();
    void CloseImproveMyLineup();
    /// Opens a suggested listing in the purchase dialog.
    void OnOpenMarketplacePurchaseWidget(const RecommendedPlayerWidget& widget);
    /// The same from the improve-my-lineup panel.
    void OnOpenMarketplacePurchaseWidgetImproveMyLineup(const RecommendedPlayerWidget& widget);
    /// The unsaved-changes test before the player leaves; runs the jump at once or after its dialogs.
    void OnQuickNavExit(const Engine::Callback<>& jump);
    void OnEventBackPressed();
    const std::vector<Engine::Ref<Player>>& DockPlayers() const { return m_visiblePlayers; }
    const std::vector<Engine::Handle<TeamPositionWidget>>& Slots() const { return m_slots; }
    int Page() const { return m_page; }
    int PageSize() const { return m_pageSize; }

    bool AllowPositionSelect = true;
    bool AllowExit = true;
    bool AllowActions = true;
    bool AllowFindPlayers = true;
    Engine::Ref<BrimPlayerItem> RestrictDragToPlayer;  ///< When set, only this card can be dragged, and it sorts first.

private:
    static std::optional<CardDockFilter>& DockFilter();

    void Awake() override;
    /// A dock that has changed its width shows another number of cards a page.
    void LateUpdate() override;

    // Controls.
    void OnOffenseTab(bool) { OnTab(eTeamSection::Offense); }
    void OnDefenseTab(bool) { OnTab(eTeamSection::Defense); }
    void OnBackupTab(bool) { OnTab(eTeamSection::Backup); }
    void OnTab(eTeamSection section);
    /// An entry lineup asks about unsaved changes first.
    void OnBackClicked();
    void NextPage();
    void PreviousPage();
    void OnAutoSetClicked();
    void OnResetClicked() { ResetTeam(); }
    void OnFindPlayersClicked();
    void OnImproveMyLineup();
    void OpenInventoryScreen() { OpenCollection(InventoryScreenEnums::eTab::Inventory); }
    void OnOpenListings() { OpenCollection(InventoryScreenEnums::eTab::Listings); }
    void OpenCollection(InventoryScreenEnums::eTab tab);
    void OnSaveEventTeamClicked();
    void OnRegisterForEventClicked();
    void ShowInvalidTeamMessage();
    void SetupPlayers();

    // Drawing.
    void Refresh(bool resetPage);
    void BuildRoster();
    void AssignSlots();
    void RefreshPlayerList(bool resetPage);
    void UpdateRosterPlayers();
    std::string EmptyRosterState() const;
    void RefreshTeamPower();
    void SetBestPowersVariables();
    int SectionPower(eTeamSection section) const;
    void DeselectPosition();
    bool IsSelectedRole(eRole role) const;
    void OnRosterChanged();
    void RefreshAllPips() const;
    void NotifyLineupChanged() const;
    void SetupPopulator();
    Engine::Routine ThumbAnim();
    Engine::Routine FadeThumb(float to);
    Engine::Routine HideThumbWhenFaded();
    /// Where the hand starts: the middle of the last widget showing the one card that may be dragged.
    std::optional<Engine::Vector3> ThumbStart() const;
    std::optional<Engine::Vector3> ThumbEnd() const;
    void HideThumb();

    // Changes.
    bool WereChangesMade();
    bool HasPowerUpdated() const;
    /// Whether leaving an entered lineup must ask first: it changed, or it moved and no longer meets the rules.
    bool NeedsAsking();
    void WriteSlotsToLineup();
    void SaveToServer(const std::string& reason);
    void SetLineupPosition(eRole role, int index, std::optional<std::string> cardId);
    void RefreshMarketplace(bool justActivated);
    void ChooseFindPlayersState();
    void StartMarketplaceLesson();

    // Entry lineups.
    bool IsEntryTeam() const;
    void SetupEntryTeam();
    bool ComputeIsTeamValid() const;
    void UpdateEventRosterAndRequirements();
    void UpdateEventStatus();
    bool CheckLineup();
    void OpenFindPlayersForRequirements();
    void Commit();
    void RegisterForEvent();
    void SetProgramSagaTeam();
    void AskAboutUnsavedChanges(const std::string& notValidMessage, const std::string& askMessage,
                                const std::string& reason, Engine::Callback<> then);
    void LogBonusPoints();

    Engine::Ref<TeamLineup> Working() const;
    Engine::Dictionary WrittenLineup() const;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<TeamPlayerWidget> m_draggedPlayerWidget;  ///< Floats under the pointer while a card is dragged.
    std::vector<Engine::Handle<TeamPositionWidget>> m_slots;
    std::vector<Engine::Handle<ILineupChangedHandler>> m_lineupChangedHandlers;
    std::vector<Engine::Ref<Player>> m_players;
    std::vector<Engine::Ref<Player>> m_visiblePlayers;
    Engine::Ref<Player> m_draggedPlayer;
    Engine::Ref<EditTeamScreenStateData> m_stateData;
    Engine::Handle<PlayerTeamData> m_teamData;
    std::array<int, 4> m_sectionPowers{};
    std::array<int, 3> m_bestSectionPowers{};
    eTeamSection m_currentSection = eTeamSection::Offense;
    eTeamSection m_lastLoggedSection = eTeamSection::Offense;
    eRole m_highlightedRole = eRole::None;
    int m_highlightIndex = -1;
    int m_page = 0;
    int m_pageSize = 8;
    float m_cardWidth = 124;        ///< Of a dock card, for the page size.
    float m_cardHeight = 165;       ///< Of a dock card, for the rows that a tall dock holds.
    Engine::Vector2 m_dockSize{0};  ///< As the page size was last worked out for.
    float m_dockSpacing = 8;
    Engine::Handle<Engine::RectTransform> m_dock;
    Engine::Handle<Engine::CanvasGroup> m_thumb;
    Engine::RoutineHandle m_thumbAnim;
    Engine::RoutineHandle m_thumbFade;
    bool m_noCardsForSection = false;
    bool m_changesMade = false;
    bool m_infoPipsDisabled = false;
    bool m_exiting = false;
    bool m_teamValid = false;
    bool m_isInitialFocus = true;
    eRecommendationState m_recommendationState = eRecommendationState::None;
    eFindPlayersState m_findPlayersState = eFindPlayersState::None;
    int m_minRequiredPlayers = 0;
    int m_maxRequiredPlayers = 99;
    int m_requirementDenominator = 0;
};

}  // namespace Brim
