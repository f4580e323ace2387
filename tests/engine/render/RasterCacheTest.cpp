#include "engine/render/RasterCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/platform/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 300;
constexpr std::string_view kDrawing = "<svg width=\"300\" height=\"300\"></svg>";

Bitmap Gradient(int shift) {
    Bitmap bitmap = Bitmap::Filled(kSide, kSide, Pixel(0));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) bitmap.At(x, y) = Pixel(x + shift, y, x ^ y, 255);
    return bitmap;
}

/// Counts how often the drawing is rasterised rather than read.
struct Rasteriser {
    Bitmap operator()() {
        ++runs;
        return Gradient(shift);
    }
    int runs = 0;
    int shift = 0;
};

std::string BytesOf(const Bitmap& bitmap) {
    return {reinterpret_cast<const char*>(bitmap.pixels.data()), bitmap.pixels.size() * sizeof(Pixel)};
}

/// The drawing's pixels read as a bitmap, or as the bytes of a texture's store.
enum class eForm { Bitmap, Raw };

std::string Read(RasterCache&& cache, eForm form, Rasteriser& rasteriser) {
    if (form == eForm::Bitmap) return BytesOf(cache.Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser)));
    RasterCache::Raw raw = cache.RasteriseRaw(kDrawing, kSide, kSide, std::ref(rasteriser));
    EXPECT_EQ(raw.width, kSide);
    EXPECT_EQ(raw.height, kSide);
    return std::move(raw.bytes);
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

TEST(RasterCacheTest, ALaterRunReadsThePixelsThatAnEarlierRasterised) {
    // Either form of reading keeps a raster that the other reads.
    for (const auto [first, later] : {std::pair{eForm::Bitmap, eForm::Bitmap},
                                      {eForm::Bitmap, eForm::Raw},
                                      {eForm::Raw, eForm::Bitmap},
                                      {eForm::Raw, eForm::Raw}}) {
        SCOPED_TRACE(static_cast<int>(first) * 2 + static_cast<int>(later));
        const TemporaryFolder folder;
        Rasteriser rasteriser;
        EXPECT_EQ(Read(RasterCache(folder.Path()), first, rasteriser), BytesOf(Gradient(0)));

        // A new process, whose rasteriser would now draw otherwise: what it shows is what was kept.
        rasteriser.shift = 1;
        EXPECT_EQ(Read(RasterCache(folder.Path()), later, rasteriser), BytesOf(Gradient(0)));
        EXPECT_EQ(rasteriser.runs, 1);

        // Another drawing, or the same at another size, has a file of its own.
        RasterCache(folder.Path()).Rasterise("<svg width=\"3\"></svg>", kSide, kSide, std::ref(rasteriser));
        RasterCache(folder.Path()).RasteriseRaw(kDrawing, kSide, kSide - 1, std::ref(rasteriser));
        EXPECT_EQ(rasteriser.runs, 3);
        EXPECT_EQ(FilesIn(folder.Path()).size(), 3u);
    }
}

TEST(RasterCacheTest, EachFormOfADrawingHasAFileOfItsOwn) {
    // A sprite keeps its colours multiplied by their alpha, a texture of the same drawing at the same size does not:
    // neither may be read back as the other.
    const TemporaryFolder folder;
    Rasteriser premultiplied{.shift = 1};
    Rasteriser straight{.shift = 2};
    RasterCache(folder.Path()).Rasterise(kDrawing, kSide, kSide, std::ref(premultiplied));
    RasterCache(folder.Path()).Rasterise(kDrawing, kSide, kSide, std::ref(straight), "straight");
    RasterCache later(folder.Path());
    EXPECT_EQ(later.Rasterise(kDrawing, kSide, kSide, std::ref(premultiplied)).pixels, Gradient(1).pixels);
    EXPECT_EQ(later.Rasterise(kDrawing, kSide, kSide, std::ref(straight), "straight").pixels, Gradient(2).pixels);
    EXPECT_EQ(premultiplied.runs + straight.runs, 2);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
}

TEST(RasterCacheTest, AFileCutShortDamagedOrGrownIsRasterisedAgainAndReplaced) {
    for (const eForm form : {eForm::Bitmap, eForm::Raw}) {
        for (const std::string_view fault : {"cut short", "damaged", "grown"}) {
            SCOPED_TRACE(fault);
            const TemporaryFolder folder;
            Rasteriser rasteriser;
            RasterCache(folder.Path()).Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser));
            const fs::path file = FilesIn(folder.Path()).front();
            if (fault == "cut short") {
                fs::resize_file(file, fs::file_size(file) / 2);
            } else if (fault == "damaged") {
                std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
                damaged.seekp(static_cast<std::streamoff>(fs::file_size(file) - 7));
                damaged.put('\x5a');
            } else {
                std::ofstream(file, std::ios::binary | std::ios::app).put('\0');
            }
            rasteriser.shift = 2;
            EXPECT_EQ(Read(RasterCache(folder.Path()), form, rasteriser), BytesOf(Gradient(2)));
            rasteriser.shift = 3;
            EXPECT_EQ(Read(RasterCache(folder.Path()), form, rasteriser), BytesOf(Gradient(2)))
                << "the new file is read from then on";
            EXPECT_EQ(rasteriser.runs, 2);
        }
    }
}

