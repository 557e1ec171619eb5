/*
 * Wraps OpenSSL's digest, key derivation, MAC, Base64 and AES calls in functions over plain byte
 * containers. The algorithms are fetched together on first use and shared, and each use passes its
 * handle through Require, which throws if that fetch failed. HmacSha256 also shares one keyed
 * context behind a mutex, while each Aes256Cbc owns its two contexts. Library failures become
 * CryptoError; malformed Base64 or ciphertext gives nullopt.
 */
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/crypto.hpp"

namespace engine::crypto {

namespace {

// Explicitly fetched algorithms are looked up once; the implicit lookup behind EVP_md5() and friends
// would repeat that search on every call.
// Kept for the whole run and never freed: the library's own exit clean-up may already have run when
// static objects are destroyed.
struct Algorithms {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_CIPHER* aes256cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
};

// The first call does the fetching, once even when threads race for it. A fetch that failed stays
// null for the run.
const Algorithms& Algos() {
    static const Algorithms* algorithms = new Algorithms;
    return *algorithms;
}

// Checked at the point of use, so one algorithm the system refuses does not stop the others.
template <typename T>
T* Require(T* algorithm, const char* name) {
    if (algorithm == nullptr) throw CryptoError(std::string("crypto library offers no ") + name);
    return algorithm;
}

// OpenSSL takes these lengths as int. Half of INT_MAX also leaves room for output longer than its
// input, as Base64 text is by a third.
int CheckedLength(std::size_t n) {
    if (n > static_cast<std::size_t>(INT_MAX / 2)) throw CryptoError("input too large");
    return static_cast<int>(n);
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    std::array<std::uint8_t, 16> out{};
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &n, Require(Algos().md5, "MD5"), nullptr) != 1 ||
        n != out.size()) {
        throw CryptoError("MD5 failed");
    }
    return out;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0f]);
    }
    return text;
}

Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    // A longer request only extends the stream: the first 16 bytes of 48 equal a request for 16.
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), CheckedLength(password.size()), salt.data(),
                          CheckedLength(salt.size()), iterations, Require(Algos().sha1, "SHA1"),
                          CheckedLength(length), out.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return out;
}

namespace {

// The last key's HMAC context, set up once: a store MACs every value with the same key, and setting
// a key up (hashing its pads) costs more than the short message itself. Kept for the whole run,
// for the same reason as the algorithms.
struct HmacContext {
    std::mutex mutex;
    Bytes key;
    EVP_MAC_CTX* ctx = nullptr;
};

HmacContext& LastHmac() {
    static HmacContext* context = new HmacContext;
    return *context;
}

}  // namespace

std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key, std::string_view data) {
    std::array<std::uint8_t, 32> out{};
    HmacContext& h = LastHmac();
    // Held until the return, since the message itself runs through the shared context and two
    // calls at once would mix their data.
    std::lock_guard lock(h.mutex);
    // The lengths are compared too, so a prefix of the last key counts as a different key. The
    // null test matters after a failed set-up, when h.key still holds the older key but no context
    // stands behind it.
    const bool sameKey = h.ctx != nullptr && std::equal(key.begin(), key.end(), h.key.begin(), h.key.end());
    if (!sameKey) {
        EVP_MAC_CTX_free(h.ctx);
        h.ctx = EVP_MAC_CTX_new(Require(Algos().hmac, "HMAC"));
        char digest[] = "SHA256";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
        if (h.ctx == nullptr || EVP_MAC_init(h.ctx, key.data(), key.size(), params) != 1) {
            EVP_MAC_CTX_free(h.ctx);
            h.ctx = nullptr;
            throw CryptoError("HMAC-SHA256 failed");
        }
        // Stored only after the set-up succeeded, so that it matches what ctx was keyed with.
        h.key.assign(key.begin(), key.end());
    } else if (EVP_MAC_init(h.ctx, nullptr, 0, nullptr) != 1) {  // the same key, afresh
        throw CryptoError("HMAC-SHA256 failed");
    }
    std::size_t n = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(data.data());
    if (EVP_MAC_update(h.ctx, input, data.size()) != 1 ||
        EVP_MAC_final(h.ctx, out.data(), &n, out.size()) != 1 || n != out.size()) {
        throw CryptoError("HMAC-SHA256 failed");
    }
    return out;
}

