/*
 * Turns a type_info into readable text: the ABI demangler gives the full name, and a scan of it
 * finds the short one.
 */
#include "framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  const std::string full = DemangledName(type);
  // The last "::" outside template arguments.
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    const char c = full[i];
    // "ns::Foo<a::B>" gives "Foo<a::B>": the inner "::" lies at depth 1 and is skipped.
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}
