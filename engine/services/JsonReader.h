#pragma once
// Plain records (see Record.h) read from JSON objects. Keys that match a field set it, fields
// whose key is missing keep their defaults, unknown keys are ignored. A value of the wrong type
// (text for a number, a fraction for an integer, a number out of range) is an error naming the
// field; JSON null empties a text, list, record or optional, and is an error for a number or bool.
// Nothing throws out of these readers: every fault comes back as a Result error.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/services/Assets.h"
#include "engine/services/Record.h"
#include "engine/services/Result.h"

namespace engine {

class JsonReader {
 public:
  explicit JsonReader(const nlohmann::json& object) : object_(&object) {}

  template <typename T>
  void Field(const char* name, T& value) {
    if (failed()) return;
    const auto it = object_->find(name);
    if (it == object_->end()) return;
    path_.emplace_back(name);
    Read(*it, value);
    path_.pop_back();
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  template <typename T>
  void Read(const nlohmann::json& j, T& value) {
    if constexpr (kIsOptional<T>) {
      if (j.is_null()) {
        value.reset();
        return;
      }
      typename T::value_type inner{};
      Read(j, inner);
      if (!failed()) value = std::move(inner);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_null()) value.clear();
      else if (j.is_string()) value = j.get_ref<const std::string&>();
      else Fail(j, "a text");
    } else if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) value = j.get<bool>();
      else Fail(j, "true or false");
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      Read(j, raw);
      if (!failed()) value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      ReadInteger(j, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) value = j.get<T>();
      else Fail(j, "a number");
    } else if constexpr (kIsVector<T>) {
      if (j.is_null()) {
        value.clear();
        return;
      }
      if (!j.is_array()) return Fail(j, "a list");
      T entries;
      entries.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        std::string part = "[";
        part += std::to_string(i);
        part += ']';
        path_.push_back(std::move(part));
        typename T::value_type entry{};
        Read(j[i], entry);
        path_.pop_back();
        if (failed()) return;
        entries.push_back(std::move(entry));
      }
      value = std::move(entries);
    } else {
      static_assert(Record<T>, "unsupported field type");
      if (j.is_null()) {
        value = T{};
        return;
      }
      if (!j.is_object()) return Fail(j, "an object");
      const nlohmann::json* outer = object_;
      object_ = &j;
      value.Fields(*this);
      object_ = outer;
    }
  }

  template <typename T>
  void ReadInteger(const nlohmann::json& j, T& value) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) value = static_cast<T>(v);
      else Fail(j, "an integer in range");
    } else if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (std::in_range<T>(v)) value = static_cast<T>(v);
      else Fail(j, "an integer in range");
    } else {
      Fail(j, "an integer");
    }
  }

  void Fail(const nlohmann::json& found, const char* expected);

  const nlohmann::json* object_;
  std::vector<std::string> path_;
  std::string error_;
};

namespace json_detail {
// The parsed document, or the parser's error text. Never throws.
Result<nlohmann::json> Parse(std::string_view text);
}  // namespace json_detail

// A new record filled from a JSON object.
template <Record T>
Result<T> FromJsonValue(const nlohmann::json& object) {
  if (!object.is_object()) return Result<T>::Fail(std::string("JSON document is a ") + object.type_name() + ", expected an object");
  try {
    T record{};
    JsonReader reader(object);
    record.Fields(reader);
    if (reader.failed()) return Result<T>::Fail(reader.error());
    return Result<T>::Ok(std::move(record));
  } catch (const std::exception& e) {
    return Result<T>::Fail(std::string("JSON read failed: ") + e.what());
  }
}

// A new record read from a JSON document; an error when the text does not parse.
template <Record T>
Result<T> FromJsonText(std::string_view text) {
  Result<nlohmann::json> doc = json_detail::Parse(text);
  if (!doc) return Result<T>::Fail(doc.error());
  return FromJsonValue<T>(doc.value());
}

// A data asset ("Singletons/GameData" -> <asset root>/Singletons/GameData.json) read as a record.
template <Record T>
Result<T> LoadJsonAsset(std::string_view path) {
  auto text = Assets::LoadDataAsset(path);
  if (!text) return Result<T>::Fail("Data asset not found: " + std::string(path));
  return FromJsonText<T>(*text);
}

}  // namespace engine
