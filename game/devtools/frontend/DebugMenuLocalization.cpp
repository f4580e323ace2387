// The debug menu's page that shows the raw text keys in place of the texts, makes every text larger or smaller, and
// writes a duration typed as "1d 2h 30m" in the short and long time texts of the current language.

#include <imgui.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/SingletonComponent.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/effects/TextEffects.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/Localize.h"
#include "framework/presentation/localisation/TimeString.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;
namespace Localization = KW::Frontend::Localization;

/// Keys show while the active table is empty, since a missing text gives its key.
class DebugMenuLocalization final : public KW::SingletonComponent<DebugMenuLocalization> {
private:
    void Start() override {
        DebugMenu::Instance()->Register("Localization", {this, &DebugMenuLocalization::OnDebugGUI});
    }
    void OnDestroy() override {
        if (const auto menu = DebugMenu::Instance())
            menu->Unregister("Localization", {this, &DebugMenuLocalization::OnDebugGUI});
        SingletonComponent::OnDestroy();
    }

    void OnDebugGUI();
    void DrawTimeTexts();
    void ShowKeys();
    void HideKeys();
    void CacheLocalization();
    void CacheUppercaseComponents();
    static void RefreshText();
    void UpdateFontSize(float sizeDiff);
    void ResetFontSize();

    Dictionary cachedText;
    std::string cachedLanguage;
    std::vector<std::pair<Handle<Text>, float>> cachedFontSizes;  ///< Each text's size before the first change.
    /// Each capitalising text, and whether it was on, while the keys show in their own case.
    std::vector<std::pair<Handle<KW::Frontend::UppercaseText>, bool>> cachedUppercaseComps;
    bool m_isShowLocalizationKey = false;
    std::string m_duration;
};

ENGINE_REGISTER(DebugMenuLocalization);

void DebugMenuLocalization::OnDebugGUI() {
    DebugMenu::BoldLabel("\nString Keys");
    bool hidden = !m_isShowLocalizationKey;
    bool shown = m_isShowLocalizationKey;
    if (DebugMenu::Toggle("Hide (Default)", hidden) && hidden && m_isShowLocalizationKey) HideKeys();
    ImGui::SameLine();
    if (DebugMenu::Toggle("Show", shown) && shown && !m_isShowLocalizationKey) ShowKeys();

    DebugMenu::BoldLabel("\nFont Size Override");
    if (DebugMenu::Button("Reset##font", "Font Size: Reset")) ResetFontSize();
    ImGui::SameLine();
    // Held, these act on every pass.
    ImGui::PushButtonRepeat(true);
    if (DebugMenu::Button("-1##font", "Font Size: -1")) UpdateFontSize(-1);
    ImGui::SameLine();
    if (DebugMenu::Button("+1##font", "Font Size: +1")) UpdateFontSize(1);
    ImGui::PopButtonRepeat();

    DrawTimeTexts();
}

/// Each unit word comes from the table, so a translator sees his words in place; numbers are in weeks (w), days (d),
/// hours (h), minutes (m) and seconds (s), a bare number being seconds.
void DebugMenuLocalization::DrawTimeTexts() {
    namespace TimeString = KW::Frontend::TimeString;
    DebugMenu::BoldLabel("\nTime Texts");
    DebugMenu::TextField(m_duration, "Duration");
    int seconds = 0;
    try {
        seconds = TimeString::ExtractSeconds(m_duration);
    } catch (const std::invalid_argument&) {
        DebugMenu::Label("Not a duration: a unit letter needs a number before it, and the whole must fit in an int");
        return;
    }
    DebugMenu::Label(Format("Seconds : {0}", seconds));
    DebugMenu::Label("Short : " + TimeString::FormatSecondsAsTime(seconds, true, {}, {}, true, false));
    DebugMenu::Label("Short, one unit : " + TimeString::FormatSecondsAsTime(seconds, false, {}, {}, true, false));
    DebugMenu::Label("Long : " + TimeString::FormatSecondsAsTimeLong(seconds, true, {}, {}, false));
}

/// Without a loaded table there is nothing to put back afterwards, which is worth a word; the keys show all the same.
void DebugMenuLocalization::CacheLocalization() {
    cachedText = Localization::Table();
    cachedLanguage = Localization::Language();
    if (cachedText.Count() == 0)
        KW::Debug::LogError("Unable to show localization keys. Cannot find 'mDictionary' in Localization script");
}

void DebugMenuLocalization::CacheUppercaseComponents() {
    cachedUppercaseComps.clear();
    for (const auto& upper : SceneObject::FindAll<KW::Frontend::UppercaseText>(true))
        if (std::ranges::find(cachedUppercaseComps, upper, &decltype(cachedUppercaseComps)::value_type::first) ==
            cachedUppercaseComps.end())
            cachedUppercaseComps.emplace_back(upper, upper->IsEnabled());
}

void DebugMenuLocalization::ShowKeys() {
    CacheLocalization();
    CacheUppercaseComponents();
    Localization::Set(cachedLanguage, Dictionary(), false);
    for (const auto& [upper, enabled] : cachedUppercaseComps) upper->SetEnabled(false);
    m_isShowLocalizationKey = true;
    RefreshText();
}

void DebugMenuLocalization::HideKeys() {
    Localization::Set(cachedLanguage, cachedText, false);
    for (const auto& [upper, enabled] : cachedUppercaseComps)
        if (upper) upper->SetEnabled(enabled);
    m_isShowLocalizationKey = false;
    RefreshText();
}

void DebugMenuLocalization::RefreshText() {
    for (const Handle<KW::Frontend::UIDataDictionary>& dd : SceneObject::FindAll<KW::Frontend::UIDataDictionary>())
        dd->UpdateVariables();
    for (const Handle<KW::Frontend::Localize>& text : SceneObject::FindAll<KW::Frontend::Localize>())
        text->OnLocalize();
}

void DebugMenuLocalization::UpdateFontSize(float sizeDiff) {
    for (const Handle<Text>& text : SceneObject::FindAll<Text>()) {
        if (std::ranges::find(cachedFontSizes, text, &std::pair<Handle<Text>, float>::first) == cachedFontSizes.end())
            cachedFontSizes.emplace_back(text, text->FontSize());
        text->SetFontSize(text->FontSize() + sizeDiff);
    }
}

void DebugMenuLocalization::ResetFontSize() {
    for (const auto& [text, size] : cachedFontSizes)
        if (text) text->SetFontSize(size);
    cachedFontSizes.clear();
}

}  // namespace Brim
