// Binders that write numbers.

#include <optional>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/TextListener.h"

using namespace Engine;

namespace KW::Frontend {

/// A whole number in groups of three digits, or abbreviated.
class DD_SetNiceNumberLabel : public TextListener {
public:
    static void Describe(Type<DD_SetNiceNumberLabel>& type) {
        type.Base<TextListener>()
            .Field("m_prefix", &DD_SetNiceNumberLabel::m_prefix)
            .Field("m_postfix", &DD_SetNiceNumberLabel::m_postfix)
            .Field("m_offset", &DD_SetNiceNumberLabel::m_offset)
            .Field("m_addSuffix", &DD_SetNiceNumberLabel::m_addSuffix)
            .Field("m_metricConversion", &DD_SetNiceNumberLabel::m_metricConversion)
            .Field("m_forceMetricConversion", &DD_SetNiceNumberLabel::m_forceMetricConversion);
    }

protected:
    // Shared with DD_InterpNiceNumber, which calls it for the numbers on the way. The offset is
    // added first, so the digits, the abbreviation and the suffix all follow the shifted number: 9
    // with an offset of 1 is shown as 10.
    void Show(std::int64_t number) {
        number += m_offset;
        std::string text = StringUtils::GetNiceNumber(number, m_metricConversion, m_forceMetricConversion);
        // Only the last two digits are passed, which fit an int however large the number is: 1,012
        // passes 12. The suffix comes from the full number even when the text is abbreviated.
        if (m_addSuffix) text += StringUtils::GetSuffixForNumber(static_cast<int>(number % 100));
        SetText(m_prefix + text + m_postfix);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // Values that are not text go straight to Show, as does text that parses as a whole
        // number. Other text is logged and then shown as it came, between prefix and postfix but
        // without offset, suffix or grouping.
        if (!val.IsText() || ParseInt64(val.AsText())) return Show(val.ToLong());
        Debug::LogErrorFormat(this, "Unparsable string value {0} passed to DD_SetNiceNumberLabel {1}", val, GetName());
        SetText(m_prefix + val.AsText() + m_postfix);
    }

    std::string m_prefix;
    std::string m_postfix;
    int m_offset = 0;
    bool m_addSuffix = false;
    bool m_metricConversion = false;
    bool m_forceMetricConversion = false;
};
ENGINE_REGISTER(DD_SetNiceNumberLabel);

/// Runs to each new number in a fixed time. The first one after it is enabled shows at once.
class DD_InterpNiceNumber final : public DD_SetNiceNumberLabel {
public:
    static void Describe(Type<DD_InterpNiceNumber>& type) {
        type.Base<DD_SetNiceNumberLabel>()
            .Field("m_increaseTime", &DD_InterpNiceNumber::m_increaseTime)
            .Field("m_decreaseTime", &DD_InterpNiceNumber::m_decreaseTime);
    }

private:
    // Makes the next value jump, so that a label that comes back does not count up from an old
    // number.
    void OnEnable() override { m_hasStarted = false; }
    void OnDisable() override {
        // Ends an unfinished run at its target, so that no number from halfway is left on the
        // label.
        if (m_currentValue != m_targetValue) JumpToTarget();
    }
    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        m_targetValue = val.ToInt();
        // The old run has to stop before a new one starts, or two routines would move the same
        // number. The new run sets out from the number reached so far.
        m_count.Stop();
        const float duration = m_targetValue > m_currentValue ? m_increaseTime : m_decreaseTime;
        // The exchange stands first so that the first value is marked as seen even when the later
        // conditions fail. Going from 100 to 200 in 0.5 seconds gives a speed of 200 a second. A
        // duration of 0 jumps, which also avoids the division by zero.
        if (std::exchange(m_hasStarted, true) && IsActiveAndEnabled() && duration > 0)
            m_count = StartRoutine(Count(std::abs(m_targetValue - m_currentValue) / duration));
        else
            JumpToTarget();
    }

    void JumpToTarget() {
        m_count.Stop();
        MoveTo(m_targetValue);
    }
    Routine Count(double speed) {
        while (m_currentValue != m_targetValue) {
            const double step = speed * Time::DeltaTime();
            // Clamps the target to within one step of the current number, so the run works in both
            // directions and cannot overshoot. At 190 with a step of 20 and the target 200, the
            // result is exactly 200, which lets the loop's comparison end it.
            MoveTo(Clamp(m_targetValue, m_currentValue - step, m_currentValue + step));
            co_await NextFrame();
        }
    }
    void MoveTo(double value) {
        // Keeps the unrounded number, since rounding at each step would lose slow progress.
        m_currentValue = value;
        Show(RoundToInt(value));
    }

    float m_increaseTime = 0.5f;  ///< Seconds.
    float m_decreaseTime = 0.5f;
    RoutineHandle m_count;
    bool m_hasStarted = false;
    // A float would lose the last digits of a large balance.
    double m_targetValue = 0;
    double m_currentValue = 0;
};
ENGINE_REGISTER(DD_InterpNiceNumber);

class DD_SetPercentageLabel final : public TextListener {
public:
    static void Describe(Type<DD_SetPercentageLabel>& type) {
        type.Base<TextListener>()
            .Field("m_prefix", &DD_SetPercentageLabel::m_prefix)
            .Field("m_suffix", &DD_SetPercentageLabel::m_suffix);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // 0.256 is shown as 26, and 1.5 as 150, since nothing caps the share.
        SetText(m_prefix + std::to_string(RoundToInt(val.ToFloat() * 100)) + m_suffix);
    }

    std::string m_prefix;
    std::string m_suffix = "%";
};
ENGINE_REGISTER(DD_SetPercentageLabel);

class DD_FormatSecondsAsGameTime final : public TextListener {
    void OnVariableUpdated(const Value& val) override {
        // A match's clock is set in every frame, and shows whole seconds.
        const int seconds = CeilToInt(val.ToFloat());
        // The label's text is compared as well as the second, so that a text changed by other code
        // is written again. Before the first write m_seconds is empty and equals no number.
        if (m_label && seconds == m_seconds && m_label->GetText() == m_shown) return;
        // Rounding up keeps a countdown off zero until the time has run out: 59.2 counts as 60 and
        // reads "1 : 00", and 64.5 reads "1 : 05".
        SetText(Format("{0} : {1:D2}", seconds / 60, seconds % 60));
        m_seconds = seconds;
        // Read back after SetText rather than taken from the formatted text, because the two may
        // differ and the comparison above needs what the label really holds.
        m_shown = m_label->GetText();
    }

    std::optional<int> m_seconds;
    std::string m_shown;  ///< What the label said then: a text processor, or other code, may change it.
};
ENGINE_REGISTER(DD_FormatSecondsAsGameTime);

}  // namespace KW::Frontend
