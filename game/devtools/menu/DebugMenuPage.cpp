/*
 * Registers the page's Draw under its section at the start and removes that same registration at
 * the end.
 */
#include "game/devtools/menu/DebugMenuPage.h"

#include "game/devtools/menu/DebugMenu.h"

namespace KW::Shared {

void DebugMenuPage::Start() { DebugMenu::Instance()->Register(m_section, {this, &DebugMenuPage::Draw}); }

void DebugMenuPage::OnDestroy() {
    // The menu may be gone before the page.
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(m_section, {this, &DebugMenuPage::Draw});
}

}  // namespace KW::Shared
