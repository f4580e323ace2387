#pragma once

#include <span>
#include <string>

namespace Brim {

class Driver;
struct ScriptLine;

struct DriveCommand {
    std::string_view name;
    std::string_view arguments;
    std::string_view purpose;
    void (*run)(Driver&, const ScriptLine&);
    /// It takes the lines after it, up to a line "end", in `ScriptLine::lines`.
    bool takesLines = false;
};

/// Throws StepFailure when the command is unknown or fails.
void RunDriveCommand(Driver& driver, const ScriptLine& line);

bool TakesLines(const Driver& driver, std::string_view command);

/// For --help.
std::string DescribeDriveCommands(std::span<const DriveCommand> extraCommands);

}  // namespace Brim
