/*
 * Plays random input against the running game and tallies the screens it ends on. For each
 * numbered action, RunMonkey first lets TakeBack run the script's lines for the screen on top,
 * then Monkey picks one kind of input by weight and steps the driver through it. The choices come
 * from one seeded generator, and each action is named to the error watch before its input is sent,
 * so that an error can be traced to it.
 */
#include "game/devtools/drive/Monkey.h"

#include <fmt/format.h>

#include <iostream>
#include <map>
#include <random>
#include <set>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/ClientHost.h"
#include "game/devtools/drive/DriveCommands.h"
#include "game/devtools/drive/Driver.h"
#include "game/devtools/drive/ScreenReader.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr int kFinger = 0;
/// Actions in a row on one screen, after which it counts as one that cannot be left. Long enough for a whole match
/// that random input plays, with a Back every ten actions or so: a stadium match has taken more than 2,000.
constexpr int kMostActionsOnAScreen = 4000;

/// What a player would make of the top of the screen stack.
std::string WhereItIs() {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    const Handle<KW::Frontend::FEScreen> screen = screens ? screens->GetCurrentScreen() : nullptr;
    return screen ? screen->GetSceneObject()->Name() : "no screen";
}

class Monkey {
public:
    Monkey(Driver& driver, std::uint64_t seed) : m_driver(driver), m_random(seed) {}

    void Act(int number) {
        // The bounds are cumulative: 50 in 100 tap a point that answers, 15 tap anywhere, 15 drag,
        // 10 press Back and 10 wait. A roll of 72, for example, drags.
        const int roll = Below(100);
        if (roll < 50) return TapSomethingThatAnswers(number);
        if (roll < 65) return Tap(number, RandomPoint());
        if (roll < 80) return Drag(number);
        if (roll < 90) return PressBack(number);
        Wait(number);
    }

private:
    // The bound must be above zero. The generator's sequence is fixed by the standard, unlike the
    // library's distributions, so plain arithmetic gives the same rolls for a seed everywhere.
    int Below(int bound) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(bound)); }
    float Between(float low, float high) {
        // The shift keeps the top 24 bits, which a float holds exactly, and the division makes a
        // fraction below 1. Half way, 8388608 / 16777216 = 0.5, turns 0.1 to 3 into 1.55.
        return low + (high - low) * static_cast<float>(m_random() >> 40) / static_cast<float>(1 << 24);
    }
    Vector2 RandomPoint() { return {Between(0, Screen::Width()), Between(0, Screen::Height())}; }

    // Call it before the input, while the screen on top is still the one that the action starts
    // from.
    void Blame(int number, const std::string& action) {
        m_driver.Errors().SetStep(fmt::format("monkey action {} on {}: {}", number, WhereItIs(), action));
    }

    void Touch(void (*change)(int, Vector2), Vector2 point) {
        change(kFinger, point);
        // A frame after each change lets the game see press, move and release apart.
        m_driver.Step();
    }

    void TapSomethingThatAnswers(int number) {
        const std::vector<Vector2> points = ScreenReader::TapPoints();
        // With no points there is nothing to choose from, and Below(0) would divide by zero.
        if (points.empty()) return Wait(number);
        Tap(number, points[static_cast<std::size_t>(Below(static_cast<int>(points.size())))]);
    }

    void Tap(int number, Vector2 point) {
        Blame(number, fmt::format("tap {:.0f} {:.0f}", point.x, point.y));
        Touch(Input::PressFinger, point);
        Touch(Input::ReleaseFinger, point);
    }

    void Drag(int number) {
        const Vector2 from = RandomPoint();
        const Vector2 to = RandomPoint();
        const int frames = 1 + Below(20);
        Blame(number,
              fmt::format("drag {:.0f} {:.0f} {:.0f} {:.0f} over {} frames", from.x, from.y, to.x, to.y, frames));
        Touch(Input::PressFinger, from);
        // Counting from 1 puts the last move exactly on the end point: four frames go to 0.25,
        // 0.5, 0.75 and 1 of the way.
        for (int frame = 1; frame <= frames; ++frame)
            Touch(Input::MoveFinger, Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Touch(Input::ReleaseFinger, to);
    }

    void PressBack(int number) {
        Blame(number, "key Back");
        Input::PressKey(eKey::Escape);
        m_driver.Step();
        Input::ReleaseKey(eKey::Escape);
        m_driver.Step();
    }

    void Wait(int number) {
        const double seconds = Between(0.1f, 3);
        Blame(number, fmt::format("wait {:.1f}", seconds));
        m_driver.Wait(seconds);
    }

    Driver& m_driver;
    std::mt19937_64 m_random;
};

/// Runs the lines of `monkey-return` for the screen on top, then those for the screen that they lead to, and so on,
/// each at most once.
void TakeBack(Driver& driver, int number, std::map<std::string, int>& returns) {
    std::set<std::string> taken;
    // The insertion fails for a screen already handled in this call, which ends the loop when two
    // screens lead back to each other.
    for (const ScriptLine* way; (way = driver.MonkeyReturn(WhereItIs())) && taken.insert(way->arguments).second;) {
        ++returns[way->arguments];
        for (const ScriptLine& line : way->lines) {
            const std::string step = fmt::format("before monkey action {}, {}", number, line.ToString());
            driver.Errors().SetStep(step);
            try {
                RunDriveCommand(driver, line);
            } catch (const std::exception& failure) {
                throw StepFailure(fmt::format("{}: {}", step, failure.what()));
            }
        }
    }
}

/// "Heading: name count, name count" on a line.
std::string Tally(std::string heading, const std::map<std::string, int>& counts) {
    for (const auto& [name, count] : counts) heading += fmt::format(" {} {},", name, count);
    // Overwrites the comma after the last entry, or the heading's own last character when there
    // are no counts. The heading must not be empty.
    heading.back() = '\n';
    return heading;
}

}  // namespace

void RunMonkey(Driver& driver, int actions, std::uint64_t seed) {
    Monkey monkey(driver, seed);
    std::string screen = WhereItIs();
    int sameScreen = 0;
    std::map<std::string, int> actionsOnScreen;
    std::map<std::string, int> returns;
    for (int number = 1; number <= actions; ++number) {
        TakeBack(driver, number, returns);
        monkey.Act(number);
        const std::string now = WhereItIs();
        // Compares only the screens that actions end on, so a detour made by TakeBack in between
        // does not reset the count.
        sameScreen = now == screen ? sameScreen + 1 : 0;
        screen = now;
        ++actionsOnScreen[screen];
        if (sameScreen == kMostActionsOnAScreen)
            throw StepFailure(fmt::format("action {}: {} actions have not left {}", number, sameScreen, screen));
    }
    std::string summary = Tally("Actions, by the screen they left on top:", actionsOnScreen);
    if (!returns.empty()) summary += Tally("Taken back, by the screen they were taken from:", returns);
    std::cout << summary << std::flush;
}

}  // namespace Brim
