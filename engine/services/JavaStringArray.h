#pragma once
// A Java String[] handed to a Java call (a list of names, for one). The Java side reads it with
// "length" and "get"(index).
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AndroidBridge.h"

namespace engine {

class JavaStringArray : public JavaObject {
 public:
  explicit JavaStringArray(std::vector<std::string> items) : JavaObject("java.lang.String[]"), items_(std::move(items)) {}
  const std::vector<std::string>& items() const { return items_; }

  JavaResult Invoke(std::string_view method, JavaArgs args) override {
    if (method == "length") return JavaResult::Ok(static_cast<int32_t>(items_.size()));
    if (method == "get" && args.size() == 1)
      if (const auto* index = std::get_if<int32_t>(&args[0]); index && *index >= 0 &&
                                                              static_cast<size_t>(*index) < items_.size())
        return JavaResult::Ok(items_[static_cast<size_t>(*index)]);
    return JavaObject::Invoke(method, args);
  }

 private:
  std::vector<std::string> items_;
};

}  // namespace engine
