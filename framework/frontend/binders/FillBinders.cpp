// Binders that fill an image.

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/screens/FEScreenManager.h"

using namespace Engine;

namespace KW::Frontend {

class FillListener : public UIDataDictionaryListener {
protected:
    /// Logs the complaint unless the image is a filled one.
    void TakeImage(std::string_view complaint) {
        // An image of another type is only reported: the handle is kept, and later fills still go
        // to it.
        m_image = GetComponent<Image>();
        if (m_image->ImageType() != Image::eType::Filled) Debug::LogError(complaint, this);
    }

    Handle<Image> m_image;
};

/// Maps a range of numbers onto a range of fills.
class MappedFillListener : public FillListener {
public:
    static void Describe(Type<MappedFillListener>& type) {
        type.Base<FillListener>()
            .Field("m_from", &MappedFillListener::m_from)
            .Field("m_to", &MappedFillListener::m_to)
            .Field("m_sourceFrom", &MappedFillListener::m_sourceFrom)
            .Field("m_sourceTo", &MappedFillListener::m_sourceTo);
    }

private:
    // Receives the fill after mapping. It is not called for null, so the last fill then stays.
    virtual void ShowFill(float fill) = 0;

    void OnVariableUpdated(const Value& val) override {
        // InverseLerp finds the value's place in the source range and Lerp carries it over to the
        // fills. With a source of 0 to 200 and fills of 0.25 to 0.75, the value 50 lies at 0.25
        // and gives 0.375.
        if (!val.IsNull()) ShowFill(Lerp(m_from, m_to, InverseLerp(m_sourceFrom, m_sourceTo, val.ToFloat())));
    }

    float m_from = 0;
    float m_to = 1;
    float m_sourceFrom = 0;
    float m_sourceTo = 1;
};

class DD_SetImageFillAmount final : public MappedFillListener {
    void Initialise() override { TakeImage("DD_SetImageFillAmount currently supports Images set to type Filled"); }
    void ShowFill(float fill) override { m_image->SetFillAmount(fill); }
};
ENGINE_REGISTER(DD_SetImageFillAmount);

/// Moves to each new fill in a fixed time. The first one after it is enabled shows at once.
class DD_InterpImageFillAmount final : public MappedFillListener {
public:
    static void Describe(Type<DD_InterpImageFillAmount>& type) {
        type.Base<MappedFillListener>()
            .Field("m_increaseTime", &DD_InterpImageFillAmount::m_increaseTime)
            .Field("m_decreaseTime", &DD_InterpImageFillAmount::m_decreaseTime)
            .Field("m_waitForScreenTransitions", &DD_InterpImageFillAmount::m_waitForScreenTransitions)
            .Field("m_delay", &DD_InterpImageFillAmount::m_delay);
    }

private:
    void Initialise() override {
        TakeImage("DD_InterpImageFillAmount currently only supports Images set to type Filled");
    }
    // ShowFill reads this flag and sets it again with the next value.
    void OnEnable() override { m_hasStarted = false; }
    void OnDisable() override {
        // A target is kept only while a move is unfinished. Jumping to it here keeps the image
        // from being left at a halfway fill when the object is disabled.
        if (m_target) JumpTo(*m_target);
    }
    void ShowFill(float fill) override {
        // MoveTo loops until the fill equals the target, so the target has to be a fill that the
        // image can take.
        const float target = Clamp01(fill);
        m_target = target;
        // The old move ends before another begins, or two routines would write to the same image.
        m_fillRoutine.Stop();
        // The exchange comes first, so the flag is set even when the object is inactive. Such an
        // object gets its fill at once.
        if (std::exchange(m_hasStarted, true) && IsActiveAndEnabled())
            m_fillRoutine = StartRoutine(MoveTo(target));
        else
            JumpTo(target);
    }

    void JumpTo(float target) {
        m_fillRoutine.Stop();
        m_image->SetFillAmount(target);
        m_target.reset();
    }
    Routine MoveTo(float target) {
        while (m_waitForScreenTransitions && FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
        // The delay starts only after the screen transition has ended, so the two waits add up.
        if (m_delay > 0) co_await WaitSeconds(m_delay);

        // Measured after the waits, from the fill shown at that moment, so a move that replaces an
        // unfinished one starts where that one stopped.
        const float distance = target - m_image->FillAmount();
        const float time = distance > 0 ? m_increaseTime : m_decreaseTime;
        // A time of 0 or less skips the loop, and the JumpTo below sets the fill in one step.
        while (time > 0 && m_image->FillAmount() != target) {
            // The speed is constant: from 0.2 to 0.8 in 0.5 seconds is 1.2 a second, or 0.02 in a
            // frame of 1/60 second.
            m_image->SetFillAmount(
                MoveTowards(m_image->FillAmount(), target, std::abs(distance) / time * Time::DeltaTime()));
            co_await NextFrame();
        }
        JumpTo(target);
    }

    float m_increaseTime = 0.5f;  ///< Seconds.
    float m_decreaseTime = 0.5f;
    bool m_waitForScreenTransitions = false;
    float m_delay = 0;
    RoutineHandle m_fillRoutine;
    std::optional<float> m_target;  ///< Until it is reached.
    bool m_hasStarted = false;
};
ENGINE_REGISTER(DD_InterpImageFillAmount);

/// Fills as a countdown runs. The value is its end on the synced clock, and another variable holds its length.
class DD_SetFillToTimeProgress final : public FillListener {
public:
    static void Describe(Type<DD_SetFillToTimeProgress>& type) {
        type.Base<FillListener>()
            .Field("m_maxTimeVariable", &DD_SetFillToTimeProgress::m_maxTimeVariable)
            .Field("m_update", &DD_SetFillToTimeProgress::m_update);
    }

private:
    void Initialise() override { TakeImage("DD_SetFillToTimeProgress currently supports Images set to type Filled"); }
    void OnVariableUpdated(const Value& val) override {
        // At least 1, so that the range in Refresh is never empty. The length is read only here:
        // Refresh goes on using it until the next call.
        m_maxTime = std::max(1.0f, m_dataDictionary->GetFloat(m_maxTimeVariable, 1));
        m_finishTime = val.ToDouble();
        // Lets the next Update refresh again and start its rhythm of one second from there.
        m_nextCheckTime = -1;
        Refresh();
    }
    void Update() override {
        if (!m_update) return;
        m_nextCheckTime -= Time::DeltaTime();
        if (m_nextCheckTime > 0) return;
        m_nextCheckTime = 1;
        Refresh();
    }
    void Refresh() const {
        // Subtracted as doubles and only then narrowed, because a float cannot hold a large count
        // of seconds exactly.
        const auto remaining = static_cast<float>(m_finishTime - SyncedTime::GetCurrentTimeInSeconds());
        // The range runs backwards, so less time left means a fuller image: with a length of 60
        // and 15 seconds left, (15 - 60) / (0 - 60) gives 0.75.
        m_image->SetFillAmount(InverseLerp(m_maxTime, 0, remaining));
    }

    std::string m_maxTimeVariable = "max_time";
    // When off, the fill is worked out only as the variable updates.
    bool m_update = true;
    float m_maxTime = 0;
    double m_finishTime = -1;
    float m_nextCheckTime = 0;  ///< Seconds from now.
};
ENGINE_REGISTER(DD_SetFillToTimeProgress);

}  // namespace KW::Frontend
