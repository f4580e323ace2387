#include "game/ui/shell/account/SetNameWidget.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ProfileParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/requests/SetPlayerNameLogic.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::TransactionLogic;
namespace Localization = KW::Frontend::Localization;

namespace {

/// The stored name is a text key until the player has chosen one.
std::string ShownPlayerName() { return Localization::Get(PlayerData::Instance()->PlayerName()); }

}  // namespace

ENGINE_REGISTER(SetNameWidget);

void SetNameWidget::Init(Callback<> callback) {
    m_dd = GetComponent<UIDataDictionary>();
    m_callback = std::move(callback);
    ShowName(ShownPlayerName());
}

void SetNameWidget::ShowName(const std::string& name, bool isSaved) {
    m_name = name;
    m_dd->SetVariables({{"name", m_name}, {"name_saved", isSaved}});
}

void SetNameWidget::OnSetName(const std::string& name) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty() || trimmed == m_name) return m_dd->SetVariable("name", m_name);
    ShowName(trimmed);
    Submit(true);
}

void SetNameWidget::Submit(bool rejectBadWords) {
    // Until the server answers, the coach reads that his name is being saved.
    m_dd->SetVariable("name_saving", true);
    Make<SetPlayerNameLogic>(m_name, rejectBadWords)->Submit({this, &SetNameWidget::SetNameCallback});
}

void SetNameWidget::SetNameCallback(const Ref<TransactionLogic>& request) {
    const std::optional<Dictionary>& result = request.As<SetPlayerNameLogic>()->GetResult();
    const std::string status = result ? result->Get("status").ToString() : "";
    m_dd->SetVariable("name_saving", false);
    if (status == "SUCCESS") {
        PlayerData::Instance()->SetPlayerName(m_name);
        ShowName(m_name, true);
        if (m_callback) m_callback();
    } else if (status == "NOT_PERMITTED" || status == "NOT_AVAILABLE") {
        // Through the texts, since a coach who has never had a name holds the key of the default one.
        ShowName(ShownPlayerName());
        // A refused name is told the lengths that the server takes.
        const std::string key = "TEXT_SetName_" + status;
        MessageDialog::Show(status == "NOT_PERMITTED" ? ProfileParams::Instance()->NameLengthText(key) : key,
                            "TEXT_Ok");
    } else if (status == "NAME_NEEDS_CONFIRM") {
        ConfirmationDialog::Show("TEXT_SetName_NAME_NEEDS_CONFIRM", "TEXT_Yes", "TEXT_Cancel",
                                 {this, [this](bool confirmed) {
                                      if (confirmed) return Submit(false);
                                      ShowName(ShownPlayerName());
                                  }});
    }
}

}  // namespace Brim
