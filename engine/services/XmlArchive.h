#pragma once
// XML form of plain records (see Record.h): one root element named after the record, one child
// element per member in the record's order; a list is one element with one child per entry
// ("int", "long", "float", "boolean", "string", ... or the entry record's kXmlName). Numbers use
// '.' whatever the locale and read back exactly; bools are "true"/"false"; an empty optional is
// left out. Reading fills a new record: members missing from the text keep their defaults and
// unknown elements are ignored; a text that does not parse, or a member that does not read as its
// type, fails the whole read and nothing of it is kept.
#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/FileIo.h"
#include "engine/services/NumberText.h"
#include "engine/services/Record.h"
#include "engine/services/Result.h"

namespace engine {

namespace xml_detail {

template <typename T>
const char* EntryName() {
  if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    constexpr const char* names[] = {"byte", "short", "int", "long"};
    return names[sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3];
  } else if constexpr (std::is_integral_v<T>) {
    constexpr const char* names[] = {"unsignedByte", "unsignedShort", "unsignedInt", "unsignedLong"};
    return names[sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3];
  } else {
    static_assert(Record<T>, "list entries are numbers, bools, strings or records");
    return T::kXmlName;
  }
}

// Document-level steps, shared by every record type.
std::string SaveDocument(const pugi::xml_document& doc);
Status LoadDocument(pugi::xml_document& doc, std::string_view text, const char* rootName);

}  // namespace xml_detail

class XmlWriter {
 public:
  explicit XmlWriter(pugi::xml_node node) : node_(node) {}

  template <typename T>
  void Field(const char* name, const T& value) {
    if constexpr (kIsOptional<T>) {
      if (value) Field(name, *value);
    } else {
      Write(node_.append_child(name), value);
    }
  }

  template <typename T>
  static void Write(pugi::xml_node node, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (!value.empty()) node.append_child(pugi::node_pcdata).set_value(value.c_str());
    } else if constexpr (std::is_same_v<T, bool>) {
      node.append_child(pugi::node_pcdata).set_value(value ? "true" : "false");
    } else if constexpr (kIsNumber<T>) {
      node.append_child(pugi::node_pcdata).set_value(FormatNumber(value).c_str());
    } else if constexpr (kIsVector<T>) {
      using E = typename T::value_type;
      const char* entry = xml_detail::EntryName<E>();
      for (const E& e : value) Write(node.append_child(entry), e);
    } else {
      static_assert(Record<T>, "unsupported field type");
      XmlWriter inner(node);
      // Fields serves reading and writing alike; the writer only reads the members.
      const_cast<T&>(value).Fields(inner);
    }
  }

 private:
  pugi::xml_node node_;
};

// Writes the very text ToXml writes, straight into a string the caller keeps, with no document in
// between: once the string has room from an earlier record, a record is written with no heap call.
class XmlTextWriter {
 public:
  template <Record T>
  static void Document(const T& record, std::string& out) {
    out.assign("<?xml version=\"1.0\"?>");
    XmlTextWriter writer(out);
    writer.Element(T::kXmlName, record);
    out += '\n';
  }

  template <typename T>
  void Field(const char* name, const T& value) {
    if constexpr (kIsOptional<T>) {
      if (value) Field(name, *value);
    } else {
      Element(name, value);
    }
  }

  // A list of shared records, written as the list of the records they point to (null ones left
  // out), without copying them.
  template <typename T>
  void SharedList(const char* name, const std::vector<std::shared_ptr<T>>& list) {
    Open(name);
    for (const std::shared_ptr<T>& entry : list)
      if (entry) Element(T::kXmlName, *entry);
    Close(name);
  }

 private:
  explicit XmlTextWriter(std::string& out) : out_(out) {}

