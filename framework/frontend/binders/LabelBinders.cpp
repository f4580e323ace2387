// Binders that write localised texts and times.

#include <fmt/format.h>

#include "engine/platform/Culture.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binders/DD_SetLabel.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/TimeString.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

std::string ColorMarkup(const Color& color) {
    // Clamped first, so that a channel above 1 cannot run to three hex digits.
    const auto byte = [](float channel) { return FloorToInt(Clamp01(channel) * 255); };
    // Alpha is left out. The colour 1, 0.75, 0 gives FFBF00, since 0.75 * 255 is 191.25 and is
    // rounded down to 191.
    return fmt::format("<color=#{:02X}{:02X}{:02X}>", byte(color.r), byte(color.g), byte(color.b));
}

}  // namespace

// Chooses a whole text key from an authored table by the value's text, where DD_SetLabel builds
// the key from the value.
class DD_SetLabelByState final : public TextListener {
public:
    // One row of the table. It pairs a state with a text key and holds no colour.
    struct StateAndColor {
        static void Describe(Type<StateAndColor>& type) {
            type.Field("m_state", &StateAndColor::m_state).Field("m_key", &StateAndColor::m_key).Names("text key");
        }

        std::string m_state;
        std::string m_key;
    };

    static void Describe(Type<DD_SetLabelByState>& type) {
        type.Base<TextListener>()
            .Field("m_states", &DD_SetLabelByState::m_states)
            .Field("m_defaultKey", &DD_SetLabelByState::m_defaultKey)
            .Names("text key");
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // Null is not searched for and takes the default key, as does a state without a row.
        const StateAndColor* state = val.IsNull() ? nullptr : FindState(m_states, val.ToString());
        SetText(Localization::Get(state ? state->m_key : m_defaultKey));
    }

    std::vector<StateAndColor> m_states;
    std::string m_defaultKey;
};
ENGINE_REGISTER(DD_SetLabelByState);

/// Fills a localised pattern with its variable, or the elements of that, and then with further variables.
class DD_SetFormattedLabel final : public TextListener {
public:
    /// How the argument in the same position is written.
    struct ConvertParams {
        static void Describe(Type<ConvertParams>& type) {
            type.Field("m_prefix", &ConvertParams::m_prefix)
                .Field("m_addNumberSuffix", &ConvertParams::m_addNumberSuffix)
                .Field("m_useNiceNumber", &ConvertParams::m_useNiceNumber)
                .Field("m_offsetNumber", &ConvertParams::m_offsetNumber);
        }

        Value Treat(const Value& val) const {
            // With no number option set the value passes through unchanged, so a list reaches
            // LocaliseVal still as a list.
            if (!m_addNumberSuffix && !m_useNiceNumber && m_offsetNumber == 0) return val;
            // Only reached when a number option is set; without one, null has already been
            // returned above.
            if (val.IsNull()) throw ConversionError("a number is needed, not null");
            // Numbers written as text are read by the rules of the current culture. A text that is
            // no number is returned as it is, without offset or suffix.
            const std::optional<double> number =
                val.IsNumber() ? val.ToDouble() : Culture::Current().ParseNumber(val.ToString());
            if (!number) return val.ToString();
            // The fraction is cut towards zero before the offset is added: with an offset of 1,
            // 3.9 becomes 4 and -3.9 becomes -2.
            const int whole = ToInt(std::trunc(*number) + m_offsetNumber);
            const std::string digits = m_useNiceNumber ? StringUtils::GetNiceNumber(whole) : std::to_string(whole);
            // The suffix is chosen from the whole number after the offset, not from the digits as
            // written.
            return m_addNumberSuffix ? digits + StringUtils::GetSuffixForNumber(whole) : digits;
        }

        std::string m_prefix;
        bool m_addNumberSuffix = false;
        bool m_useNiceNumber = false;
        int m_offsetNumber = 0;
    };

    static void Describe(Type<DD_SetFormattedLabel>& type) {
        type.Base<TextListener>()
            .Field("m_key", &DD_SetFormattedLabel::m_key)
            .Names("text key")
            // A pattern without words, such as "{0} / {1}", is its own text.
            .Field("m_pattern", &DD_SetFormattedLabel::m_key)
            .Field("m_additionalVariableNames", &DD_SetFormattedLabel::m_additionalVariableNames)
            .Field("m_convertParams", &DD_SetFormattedLabel::m_convertParams);
    }

private:
    // Claims the additional variables as well, so that a change to any of them can rewrite the
    // label.
    bool DoesUseVariable(std::string_view name) const override {
        return name == m_variableName || std::ranges::count(m_additionalVariableNames, name) > 0;
    }
    bool ShouldUpdate(std::string_view name) const override {
        const auto present = [this](const std::string& variable) { return m_dataDictionary->HasData(variable); };
        // The label waits until every variable of the pattern has data, so it is not written with
        // gaps.
        return DoesUseVariable(name) && present(m_variableName) &&
               std::ranges::all_of(m_additionalVariableNames, present);
    }

