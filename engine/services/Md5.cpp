/*
 * Hashes the bytes with one OpenSSL call and spells the digest as hex; an empty text means that
 * the digest failed.
 */
#include "engine/services/Md5.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    log::Error("MD5 digest failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(size * 2, '0');
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: the byte 0x3F becomes "3f".
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace engine
