#pragma once

#include <optional>
#include <string>
#include <string_view>

// Deflate in its two wrappings. Bytes travel as strings. Safe on any thread.
namespace Engine {

enum class eCompression { Zlib, Gzip };

/// Far above any game data or reply, and far below what would exhaust a phone.
inline constexpr size_t kMaxInflatedSize = size_t{64} << 20;

/// `Quickest` takes a fraction of the time for output some tenths larger: for bytes kept a while and read by no one
/// else.
enum class eDeflateEffort { Default, Quickest };

std::string Deflate(eCompression format, std::string_view bytes, eDeflateEffort effort = eDeflateEffort::Default);
/// None when the stream is corrupt, cut off, or holds more than `maxSize` bytes.
std::optional<std::string> Inflate(eCompression format, std::string_view compressed, size_t maxSize = kMaxInflatedSize);
/// The first `count` bytes of the stream, or the whole of a shorter one; none when the stream is corrupt or cut off
/// before them. Inflates no further than it returns, so a stream that would unpack to far more costs no more.
std::optional<std::string> InflateFront(eCompression format, std::string_view compressed, size_t count);
/// Whether the bytes begin with the gzip signature.
bool IsGzip(std::string_view bytes);

}  // namespace Engine
