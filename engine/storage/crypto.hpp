#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The few cryptographic building blocks the stored state needs. Everything here is a thin layer over
// OpenSSL (crypto_openssl.cpp is the only file that sees it); nothing is computed by hand.
namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

// Raised only when the crypto library itself refuses to work (for example an algorithm disabled by
// the system's policy); bad input is reported through return values instead.
class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::array<std::uint8_t, 16> Md5(std::string_view data);
// Lower-case hexadecimal text of some bytes.
std::string ToHex(std::span<const std::uint8_t> bytes);

// PBKDF2 with HMAC-SHA1: `length` bytes of the derived stream.
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length);

std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key, std::string_view data);
// Compares two MACs in time that does not depend on where they differ.
bool EqualDigests(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Standard Base64 with padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Strict: only the standard alphabet, a length that is a multiple of 4 and at most two '=' at the
// end. Anything else gives nullopt.
std::optional<Bytes> Base64Decode(std::string_view text);

// AES-256 in CBC mode with PKCS#7 padding, for one fixed key and IV. The key schedule is built once
// and kept, so one object serves many short texts cheaply.
class Aes256Cbc {
  public:
    Aes256Cbc(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv);
    ~Aes256Cbc();
    Aes256Cbc(Aes256Cbc&&) noexcept;
    Aes256Cbc& operator=(Aes256Cbc&&) noexcept;

    Bytes Encrypt(std::span<const std::uint8_t> plain);
    // nullopt when the input is not a whole number of blocks or its padding is wrong (wrong key,
    // damaged text).
    std::optional<Bytes> Decrypt(std::span<const std::uint8_t> cipher);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::crypto
