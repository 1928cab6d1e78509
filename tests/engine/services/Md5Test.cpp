#include "engine/services/Md5.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Md5Hex, MatchesTheReferenceDigests) {
  // RFC 1321 test suite, plus a list as the game stores it.
  const struct {
    std::string_view data;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"3|0|12", "6382f3a86ee4075e40ed589d13fa365f"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.data), c.hex) << c.data;
}

}  // namespace
}  // namespace engine
