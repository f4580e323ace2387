#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Engine {

/// Hashes the keys of dictionaries, text and views of it alike. Keys are mostly short words, which a few wide
/// multiplications mix as well as a hash made for long texts does, in a fraction of its time.
struct KeyHash {
    using is_transparent = void;

    std::size_t operator()(std::string_view key) const noexcept {
        const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
        std::size_t left = key.size();
        std::uint64_t hash = Mix(left ^ kSeeds[0], kSeeds[1]);
        for (; left > 8; left -= 8, bytes += 8) hash = Mix(Load<std::uint64_t>(bytes) ^ kSeeds[2], hash ^ kSeeds[3]);
        // The last one to eight bytes, read as two words that may overlap.
        std::uint64_t last = 0;
        if (left >= 4) {
            last = std::uint64_t{Load<std::uint32_t>(bytes)} << 32 | Load<std::uint32_t>(bytes + left - 4);
        } else if (left > 0) {
            last = std::uint64_t{bytes[0]} << 16 | std::uint64_t{bytes[left / 2]} << 8 | bytes[left - 1];
        }
        return Mix(last ^ kSeeds[2], hash ^ kSeeds[3]);
    }

private:
    static constexpr std::uint64_t kSeeds[] = {0xa0761d6478bd642f, 0xe7037ed1a0b428db, 0x8ebc6af09c88c6e3,
                                               0x589965cc75374cc3};

    /// The two halves of the full product, folded together.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }

    template <class Word>
    static Word Load(const unsigned char* bytes) {
        Word word;
        std::memcpy(&word, bytes, sizeof(word));
        return word;
    }
};

}  // namespace Engine
