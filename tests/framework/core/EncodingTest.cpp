/*
 * Holds packing, ciphers, keyed hashes and base 36 to fixed results, since a change in any of
 * these forms would make existing data unreadable. Packed text is Base64 over a byte count of four
 * bytes, lowest first, and a zlib stream; a bare gzip stream is accepted too. The ciphers take
 * their settings from a spawned component and throw when there is none, so a test that needs other
 * settings restarts the engine first.
 */
#include "engine/platform/Compression.h"
#include "engine/platform/Crypto.h"
#include "framework/core/Assert.h"
#include "framework/core/encoding/AesEncryption.h"
#include "framework/core/encoding/BaseEncoder.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/core/encoding/FNV1a.h"
#include "framework/core/encoding/Hmac.h"
#include "framework/core/encoding/SubstitutionCipher.h"
#include "tests/support/engine/Required.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using Engine::eCompression;
using Engine::ToBase64;
using EncodingTest = Tests::FrameworkTest;

// The count is given separately from the text so that a test can make the two disagree.
std::string Packed(std::string_view prefixInHex, std::string_view text) {
    return ToBase64(Tests::Required(Engine::FromHex(prefixInHex), "the prefix") +
                    Engine::Deflate(eCompression::Zlib, text));
}

TEST_F(EncodingTest, PackedTextFollowsItsByteCount) {
    // The count is in bytes, not characters: "é" takes two in UTF-8.
    EXPECT_EQ(Encryption::Compress("é"), Packed("02000000", "é"));
    EXPECT_EQ(Encryption::Decompress(Encryption::Compress("")), "");
    // The count decides the length of the result. One that is too small cuts the text, and one
    // slightly too large fills up with zero bytes.
    EXPECT_EQ(Encryption::Decompress(Packed("02000000", "abc")), "ab");
    EXPECT_EQ(Encryption::Decompress(Packed("05000000", "abc")), std::string("abc\0\0", 5));
    EXPECT_EQ(Encryption::Decompress(ToBase64(Engine::Deflate(eCompression::Gzip, "abc"))), "abc");
    EXPECT_EQ(Encryption::GetBytes("Zg"), "f");
}

TEST_F(EncodingTest, AByteCountThatLooksLikeGzipStillUnpacks) {
    // Stored lowest byte first, these counts begin with 1F 8B, the mark of a gzip stream, and the
    // second adds 08, its usual method byte. Looking at the first bytes alone would take both for
    // gzip.
    for (const size_t size : {0x8B1F, 0x088B1F}) {
        const std::string text(size, 'x');
        EXPECT_TRUE(Encryption::Decompress(Encryption::Compress(text)) == text) << size;
    }
}

TEST_F(EncodingTest, DamagedOrOversizedPackedTextFails) {
    const std::string bytes = Encryption::GetBytes(Encryption::Compress("some text to cut short"));
    // Cut anywhere short of the end of its text; the end of the stream and its checksum lie past the byte count.
    for (size_t size = 0; size + 5 < bytes.size(); ++size)
        EXPECT_THROW(Encryption::Decompress(ToBase64(bytes.substr(0, size))), Assert::FormatError) << size;
    // Read lowest byte first, the counts are 0x7FFFFFFF, 0xFFFFFFFF and 0x04000001. Such sizes are
    // refused outright rather than padded with zero bytes.
    for (const std::string& bad :
         {Packed("ffffff7f", "a"), Packed("ffffffff", "a"), std::string("not base64!"), Packed("01000004", "a")})
        EXPECT_THROW(Encryption::Decompress(bad), Assert::FormatError);
    // The count is 0x400 = 1024, one more than the limit allows. A gzip stream brings no such
    // count, so there the limit applies to the four bytes that come out.
    EXPECT_THROW(Encryption::Decompress(Packed("00040000", "abc"), 1023), Assert::FormatError);
    EXPECT_THROW(Encryption::Decompress(ToBase64(Engine::Deflate(eCompression::Gzip, "abcd")), 3), Assert::FormatError);
}

