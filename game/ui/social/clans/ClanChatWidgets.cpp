#include "game/ui/social/clans/ClanChatWidgets.h"

#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/ui/social/clans/ClanChatAccess.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(ClanChatWidget);

void ClanChatWidget::Describe(Type<ClanChatWidget>& type) {
    type.Handler("SetInspectDialog", &ClanChatWidget::SetInspectDialog);
}

void ClanChatWidget::OnScreenActivated() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    if (m_dd) m_dd->SetVariable("inspectDialog", false);
}

void ClanChatWidget::MarkMessagesSeen() {
    const auto clans = KW::Server::PlayerClanData::Instance();
    if (!clans || !clans->IsPlayerInClan()) return;
    KW::PerPlayerPrefs::SetDouble(ClanChat::LastSeenKey(clans->GetPlayerClanId()),
                                  KW::SyncedTime::GetCurrentTimeInSeconds());
    if (m_dd) m_dd->SetVariable("unseenMessageCount", 0);
}

void ClanChatWidget::SetInspectDialog(bool enable) {
    if (m_dd) m_dd->SetVariable("inspectDialog", enable);
}

}  // namespace Brim
