#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace Engine {

/// Large drawings as earlier runs rasterised them, in the user's cache folder. Rasterising the hub's night takes some
/// 50 ms and reading its pixels back one, so a new process shows its first screens sooner. A file that is damaged,
/// cut short or from another drawing is rasterised again; a folder that cannot be written costs only the rasterising.
class RasterCache {
public:
    /// Below this many pixels a drawing rasterises about as fast as its file would be read.
    static constexpr long long MinPixels = 256 * 256;
    /// Files beyond this many are not written: sizes that a window passes through while it is resized would pile up.
    static constexpr int MostFiles = 256;

    /// The folder of the user's caches; none is used while it is empty.
    explicit RasterCache(std::filesystem::path folder);

    /// The one that rasterised drawings use: under `$XDG_CACHE_HOME`, else `~/.cache`.
    static RasterCache& Instance();

    /// The drawing as `rasterise` makes it for this size, read from the folder when an earlier run kept it there.
    Bitmap Rasterise(std::string_view svg, int width, int height, const std::function<Bitmap()>& rasterise);

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path FileFor(std::string_view svg, int width, int height) const;

    std::filesystem::path m_folder;
    int m_written = -1;  ///< Files in the folder, counted when the first is written.
};

}  // namespace Engine
