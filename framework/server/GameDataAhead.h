#pragma once

#include <optional>
#include <string>
#include <vector>

/// Game data decoded ahead. A start of the game reads every entry in its first frame, and decoding and parsing their
/// envelopes is much of what that costs: a worker can do it while the first scene opens. The read itself, its order,
/// its events and what a failure does stay as they are; it only finds a tree made, or waits for the one being made.
namespace KW::GameDataAhead {

/// Has a worker decode the data that the first read of a start will take for each entry named in the built-in version
/// list, cached or built in, as `ServerGameParams` would choose it.
void PrepareStartUp();

/// The packed data of the envelope that `ServerGameParamsEntry::ReadFromCache` would read first for the entry `id`;
/// none where that read would fail first or the data is scrambled. It changes nothing.
std::optional<std::string> StartUpData(const std::string& id, int segment, int resourceVersion);

/// Decodes and parses each text of packed data, on any thread, unless its tree is made or being made. A failure is left
/// for the read to report.
void Prepare(const std::vector<std::string>& texts);

}  // namespace KW::GameDataAhead
