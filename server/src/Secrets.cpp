/*
 * Turns bytes into lowercase hex, for random tokens and for salted hashes of secrets, with OpenSSL
 * doing the cryptography; matching hashes the given secret again and compares.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace iv::server {

namespace {
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        // High half first: byte 0xAF gives "af", so the text is twice as long as the input.
        s[2 * i] = digits[p[i] >> 4];
        s[2 * i + 1] = digits[p[i] & 15];
    }
    return s;
}
}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    if (RAND_bytes(b.data(), int(bytes)) != 1) throw std::runtime_error("no random bytes from OpenSSL");
    return Hex(b.data(), bytes);
}

std::string SecretHash(std::string_view salt, std::string_view secret) {
    std::string input;
    input.reserve(salt.size() + secret.size());
    input.append(salt).append(secret);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    // Wipes the joined copy of the secret before its memory is freed.
    OPENSSL_cleanse(input.data(), input.size());
    return Hex(digest, sizeof digest);
}

bool SecretMatches(std::string_view salt, std::string_view secret, std::string_view storedHash) {
    const std::string h = SecretHash(salt, secret);
    // The lengths are compared first because CRYPTO_memcmp reads h.size() bytes from both sides.
    return h.size() == storedHash.size() && CRYPTO_memcmp(h.data(), storedHash.data(), h.size()) == 0;
}

}  // namespace iv::server
