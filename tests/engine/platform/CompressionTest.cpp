/*
 * Round-trips data through both formats and checks the refusals: Inflate gives nothing for a
 * stream that is cut or that unpacks to more than the bound.
 */
#include "engine/platform/Compression.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Compression, InflatesOnlyWholeStreamsWithinTheBound) {
    const std::string data(100'000, 'x');
    for (const eCompression format : {eCompression::Zlib, eCompression::Gzip}) {
        const std::string compressed = Deflate(format, data);
        EXPECT_EQ(IsGzip(compressed), format == eCompression::Gzip);
        EXPECT_EQ(Inflate(format, compressed, data.size()), data);
        // One byte less than the data needs, 99,999 for 100,000, must give nothing rather than a
        // shortened result.
        EXPECT_FALSE(Inflate(format, compressed, data.size() - 1));
        // Tries every cut, from no bytes at all to just the last one missing.
        for (size_t size = 0; size < compressed.size(); ++size)
            EXPECT_FALSE(Inflate(format, compressed.substr(0, size))) << size;
    }
}

TEST(Compression, PacksEverySizeEitherWayIntoAStreamThatAnyReaderUnpacks) {
    // Text that repeats from far back, so that a window smaller than the input would lose the repeats, not the bytes.
    std::string text;
    // The numbers recur every 97 entries, which is 1534 bytes, so the larger sizes hold many
    // repeats and those up to 257 hold none.
    for (int line = 0; text.size() < 70'000; ++line) text += "{\"card\":" + std::to_string(line % 97 * 7919) + "},";
    for (const size_t size :
         {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{4096}, size_t{40'000}, text.size()}) {
        const std::string bytes = text.substr(0, size);
        for (const eCompression format : {eCompression::Zlib, eCompression::Gzip})
            for (const eDeflateEffort effort : {eDeflateEffort::Default, eDeflateEffort::Quickest})
                EXPECT_EQ(Inflate(format, Deflate(format, bytes, effort)), bytes) << size;
    }
}

}  // namespace
}  // namespace Engine