bool EqualDigests(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The NUL
    // that EVP_EncodeBlock adds lands on the string's own terminator.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                  CheckedLength(data.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock is lenient (it skips blanks and ignores what follows padding), so the shape is
    // checked here first: stored text must be exactly what Base64Encode wrote.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // Leaves out only the counted padding, so '=' anywhere else is refused: "A===" counts 2 and
    // fails at i = 1.
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    Bytes out(3 * (text.size() / 4));
    // Padding is decoded as zero bits and counted in n: "TQ==" gives 3 bytes, and the resize below
    // cuts them to 1. Empty text gives empty bytes, not nullopt.
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  CheckedLength(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
    out.resize(out.size() - padding);
    return out;
}

struct Aes256Cbc::Impl {
    std::array<std::uint8_t, 16> iv{};
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;

    // Also runs when the Aes256Cbc constructor throws, as impl_ is complete by then; freeing a
    // null context does nothing.
    ~Impl() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }

    // Runs one whole message through a context whose key is already set; only the IV is reset.
    std::optional<Bytes> Run(EVP_CIPHER_CTX* ctx, std::span<const std::uint8_t> input) {
        // The nulls keep the cipher and key, and -1 keeps the direction. Without the reset, CBC
        // would chain this message onto the last block of the one before.
        if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv.data(), -1) != 1) {
            throw CryptoError("AES re-initialisation failed");
        }
        // Padding adds 1 to 16 bytes: 20 bytes encrypt to 32, and 32 to 48.
        Bytes out(input.size() + 16);
        int n = 0;
        int tail = 0;
        if (EVP_CipherUpdate(ctx, out.data(), &n, input.data(), CheckedLength(input.size())) != 1) {
            return std::nullopt;
        }
        // Encrypting, this writes the padded last block; decrypting, it checks and strips the
        // padding, where a wrong key usually shows.
        if (EVP_CipherFinal_ex(ctx, out.data() + n, &tail) != 1) return std::nullopt;
        out.resize(static_cast<std::size_t>(n + tail));
        return out;
    }
};

Aes256Cbc::Aes256Cbc(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv)
    : impl_(std::make_unique<Impl>()) {
    std::copy(iv.begin(), iv.end(), impl_->iv.begin());
    const EVP_CIPHER* cipher = Require(Algos().aes256cbc, "AES-256-CBC");
    impl_->encrypt = EVP_CIPHER_CTX_new();
    impl_->decrypt = EVP_CIPHER_CTX_new();
    if (impl_->encrypt == nullptr || impl_->decrypt == nullptr ||
        EVP_EncryptInit_ex(impl_->encrypt, cipher, nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptInit_ex(impl_->decrypt, cipher, nullptr, key.data(), iv.data()) != 1) {
        throw CryptoError("AES initialisation failed");
    }
}

// Defaulted here because unique_ptr needs the complete Impl to delete it. A moved-from object has
// a null impl_, so it must not encrypt or decrypt until assigned again.
Aes256Cbc::~Aes256Cbc() = default;
Aes256Cbc::Aes256Cbc(Aes256Cbc&&) noexcept = default;
Aes256Cbc& Aes256Cbc::operator=(Aes256Cbc&&) noexcept = default;

Bytes Aes256Cbc::Encrypt(std::span<const std::uint8_t> plain) {
    auto out = impl_->Run(impl_->encrypt, plain);
    if (!out) throw CryptoError("AES encryption failed");
    return std::move(*out);
}

std::optional<Bytes> Aes256Cbc::Decrypt(std::span<const std::uint8_t> cipher) {
    // Even empty plain text encrypts to one block of 16 bytes, so empty input cannot have come
    // from Encrypt.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return impl_->Run(impl_->decrypt, cipher);
}

}  // namespace engine::crypto
