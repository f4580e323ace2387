#pragma once

#include <string>

namespace Brim {

class Driver;
struct ScriptLine;

/// Throws StepFailure when the command is unknown or fails.
void RunDriveCommand(Driver& driver, const ScriptLine& line);

/// For --help.
std::string DescribeDriveCommands();

}  // namespace Brim
