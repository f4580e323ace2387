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
        EXPECT_FALSE(Inflate(format, compressed, data.size() - 1));
        for (size_t size = 0; size < compressed.size(); ++size)
            EXPECT_FALSE(Inflate(format, compressed.substr(0, size))) << size;
    }
}

}  // namespace
}  // namespace Engine
