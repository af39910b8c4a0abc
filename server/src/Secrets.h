// Account secrets: 256 random bits given to the client once; the store keeps a random salt and
// SHA-256(salt || secret). A secret of that strength needs no slow hash; a leaked table gives
// nothing to guess.
#pragma once

#include <string>
#include <string_view>

namespace iv::server {

std::string RandomHex(size_t bytes);  // OpenSSL's RAND_bytes; throws when it fails
std::string SecretHash(std::string_view salt, std::string_view secret);
bool SecretMatches(std::string_view salt, std::string_view secret, std::string_view storedHash);

}  // namespace iv::server
