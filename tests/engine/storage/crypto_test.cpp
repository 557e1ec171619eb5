/*
 * Checks the crypto calls against fixed expected values and against each other: digests, MACs and
 * derived keys are compared as hex text, while AES and Base64 are run in both directions. Small
 * helpers turn hex or plain literals into the byte vectors the calls take. Where a call may keep
 * state between uses, as the HMAC and the cipher do, the tests mix keys, messages and directions
 * so that anything left over would change a result. Refused input must come back as a result that
 * tests false.
 */
#include "engine/storage/crypto.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace crypto = engine::crypto;

namespace {

// Two digits make one byte, so "6bc1" gives 0x6b, 0xc1. The bound is i + 1 < size, not i < size -
// 1, because the unsigned size of an empty string would wrap round. An odd last digit is dropped.
crypto::Bytes FromHex(const std::string& hex) {
    crypto::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

crypto::Bytes BytesOf(std::string_view text) {
    return crypto::Bytes(text.begin(), text.end());
}

}  // namespace

// Published test vectors: if the library were called wrongly (length, salt, rounds), these break.
TEST(Crypto, DigestsMatchPublishedVectors) {
    EXPECT_EQ(crypto::ToHex(crypto::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::ToHex(crypto::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    const auto jefe = BytesOf("Jefe");
    EXPECT_EQ(crypto::ToHex(crypto::HmacSha256(jefe, "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// The MAC keeps the last key set up: keys taking turns, a long key (hashed first) and a key that is
// the start of another must each give their own published MAC, however they follow each other.
TEST(Crypto, HmacKeysTakingTurnsEachGiveTheirPublishedMac) {
    struct Vector {
        crypto::Bytes key;
        std::string data;
        const char* hex;
    };
    const std::vector<Vector> rfc4231 = {
        {crypto::Bytes(20, 0x0b), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {BytesOf("Jefe"), "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {crypto::Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {BytesOf("Jef"), "what do ya want for nothing?", nullptr},  // not the key above
    };
    // Going round three times also puts the first key after the last one, and sets every key up
    // again after the others have been used.
    for (int round = 0; round < 3; ++round)
        for (const Vector& v : rfc4231) {
            const std::string mac = crypto::ToHex(crypto::HmacSha256(v.key, v.data));
            // A null hex marks the key with no MAC of its own in the table. Its data equals that
            // of entry 1, so only mixing up "Jef" with "Jefe" could make the two MACs equal.
            if (v.hex)
                EXPECT_EQ(mac, v.hex) << v.data;
            else
                EXPECT_NE(mac, rfc4231[1].hex);
        }
}

// The length is in bytes and the hex has two digits for each, so 20 goes with 40 digits and 25
// with 50. A result of the wrong length therefore fails the comparison too.
struct Pbkdf2Case {
    const char* password;
    const char* salt;
    int iterations;
    std::size_t length;
    const char* hex;
};

void PrintTo(const Pbkdf2Case& c, std::ostream* os) {
    *os << c.password << "/" << c.iterations;
}

class Pbkdf2Vectors : public ::testing::TestWithParam<Pbkdf2Case> {};

TEST_P(Pbkdf2Vectors, MatchPublishedVector) {
    const auto salt = BytesOf(GetParam().salt);
    EXPECT_EQ(crypto::ToHex(crypto::Pbkdf2HmacSha1(GetParam().password, salt, GetParam().iterations,
                                                   GetParam().length)),
              GetParam().hex);
}

// One round gives the first HMAC alone, and two is the least that shows the rounds being combined.
// The 25-byte case takes all 20 bytes of the first SHA-1 block and 5 of a second.
INSTANTIATE_TEST_SUITE_P(
    Rfc6070, Pbkdf2Vectors,
    ::testing::Values(Pbkdf2Case{"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                      Pbkdf2Case{"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
                      Pbkdf2Case{"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                      // Longer than one SHA-1 block: key and IV are 48 bytes.
                      Pbkdf2Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
                                 "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"}));

class AesCbc : public ::testing::Test {
  protected:
    // The AES-256 CBC example of NIST SP 800-38A.
    crypto::Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    crypto::Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    // Must stay declared after key and iv, since members are built in order and this one reads
    // both. The fixed-size spans need exactly 32 and 16 bytes behind them, which the 64 and 32 hex
    // digits above supply.
    crypto::Aes256Cbc cipher{std::span<const std::uint8_t, 32>(key.data(), 32),
                             std::span<const std::uint8_t, 16>(iv.data(), 16)};
};

TEST_F(AesCbc, EncryptsTheStandardBlockAndPadsAWholeBlock) {
    const auto out = cipher.Encrypt(FromHex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_EQ(out.size(), 32u);  // PKCS#7 adds a full block to a whole block
    // Only the first block is compared, because the second holds nothing but encrypted padding.
    EXPECT_EQ(crypto::ToHex(std::span(out).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
}

TEST_F(AesCbc, EveryMessageStartsFromTheSameIv) {
    // The cached context must be reset per message, or the second text would chain off the first.
    const auto first = cipher.Encrypt(BytesOf("offline"));
    // The result is not needed: decrypting in between makes the cipher change direction, which
    // must not affect the next encryption either.
    cipher.Decrypt(first);
    EXPECT_EQ(cipher.Encrypt(BytesOf("offline")), first);
}

TEST_F(AesCbc, RoundTripsEveryLengthAroundABlock) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 4000u}) {
        // The fill value is the length cut to 8 bits, so some texts look like padding themselves.
        // At n = 16 the text is sixteen bytes of 0x10, the same as the block PKCS#7 adds after it,
        // and decrypting must take off just one of the two.
        const crypto::Bytes plain(n, static_cast<std::uint8_t>(n));
        const auto out = cipher.Encrypt(plain);
        // There is always at least one byte of padding: 15 bytes become 16, but 16 become 32, and
        // 4000 become 4016.
        EXPECT_EQ(out.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(cipher.Decrypt(out), plain) << n;
    }
}

TEST_F(AesCbc, RejectsDamagedCipherText) {
    auto out = cipher.Encrypt(BytesOf("12345"));
    EXPECT_FALSE(cipher.Decrypt({}));
    EXPECT_FALSE(cipher.Decrypt(std::span(out).first(15)));
    // The five bytes fit one block with eleven of padding, so this flip scrambles the whole
    // decrypted block. Key, IV and text are fixed, so the outcome is the same on every run.
    out.back() ^= 0x01;  // breaks the padding of the last block
    EXPECT_FALSE(cipher.Decrypt(out));
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};

void PrintTo(const Base64Case& c, std::ostream* os) {
    *os << '"' << c.encoded << '"';
}

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodeAndDecodeBothWays) {
    const auto plain = BytesOf(GetParam().plain);
    EXPECT_EQ(crypto::Base64Encode(plain), GetParam().encoded);
    // For the empty text this expects a present but empty value, which is not the same as a failed
    // decode.
    EXPECT_EQ(crypto::Base64Decode(GetParam().encoded), plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"}));

class Base64Rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Rejects, MalformedText) {
    EXPECT_FALSE(crypto::Base64Decode(GetParam()).has_value());
}

// Covers lengths that are no multiple of four, too much padding, padding followed by more text,
// white space at either end or inside, the two characters of the URL alphabet, and bytes outside
// ASCII.
INSTANTIATE_TEST_SUITE_P(Malformed, Base64Rejects,
                         ::testing::Values("Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9v\n",
                                           "Zm 9v", " Zm9v", "Zm9-", "Zm9_", "Zm9v====", "\xc3\xa4Zm9"));