    void OnVariableUpdated(const Value& val) override {
        // A list supplies one argument for each element; any other value is the single argument 0.
        std::vector<Value> arguments = val.IsList() ? val.AsList().Items() : std::vector<Value>(1, val);
        // Position 0 belongs to the main variable and the additional ones start at 1, so one value
        // with two of them needs three places. A longer list keeps its length, and an empty one
        // still gets a null at position 0.
        arguments.resize(std::max(arguments.size(), m_additionalVariableNames.size() + 1));
        for (size_t i = 0; i < m_additionalVariableNames.size(); ++i)
            arguments[i + 1] = m_dataDictionary->GetVariable(m_additionalVariableNames[i], "");
        // Each argument becomes finished text here, so the pattern receives strings and not
        // numbers.
        for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = ConvertValue(i, arguments[i]);
        SetText(Localization::FormatValues(m_key, arguments));
    }
    std::string ConvertValue(size_t convertIndex, const Value& val) const {
        // Positions beyond the authored parameters are localised without a prefix. Null is caught
        // first, as LocaliseVal would log an error for it.
        if (convertIndex >= m_convertParams.size()) return val.IsNull() ? "" : DD_SetLabel::LocaliseVal(val, this);
        const ConvertParams& params = m_convertParams[convertIndex];
        // The prefix is added after the number has been treated: 5 with an offset of 1 and the
        // prefix "RANK_" looks up "RANK_6". If that key does not exist, "RANK_6" itself becomes
        // the argument.
        return DD_SetLabel::LocaliseVal(params.Treat(val), this, params.m_prefix);
    }

    std::string m_key = "TEXT_";
    std::vector<std::string> m_additionalVariableNames;
    std::vector<ConvertParams> m_convertParams;
};
ENGINE_REGISTER(DD_SetFormattedLabel);

/// Counts down to a moment of the synced clock, or shows a number of seconds.
class DD_SetTimeLabel final : public TextListener {
public:
    static void Describe(Type<DD_SetTimeLabel>& type) {
        type.Base<TextListener>()
            .Field("m_containingString", &DD_SetTimeLabel::m_containingString)
            .Names("text key")
            .Field("m_numberColor", &DD_SetTimeLabel::m_numberColor)
            .Field("m_postfixColour", &DD_SetTimeLabel::m_postfixColour)
            .Field("m_inLabelColour", &DD_SetTimeLabel::m_inLabelColour)
            .Field("m_negativeText", &DD_SetTimeLabel::m_negativeText)
            .Field("m_update", &DD_SetTimeLabel::m_update)
            .Field("m_isTimestamp", &DD_SetTimeLabel::m_isTimestamp)
            .Field("m_includeSecondary", &DD_SetTimeLabel::m_includeSecondary)
            .Field("m_spaceBeforePostfix", &DD_SetTimeLabel::m_spaceBeforePostfix)
            .Field("m_useLeadingZeros", &DD_SetTimeLabel::m_useLeadingZeros)
            .Field("m_useFullWords", &DD_SetTimeLabel::m_useFullWords);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        m_time = val.ToDouble();
        UpdateLabel();
    }
    void Update() override {
        if (m_update) UpdateLabel();
    }

    void UpdateLabel() {
        // A timestamp is compared with the clock on each call and so counts down. Otherwise the
        // value is already a length and stays the same until the next one.
        const double remaining = m_isTimestamp ? m_time - SyncedTime::GetCurrentTimeInSeconds() : m_time;
        // Rounded up, so 0.2 seconds left still reads as 1 and 0 appears only when the time is up.
        // Moments in the past count as 0.
        const int seconds = CeilToInt(std::max(remaining, 0.0));
        // Update may come here every frame, so the text is rebuilt only when the whole second
        // changes. The exchange stores the new second in the same step.
        if (std::exchange(m_lastTimeRemaining, seconds) == seconds) return;
        // Replaces the whole label at zero, so m_containingString is not put around it. Without
        // such a text, zero is formatted like any other time.
        if (seconds == 0 && !m_negativeText.empty()) return SetText(DD_SetLabel::LocaliseVal(m_negativeText, this));
        const std::string time = TimeText(seconds);
        SetText(m_containingString.empty() ? time : Localization::Format(m_containingString, time));
    }
    std::string TimeText(int seconds) const {
        // Empty strings are passed in place of colour tags when the label's own colour is to hold.
        const std::string number = m_inLabelColour ? "" : ColorMarkup(m_numberColor);
        const std::string postfix = m_inLabelColour ? "" : ColorMarkup(m_postfixColour);
        if (m_useFullWords)
            return TimeString::FormatSecondsAsTimeLong(seconds, m_includeSecondary, number, postfix, m_useLeadingZeros);
        return TimeString::FormatSecondsAsTime(seconds, m_includeSecondary, number, postfix, m_spaceBeforePostfix,
                                               m_useLeadingZeros);
    }

    std::string m_containingString;
    Color m_numberColor = Color::White();
    Color m_postfixColour{1, 0.75f, 0, 1};
    bool m_inLabelColour = false;  ///< No colours of its own: the label's, which may change with a binding, holds.
    std::string m_negativeText;    ///< A key or a text, shown once the time is up.
    // When off, a timestamp is worked out only as the variable updates, and the label does not
    // count down.
    bool m_update = true;
    bool m_isTimestamp = true;
    bool m_includeSecondary = true;
    bool m_spaceBeforePostfix = false;
    bool m_useLeadingZeros = true;
    bool m_useFullWords = false;
    double m_time = -1;
    // The second last written. It starts at -1, which no clamped time can equal, so the first call
    // always writes the label.
    int m_lastTimeRemaining = -1;
};
ENGINE_REGISTER(DD_SetTimeLabel);

}  // namespace KW::Frontend
