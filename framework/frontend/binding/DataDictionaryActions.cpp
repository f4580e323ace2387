// Graph actions that read, write and count a dictionary's variables.

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/utils/StateMachineVariableUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"

using namespace Engine;

namespace KW::Frontend::FsmActions {

// Holds what the actions below share: which dictionary, and which of its variables. Subclasses
// reach the dictionary through DataDictionary(), which applies the fallback to the graph's object.
class DataDictionaryVariableBaseAction : public GraphAction {
public:
    static void Describe(Type<DataDictionaryVariableBaseAction>& type) {
        type.Field("m_dataDictionary", &DataDictionaryVariableBaseAction::m_dataDictionary)
            .Field("m_dictionaryVariable", &DataDictionaryVariableBaseAction::m_dictionaryVariable);
    }

    /// A dictionary that declares its names must declare the one that the action reads or writes. One that declares
    /// none takes any, and one that is missing is reported when the action runs.
    std::string ErrorCheck(const SceneObject& owner) const override {
        // The same choice as in DataDictionary(), so that the check looks at the dictionary that
        // the action will use. It takes the owner as an argument rather than from Owner().
        const auto dictionary = m_dataDictionary ? m_dataDictionary : owner.GetComponent<UIDataDictionary>();
        return ErrorCheckDataDictionaryVariable(dictionary, m_dictionaryVariable);
    }
    static std::string ErrorCheckDataDictionaryVariable(const Handle<UIDataDictionary>& dataDictionary,
                                                        const std::string& dictionaryVariableName) {
        // An empty text means no error.
        if (!dataDictionary || dataDictionary->m_variableNames.empty()) return {};
        return dataDictionary->Declares(dictionaryVariableName) ? "" : "Dictionary Variable not found";
    }

protected:
    /// The one given, or else the one on the graph's object.
    UIDataDictionary& DataDictionary() const {
        // Looked up on each call and not kept, so a dictionary added after the graph started is
        // still found.
        const auto dictionary = m_dataDictionary ? m_dataDictionary : Owner()->GetComponent<UIDataDictionary>();
        Assert::Throw(static_cast<bool>(dictionary), "No Data Dictionary found");
        return *dictionary;
    }

    std::string m_dictionaryVariable;

private:
    // Private, so that a subclass can't use it directly and miss the fallback for an unset handle.
    Handle<UIDataDictionary> m_dataDictionary;
};

class GetDataDictionaryVariable final : public DataDictionaryVariableBaseAction {
public:
    static void Describe(Type<GetDataDictionaryVariable>& type) {
        type.Base<DataDictionaryVariableBaseAction>()
            .Field("m_fsmVariableName", &GetDataDictionaryVariable::m_fsmVariableName)
            .Names("variable")
            .Field("m_everyFrame", &GetDataDictionaryVariable::m_everyFrame)
            .Field("m_ignoreMissingVariable", &GetDataDictionaryVariable::m_ignoreMissingVariable);
    }

private:
    void OnEnter() override {
        // The error is reported on entering only, so an action that runs every frame doesn't
        // repeat it each time.
        if (!Copy() && !m_ignoreMissingVariable)
            Debug::LogError("Couldn't find variable in dictionary " + m_dictionaryVariable, Owner().Get());
        // Finishes even when nothing was copied, so a missing variable doesn't hold the graph up.
        if (!m_everyFrame) Finish();
    }
    // The result is ignored: a variable that is missing now may be set later, and is then copied
    // on the next update.
    void OnUpdate() override { Copy(); }

    bool Copy() const {
        const Value value = DataDictionary().GetVariable(m_dictionaryVariable);
        // A variable that was set to null counts as missing too. The graph's variable then keeps
        // the value it had.
        if (value.IsNull()) return false;
        StateMachineVariableUtils::SetVariableFromObject(Variables(), m_fsmVariableName, value);
        return true;
    }

