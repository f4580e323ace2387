#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace Engine {

/// Large drawings as earlier runs rasterised them, and large PNGs as they decoded them, in the user's cache folder.
/// Rasterising the hub's night takes some 50 ms, a club's crest 10, decoding one of its full-screen skins 15 to 25, and
/// reading the pixels back one or two, so a new process shows its first screens sooner. A file that is damaged or cut
/// short is rasterised again; a folder that cannot be written costs only the rasterising. Safe on any thread.
class RasterCache {
public:
    /// Below this many pixels a drawing rasterises about as fast as its file would be read.
    static constexpr long long MinPixels = 256 * 256;
    /// Files kept at most: sizes that a window passes through while it is resized would pile up. Room for a new one is
    /// made by dropping those least lately read or written.
    static constexpr int MostFiles = 256;
    /// Bytes kept at most in all, which pictures of cards decoded one after another would reach.
    static constexpr std::uintmax_t MostBytes = std::uintmax_t{128} << 20;

    /// Keeps its files in `folder`, which is made when the first is written; an empty path keeps none.
    explicit RasterCache(std::filesystem::path folder, std::uintmax_t mostBytes = MostBytes);

    /// The one that rasterised drawings use: under `$XDG_CACHE_HOME`, else `~/.cache`.
    static RasterCache& Instance();

    /// The drawing as `rasterise` makes it for this size, read from the folder when an earlier run kept it there.
    /// `form` tells apart pixels that differ for the same drawing and size, such as colours multiplied by their alpha
    /// or not.
    Bitmap Rasterise(std::string_view svg, int width, int height, const std::function<Bitmap()>& rasterise,
                     std::string_view form = {});

    /// Pixels as bytes, RGBA row by row, as a texture of one level stores them.
    struct Raw {
        int width = 0;
        int height = 0;
        std::string bytes;
    };
    /// As Rasterise, for pixels that become a texture's store as they are: a kept raster is read straight into the
    /// bytes, so that a large picture fills fresh memory once, not once for a bitmap and again for its texture.
    Raw RasteriseRaw(std::string_view svg, int width, int height, const std::function<Bitmap()>& rasterise,
                     std::string_view form = {});

    /// The picture as `Bitmap::Decode` gives it, read from the folder when it is a large PNG that an earlier run kept.
    std::optional<Bitmap> Decode(std::string_view picture);

private:
    static std::string NameFor(std::string_view svg, int width, int height, std::string_view form);
    /// Where a drawing of this size is kept; none when it is too small to keep or no folder is.
    std::optional<std::filesystem::path> FileFor(std::string_view svg, int width, int height, std::string_view form);
    static void MarkUsed(const std::filesystem::path& file);
    /// Writes a rasterised drawing to its file, if it is large enough and there is room.
    void Keep(const std::filesystem::path& file, const Bitmap& bitmap);
    /// Counts the files in the folder and their bytes. Called with the lock held.
    void Count();
    /// Drops the files least lately used until one of `size` bytes fits, and counts again. Called with the lock held.
    void MakeRoom(std::uintmax_t size);

    std::mutex m_mutex;  ///< A texture may draw its pixels again on any thread.
    std::filesystem::path m_folder;
    std::uintmax_t m_mostBytes;
    int m_written = -1;          ///< Files in the folder, counted when the first is written.
    std::uintmax_t m_bytes = 0;  ///< Their sizes.
};

}  // namespace Engine
