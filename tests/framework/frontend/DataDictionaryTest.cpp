/*
 * Checks how a UI data dictionary holds values by name and pushes them to listeners: when, in what
 * order and with which value. The listener types note what they are pushed, so a test compares
 * whole histories. The fixture starts with an empty canvas; tests that need elements call Load
 * again with their own XML. A set pushes at once, while a listener linked after a set waits for a
 * frame, which is why some tests step and others do not. Later tests drive elements and graphs
 * bound to the same dictionary.
 */
#include <functional>
#include <string>

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "tests/framework/frontend/BindingTest.h"

using namespace Engine;
using namespace KW::Frontend;

namespace Tests {
namespace {

struct Recorder : UIDataDictionaryListener {
    Recorder() { m_variableName = "v"; }
    void OnVariableUpdated(const Value& val) override {
        // The throw comes before the push is noted, so a failing recorder's list stays as it was.
        if (fails) throw std::runtime_error("broken");
        seen.push_back(val);
        // The callback is cleared before it runs, so it fires once and may set the same variable
        // again without calling itself.
        if (onPush) std::exchange(onPush, nullptr)();
    }

    std::vector<Value> seen;
    bool fails = false;
    std::function<void()> onPush;
};

/// Reads "w", and hears of "v" too.
struct Watcher : Recorder {
    Watcher() { m_variableName = "w"; }
    bool DoesUseVariable(std::string_view name) const override { return name == "v" || name == "w"; }
};

/// Notes, at each push, whether its flags hold.
struct Combiner : UIMultiDataDictionaryListener {
    static void Describe(Type<Combiner>& type) { type.Base<UIMultiDataDictionaryListener>(); }
    void OnVariableUpdated(const Value&) override { seen.push_back(MeetsConditions()); }

