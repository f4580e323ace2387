/*
 * Carries out the lines of a drive script against the running game. RunDriveCommand finds a line's
 * command in a table joined from the one here, the browser's and the run's own extras, and calls
 * its function. Functions that act change the Input state and then step the driver, so that the
 * game sees each change; functions that expect something hand WaitUntilClear a check that returns
 * what is still in the way, or an empty text once nothing is. Bad arguments and unmet demands end
 * a step by throwing StepFailure.
 */
#include "game/devtools/drive/DriveCommands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iostream>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/devtools/drive/Browser.h"
#include "game/devtools/drive/Driver.h"
#include "game/devtools/drive/Monkey.h"
#include "game/devtools/drive/ScreenReader.h"

namespace Brim {

using namespace Engine;

namespace {

// Taps and drags share this one finger, so each of them has to release it before it returns.
constexpr int Finger = 0;
constexpr int SettlingDraws = 2;
/// How many seconds a command gives the screen to become what it needs.
constexpr double Patience = 10;
/// Longer, since a screen may come only after loading or a sequence.
constexpr double ScreenPatience = 60;
/// Long enough for a layout to settle after the window changes size.
constexpr double ReflowSeconds = 0.3;

void Wait(Driver& driver, const ScriptLine& line) { driver.Wait(line.Numbers(1)[0]); }

void WaitScreen(Driver& driver, const ScriptLine& line) {
    // The checks build on each other: a missing manager cannot be asked for its screen, and the
    // end of a transition matters only once the right screen is on top. The summary of the screens
    // goes into the text so that a failed wait shows what was there instead.
    const auto obstacle = [&]() -> std::string {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        if (!screens) return "there is no screen manager";
        if (!screens->IsAtScreen(line.Text())) return "it is not on top\n" + screens->DebugStateSummary();
        return screens->IsTransitioning() ? "a transition does not end" : "";
    };
    driver.WaitUntilClear(obstacle, ScreenPatience);
    // Input comes back in the frame after the last transition ends.
    driver.Step();
}

// Every finger event gets a step of its own; a press and its release without one in between would
// reach the game together.
void Touch(Driver& driver, void (*change)(int, Vector2), Vector2 point) {
    change(Finger, point);
    driver.Step();
}

/// Waits until the target can be tapped and has stopped moving.
Vector2 AwaitTapPoint(Driver& driver, const ScreenReader::Target& target) {
    // Lives outside the check because each check compares its point with the one that the check
    // before it found.
    std::optional<Vector2> point;
    const auto obstacle = [&]() -> std::string {
        const ScreenReader::Reach reach = ScreenReader::FindTapPoint(target);
        // Stores the new point and yields the old one in one go. When the target is lost from view
        // the stored point becomes empty, so the comparison starts afresh once it is back.
        const std::optional<Vector2> previous = std::exchange(point, reach.point);
        if (!point) {
            // As a player would, scroll a list to an entry that it hides.
            if (const auto turn = ScreenReader::ScrollTowards(target)) {
                // The mouse goes over the list first, since the wheel acts where the pointer is.
                // The check still reports the obstacle afterwards; a later check finds out whether
                // the scrolling has uncovered the target.
                Input::MoveMouse(turn->point);
                Input::TurnWheel({0, -turn->notches});
            }
            return reach.obstacle;
        }
        // The first sighting has no previous point and counts as moving, so a target must be found
        // by two checks in a row, less than StillDistance apart, before it is tapped.
        return previous && Length(*point - *previous) < ScreenReader::StillDistance ? "" : "it keeps moving";
    };
    driver.WaitUntilClear(obstacle, Patience);
    // The wait throws unless the point was found.
    if (!point) throw StepFailure("the target was lost");
    return *point;
}

Vector2 PointOf(Driver& driver, const ScriptLine& line) {
    // Exactly two numbers make a point, which is used at once without waiting for anything: "640
    // 360" is x 640, y 360. Any other line, a single number included, is looked up as a target on
    // the screen.
    if (const auto numbers = line.AsNumbers(); numbers && numbers->size() == 2) return {numbers->at(0), numbers->at(1)};
    return AwaitTapPoint(driver, {line.Text(), line.IsQuoted()});
}

void Tap(Driver& driver, const ScriptLine& line) {
    const Vector2 point = PointOf(driver, line);
    Touch(driver, Input::PressFinger, point);
    Touch(driver, Input::ReleaseFinger, point);
}

void Drag(Driver& driver, const ScriptLine& line) {
    const std::vector<float> numbers = line.Numbers(5);
    const Vector2 from(numbers[0], numbers[1]);
    const Vector2 to(numbers[2], numbers[3]);
    // Turns the duration into a count of frames: at a frame time of 0.02, half a second would give
    // 25 moves. The minimum of 1 lets a drag of zero seconds still reach its end, and keeps the
    // division below from dividing by zero.
    const int frames = std::max(RoundToInt(numbers[4] / VirtualFrameTime), 1);
    Touch(driver, Input::PressFinger, from);
    // Counts from 1 because the press already stands at the start. With 4 frames the finger moves
    // to a quarter, a half, three quarters and the whole of the way, so the release happens where
    // the last move ended.
    for (int frame = 1; frame <= frames; ++frame) {
        Touch(driver, Input::MoveFinger, Lerp(from, to, static_cast<float>(frame) / frames));
    }
    Touch(driver, Input::ReleaseFinger, to);
}

void Scroll(Driver& driver, const ScriptLine& line) {
    const std::vector<float> numbers = line.Numbers(3);
    Input::MoveMouse({numbers[0], numbers[1]});
    // A script counts downwards as positive and the wheel counts it as negative, so 3 notches are
    // passed on as -3.
    Input::TurnWheel({0, -numbers[2]});
    driver.Step();
}

void TypeText(Driver& driver, const ScriptLine& line) {
    Input::TypeText(line.Text());
    driver.Step();
}

void PressKeys(Driver& driver, const ScriptLine& line) {
    // All names are resolved before the first key goes down, so an unknown name in a combination
    // fails the step without leaving a key held.
    std::vector<eKey> keys;
    for (const std::string& name : Split(line.Text(), '+')) {
        // "Back" and "Enter" are accepted as other names for Escape and Return, in any case; other
        // names must be those of eKey.
        const std::optional<eKey> key = EqualsIgnoreCase(name, "Back")    ? eKey::Escape
                                        : EqualsIgnoreCase(name, "Enter") ? eKey::Return
                                                                          : ParseEnum<eKey>(name, true);
        if (!key) throw StepFailure("there is no key called " + name);
        keys.push_back(*key);
    }
    // The first round presses all the keys and steps, the second releases them and steps. For
    // Control+A both keys are thus down together for a step, as a shortcut needs.
    for (auto change : {Input::PressKey, Input::ReleaseKey}) {
        std::ranges::for_each(keys, change);
        driver.Step();
    }
}

void ExpectText(Driver& driver, const ScriptLine& line) {
    driver.WaitUntilClear([&] { return ScreenReader::Shows(line.Text()) ? "" : "no such text is on screen"; },
                          Patience);
}

void ExpectNoText(Driver& driver, const ScriptLine& line) {
    // Ends at the first check that does not find the text, so it shows that the text is gone at
    // that moment, not that it stays away.
    driver.WaitUntilClear([&] { return ScreenReader::Shows(line.Text()) ? "the text stays on screen" : ""; }, Patience);
}

void ExpectReadable(Driver& driver, const ScriptLine& line) {
    driver.WaitUntilClear([&] { return ScreenReader::WhyUnreadable(line.Text()); }, Patience);
}

/// Reads "1280x720".
std::optional<glm::ivec2> ParseWindowSize(const std::string& word) {
    const std::vector<std::string> sides = Split(word, 'x');
    // Takes exactly two positive whole numbers: "1280x720" gives 1280 by 720, while "1280",
    // "1280x720x2" and "0x720" give nothing, which the caller turns into a failure.
    if (sides.size() != 2) return std::nullopt;
    const std::optional<int> width = ParseInt(sides[0]);
    const std::optional<int> height = ParseInt(sides[1]);
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    return glm::ivec2(*width, *height);
}

/// At each size given, or at the window's own, the screen re-flows and every text must be whole.
void ExpectWholeTexts(Driver& driver, const ScriptLine& line) {
    // Every word is parsed before the window is touched, so a mistyped size fails with the window
    // as it was.
    std::vector<glm::ivec2> sizes;
    for (const std::string& word : line.Words()) {
        const std::optional<glm::ivec2> size = ParseWindowSize(word);
        if (!size) throw StepFailure("give window sizes such as 1280x720");
        sizes.push_back(*size);
    }
    const glm::ivec2 own(Screen::Width(), Screen::Height());
    // Without arguments the window is examined as it stands, with neither a resize nor a wait.
    if (sizes.empty()) sizes.push_back(own);
    // Flaws are collected and not thrown on sight, so one run reports them all, and the window
    // gets its own size back before the step fails.
    std::vector<std::string> flawed;
    for (const glm::ivec2& size : sizes) {
        if (size != own) {
            Screen::SetSize(size.x, size.y);
            driver.Wait(ReflowSeconds);
        }
        for (const std::string& flaw : ScreenReader::FlawedTexts())
            flawed.push_back(sizes.size() > 1 ? fmt::format("at {}x{}, {}", size.x, size.y, flaw) : flaw);
    }
    if (Screen::Width() != own.x || Screen::Height() != own.y) {
        Screen::SetSize(own.x, own.y);
        driver.Wait(ReflowSeconds);
    }
    if (!flawed.empty()) throw StepFailure(fmt::format("{}", fmt::join(flawed, "; ")));
}

void ExpectError(Driver& driver, const ScriptLine& line) { driver.Errors().Expect(line.Text()); }

void AllowError(Driver& driver, const ScriptLine& line) { driver.Errors().Allow(line.Text()); }

void Screenshot(Driver&, const ScriptLine& line) {
    // A graphic whose scale has changed is only sharp again once it has been drawn at rest.
    for (int draw = 0; draw < SettlingDraws; ++draw) Graphics::DrawFrame();
    const std::filesystem::path file = std::filesystem::absolute(line.Text());
    if (!WriteFileAtomically(file, Graphics::CaptureScreen().EncodePng())) throw StepFailure("cannot write the file");
}

void Dump(Driver&, const ScriptLine&) { std::cout << ScreenReader::Describe() << std::flush; }

void ControlServer(Driver& driver, const ScriptLine& line) {
    // The rest of the line is parsed as a line of its own: its first word is the control, and what
    // follows is the JSON. A control without fields may leave the JSON out, and an empty object
    // takes its place.
    const std::optional<ScriptLine> control = ScriptLine::Parse(line.Text(), line.number);
    const std::optional<Value> fields =
        control ? Json::Parse(control->arguments.empty() ? "{}" : control->arguments) : std::nullopt;
    // Fields can be set only if the control was parsed, so this one test also guards the uses of
    // the control below it.
    if (!fields || !fields->IsDictionary()) throw StepFailure("give a control's name, and its fields as a JSON object");
    std::cout << Json::Write(driver.Server().Control(control->command, fields->AsDictionary())) << '\n' << std::flush;
}

/// "TEXT" or a word, then a control with its fields: works the control until its answer contains the text.
void AwaitServer(Driver& driver, const ScriptLine& line) {
    const std::string& arguments = line.arguments;
    // Finds where the text ends: at the closing quote, or at the first blank after a bare word.
    // For "two words" in quotes that is index 10, and the 9 characters from index 1 are the text.
    // A quoted text cannot itself contain a quote, and a bare word with nothing after it is
    // refused.
    const std::size_t textEnd = arguments.starts_with('"') ? arguments.find('"', 1) : arguments.find_first_of(" \t");
    if (textEnd == std::string::npos) throw StepFailure("give a text, a control's name and its fields");
    const std::string text =
        arguments.starts_with('"') ? arguments.substr(1, textEnd - 1) : arguments.substr(0, textEnd);
    const std::optional<ScriptLine> control = ScriptLine::Parse(arguments.substr(textEnd + 1), line.number);
    const std::optional<Value> fields =
        control ? Json::Parse(control->arguments.empty() ? "{}" : control->arguments) : std::nullopt;
    // An empty text, written as two quotes, is refused because every answer contains it, and the
    // wait would end without having shown anything.
    if (text.empty() || !fields || !fields->IsDictionary())
        throw StepFailure("give a text, a control's name and its fields as a JSON object");
    driver.WaitUntilClear(
        [&]() -> std::string {
            // Each check works the control again, so one that changes something on the server does
            // so every time. The text is sought in the answer as written out in JSON, where names,
            // quotes and punctuation count too.
            const std::string answer = Json::Write(driver.Server().Control(control->command, fields->AsDictionary()));
            return answer.find(text) == std::string::npos ? "the server's answer does not contain it: " + answer : "";
        },
        Patience);
}

void CallAsPlayer(Driver& driver, const ScriptLine& line) {
    // Two parses peel the line apart. In "Rival buy {"id": 7}" the first takes "Rival" as its
    // command and leaves the rest as arguments; the second takes "buy" from those and leaves the
    // JSON. Hence the player's name is name->command and the handler is call->command.
    const std::optional<ScriptLine> name = ScriptLine::Parse(line.Text(), line.number);
    const std::optional<ScriptLine> call = name ? ScriptLine::Parse(name->arguments, line.number) : std::nullopt;
    const std::optional<Value> fields =
        call ? Json::Parse(call->arguments.empty() ? "{}" : call->arguments) : std::nullopt;
    if (!fields || !fields->IsDictionary())
        throw StepFailure("give a player's name, a handler and its fields as a JSON object");
    const List reply = driver.Server().CallAs(name->command, call->command, fields->AsDictionary());
    std::cout << Json::Write(reply) << '\n' << std::flush;
}

void Crash(Driver& driver, const ScriptLine&) { driver.Crash(); }

void CrashServer(Driver& driver, const ScriptLine& line) {
    driver.CrashServer(line.arguments.empty() ? 0 : line.Numbers(1)[0]);
}

void Monkey(Driver& driver, const ScriptLine& line) {
    const std::vector<std::string> words = line.Words();
    const std::optional<std::vector<float>> numbers = line.AsNumbers();
    if (!numbers || numbers->empty() || numbers->size() > 2) throw StepFailure("give a number of actions, and a seed");
    // The seed is read from its word and not from the parsed floats, which hold whole numbers
    // exactly only up to 16777216: 16777217 would become 16777216, and the run would not repeat
    // the one that was asked for.
    const auto seed = numbers->size() == 2 ? std::stoull(words[1]) : driver.Options().seed;
    RunMonkey(driver, RoundToInt(numbers->at(0)), seed);
}

void MonkeyReturn(Driver& driver, const ScriptLine& line) {
    if (line.arguments.empty()) throw StepFailure("give the screen on which its lines run");
    driver.SetMonkeyReturn(line);
}

void Advance(Driver& driver, const ScriptLine& line) { driver.Advance(line.Numbers(1)[0]); }

void StartOpponent(Driver& driver, const ScriptLine& line) { driver.StartOpponent(line.arguments); }

void AwaitOpponent(Driver& driver, const ScriptLine& line) {
    // Without a number the wait is as long as that for a screen, 60 seconds.
    driver.AwaitOpponent(line.arguments.empty() ? ScreenPatience : line.Numbers(1)[0]);
}

void Restart(Driver& driver, const ScriptLine& line) {
    driver.Restart(line.arguments.empty() ? 0 : line.Numbers(1)[0]);
}

// The help lists the commands in the order they have here. The last member, set only for
// monkey-return, marks a command that owns the lines after it up to "end"; TakesLines reports it.
constexpr DriveCommand Commands[] = {
    {"wait", "SECONDS", "Lets time pass", Wait},
    {"advance", "SECONDS", "Moves the game's clock and the server's on together, without frames in between", Advance},
    {"wait-screen", "NAME", "Waits until this screen is on top, and nothing is in transition", WaitScreen},
    {"tap", "OBJECT | \"TEXT\" | X Y", "Taps an object (its name, or Ancestor/Name), a label or a point", Tap},
    {"drag", "X1 Y1 X2 Y2 SECONDS", "Drags a finger", Drag},
    {"scroll", "X Y NOTCHES", "Turns the wheel over a point; positive goes down", Scroll},
    {"type", "TEXT", "Types into the field that has the focus", TypeText},
    {"key", "NAME", "Presses and releases a key: Escape, Return, Control+A...", PressKeys},
    {"expect-text", "TEXT", "Waits for a visible text that contains this", ExpectText},
    {"expect-no-text", "TEXT", "Waits until no visible text contains this", ExpectNoText},
    {"expect-readable", "TEXT",
     "Waits for visible texts that contain this, over whose words no screen above them, such as a lesson's, draws",
     ExpectReadable},
    {"expect-whole-texts", "[WxH...]",
     "Demands that no visible text is cut short, or shows a text key or an unfilled {0}, at each window size given",
     ExpectWholeTexts},
    {"expect-error", "TEXT", "Allows logged errors that contain this, and demands one by the end", ExpectError},
    {"allow-error", "TEXT", "Allows logged errors that contain this, without demanding one", AllowError},
    {"screenshot", "FILE", "Saves a PNG", Screenshot},
    {"dump", "", "Prints the visible texts and the tappable objects, with their rectangles", Dump},
    {"server", "CONTROL [JSON]", "Works a test control of the local server, and prints its answer", ControlServer},
    {"await-server", "\"TEXT\" CONTROL [JSON]",
     "Works a test control of the local server, letting time pass, until its answer contains the text", AwaitServer},
    {"as", "NAME HANDLER [JSON]",
     "Sends a request of the game's interface as another player, made on the name's first use, and prints its reply",
     CallAsPlayer},
    {"crash", "", "Ends brim-drive at once, as a kill would; its local server ends with it", Crash},
    {"server-crash", "[SECONDS]", "Kills the local server, and starts it again that much later", CrashServer},
    {"monkey", "ACTIONS [SEED]", "Taps, drags, waits and presses Back at random; the seed is the run's by default",
     Monkey},
    {"monkey-return", "SCREEN",
     "Its lines, up to \"end\", take the game back where the script wants it: a monkey runs them whenever the screen "
     "is on top before an action; one set a screen",
     MonkeyReturn, true},
    {"restart", "[SECONDS]", "Quits the game, and starts it again that much later", Restart},
    {"opponent", "[stadiums]",
     "Starts another new player's client on the same server, who plays the live event's match, or a stadium's",
     StartOpponent},
    {"await-opponent", "[SECONDS]", "Lets time pass until that client ends, and demands that it went through its steps",
     AwaitOpponent},
};

// Joins the tables anew at each call. The order decides between equal names: the lookups take the
// first match, so an extra command cannot replace one from this table or the browser's.
std::vector<DriveCommand> AllCommands(std::span<const DriveCommand> extraCommands) {
    std::vector<DriveCommand> commands(std::begin(Commands), std::end(Commands));
    // Both calls return a span over the same constant array, so the two iterators belong to one
    // range.
    commands.insert(commands.end(), BrowserCommands().begin(), BrowserCommands().end());
    commands.insert(commands.end(), extraCommands.begin(), extraCommands.end());
    return commands;
}

}  // namespace

// An unknown command gives false here and no failure; it is RunDriveCommand that rejects it.
bool TakesLines(const Driver& driver, std::string_view command) {
    const std::vector<DriveCommand> commands = AllCommands(driver.Options().extraCommands);
    const auto found = std::ranges::find(commands, command, &DriveCommand::name);
    return found != commands.end() && found->takesLines;
}

void RunDriveCommand(Driver& driver, const ScriptLine& line) {
    // The command found below is an iterator into this vector, which therefore has to live until
    // the command has run.
    const std::vector<DriveCommand> commands = AllCommands(driver.Options().extraCommands);
    // Names are compared exactly, so "Tap" is not found where "tap" is.
    const auto command = std::ranges::find(commands, line.command, &DriveCommand::name);
    if (command == commands.end()) throw StepFailure("there is no such command");
    command->run(driver, line);
}

std::string DescribeDriveCommands(std::span<const DriveCommand> extraCommands) {
    std::string text = "Commands, one a line. Points are pixels from the bottom left.\n";
    for (const DriveCommand& command : AllCommands(extraCommands)) {
        // The name and its arguments are joined first and then padded together to 28 columns,
        // which lines the purposes up: "wait SECONDS" has 12 characters and gets 16 blanks.
        text += fmt::format("  {:<28}{}\n", fmt::format("{} {}", command.name, command.arguments), command.purpose);
    }
    return text +
           "A line that starts with # is a comment; in a file, \"# options: ...\" gives the script's own options.";
}

}  // namespace Brim