    std::string m_fsmVariableName;
    bool m_everyFrame = false;
    bool m_ignoreMissingVariable = false;
};
ENGINE_REGISTER(GetDataDictionaryVariable);

class SetDataDictionaryVariable final : public DataDictionaryVariableBaseAction {
public:
    static void Describe(Type<SetDataDictionaryVariable>& type) {
        type.Base<DataDictionaryVariableBaseAction>()
            .Field("m_fsmVariableName", &SetDataDictionaryVariable::m_fsmVariableName)
            .Names("variable")
            .Field("m_updateListeners", &SetDataDictionaryVariable::m_updateListeners);
    }

private:
    void OnEnter() override {
        const GraphVariable* variable = Variables().Find(m_fsmVariableName);
        Assert::Test(variable != nullptr, "Couldn't find variable " + m_fsmVariableName, Owner().Get());
        // If the action goes on after a failed assertion, a null is stored. The dictionary then
        // counts the variable as set, so reading it gives that null and not the reader's default.
        DataDictionary().SetVariable(m_dictionaryVariable, variable ? variable->Get() : Value(), m_updateListeners);
        Finish();
    }

    std::string m_fsmVariableName;
    // When false, the value is stored without a push, and listeners see it only at a later
    // refresh.
    bool m_updateListeners = true;
};
ENGINE_REGISTER(SetDataDictionaryVariable);

/// Counts a dictionary variable up or down to a target, in game time.
template <class Number>
class Ticker : public DataDictionaryVariableBaseAction {
public:
    static void Describe(Type<Ticker>& type) {
        // The template keyword is required because the type of this argument depends on Number.
        type.template Base<DataDictionaryVariableBaseAction>()
            .Field("m_useVariableForStart", &Ticker::m_useVariableForStart)
            .Field("m_startNumber", &Ticker::m_startNumber)
            .Field("m_targetNumber", &Ticker::m_targetNumber)
            .Field("m_time", &Ticker::m_time);
    }

protected:
    /// The seconds that the count takes.
    virtual float Duration(float /*distance*/) const { return m_time; }

private:
    void OnEnter() override {
        const Number start = m_useVariableForStart
                                 ? DataDictionary().GetVariable(m_dictionaryVariable).template To<Number>()
                                 : m_startNumber;
        // The start is written as a float, whatever the ticks that follow write.
        if (!m_useVariableForStart) DataDictionary().SetVariable(m_dictionaryVariable, static_cast<float>(start));
        // Kept as a float for whole numbers too, so that the interpolation has its fractions.
        m_start = start;
        m_duration = Duration(std::abs(m_targetNumber - m_start));
        // Cleared on each entry, since a graph can enter the same action again after a finished
        // count.
        m_t = 0;
    }
    void OnUpdate() override {
        // Progress is a share of the duration: with 2 seconds and frames of 0.5, each update adds
        // 0.25 and the fourth ends the count. A duration of 0 or less goes straight to 1, which
        // also avoids the division.
        m_t = m_duration > 0 ? m_t + Time::DeltaTime() / m_duration : 1;
        // Going from 0 to 10, a progress of 0.25 gives 2.5, which Value then converts to Number by
        // its own rules instead of a C++ cast.
        if (m_t < 1) return Set(Value(Lerp(m_start, m_targetNumber, m_t)).To<Number>());
        // The target itself is written, so neither rounding nor a last frame that overshoots 1
        // shows in the final number.
        Set(m_targetNumber);
        Finish();
    }
    void Set(Number number) const { DataDictionary().SetVariable(m_dictionaryVariable, number); }

    bool m_useVariableForStart = false;
    Number m_startNumber = 0;
    Number m_targetNumber = 0;
    // The time for the whole count, however far it goes, unless a subclass overrides Duration.
    float m_time = 1;
    float m_start = 0;
    float m_duration = 0;
    float m_t = 0;  ///< From 0 to 1.
};

class FloatTicker final : public Ticker<float> {};
ENGINE_REGISTER(FloatTicker);

class IntTicker final : public Ticker<int> {
public:
    static void Describe(Type<IntTicker>& type) {
        type.Base<Ticker>().Field("m_minIncrementPerSecond", &IntTicker::m_minIncrementPerSecond);
    }

private:
    float Duration(float distance) const override {
        // The qualified name calls the base version; a plain call would come back to this
        // override.
        const float time = Ticker::Duration(distance);
        // Shortens the count where it would run slower than the minimum rate. At 100 per second, a
        // distance of 50 takes 0.5 seconds instead of 1, while 500 would need 5 and so keeps the
        // 1. A distance of 0 keeps the full time too, rather than ending at once.
        return m_minIncrementPerSecond > 0 && distance != 0 ? std::min(time, distance / m_minIncrementPerSecond) : time;
    }

    // In units per second; 0 or less turns the limit off.
    float m_minIncrementPerSecond = 0;
};
ENGINE_REGISTER(IntTicker);

}  // namespace KW::Frontend::FsmActions