    std::vector<bool> seen;
};
// Registration lets the layouts below name Combiner as an XML element.
ENGINE_REGISTER(Combiner);

class DataDictionaryTest : public BindingTest {
protected:
    DataDictionaryTest() { Load(""); }
    Handle<Recorder> Listen() { return Spawn<Recorder>("Listener", m_root->GetTransform()); }
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(DataDictionaryTest, LateListenerGetsOnePushAFrameLaterUnlessASetComesFirst) {
    Set("v", 1);
    const auto waiting = Listen();
    // This second listener dies while its first push is still pending, and the frames that follow
    // must pass over it.
    Listen()->DestroyImmediate();
    EXPECT_THAT(waiting->seen, IsEmpty());
    Step(2);
    EXPECT_THAT(waiting->seen, ElementsAre(1));

    const auto overtaken = Listen();
    // This set comes before the pending push and takes its place: the listener sees 2 once, not
    // again after the step.
    Set("v", 2);
    Step();
    EXPECT_THAT(overtaken->seen, ElementsAre(2));
}

TEST_F(DataDictionaryTest, BulkSetsTakeDeclaredNamesAndSilentOnesWaitForARefresh) {
    m_dd->m_variableNames = {"v"};
    const auto listener = Listen();
    // The false holds back the push. Since v is declared and other is not, the 3 is stored and the
    // 4 is dropped.
    m_dd->SetVariables({{"v", 3}, {"other", 4}}, false);
    m_dd->SetVariables("away_", {{"v", nullptr}});
    EXPECT_FALSE(m_dd->HasData("other"));
    // The prefixed name is held although the declared list has plain v. It holds null, which reads
    // as 0; the fallback 7 would mean that nothing was stored.
    EXPECT_EQ(m_dd->GetInt("away_v", 7), 0);
    EXPECT_THAT(listener->seen, IsEmpty());
    m_dd->UpdateVariables();
    EXPECT_THAT(listener->seen, ElementsAre(3));
}

// Six sets give four pushes: the second 1 and the second list of 0.5 equal the value held and are
// skipped. Lists compare by their contents, so a newly built list with the same items is no
// change.
TEST_F(DataDictionaryTest, SetIfChangedPushesOnlyWhatDiffersFromTheValueHeld) {
    const auto listener = Listen();
    const auto list = [](double chance) { return List(std::vector<Value>{Dictionary{{"chance", chance}}}); };
    for (const Value& value : {Value(1), Value(1), Value(1.5), Value(list(0.5)), Value(list(0.5)), Value(list(0.25))})
        m_dd->SetVariableIfChanged("v", value);
    EXPECT_THAT(listener->seen, ElementsAre(1, 1.5, list(0.5), list(0.25)));
    EXPECT_FALSE(m_dd->SetVariableIfChanged("v", list(0.25))) << "a new list of the same items";
    // An empty value still counts as a change for a name that has never been set.
    EXPECT_TRUE(m_dd->SetVariableIfChanged("w", Value())) << "a name never set";
}

TEST_F(DataDictionaryTest, SlotSetsItsNameAsTheNameDoesAndTakingOneSetsNothing) {
    const auto slot = m_dd->SlotOf("v");
    const auto listener = Listen();
    // Two steps go past the frame in which a late listener would get its first push, so an empty
    // list here means that none was due.
    Step(2);
    EXPECT_FALSE(m_dd->HasData("v"));
    EXPECT_THAT(listener->seen, IsEmpty()) << "a listener linked after the slot was taken has nothing to show";
    // The slot stays with its name while the dictionary grows around it.
    for (int i = 0; i < 100; ++i) Set("n" + std::to_string(i), i);
    EXPECT_TRUE(m_dd->SetVariableIfChanged(slot, 1));
    EXPECT_FALSE(m_dd->SetVariableIfChanged(slot, 1));
    Set("v", 2);
    EXPECT_FALSE(m_dd->SetVariableIfChanged(slot, 2)) << "set by name";
    // The plain set pushes even when the value is equal, hence the second 2 in the list below.
    m_dd->SetVariable(slot, 2);
    EXPECT_THAT(listener->seen, ElementsAre(1, 2, 2));
    EXPECT_EQ(m_dd->GetInt("v"), 2);
    EXPECT_EQ(m_dd->GetInt("n99"), 99);
}

// The value is stored before the listeners are called, so it survives the exception. The listener
// after the failing one is not reached by that set.
TEST_F(DataDictionaryTest, FailingListenerEndsThatSetButTheValueStays) {
    Listen()->fails = true;
    const auto later = Listen();
    Set("v", 1);
    EXPECT_EQ(TakeErrors("Exception when setting v on dd"), 1);
    EXPECT_EQ(TakeErrors("broken"), 1);
    EXPECT_THAT(later->seen, IsEmpty());
    EXPECT_EQ(m_dd->GetInt("v"), 1);
}

TEST_F(DataDictionaryTest, SetReachesTheListenersOfItsNameThatWereLinkedWhenItStartedAndStillLive) {
    const auto first = Listen();
    const auto otherName = Listen();
    // The name changes after the listener was spawned under v, and the set must go by the name it
    // has now.
    otherName->m_variableName = "w";
    const auto destroyed = Listen();
    const auto last = Listen();
    Handle<Recorder> linkedMeanwhile;
    // Runs inside the outer push of 1. It removes a listener that the outer set has yet to reach,
    // adds one that the outer set must not reach, and starts a nested set of the same name.
    first->onPush = [&] {
        destroyed->DestroyImmediate();
        linkedMeanwhile = Listen();
        Set("v", 2);
    };
    Set("v", 1);
    // The nested set reaches the later listeners first; the outer one then pushes what the dictionary holds by then.
    EXPECT_THAT(first->seen, ElementsAre(1, 2));
    EXPECT_THAT(last->seen, ElementsAre(2, 2));
    // The new listener gets the nested 2 but not a second one from the outer set, which began
    // before it was linked.
    EXPECT_THAT(linkedMeanwhile->seen, ElementsAre(2));
    EXPECT_THAT(otherName->seen, IsEmpty());
    EXPECT_EQ(m_dd->GetInt("v"), 2);
}

// The watcher is also called for v, but what it receives is the value of w. The set of v to 1
// therefore gives it 5 again, and the refresh of v gives it 6 again.
TEST_F(DataDictionaryTest, AListenerThatHearsOfAnotherNameIsGivenItsOwnValue) {
    const auto watcher = Spawn<Watcher>("Watcher", m_root->GetTransform());
    const auto listener = Listen();
    Set("w", 5);
    Set("v", 1);
    Set("w", 6);
    EXPECT_THAT(watcher->seen, ElementsAre(5, 5, 6));
    EXPECT_THAT(listener->seen, ElementsAre(1));
    // A refresh of one name is no different: a value of another name would show as if it were the listener's own.
    m_dd->UpdateVariable("v");
    EXPECT_THAT(watcher->seen, ElementsAre(5, 5, 6, 6));
    EXPECT_THAT(listener->seen, ElementsAre(1, 1));
}

TEST_F(DataDictionaryTest, SetsAfterTheFirstReachTheListenersOfTheNameAsTheyAreLinkedThenInTheirOrder) {
    std::vector<int> order;
    std::vector<Handle<Recorder>> listeners;
    const auto listen = [&] {
        listeners.push_back(Listen());
        // The index is copied when the listener is added, so it stays right as the vector grows.
        // The first listener gets 0.
        listeners.back()->onPush = [&order, index = static_cast<int>(listeners.size()) - 1] { order.push_back(index); };
    };
    for (int i = 0; i < 5; ++i) listen();
    Listen()->m_variableName = "w";
    Set("v", 1);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));

