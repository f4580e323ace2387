/*
 * Compares hashes, HMACs and AES with published results, so that an error shared by two of the
 * engine's own functions cannot pass unseen. The other checks cover reuse of a prepared key, round
 * trips and the refusal of malformed input. Bad data yields an empty optional, while a key of the
 * wrong length throws.
 */
#include "engine/platform/Crypto.h"
#include "tests/support/engine/Required.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Crypto, HashesMatchThePublishedVectors) {
    EXPECT_EQ(ToHex(Hash(eHash::MD5, "abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Hash(eHash::SHA1, "abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Hash(eHash::SHA256, "abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, HmacMatchesRfc2202AndRfc4231) {
    const auto sign = [](eHash hash) { return ToHex(Hmac(hash, "Jefe", "what do ya want for nothing?")); };
    EXPECT_EQ(sign(eHash::MD5), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(sign(eHash::SHA1), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(sign(eHash::SHA256), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // An empty key and empty data are valid input and have a digest of their own.
    EXPECT_EQ(ToHex(Hmac(eHash::MD5, {}, {})), "74e6f7298a9c2d168935f58c001bad88");
}

TEST(Crypto, AKeyMadeReadySignsAsHmacEachTime) {
    // RFC 4231's key of 131 bytes is longer than a block, so it is hashed first.
    const std::string longKey(131, '\xaa');
    for (const auto& [hash, key] : {std::pair{eHash::SHA256, std::string("Jefe")},
                                    {eHash::SHA256, longKey},
                                    {eHash::MD5, std::string()},
                                    {eHash::SHA1, std::string("key")}}) {
        const HmacKey ready(hash, key);
        // One prepared key signs three times, and the first text returns after an empty one, so
        // anything left over from an earlier call would change the digest.
        for (const char* data : {"what do ya want for nothing?", "", "what do ya want for nothing?"})
            EXPECT_EQ(ToHex(ready.Of(data)), ToHex(Hmac(hash, key, data))) << key.size() << " " << data;
    }
    // The loop only compares two of the engine's functions with each other; this ties the long key
    // to a known digest.
    EXPECT_EQ(ToHex(HmacKey(eHash::SHA256, longKey).Of("Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Crypto, AesMatchesTheNistVectorAndRejectsCutData) {
    const std::string key =
        Tests::Required(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"), "the key");
    const std::string iv = Tests::Required(FromHex("000102030405060708090a0b0c0d0e0f"), "the IV");
    const std::string plain = Tests::Required(FromHex("6bc1bee22e409f96e93d7e117393172a"), "the plain text");

    const std::string encrypted = AesEncrypt(key, iv, plain);
    // The plain text fills one block of 16 bytes, and only that block has a published value; the
    // rest of the output is padding.
    EXPECT_EQ(ToHex(encrypted.substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(AesDecrypt(key, iv, encrypted), plain);
    // 20 bytes are one whole block and 4 bytes of the next, which cannot be decrypted.
    EXPECT_FALSE(AesDecrypt(key, iv, encrypted.substr(0, 20)));
    EXPECT_THROW(AesEncrypt("short", iv, plain), std::invalid_argument);
}

TEST(Crypto, Base64IsStrict) {
    for (auto [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    // Line breaks are skipped, both within the text and at its end.
    EXPECT_EQ(FromBase64("Zm9v\r\nYmFy\n"), "foobar");
    // In turn: padding missing, too much padding, text after the padding, and two characters from
    // outside the standard alphabet, of which "-" belongs to the URL variant.
    for (const char* bad : {"Zg", "Z===", "Zg==Zg==", "Zm9*", "Zm9v----"}) EXPECT_FALSE(FromBase64(bad)) << bad;
}

}  // namespace
}  // namespace Engine
