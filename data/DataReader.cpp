/*
 * Builds the field paths and messages behind the reader's templates. Nested readers share one
 * context, so the first fault at any depth is kept and stops further field reads, while warnings
 * collect beside it. A path part is pushed before its value is read and cut off again afterwards.
 */
#include "data/DataReader.h"

#include <algorithm>

#include "engine/core/Log.h"

std::string IndexText(size_t index) {
  std::string text(1, '[');
  text += std::to_string(index);
  text += ']';
  return text;
}

// Only the address of `object` is kept, so the JSON must outlive the reader.
DataReader::DataReader(std::string file, const nlohmann::json& object)
    : ctx_(std::make_shared<Context>()), object_(&object) {
  ctx_->file = std::move(file);
}

// Returns the old length for Pop. List indexes join without a dot: "Stats", "[2]" and "damage"
// give "Stats[2].damage". `part` must not be empty once the path has text.
size_t DataReader::Push(std::string_view part) {
  const size_t mark = path_.size();
  if (!path_.empty() && part.front() != '[') path_ += '.';
  path_ += part;
  return mark;
}

std::string DataReader::Where(const char* name) const {
  std::string where = path_;
  if (name) {
    if (!where.empty()) where += '.';
    where += name;
  }
  return where.empty() ? ctx_->file : ctx_->file + ": field " + where;
}

void DataReader::Fail(const nlohmann::json& found, std::string_view expected) {
  if (failed()) return;
  std::string kind;
  // Numbers, booleans and texts are quoted by value; lists, objects and null only by type name.
  if (found.is_number() || found.is_boolean()) kind = found.dump();
  else if (found.is_string()) kind = "text \"" + found.get_ref<const std::string&>() + "\"";
  else kind = found.type_name();
  ctx_->error = Where(nullptr) + ": expected " + std::string(expected) + ", found " + kind;
}

void DataReader::FailAt(const char* name, std::string_view what) {
  if (failed()) return;
  ctx_->error = Where(name) + ": " + std::string(what);
}

void DataReader::WarnAt(const char* name, std::string_view what) {
  ctx_->warnings.push_back(Where(name) + ": " + std::string(what));
}

void DataReader::RawObject(const char* name, nlohmann::json& value) {
  Mark(name);
  if (failed()) return;
  const auto it = object_->find(name);
  if (it == object_->end()) return;
  // A null is refused here too, whereas ObjectList treats it as absent.
  if (!it->is_object()) {
    const size_t mark = Push(name);
    Fail(*it, "an object");
    Pop(mark);
    return;
  }
  value = *it;
}

void DataReader::CheckUnknownKeys() {
  if (!object_->is_object()) return;
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    const std::string& key = it.key();
    if (key.rfind("//", 0) == 0) continue;
    // `seen_` holds views, so names given to Mark must outlive the reader, as string literals do.
    if (std::find(seen_.begin(), seen_.end(), std::string_view(key)) != seen_.end()) continue;
    std::string where = path_.empty() ? key : path_ + "." + key;
    ctx_->warnings.push_back(ctx_->file + ": field " + where + ": unknown field, ignored");
  }
}

void DataReader::ReadColor(const nlohmann::json& j, engine::Color& value) {
  // Parsed into a local so that a malformed colour leaves `value` as it was.
  engine::Color c;
  if (j.is_string() && engine::Color::FromHex(j.get_ref<const std::string&>().c_str(), c)) {
    value = c;
    return;
  }
  Fail(j, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

void LogDataWarnings(const DataReader& r) {
  for (const std::string& w : r.warnings()) engine::log::Warn("{}", w);
}

void LogDataError(const std::string& error) { engine::log::Error("{}", error); }