    m_dd->UnlinkListener(listeners[1]);
    listen();
    order.clear();
    // Each callback fires once, so the four that ran must be armed again. The new listener, index
    // 5, still has its own from listen.
    for (const int i : {0, 2, 3, 4}) listeners[i]->onPush = [&order, i] { order.push_back(i); };
    Set("v", 2);
    EXPECT_THAT(order, ElementsAre(0, 2, 3, 4, 5));
    EXPECT_THAT(listeners[1]->seen, ElementsAre(1));
    EXPECT_THAT(listeners[5]->seen, ElementsAre(2));
}

// Setting a or b alone pushes nothing, because the combiner's own name is c. At the first c only a
// is true, which gives true for Or and false for And; at the second c both are true.
TEST_F(DataDictionaryTest, FlagsOfSeveralDictionariesAreWeighedWhenTheListenersOwnNameIsSetInAnyOfThem) {
    for (const auto& [op, expected] : {std::pair{"Or", std::vector{true, true}}, {"And", std::vector{false, true}}}) {
        Load(std::string(
                 R"(<Box name="Other"><UIDataDictionary/></Box><Box name="Empty"><Combiner variableName="c"/></Box>
            <Combiner variableName="c" operator=")") +
             op +
             R"("><items><Item variableName="a"/><Item variableName="b" dataDictionary="Other"/></items></Combiner>)");
        UIDataDictionary& other = *Find("Other")->GetComponent<UIDataDictionary>();
        Set("a", true);
        other.SetVariable("c", 0);
        other.SetVariable("b", true);
        Set("c", 0);
        EXPECT_EQ(m_root->GetComponent<Combiner>()->seen, expected) << op;
        // This combiner has no items, and setting c does not reach it.
        EXPECT_THAT(Find("Empty")->GetComponent<Combiner>()->seen, IsEmpty()) << op;
    }
}

// The flag b was true before its dictionary was destroyed, but that old value no longer counts, so
// the first push gives false. Once a is set, it is enough by itself to make the second push true.
TEST_F(DataDictionaryTest, AFlagWhoseDictionaryHasGoneIsNotSet) {
    Load(R"(<Box name="Gone"><UIDataDictionary/></Box>
        <Combiner variableName="c"><items><Item variableName="a"/><Item variableName="b" dataDictionary="Gone"/></items></Combiner>)");
    Find("Gone")->GetComponent<UIDataDictionary>()->SetVariable("b", true);
    Find("Gone")->DestroyImmediate();
    Set("c", 0);
    Set("a", true);
    Set("c", 1);
    EXPECT_THAT(m_root->GetComponent<Combiner>()->seen, ElementsAre(false, true));
}

TEST_F(DataDictionaryTest, ListenerWithoutADictionaryIsReported) {
    // Spawned without a parent, so there is no dictionary above it to link to.
    Spawn<Recorder>();
    EXPECT_EQ(TakeAssertions("No linked DataDictionary in scene "), 1);
}

// The record's title goes into the declared variable that the label shows. Its other entry has no
// declared variable and is left out.
TEST_F(DataDictionaryTest, RecordUnpacksIntoTheDictionaryThatHoldsIt) {
    Load(
        R"(<Variables card="" title=""/><Label text="{title}"/><DD_SetDataDictionaryFromIDictionary variableName="card"/>)");
    Set("card", Dictionary{{"title", "Rookie"}, {"other", 1}});
    EXPECT_EQ(Shown(), "Rookie");
    EXPECT_FALSE(m_dd->HasData("other"));
}

// Names sort as text: Item1, Item10, Item2, which is neither the layout order nor the numeric one.
// With two rows for three children, Item2 gets nothing and reads 0.
TEST_F(DataDictionaryTest, ChildDictionariesAreFilledInTheOrderOfTheirNames) {
    Load(R"(<DD_PopulateChildDataDictionaries variableName="rows"/><Box name="Item2"><UIDataDictionary/></Box>
            <Box name="Item10"><UIDataDictionary/></Box><Box name="Item1"><UIDataDictionary/></Box>)");
    Set("rows", List{Dictionary{{"n", 1}}, Dictionary{{"n", 2}}});
    for (const auto& [name, n] : {std::pair{"Item1", 1}, {"Item10", 2}, {"Item2", 0}})
        EXPECT_EQ(Find(name)->GetComponent<UIDataDictionary>()->GetInt("n"), n) << name;
    Set("rows", 5);
    EXPECT_EQ(TakeErrors("Variable is not a ICollection - rows"), 1);
}

// Setting goal passes 9 to the graph and sends GO. Spread over 5 seconds that would be 1.8 a
// second, so the minimum of 100 a second decides and the count ends within the six steps. The
// state runs its actions in sequence, so reached is read after the count and the answer is 9.
TEST_F(DataDictionaryTest, GraphIsToldOfAValueCountsToItAndAnswers) {
    Load(R"(<DD_SetFsmVariable variableName="goal" eventName="GO"/>
            <Graph><Variable name="goal" kind="Int"/><Variable name="reached" kind="Int"/>
              <State name="Idle"><On event="GO" to="Count"/></State>
              <State name="Count" sequence="true">
                <IntTicker dictionaryVariable="v" targetNumber="{goal}" time="5" minIncrementPerSecond="100"/>
                <GetDataDictionaryVariable dictionaryVariable="v" fsmVariableName="reached"/>
                <SetDataDictionaryVariable dictionaryVariable="answer" fsmVariableName="reached"/>
              </State></Graph>)");
    const auto listener = Listen();
    Set("goal", 9);
    Step(6);
    EXPECT_THAT(listener->seen, ElementsAre(0, 3, 7, 9));
    // The count starts as a Float, and the final target arrives as an Int.
    EXPECT_EQ(listener->seen.front().Kind(), Value::eKind::Float);
    EXPECT_EQ(listener->seen.back().Kind(), Value::eKind::Int);
    EXPECT_EQ(m_dd->GetInt("answer"), 9);
}

// A dictionary that declares no names accepts count, and so does one that declares it. One that
// declares just score gives an error, even though the graph asks to ignore missing variables.
TEST_F(DataDictionaryTest, AGraphNamingAVariableThatItsDictionaryDoesNotDeclareIsRefused) {
    const std::string graph = R"(<Graph><Variable name="got" kind="Int"/>
        <State name="Read"><GetDataDictionaryVariable dictionaryVariable="count" fsmVariableName="got"
                                   ignoreMissingVariable="true"/></State>
        </Graph>)";
    for (const auto& [variables, errors] :
         {std::pair{"", 0}, {R"(<Variables count="0"/>)", 0}, {R"(<Variables score="0"/>)", 1}}) {
        Load(variables + graph);
        Step();
        EXPECT_EQ(TakeErrors("Dictionary Variable not found"), errors) << variables;
    }
}

}  // namespace
}  // namespace Tests
