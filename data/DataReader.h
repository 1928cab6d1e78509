#pragma once
// Reads hand-written JSON data files into definition records. Every fault names the file and the
// field ("Cards/Weapons/Knife.json: field Stats.damage: expected an integer, found text"). A key
// that names no field is reported as a warning and ignored, so a misspelt field is noticed; keys
// that begin with "//" are comments. Enumerations are written by name, stat keys as text (they are
// interned once here), colours as "#RRGGBB" or "#RRGGBBAA". A missing key keeps the default.
// The first error stops the reading of the file; callers then drop what they read.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Name.h"
#include "engine/services/Record.h"
#include "engine/services/Result.h"

class DataReader;

// "[i]", the path part of a list entry.
std::string IndexText(size_t index);

// A record read from a JSON object: `void Read(DataReader&)`.
template <typename T>
concept DataRecord = requires(T& t, DataReader& r) { t.Read(r); };

template <typename T>
concept DataEnum = std::is_enum_v<T> && requires { EnumNames<T>::kNames; };

class DataReader {
 public:
  // `file` is the asset path shown in messages.
  DataReader(std::string file, const nlohmann::json& object);

  bool failed() const { return !ctx_->error.empty(); }
  // "<file>: field <path>: <what>"; empty while nothing failed.
  const std::string& error() const { return ctx_->error; }
  // Unknown keys and other non-fatal remarks, each naming file and field.
  const std::vector<std::string>& warnings() const { return ctx_->warnings; }
  const std::string& file() const { return ctx_->file; }
  const nlohmann::json& object() const { return *object_; }

  bool Has(const char* name) const { return object_->contains(name); }

  // Reads `name` into `value` when the key is present.
  template <typename T>
  void Field(const char* name, T& value) {
    Mark(name);
    if (failed()) return;
    const auto it = object_->find(name);
    if (it == object_->end()) return;
    const size_t mark = Push(name);
    Read(*it, value);
    Pop(mark);
  }

  // A list of objects read one by one: `each(DataReader& entry, size_t index)`.
  template <typename F>
  void ObjectList(const char* name, F&& each) {
    Mark(name);
    if (failed()) return;
    const auto it = object_->find(name);
    if (it == object_->end() || it->is_null()) return;
    const size_t mark = Push(name);
    if (!it->is_array()) {
      Fail(*it, "a list");
    } else {
      for (size_t i = 0; i < it->size() && !failed(); ++i) {
        const size_t at = Push(IndexText(i));
        const nlohmann::json& entry = (*it)[i];
        if (!entry.is_object()) {
          Fail(entry, "an object");
        } else {
          DataReader inner(ctx_, path_, entry);
          each(inner, i);
          if (!failed()) inner.CheckUnknownKeys();
        }
        Pop(at);
      }
    }
    Pop(mark);
  }

  // A field kept as raw JSON for a later reader (must be an object when present).
  void RawObject(const char* name, nlohmann::json& value);

  // Marks `name` as known without reading it (a field read by another step).
  void Mark(const char* name) { seen_.push_back(name); }

  // A fault at field `name` of this object (or at the object itself when `name` is null).
  void FailAt(const char* name, std::string_view what);
  void WarnAt(const char* name, std::string_view what);

  // Reports the keys of this object that no Field/Mark named. Called once reading is done.
  void CheckUnknownKeys();

 private:
  struct Context {
    std::string file;
    std::string error;
    std::vector<std::string> warnings;
  };
  DataReader(std::shared_ptr<Context> ctx, std::string path, const nlohmann::json& object)
      : ctx_(std::move(ctx)), path_(std::move(path)), object_(&object) {}

  size_t Push(std::string_view part);
  void Pop(size_t mark) { path_.resize(mark); }
  void Fail(const nlohmann::json& found, std::string_view expected);
  std::string Where(const char* name) const;

  template <typename T>
  void Read(const nlohmann::json& j, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) value = j.get_ref<const std::string&>();
      else if (j.is_null()) value.clear();
      else Fail(j, "a text");
    } else if constexpr (std::is_same_v<T, engine::Name>) {
      if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        value = s.empty() ? engine::Name() : engine::Name(s);
      } else if (j.is_null()) {
        value = engine::Name();
      } else {
        Fail(j, "a text");
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) value = j.get<bool>();
      else Fail(j, "true or false");
    } else if constexpr (DataEnum<T>) {
      ReadEnum(j, value);
    } else if constexpr (std::is_integral_v<T>) {
      ReadInteger(j, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) value = j.get<T>();
      else Fail(j, "a number");
    } else if constexpr (std::is_same_v<T, engine::Color>) {
      ReadColor(j, value);
    } else if constexpr (engine::kIsVector<T>) {
      if (j.is_null()) {
        value.clear();
        return;
      }
      if (!j.is_array()) return Fail(j, "a list");
      T entries;
      entries.reserve(j.size());
      for (size_t i = 0; i < j.size() && !failed(); ++i) {
        const size_t mark = Push(IndexText(i));
        typename T::value_type entry{};
        Read(j[i], entry);
        Pop(mark);
        entries.push_back(std::move(entry));
      }
      if (!failed()) value = std::move(entries);
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
      // Fixed-size arrays: exactly that many entries.
      if (!j.is_array() || j.size() != std::tuple_size<T>::value) {
        return Fail(j, "a list of " + std::to_string(std::tuple_size<T>::value) + " entries");
      }
      for (size_t i = 0; i < j.size() && !failed(); ++i) {
        const size_t mark = Push(IndexText(i));
        Read(j[i], value[i]);
        Pop(mark);
      }
    } else {
      static_assert(DataRecord<T>, "unsupported field type");
      if (!j.is_object()) return Fail(j, "an object");
      DataReader inner(ctx_, path_, j);
      value.Read(inner);
      if (!failed()) inner.CheckUnknownKeys();
    }
  }

  template <typename T>
  void ReadInteger(const nlohmann::json& j, T& value) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        return Fail(j, "an integer in range");
      }
      const auto v = j.get<int64_t>();
      if (!std::in_range<T>(v)) return Fail(j, "an integer in range");
      value = static_cast<T>(v);
    } else {
      Fail(j, "an integer");
    }
  }

  template <typename E>
  void ReadEnum(const nlohmann::json& j, E& value) {
    if (j.is_string() && ParseEnum(j.get_ref<const std::string&>(), value)) return;
    std::string expected = "one of";
    for (std::string_view n : EnumNames<E>::kNames) {
      expected += ' ';
      expected += n;
    }
    Fail(j, expected);
  }

  void ReadColor(const nlohmann::json& j, engine::Color& value);

  std::shared_ptr<Context> ctx_;
  std::string path_;
  const nlohmann::json* object_;
  std::vector<std::string_view> seen_;
};

// A whole document read as a record: warnings are logged, the first fault fails the read (and is
// logged as an error naming the file and the field).
void LogDataWarnings(const DataReader& r);
void LogDataError(const std::string& error);

template <DataRecord T>
engine::Result<T> ReadDataDocument(const nlohmann::json& json, const std::string& file) {
  if (!json.is_object()) {
    LogDataError(file + ": expected a JSON object, found " + json.type_name());
    return engine::Result<T>::Fail(file + ": expected a JSON object");
  }
  T record{};
  DataReader r(file, json);
  record.Read(r);
  if (!r.failed()) r.CheckUnknownKeys();
  LogDataWarnings(r);
  if (r.failed()) {
    LogDataError(r.error());
    return engine::Result<T>::Fail(r.error());
  }
  return engine::Result<T>::Ok(std::move(record));
}
