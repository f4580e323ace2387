// The flow actions that branch on a fact about the player, or on an answer.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/account/TermsOfServiceDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"

namespace Brim {
namespace {

using namespace Engine;

/// Whether the player has chosen a club to support.
class CheckForAffiliation final : public GraphAction {
public:
    static void Describe(Type<CheckForAffiliation>& type) {
        type.Field("m_isTrue", &CheckForAffiliation::m_isTrue).Field("m_isFalse", &CheckForAffiliation::m_isFalse);
    }

private:
    void OnEnter() override {
        // A team of eTeam::invalid means that no club is chosen and sends m_isFalse; another value
        // sends m_isTrue. The team data must exist by the time the flow gets here, as nothing
        // checks for it.
        SendEvent(PlayerData::GetTeamData()->PlayerTeam == BrimStructure::eTeam::invalid ? m_isFalse : m_isTrue);
    }

    std::string m_isTrue;
    std::string m_isFalse;
};
ENGINE_REGISTER(CheckForAffiliation);

/// Has the player accept the terms, when the version that they accepted is not the current one.
class CheckForTermsOfServiceAgreed final : public GraphAction {
    void OnEnter() override {
        if (!PlayerData::ShouldShowTermsOfService()) return Finish();
        // The dialog can be answered after the flow has left this state, for instance through a
        // restart, so the callback finishes only while the action is still active.
        TermsOfServiceDialog::Show({this, [this] {
                                        if (IsActive()) Finish();
                                    }});
    }
};
ENGINE_REGISTER(CheckForTermsOfServiceAgreed);

// Sends "ON_DONE" only for a player who has a name; the action finishes in either case, so a flow
// can tell the two apart by that event.
class IsPlayerNameSet final : public GraphAction {
    void OnEnter() override {
        if (PlayerData::Instance()->IsPlayerNameSet()) SendEvent("ON_DONE");
        Finish();
    }
};
ENGINE_REGISTER(IsPlayerNameSet);

// Asks a yes or no question and turns the answer into one of two events, whose names, like the
// texts, are set in the flow's data.
class ShowConfirmationDialog final : public GraphAction {
public:
    static void Describe(Type<ShowConfirmationDialog>& type) {
        using Self = ShowConfirmationDialog;
        type.Field("m_message", &Self::m_message)
            .Field("m_yesText", &Self::m_yesText)
            .Field("m_noText", &Self::m_noText)
            .Field("m_yesEvent", &Self::m_yesEvent)
            .Field("m_noEvent", &Self::m_noEvent);
    }

private:
    void OnEnter() override {
        ConfirmationDialog::Show(m_message, m_yesText, m_noText, {this, &ShowConfirmationDialog::OnAnswered});
    }

    void OnAnswered(bool yes) {
        // A late answer must not send an event into a flow that has moved on to another state.
        if (!IsActive()) return;
        SendEvent(yes ? m_yesEvent : m_noEvent);
        Finish();
    }

    std::string m_message;
    std::string m_yesText;
    std::string m_noText;
    std::string m_yesEvent;
    std::string m_noEvent;
};
ENGINE_REGISTER(ShowConfirmationDialog);

}  // namespace
}  // namespace Brim
