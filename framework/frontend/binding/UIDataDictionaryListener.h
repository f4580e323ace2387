#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/frontend/binding/UIDataDictionary.h"

namespace KW::Frontend {

/// The base of every binder: it shows one variable of a dictionary. It links when it wakes, and from then on is pushed
/// to even while its object is inactive. A subclass's Describe begins with `.Base<UIDataDictionaryListener>()`.
class UIDataDictionaryListener : public Engine::Component {
public:
    static void Describe(Engine::Type<UIDataDictionaryListener>& type);

    // A list or dictionary counts as its number of elements, and null as zero or empty text.
    static int ConvertValueToInt(const Engine::Value& value);
    static float ConvertValueToFloat(const Engine::Value& value);
    static std::string ConvertValueToString(const Engine::Value& value) { return value.ToString(); }

    virtual bool DoesUseVariable(std::string_view updatedVariable) const { return updatedVariable == m_variableName; }
    /// One that uses several variables says no until the dictionary has them all. Never yes for a name that
    /// DoesUseVariable refuses.
    virtual bool ShouldUpdate(std::string_view updatedVariable) const { return DoesUseVariable(updatedVariable); }
    /// Is always given the value of `m_variableName`, whichever variable changed.
    virtual void OnVariableUpdated(const Engine::Value& val) = 0;

    /// Runs Initialise, unless it has run.
    void Init();

    std::string m_variableName;
    Engine::Handle<UIDataDictionary> m_dataDictionary;  ///< When empty, the nearest at or above this object.

protected:
    /// An override calls this first, or is never linked.
    void Awake() override;
    void OnDestroy() override;
    /// One-time set-up, before the first value.
    virtual void Initialise() {}

    /// Links to the dictionary, which is first looked for if it is empty.
    void LinkTo(Engine::Handle<UIDataDictionary>& dictionary);
    /// Logs an error for a value that is not a list.
    bool CheckIsCollection(const Engine::Value& val) const;

private:
    bool m_initialised = false;
};

/// A listener that combines flags, each of which may be in another dictionary. It is pushed to when its own variable
/// is set in any of them.
class UIMultiDataDictionaryListener : public UIDataDictionaryListener {
public:
    ENGINE_ENUM(eOperator, Or, And);

    struct DictionaryItem {
        static void Describe(Engine::Type<DictionaryItem>& type);

        std::string m_variableName;
        Engine::Handle<UIDataDictionary> m_dataDictionary;
    };

    static void Describe(Engine::Type<UIMultiDataDictionaryListener>& type);

    bool DoesUseVariable(std::string_view updatedVariable) const override;
    bool MeetsConditions() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<DictionaryItem> m_items;
    eOperator m_operator = eOperator::Or;
};

}  // namespace KW::Frontend
