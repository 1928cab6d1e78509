#pragma once
// MD5 digest (RFC 1321) of bytes, as 32 lower-case hex digits. Guards stored lists against hand
// edits; not for security.
#include <string>
#include <string_view>

namespace engine {

std::string Md5Hex(std::string_view data);

}  // namespace engine
