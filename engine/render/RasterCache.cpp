#include "engine/render/RasterCache.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/net/FileDescriptor.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'B', 'R', 'M', 'R', 'A', 'S', 'T', '1'};

struct Header {
    char magic[8];
    std::int32_t width;
    std::int32_t height;
    std::uint64_t sum;
};

/// FNV-1a, eight bytes at a time where it can: it names a drawing's file, and tells pixels cut short or damaged.
std::uint64_t Sum(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t sum = 0xcbf29ce484222325;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        sum = (sum ^ word) * kPrime;
    }
    for (; at < bytes.size(); ++at) sum = (sum ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    return sum;
}

std::string_view BytesOf(const Bitmap& bitmap) {
    return {reinterpret_cast<const char*>(bitmap.pixels.data()), bitmap.pixels.size() * sizeof(Pixel)};
}

/// Reads into `to` until it holds `size` bytes; false at an error or an end before them.
bool ReadWhole(int descriptor, void* to, std::size_t size) {
    auto* bytes = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t count = read(descriptor, bytes, size);
        if (count == 0 || (count < 0 && errno != EINTR)) return false;
        if (count < 0) continue;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

/// A kept file whose header is sound, open at its pixels.
struct KeptRaster {
    FileDescriptor file;
    Header header;
    std::size_t pixelBytes;

    /// Reads the pixels into `to`, which holds `pixelBytes`; false when they are cut short or damaged.
    bool ReadPixels(char* to) const {
        return ReadWhole(file.Get(), to, pixelBytes) && header.sum == Sum({to, pixelBytes});
    }
};

std::optional<KeptRaster> OpenRaster(const fs::path& file) {
    FileDescriptor opened(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!opened) return std::nullopt;
    Header header;
    struct stat status{};
    if (!ReadWhole(opened.Get(), &header, sizeof(Header)) || fstat(opened.Get(), &status) != 0 ||
        std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || !Bitmap::IsValidSize(header.width, header.height))
        return std::nullopt;
    const std::size_t pixelBytes = static_cast<std::size_t>(header.width) * header.height * sizeof(Pixel);
    if (static_cast<std::uintmax_t>(status.st_size) != sizeof(Header) + pixelBytes) return std::nullopt;
    return KeptRaster{std::move(opened), header, pixelBytes};
}

/// The pixels are read straight into the bitmap: a full-screen picture is megabytes, which a text read first and
/// copied after would take and fill twice over.
std::optional<Bitmap> ReadRaster(const fs::path& file) {
    const std::optional<KeptRaster> kept = OpenRaster(file);
    if (!kept) return std::nullopt;
    Bitmap bitmap{kept->header.width, kept->header.height, std::vector<Pixel>(kept->pixelBytes / sizeof(Pixel))};
    if (!kept->ReadPixels(reinterpret_cast<char*>(bitmap.pixels.data()))) return std::nullopt;
    return bitmap;
}

std::optional<RasterCache::Raw> ReadRawRaster(const fs::path& file) {
    const std::optional<KeptRaster> kept = OpenRaster(file);
    if (!kept) return std::nullopt;
    RasterCache::Raw raw{kept->header.width, kept->header.height, std::string(kept->pixelBytes, '\0')};
    if (!kept->ReadPixels(raw.bytes.data())) return std::nullopt;
    return raw;
}

/// Written beside its place and moved there, so that a reader never meets half a file. It is not waited for: a file
/// that a crash leaves damaged fails its sum and is written again.
void WriteRaster(const fs::path& file, const Bitmap& bitmap) {
    const std::string_view pixels = BytesOf(bitmap);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.width = bitmap.width;
    header.height = bitmap.height;
    header.sum = Sum(pixels);
    const fs::path part = fs::path(file).concat(fmt::format(".{}.part", getpid()));
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        if (!out) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return;
        }
    }
    std::error_code error;
    fs::rename(part, file, error);
    if (error) fs::remove(part, error);
}

fs::path UserCacheFolder() {
    const char* chosen = std::getenv("XDG_CACHE_HOME");
    const fs::path base = chosen && fs::path(chosen).is_absolute() ? fs::path(chosen) : HomeFolder() / ".cache";
    return base / "brim" / "rasters";
}

}  // namespace

RasterCache::RasterCache(fs::path folder, std::uintmax_t mostBytes)
    : m_folder(std::move(folder)), m_mostBytes(mostBytes) {}

RasterCache& RasterCache::Instance() {
    static RasterCache cache(UserCacheFolder());
    return cache;
}

std::string RasterCache::NameFor(std::string_view svg, int width, int height, std::string_view form) {
    return fmt::format("{:016x}-{}-{}x{}{}{}", Sum(svg), svg.size(), width, height, form.empty() ? "" : "-", form);
}

