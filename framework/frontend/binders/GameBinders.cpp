// The game's own small binders, which need nothing of the game.

#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Text.h"
#include "framework/frontend/binders/DD_SetLabel.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/Localize.h"

using namespace Engine;
using namespace KW::Frontend;

namespace Brim {

/// Hides its object until the first value comes; or, with `m_activate` off, from then on.
class DD_ActivateOnSet final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_ActivateOnSet>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_activate", &DD_ActivateOnSet::m_activate);
    }

private:
    // Before any value m_set is false, so the object starts hidden with m_activate on and shown
    // with it off. If a value came before Start, m_set is already true and this repeats the state
    // which that value chose.
    void Start() override { GetSceneObject()->SetActive(m_set == m_activate); }
    void OnVariableUpdated(const Value&) override {
        m_set = true;
        GetSceneObject()->SetActive(m_activate);
    }

    bool m_activate = true;
    // Stays true after the first value; nothing sets it back.
    bool m_set = false;
};
ENGINE_REGISTER(DD_ActivateOnSet);

// Makes the Localize component beside it run again on each update. The value itself is not read,
// so the variable serves only as a signal.
class DD_ForceUpdateLocalize final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value&) override { GetComponent<Localize>()->OnLocalize(); }
};
ENGINE_REGISTER(DD_ForceUpdateLocalize);

/// Never takes the value for a text key.
class DD_SetLabelRaw final : public TextListener {
    void OnVariableUpdated(const Value& val) override { SetText(ConvertValueToString(val)); }
};
ENGINE_REGISTER(DD_SetLabelRaw);

// Localises the value as DD_SetLabel does, but shows a fixed text when that yields nothing usable.
class DD_SetLabelWithFallback final : public DD_SetLabel {
public:
    static void Describe(Type<DD_SetLabelWithFallback>& type) {
        type.Base<DD_SetLabel>().Field("m_fallback", &DD_SetLabelWithFallback::m_fallback).Names("text key");
    }

private:
    void OnVariableUpdated(const Value& val) override {
        const std::string text = TextOf(val);
        // A failed lookup gives back the key itself, so a text that still starts with "TEXT_"
        // counts as not found: prefix "TEXT_RANK_" and value 7 without an entry leave
        // "TEXT_RANK_7", and the fallback is shown. Null arrives here as an empty text. A missing
        // key with another beginning is shown as it is.
        SetText(text.empty() || text.starts_with("TEXT_") ? Localization::Get(m_fallback) : text);
    }

    // Looked up as it stands, without the prefix and postfix of the base.
    std::string m_fallback;
};
ENGINE_REGISTER(DD_SetLabelWithFallback);

/// Colours its text by how its variable compares with a second one.
class DD_SetTextColorByVariableDelta final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetTextColorByVariableDelta>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_secondVariableName", &DD_SetTextColorByVariableDelta::m_secondVariableName)
            .Field("m_greater", &DD_SetTextColorByVariableDelta::m_greater)
            .Field("m_equal", &DD_SetTextColorByVariableDelta::m_equal)
            .Field("m_lesser", &DD_SetTextColorByVariableDelta::m_lesser);
    }

private:
    // Claims the second variable too, so that a change to either can recolour the text.
    bool DoesUseVariable(std::string_view name) const override {
        return name == m_variableName || name == m_secondVariableName;
    }
    bool ShouldUpdate(std::string_view name) const override {
        // Both variables need data before there is anything to compare; until then the text keeps
        // its colour.
        return DoesUseVariable(name) && m_dataDictionary->HasData(m_variableName) &&
               m_dataDictionary->HasData(m_secondVariableName);
    }
    void OnVariableUpdated(const Value& val) override {
        const double first = val.ToDouble();
        const double second = m_dataDictionary->GetDouble(m_secondVariableName, -1);
        // 5 against 3 takes m_greater and 3 against 5 takes m_lesser. Whatever is neither takes
        // m_equal.
        GetComponent<Text>()->SetColor(first > second ? m_greater : first < second ? m_lesser : m_equal);
    }

    std::string m_secondVariableName;
    Color m_greater = Color::White();
    Color m_equal = Color::White();
    Color m_lesser = Color::White();
};
ENGINE_REGISTER(DD_SetTextColorByVariableDelta);

/// Its values are the names of clips.
class DD_PlayAnimationbyState final : public SetValueByStateListener<std::string> {
public:
    static void Describe(Type<DD_PlayAnimationbyState>& type) {
        type.Base<SetValueByStateListener>().Field("m_setDefaultAnim", &DD_PlayAnimationbyState::m_setDefaultAnim);
    }

private:
    void Apply(const std::string& name) override {
        const auto player = GetComponent<ClipPlayer>();
        const auto clip = std::ranges::find(player->clips, player->FindClip(name));
        // A name that matches no clip in the list changes nothing: the order stays and nothing new
        // is played.
        if (clip == player->clips.end()) return;
        // A swap keeps all the clips in the list: choosing "win" from "idle", "run", "win" leaves
        // "win", "run", "idle". GetCurrentValue reads the first clip, so it then returns the
        // chosen name.
        if (m_setDefaultAnim) std::iter_swap(player->clips.begin(), clip);
        player->Play(name);
    }
    /// An animation without clips has no default, and plays nothing.
    std::string GetCurrentValue() const override {
        const auto player = GetComponent<ClipPlayer>();
        return player->clips.empty() ? std::string() : player->clips.front()->name;
    }

    bool m_setDefaultAnim = true;  ///< Makes it the first clip, which is the one played on enabling.
};
ENGINE_REGISTER(DD_PlayAnimationbyState);

}  // namespace Brim