TEST(RasterCacheTest, SmallDrawingsAndAFolderThatCannotBeMadeOnlyRasterise) {
    const TemporaryFolder folder;
    Rasteriser rasteriser;
    RasterCache(folder.Path()).Rasterise(kDrawing, 100, 100, std::ref(rasteriser));
    EXPECT_TRUE(FilesIn(folder.Path()).empty());

    // A file stands where the folder would be made.
    const fs::path blocked = folder.Path() / "blocked";
    std::ofstream(blocked) << "x";
    RasterCache cache(blocked / "rasters");
    EXPECT_EQ(cache.Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser)).pixels, Gradient(0).pixels);
    EXPECT_EQ(cache.Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser)).pixels, Gradient(0).pixels);
    EXPECT_EQ(rasteriser.runs, 3);
}

TEST(RasterCacheTest, KeepsNoMoreThanItsBytesCountingThoseOfEarlierRuns) {
    const TemporaryFolder folder;
    const std::uintmax_t room = 2 * (std::uintmax_t{kSide} * kSide * sizeof(Pixel) + 64);
    Rasteriser rasteriser;
    RasterCache(folder.Path(), room).Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser));
    RasterCache later(folder.Path(), room);
    for (const int height : {kSide - 1, kSide - 2}) later.Rasterise(kDrawing, kSide, height, std::ref(rasteriser));
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
    EXPECT_EQ(rasteriser.runs, 3);
}

TEST(RasterCacheTest, MakesRoomByDroppingTheFilesLeastLatelyRead) {
    const TemporaryFolder folder;
    const std::uintmax_t room = 2 * (std::uintmax_t{kSide} * kSide * sizeof(Pixel) + 64);
    Rasteriser rasteriser;
    // Two files of earlier runs fill the folder: the first kept is the older, as a file of an older build would be.
    RasterCache(folder.Path(), room).Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser));
    RasterCache(folder.Path(), room).Rasterise(kDrawing, kSide, kSide - 1, std::ref(rasteriser));
    const auto now = fs::file_time_type::clock::now();
    for (const fs::path& file : FilesIn(folder.Path()))
        fs::last_write_time(
            file, now - (file.filename().string().ends_with("x300") ? std::chrono::hours(2) : std::chrono::hours(1)));

    // The older is read again, so the other is the one dropped for a new size.
    RasterCache later(folder.Path(), room);
    later.Rasterise(kDrawing, kSide, kSide, std::ref(rasteriser));
    later.Rasterise(kDrawing, kSide, kSide - 2, std::ref(rasteriser));
    EXPECT_EQ(rasteriser.runs, 3);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);

    // Both kept are read by the next run; the one dropped is drawn again.
    RasterCache next(folder.Path(), room);
    for (const int height : {kSide, kSide - 2}) next.Rasterise(kDrawing, kSide, height, std::ref(rasteriser));
    EXPECT_EQ(rasteriser.runs, 3);
    next.Rasterise(kDrawing, kSide, kSide - 1, std::ref(rasteriser));
    EXPECT_EQ(rasteriser.runs, 4);

    // A drawing larger than all the room is drawn, and drops nothing.
    RasterCache(folder.Path(), room / 4).Rasterise(kDrawing, kSide, kSide - 3, std::ref(rasteriser));
    EXPECT_EQ(rasteriser.runs, 5);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
}

TEST(RasterCacheTest, ALargePngIsDecodedOnceAndADamagedOneNeverKeptNorGiven) {
    const TemporaryFolder folder;
    const std::string png = Gradient(5).EncodePng();
    for (int run = 0; run < 2; ++run) {
        const std::optional<Bitmap> decoded = RasterCache(folder.Path()).Decode(png);
        ASSERT_TRUE(decoded) << run;
        EXPECT_EQ(decoded->pixels, Gradient(5).pixels) << run;
    }
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u);

    std::string damaged = png;
    damaged.replace(damaged.size() / 2, 64, 64, '\x5a');
    EXPECT_FALSE(RasterCache(folder.Path()).Decode(damaged));
    // Small pictures decode as fast as they would be read.
    const std::string small = Bitmap::Filled(8, 8, Pixel(1, 2, 3, 4)).EncodePng();
    EXPECT_EQ(RasterCache(folder.Path()).Decode(small)->pixels, Bitmap::Filled(8, 8, Pixel(1, 2, 3, 4)).pixels);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u);
}

}  // namespace
}  // namespace Engine