TEST_F(EncodingTest, UnpacksNoMoreThanTheByteCount) {
    // A stream cut off far beyond its byte count: what lies past the count is never reached.
    const std::string bomb = Engine::Deflate(eCompression::Zlib, std::string(Engine::kMaxInflatedSize + 1, 'x'));
    const std::string front =
        ToBase64(Tests::Required(Engine::FromHex("10000000"), "the prefix") + bomb.substr(0, 1000));
    EXPECT_EQ(Encryption::Decompress(front), std::string(16, 'x'));
    EXPECT_EQ(Encryption::Decompress(Packed("01000000", std::string(Engine::kMaxInflatedSize + 1, 'y'))), "y");
}

TEST_F(EncodingTest, TheScrambleTakesItsAlphabetsOnce) {
    EXPECT_THROW(SubstitutionCipher::Encrypt("a"), Engine::NullReference);
    const auto cipher = Spawn<SubstitutionCipher>();
    const std::string scrambled = SubstitutionCipher::Encrypt(cipher->m_source + "é!");
    EXPECT_EQ(scrambled, cipher->m_dest + "é!");
    // The alphabets were taken at the first Encrypt, so this change has no effect and Decrypt
    // still undoes the scramble. Characters outside them, such as "é" and "!", pass through.
    cipher->m_dest = cipher->m_source;
    EXPECT_EQ(SubstitutionCipher::Decrypt(scrambled), cipher->m_source + "é!");

    RestartEngine();
    // Setting m_dest after the spawn is early enough, because the alphabets are compared at the
    // first use.
    Spawn<SubstitutionCipher>()->m_dest = "AB";
    SubstitutionCipher::Encrypt("C");
    EXPECT_EQ(TakeAssertions("dest map must be a reorder of source map"), 1);
}

TEST_F(EncodingTest, TheKeySettingsAreCheckedForLengthOnWaking) {
    Tests::InstantiateXml(R"(<Object><Encryption/></Object>)");
    EXPECT_TRUE(Encryption::Instance());

    RestartEngine();
    // Wrong lengths are reported, each setting by its own message, but the component still becomes
    // the instance.
    Tests::InstantiateXml(R"(<Object><Encryption PASSWORD="short" IV="seven.."/></Object>)");
    EXPECT_EQ(TakeAssertions("Password needs to 32 bit"), 1);
    EXPECT_EQ(TakeErrors("Invalid IV size."), 1);
    EXPECT_TRUE(Encryption::Instance());
}

TEST_F(EncodingTest, AesCarriesAsciiText) {
    EXPECT_THROW(AesEncryption::Init(), Engine::NullReference);
    Spawn<AesEncryption>();
    // Text is reduced to ASCII before it is encrypted, which turns "é" into a single "?" for good.
    EXPECT_EQ(AesEncryption::Decrypt(AesEncryption::Encrypt("café")), "caf?");
    // This is valid Base64 but decodes to one byte, which is no whole AES block.
    EXPECT_THROW(AesEncryption::Decrypt("Zg=="), Assert::FormatError);
}

TEST_F(EncodingTest, HashesComeInTheFormsThatPeersExpect) {
    // The "é" is hashed as "?", so the digest equals that of the text with a question mark. MD5
    // comes as lower-case hex and SHA1 as Base64.
    EXPECT_EQ(hmac::MD5("Jefe", "what do ya want for nothingé"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(hmac::SHA1("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    EXPECT_EQ(FNV1a_32::GetHash("foobar"), 0xBF9CF968);
}

TEST_F(EncodingTest, Base36CoversAllPositiveNumbers) {
    // 71 is 1 * 36 + 35, and Z is the digit for 35. Zero gives an empty string while a negative
    // number gives no value at all, so a caller can tell them apart.
    EXPECT_EQ(BaseEncoder::B36Encode(71), "1Z");
    EXPECT_EQ(BaseEncoder::B36Encode(0), "");
    EXPECT_EQ(BaseEncoder::B36Decode("1y2p0ij32e8e7"), INT64_MAX);
    EXPECT_FALSE(BaseEncoder::B36Encode(-1));
    EXPECT_EQ(TakeErrors("cannot be negative"), 1);
}

}  // namespace
}  // namespace KW
