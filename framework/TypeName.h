#pragma once
// Readable names of C++ types, for asset paths, object names and messages.
#include <string>
#include <typeinfo>

// The full name ("ns::Foo<int>").
std::string DemangledName(const std::type_info& type);
// The name without its namespaces ("ns::Foo" -> "Foo"; template arguments are kept as written).
std::string ShortTypeName(const std::type_info& type);

template <typename T>
const std::string& ShortTypeNameOf() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}
