/*
 * Checks when an object's life ends and what that means for the references, handles, callbacks,
 * events and guarded actions that still point at it. Listener is the shared subject: its call
 * counter and destroy flag show afterwards what reached it. Several tests end the object or the
 * event from inside the very call that is using it. Errors that a test provokes on purpose are
 * collected with TakeErrors, by text and by number. The last two tests cover object lives on
 * several threads and the names of a declared enum.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/UnobservedException.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Engine;

// Does not derive from Object, so a Handle<IGreeter> has to follow the life of the object behind
// the interface.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};

struct Listener : Object, IGreeter {
    int Greet() override { return ++calls; }
    // Records whether a handle to this object still resolves while it is being destroyed.
    void OnDestroy() override { sawItselfOnDestroy = static_cast<bool>(Handle(this)); }
    // Takes the reference itself, not a copy, so that clearing it can release this very object.
    // The increment afterwards writes to a member, so whoever makes the call has to keep the
    // object alive until it returns.
    void Drop(Ref<Listener>& lastRef) {
        lastRef = nullptr;
        ++calls;
    }

    int calls = 0;
    bool sawItselfOnDestroy = false;
};

using Lifetime = EngineTest;

TEST_F(Lifetime, HandlesEndWithTheObjectWhileRefsStayReadable) {
    const Ref<Listener> ref = Make<Listener>();
    const Handle<IGreeter> greeter = ref;
    EXPECT_EQ(greeter->Greet(), 1);
    EXPECT_TRUE(greeter.As<Listener>() == ref);

    // Ends the object for its handles, while ref keeps the memory, so the flag can still be read
    // through it.
    ref->Destroy();
    EXPECT_TRUE(ref->sawItselfOnDestroy);
    EXPECT_FALSE(greeter);
    EXPECT_THROW(greeter->Greet(), NullReference);
    // An empty Ref throws the same exception as a handle whose object is gone.
    EXPECT_THROW(Ref<Listener>()->Greet(), NullReference);
}

TEST_F(Lifetime, AnObjectOutlivesTheCallThatDropsItsLastRef) {
    Ref<Listener> direct = Make<Listener>();
    Ref<Listener> called = Make<Listener>();
    Ref<Listener> raised = Make<Listener>();
    // Handles own nothing, so they show below whether each object really went once its Ref was
    // cleared.
    const std::vector<Handle<Listener>> handles{direct, called, raised};
    const Callback<Ref<Listener>&> callback(called, &Listener::Drop);
    Event<Ref<Listener>&> event;
    event.Add(raised, &Listener::Drop);

    // The same drop goes by three routes: through the Ref's arrow, through a Callback and through
    // an Event. Each is handed the Ref that holds its own target.
    direct->Drop(direct);
    EXPECT_TRUE(callback(called));
    event.Raise(raised);
    EXPECT_FALSE(handles[0] || handles[1] || handles[2]);
    // The result tells whether the target was called. The first call dropped the owner, so this
    // one returns false instead of running Drop.
    EXPECT_FALSE(callback(called)) << "its owner has gone";
    event.Raise(raised);
    // Empty once the raise has met a listener whose owner is gone.
    EXPECT_FALSE(event.HasListeners());
}

TEST_F(Lifetime, ARaiseCallsOnlyThoseWhoWereAndStillAreSubscribed) {
    Event<> event;
    Object first;
    Listener removed, added, kept;
    Ref<Listener> destroyed = Make<Listener>();
    // Subscribed first, so it runs while the others are still waiting for their turn. It removes
    // one of them, adds a new one, destroys a third and then throws.
    event.Add(&first, [&] {
        event.Remove(&removed, &Listener::Greet);
        event.Add(&added, &Listener::Greet);
        destroyed->Destroy();
        throw std::runtime_error("first failed");
    });
    event.Add(&removed, &Listener::Greet);
    event.Add(destroyed, &Listener::Greet);
    event.Add(&kept, &Listener::Greet);
    // Subscribing the same method of the same object twice counts once: kept is called a single
    // time below.
    event.Add(&kept, &Listener::Greet);

    event.Raise();
    // The throw is logged and does not stop the raise, or kept would not be reached.
    EXPECT_EQ(TakeErrors("first failed"), 1);
    // The destroyed listener's counter can still be read because its Ref is held. The added one
    // stays at 0 because it joined after the raise had begun.
    EXPECT_EQ(removed.calls + added.calls + destroyed->calls, 0);
    EXPECT_EQ(kept.calls, 1);
}

TEST_F(Lifetime, AListenerMayDestroyTheEvent) {
    auto event = std::make_unique<Event<int>>();
    Listener listener;
    // The captured text lives in the listener's own closure. Reading it after the event is gone
    // shows that the closure outlives the event until its call returns.
    event->Add(&listener, [&, text = std::string(100, 'x')] {
        event.reset();
        EXPECT_EQ(text.back(), 'x');
    });
    event->Add(&listener, &Listener::Greet);
    event->Raise(1);
    // The second listener was still waiting when the event went, and is not called.
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(Lifetime, AGuardedThrowNamesItsObjectOnlyWhileTheObjectIsStillThere) {
    std::vector<std::string> contexts;
    Object hearer;
    // Keeps the context of each logged message in order, for the comparison at the end.
    Log::OnMessage().Add(&hearer, [&](const LogMessage& message) { contexts.push_back(message.context); });
    const auto fail = [] { throw std::runtime_error("guarded failed"); };
    const std::string name = Listener().DebugName();

    Listener alive;
    EXPECT_FALSE(Guarded(&alive, fail));
    const Ref<Listener> destroyed = Make<Listener>();
    // Here the Ref still holds the memory, yet a destroyed object is no longer named.
    EXPECT_FALSE(Guarded(destroyed.Get(), [&] {
        destroyed->Destroy();
        fail();
    }));
    auto freed = std::make_unique<Listener>();
    EXPECT_FALSE(Guarded(freed.get(), [&] {
        freed.reset();
        fail();
    }));
    // An inner action frees the outer one's object, and a later object may take the same memory.
    auto outer = std::make_unique<Listener>();
    EXPECT_FALSE(Guarded(outer.get(), [&] {
        // The inner action has no object of its own and does not throw, so this Guarded returns
        // true although it frees the outer one's object.
        EXPECT_TRUE(Guarded(nullptr, [&] { outer.reset(); }));
        fail();
    }));
    // Once an action is over, a throw names the object of the action around it again.
    EXPECT_FALSE(Guarded(&alive, [&] {
        EXPECT_FALSE(Guarded(nullptr, fail));
        fail();
    }));

    // Six throws: one for a living object, three whose object ended during the action, one with no
    // object, and the last for a living object again. Only the first and the last carry a name.
    EXPECT_EQ(TakeErrors("guarded failed"), 6);
    EXPECT_EQ(contexts, (std::vector<std::string>{name, "", "", "", "", name}));
}

TEST_F(Lifetime, AThrowThatNothingCaughtIsOfferedToListenersBeforeItIsLogged) {
    struct Heard {
        std::string text;
        std::string inner;
    };
    std::vector<Heard> heard;
    Object hearer;
    // Reacts by the text: "mine" is marked as observed, "listener throws" makes the listener
    // itself fail, and anything else is only recorded.
    OnUnobservedException().Add(&hearer, [&](UnobservedException& unobserved) {
        heard.push_back({unobserved.text, DescribeException(unobserved.inner)});
        if (Contains(unobserved.text, "mine")) unobserved.observed = true;
        if (Contains(unobserved.text, "listener throws")) throw std::logic_error("the listener failed");
    });

    // One that a listener takes care of is not logged; it is heard with the exception that it nests.
    EXPECT_FALSE(Guarded(nullptr, [] {
        try {
            throw std::out_of_range("the cause");
        } catch (...) {
            // Has to be called inside the catch block, since it nests the exception being handled
            // at that moment.
            std::throw_with_nested(std::runtime_error("mine went wrong"));
        }
    }));
    EXPECT_EQ(TakeErrors("mine"), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(Contains(heard[0].text, "std::runtime_error")) << heard[0].text;
    EXPECT_TRUE(heard[0].text.ends_with("mine went wrong ---> std::out_of_range: the cause")) << heard[0].text;
    EXPECT_EQ(heard[0].inner, "std::out_of_range: the cause");

    // Others are logged as before, and one that nests nothing is its own inner exception.
    EXPECT_FALSE(Guarded(nullptr, [] { throw std::runtime_error("yours went wrong"); }));
    EXPECT_EQ(TakeErrors("yours went wrong"), 1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].inner, "std::runtime_error: yours went wrong");

    // A listener that throws is heard of only in the log, and does not keep the exception from it.
    EXPECT_FALSE(Guarded(nullptr, [] { throw std::runtime_error("the listener throws"); }));
    // Two entries are logged, the original exception and the listener's own. The second is not
    // offered to listeners again, so heard grows from 2 to 3 and not to 4.
    EXPECT_EQ(TakeErrors("the listener throws"), 1);
    EXPECT_EQ(TakeErrors("the listener failed"), 1);
    EXPECT_EQ(heard.size(), 3u);

    // A listener of any event that throws is such an exception too.
    Event<> event;
    // The hearer marks this one as observed by its text, so nothing reaches the log.
    event.Add(&hearer, [] { throw std::runtime_error("mine in a listener"); });
    event.Raise();
    EXPECT_EQ(TakeErrors("mine"), 0);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(Lifetime, ObjectsMadeAndDroppedOnManyThreadsAtOnceEachKeepALifeOfTheirOwn) {
    constexpr int kThreads = 4, kRounds = 50, kObjects = 200;
    // The threads only count faults, and the check waits until all of them have been joined.
    std::atomic<int> faults = 0;
    const auto work = [&] {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<Ref<Listener>> made;
            std::vector<Handle<Listener>> watched;
            for (int i = 0; i < kObjects; ++i) {
                made.push_back(Make<Listener>());
                // Gives each object a mark of its own, so that two objects sharing memory would
                // show up as a wrong number.
                made.back()->calls = i;
                watched.emplace_back(made.back());
            }
            // Every other one goes, the rest must still be themselves.
            for (int i = 0; i < kObjects; i += 2) made[i] = nullptr;
            for (int i = 0; i < kObjects; ++i) {
                const bool kept = i % 2 == 1;
                // A fault is a handle that lives or dies against expectation, points elsewhere, or
                // finds a changed mark. Testing kept first keeps the cleared Refs from being
                // followed.
                if (static_cast<bool>(watched[i]) != kept || (kept && watched[i].Get() != made[i].Get()) ||
                    (kept && made[i]->calls != i))
                    ++faults;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back(work);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(faults, 0);
}

// The values come to -1, 0, 4, 16, 20 and 21: Both is 4 | 16, and Next continues from it.
ENGINE_ENUM(eFlags, None = -1, Zero, A = 1 << 2, B = 0x10, Both = A | B, Next);

TEST(NamedEnum, NamesFollowTheDeclaredValues) {
    EXPECT_EQ(EnumValues<eFlags>(),
              (std::vector{eFlags::None, eFlags::Zero, eFlags::A, eFlags::B, eFlags::Both, eFlags::Next}));
    EXPECT_EQ(EnumName(eFlags::Both), "Both");
    // A value without a name is written as its number.
    EXPECT_EQ(EnumName(static_cast<eFlags>(7)), "7");
    // Surrounding spaces are ignored and a number is accepted in place of a name: 16 is 0x10,
    // which is B.
    EXPECT_EQ(ParseEnum<eFlags>(" 16 "), eFlags::B);
    EXPECT_EQ(ParseEnum<eFlags>("next"), std::nullopt);
    // Letter case counts unless the second argument is true.
    EXPECT_EQ(ParseEnum<eFlags>("next", true), eFlags::Next);
}

}  // namespace
}  // namespace Tests
