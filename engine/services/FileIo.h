#pragma once
// Whole-file reads, and writes that replace a file atomically: the data goes to a temporary file in
// the same folder, is synced, then renamed over the old one, so a crash leaves the old or the new
// file and never a part of one.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Result.h"

namespace engine {

// The file's bytes; none when it cannot be opened or read (not logged: callers know what is missing).
std::optional<std::string> ReadWholeFile(const std::string& path);

Status WriteFileAtomically(const std::string& path, std::string_view data);

}  // namespace engine
