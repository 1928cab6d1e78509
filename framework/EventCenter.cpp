/*
 * Keeps the single table that chains of every argument type share, with the steps that need no
 * type: error texts and dropping emptied chains.
 */
#include "framework/EventCenter.h"

#include <string_view>

namespace {
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the pattern cannot
  // loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

std::map<MetaEventType, EventCenter::Chain>& EventCenter::Table() {
  static std::map<MetaEventType, Chain> table;
  return table;
}

void EventCenter::Fail(const char* pattern, MetaEventType type, const std::string& typeName) {
  std::string message = pattern;
  ReplaceAll(message, "{0}", MetaEventTypeName(type));
  ReplaceAll(message, "{1}", typeName);
  throw EventCenterError(message);
}

void EventCenter::OnListenerRemoved(MetaEventType type) {
  auto& table = Table();
  const auto it = table.find(type);
  if (it == table.end()) return;
  if (!it->second.event || it->second.count(it->second.event.get()) == 0) table.erase(it);
}

