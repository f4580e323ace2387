#include "engine/platform/Compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

constexpr int kDefaultMemoryLevel = 8;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

int WindowBits(eCompression format) { return format == eCompression::Gzip ? MAX_WBITS + 16 : MAX_WBITS; }

/// What to do with output beyond the most that is wanted.
enum class eExcess { Fail, Cut };

/// Feeds all of `input` through `step` until the stream ends, or its output reaches `maxSize` bytes.
std::optional<std::string> Drain(z_stream& stream, int (*step)(z_stream*, int), int flush, std::string_view input,
                                 size_t maxSize, eExcess excess = eExcess::Fail) {
    if (input.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());

    std::string output;
    std::array<char, 32768> chunk;
    int status = Z_OK;
    while (status == Z_OK) {
        const size_t wanted = excess == eExcess::Cut ? std::min(chunk.size(), maxSize - output.size()) : chunk.size();
        if (wanted == 0) return output;
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(wanted);
        status = step(&stream, flush);
        const size_t produced = wanted - stream.avail_out;
        if (produced > maxSize - output.size()) return std::nullopt;
        output.append(chunk.data(), produced);
    }
    if (status != Z_STREAM_END) return std::nullopt;
    return output;
}

/// The window and the table of matches that a stream starts with are allocated and cleared whole, which for a few
/// kilobytes costs more than packing them: the quickest packing sizes both to the input, and no larger window would
/// find more in it. The stream is read as any other.
std::pair<int, int> WindowAndMemory(eCompression format, size_t size, eDeflateEffort effort) {
    constexpr int kSmallestWindowBits = 9;
    int bits = MAX_WBITS;
    if (effort == eDeflateEffort::Quickest)
        while (bits > kSmallestWindowBits && size <= (size_t{1} << (bits - 1))) --bits;
    const int memory = std::clamp(bits - 7, 1, kDefaultMemoryLevel);
    return {format == eCompression::Gzip ? bits + 16 : bits, memory};
}

}  // namespace

std::string Deflate(eCompression format, std::string_view bytes, eDeflateEffort effort) {
    z_stream stream{};
    const int level = effort == eDeflateEffort::Quickest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    const auto [windowBits, memory] = WindowAndMemory(format, bytes.size(), effort);
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, memory, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("Cannot start compressing");
    const StreamGuard guard(&stream, deflateEnd);
    std::optional<std::string> deflated = Drain(stream, deflate, Z_FINISH, bytes, std::numeric_limits<size_t>::max());
    if (!deflated) throw std::runtime_error("Cannot compress");
    return std::move(*deflated);
}

std::optional<std::string> Inflate(eCompression format, std::string_view compressed, size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, WindowBits(format)) != Z_OK) return std::nullopt;
    const StreamGuard guard(&stream, inflateEnd);
    return Drain(stream, inflate, Z_NO_FLUSH, compressed, maxSize);
}

std::optional<std::string> InflateFront(eCompression format, std::string_view compressed, size_t count) {
    z_stream stream{};
    if (inflateInit2(&stream, WindowBits(format)) != Z_OK) return std::nullopt;
    const StreamGuard guard(&stream, inflateEnd);
    return Drain(stream, inflate, Z_NO_FLUSH, compressed, count, eExcess::Cut);
}

bool IsGzip(std::string_view bytes) { return bytes.starts_with("\x1F\x8B"); }

}  // namespace Engine
