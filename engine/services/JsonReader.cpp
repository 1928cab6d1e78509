/*
 * Builds the error text that names a wrong field by its path, and turns a parser exception into a
 * failed Result.
 */
#include "engine/services/JsonReader.h"

namespace engine {

void JsonReader::Fail(const nlohmann::json& found, const char* expected) {
  std::string where;
  // An index part takes no dot before it: "Gifts", "[2]", "Id" give Gifts[2].Id.
  for (const std::string& part : path_) {
    if (!where.empty() && part.front() != '[') where += '.';
    where += part;
  }
  error_ = "JSON field " + where + ": expected " + expected + ", found " +
           (found.is_number() ? found.dump() : std::string(found.type_name()));
}

namespace json_detail {

Result<nlohmann::json> Parse(std::string_view text) {
  try {
    return Result<nlohmann::json>::Ok(nlohmann::json::parse(text));
  } catch (const std::exception& e) {
    return Result<nlohmann::json>::Fail(std::string("JSON does not parse: ") + e.what());
  }
}

}  // namespace json_detail
}  // namespace engine