  template <typename T>
  void Element(const char* name, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (value.empty()) {
        Open(name);
        Close(name);
      } else {
        // As in the document: the text ends at its first NUL.
        Text(name, std::string_view(value.c_str()));
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      Text(name, value ? "true" : "false");
    } else if constexpr (kIsNumber<T>) {
      char buf[64];
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
      Text(name, ec == std::errc() ? std::string_view(buf, static_cast<size_t>(end - buf)) : std::string_view());
    } else if constexpr (kIsVector<T>) {
      using E = typename T::value_type;
      const char* entry = xml_detail::EntryName<E>();
      Open(name);
      for (const E& e : value) Element(entry, e);
      Close(name);
    } else {
      static_assert(Record<T>, "unsupported field type");
      Open(name);
      // Fields serves reading and writing alike; the writer only reads the members.
      const_cast<T&>(value).Fields(*this);
      Close(name);
    }
  }

  // An element whose children are elements: its tag stays open until the first child or its end
  // shows whether it is empty ("<name />").
  void Open(const char* name);
  void Close(const char* name);
  // An element holding text, escaped as the document escapes it.
  void Text(const char* name, std::string_view text);
  void EndOpenTag();
  void NewLine();

  std::string& out_;
  int depth_ = 0;
  bool tagOpen_ = false;
};

class XmlReader {
 public:
  explicit XmlReader(pugi::xml_node node) : node_(node) {}

  template <typename T>
  void Field(const char* name, T& value) {
    if (failed()) return;
    const pugi::xml_node child = node_.child(name);
    if (!child) return;
    path_.push_back(name);
    Read(child, value);
    path_.pop_back();
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  template <typename T>
  void Read(pugi::xml_node node, T& value) {
    if constexpr (kIsOptional<T>) {
      typename T::value_type inner{};
      Read(node, inner);
      if (!failed()) value = std::move(inner);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = node.child_value();
    } else if constexpr (std::is_same_v<T, bool>) {
      const std::string_view text = Trimmed(node.child_value());
      if (text == "true" || text == "1") value = true;
      else if (text == "false" || text == "0") value = false;
      else Fail(node, "a bool");
    } else if constexpr (kIsNumber<T>) {
      if (!ParseNumber(node.child_value(), value)) Fail(node, "a number of its type");
    } else if constexpr (kIsVector<T>) {
      using E = typename T::value_type;
      T entries;
      for (pugi::xml_node child : node.children(xml_detail::EntryName<E>())) {
        path_.push_back(child.name());
        E entry{};
        Read(child, entry);
        path_.pop_back();
        if (failed()) return;
        entries.push_back(std::move(entry));
      }
      value = std::move(entries);
    } else {
      static_assert(Record<T>, "unsupported field type");
      const pugi::xml_node outer = node_;
      node_ = node;
      value.Fields(*this);
      node_ = outer;
    }
  }

  static std::string_view Trimmed(std::string_view text);
  void Fail(pugi::xml_node node, const char* expected);

  pugi::xml_node node_;
  std::vector<const char*> path_;
  std::string error_;
};

// The record as an XML document in memory (what the game keeps in the key-value store).
template <Record T>
std::string ToXml(const T& record) {
  pugi::xml_document doc;
  XmlWriter::Write(doc.append_child(T::kXmlName), record);
  return xml_detail::SaveDocument(doc);
}

// A new record read from `text`; an error naming the fault when the text is not a whole,
// well-formed document of this record.
template <Record T>
Result<T> FromXml(std::string_view text) {
  pugi::xml_document doc;
  if (Status loaded = xml_detail::LoadDocument(doc, text, T::kXmlName); !loaded) return Result<T>::Fail(loaded.error());
  T record{};
  XmlReader reader(doc.document_element());
  record.Fields(reader);
  if (reader.failed()) return Result<T>::Fail(reader.error());
  return Result<T>::Ok(std::move(record));
}

// On disk: replaced atomically, so a crash leaves the old or the new file.
template <Record T>
Status SaveXmlFile(const std::string& path, const T& record) {
  return WriteFileAtomically(path, ToXml(record));
}

template <Record T>
Result<T> LoadXmlFile(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return Result<T>::Fail("Cannot read " + path);
  return FromXml<T>(*text);
}

}  // namespace engine