Bitmap RasterCache::Rasterise(std::string_view svg, int width, int height, const std::function<Bitmap()>& rasterise,
                              std::string_view form) {
    const std::optional<fs::path> file = FileFor(svg, width, height, form);
    if (!file) return rasterise();
    if (std::optional<Bitmap> kept = ReadRaster(*file)) {
        MarkUsed(*file);
        return std::move(*kept);
    }
    Bitmap bitmap = rasterise();
    Keep(*file, bitmap);
    return bitmap;
}

RasterCache::Raw RasterCache::RasteriseRaw(std::string_view svg, int width, int height,
                                           const std::function<Bitmap()>& rasterise, std::string_view form) {
    const auto rawOf = [](const Bitmap& bitmap) {
        return Raw{bitmap.width, bitmap.height, std::string(BytesOf(bitmap))};
    };
    const std::optional<fs::path> file = FileFor(svg, width, height, form);
    if (!file) return rawOf(rasterise());
    if (std::optional<Raw> kept = ReadRawRaster(*file)) {
        MarkUsed(*file);
        return std::move(*kept);
    }
    const Bitmap bitmap = rasterise();
    Keep(*file, bitmap);
    return rawOf(bitmap);
}

std::optional<fs::path> RasterCache::FileFor(std::string_view svg, int width, int height, std::string_view form) {
    fs::path folder;
    {
        const std::lock_guard lock(m_mutex);
        folder = m_folder;
    }
    if (folder.empty() || static_cast<long long>(width) * height < MinPixels) return std::nullopt;
    return folder / NameFor(svg, width, height, form);
}

void RasterCache::MarkUsed(const fs::path& file) {
    // Its time tells how lately it was used, so that the files dropped to make room are those least read.
    std::error_code ignored;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
}

void RasterCache::Keep(const fs::path& file, const Bitmap& bitmap) {
    if (static_cast<long long>(bitmap.width) * bitmap.height < MinPixels) return;
    {
        const std::lock_guard lock(m_mutex);
        std::error_code error;
        if (m_written < 0) {
            if (!CreateFolders(m_folder, error)) {
                m_folder.clear();
                return;
            }
            Count();
        }
        const std::uintmax_t size = sizeof(Header) + BytesOf(bitmap).size();
        if (size > m_mostBytes) return;
        if (m_written >= MostFiles || m_bytes + size > m_mostBytes) MakeRoom(size);
        if (m_written >= MostFiles || m_bytes + size > m_mostBytes) return;
        ++m_written;
        m_bytes += size;
    }
    WriteRaster(file, bitmap);
}

void RasterCache::Count() {
    m_written = 0;
    m_bytes = 0;
    std::error_code error;
    for (const fs::directory_entry& kept : fs::directory_iterator(m_folder, error)) {
        ++m_written;
        if (const std::uintmax_t bytes = kept.file_size(error); !error) m_bytes += bytes;
    }
}

void RasterCache::MakeRoom(std::uintmax_t size) {
    struct Kept {
        fs::file_time_type used;
        std::uintmax_t bytes;
        fs::path path;
    };
    // Other processes keep files here too, and files of older builds or other window sizes stay after their last
    // use: the folder is read again rather than trusted to the counts.
    std::vector<Kept> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        std::error_code failed;
        const fs::file_time_type used = entry.last_write_time(failed);
        const std::uintmax_t bytes = failed ? 0 : entry.file_size(failed);
        files.push_back({failed ? fs::file_time_type::min() : used, failed ? 0 : bytes, entry.path()});
    }
    std::ranges::sort(files, {}, &Kept::used);
    auto count = static_cast<int>(files.size());
    std::uintmax_t bytes = 0;
    for (const Kept& kept : files) bytes += kept.bytes;
    for (const Kept& oldest : files) {
        if (count < MostFiles && bytes + size <= m_mostBytes) break;
        std::error_code failed;
        if (!fs::remove(oldest.path, failed) && failed) continue;
        --count;
        bytes -= oldest.bytes;
    }
    m_written = count;
    m_bytes = bytes;
}

std::optional<Bitmap> RasterCache::Decode(std::string_view picture) {
    constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    if (picture.size() < 24 || !picture.starts_with(kPng)) return Bitmap::Decode(picture);
    const auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (const char byte : picture.substr(at, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
        return value;
    };
    const std::uint32_t width = bigEndian(16), height = bigEndian(20);
    if (width > Bitmap::MaxSide || height > Bitmap::MaxSide ||
        !Bitmap::IsValidSize(static_cast<int>(width), static_cast<int>(height)))
        return Bitmap::Decode(picture);
    // A picture that does not decode to the size it states is never kept, nor given.
    bool damaged = false;
    Bitmap bitmap = Rasterise(picture, static_cast<int>(width), static_cast<int>(height), [&] {
        std::optional<Bitmap> decoded = Bitmap::Decode(picture);
        damaged = !decoded || decoded->width != static_cast<int>(width) || decoded->height != static_cast<int>(height);
        return damaged ? Bitmap{1, 1, {Pixel(0)}} : std::move(*decoded);
    });
    if (damaged) return std::nullopt;
    return bitmap;
}

}  // namespace Engine
