/*
 * Loads and saves whole documents through pugixml, and holds the untemplated steps of the text
 * writer and the reader. The writer tracks its depth and whether a start tag is still unfinished;
 * Open, Text and Close each settle that tag first, so calls must nest as the elements do. The
 * reader keeps the path of member names it is inside, which Fail turns into its message.
 */
#include "engine/services/XmlArchive.h"

#include <sstream>

namespace engine {
namespace xml_detail {

// Line ends are kept as written, so text members read back byte for byte; whitespace-only text
// is kept too (a name of blanks stays blanks).
constexpr unsigned kParseFlags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata;

std::string SaveDocument(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return std::move(out).str();
}

Status LoadDocument(pugi::xml_document& doc, std::string_view text, const char* rootName) {
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
  if (!parsed) {
    return Status::Fail(std::string("XML does not parse: ") + parsed.description() + " at offset " +
                        std::to_string(parsed.offset));
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != rootName) {
    return Status::Fail(std::string("XML root is <") + root.name() + ">, expected <" + rootName + ">");
  }
  return Status::Ok();
}

}  // namespace xml_detail

void XmlTextWriter::EndOpenTag() {
  if (!tagOpen_) return;
  out_ += '>';
  tagOpen_ = false;
}

void XmlTextWriter::NewLine() {
  out_ += '\n';
  out_.append(static_cast<size_t>(depth_) * 2, ' ');
}

void XmlTextWriter::Open(const char* name) {
  EndOpenTag();
  NewLine();
  out_ += '<';
  out_ += name;
  tagOpen_ = true;
  ++depth_;
}

// Depth drops first so the end tag lines up with its start tag. If nothing was written since Open,
// the tag is still unfinished and ends as " />".
void XmlTextWriter::Close(const char* name) {
  --depth_;
  if (tagOpen_) {
    out_ += " />";
    tagOpen_ = false;
    return;
  }
  NewLine();
  out_ += "</";
  out_ += name;
  out_ += '>';
}

void XmlTextWriter::Text(const char* name, std::string_view text) {
  EndOpenTag();
  NewLine();
  out_ += '<';
  out_ += name;
  out_ += '>';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '&') out_ += "&amp;";
    else if (c == '<') out_ += "&lt;";
    else if (c == '>') out_ += "&gt;";
    else if (u < 32 && c != '\t' && c != '\n' && c != '\r') {
      // Two digits are enough below 32: byte 11 becomes "&#11;" and byte 1 becomes "&#01;".
      const char code[] = {'&', '#', static_cast<char>('0' + u / 10), static_cast<char>('0' + u % 10), ';'};
      out_.append(code, sizeof code);
    } else {
      out_ += c;
    }
  }
  out_ += "</";
  out_ += name;
  out_ += '>';
}

std::string_view XmlReader::Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // For " true\n", first is 1 and the last kept index is 4, so 4 characters remain.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// failed() tests for a non-empty error_, so after this each later Field returns at once and the
// first fault is the one reported.
void XmlReader::Fail(pugi::xml_node node, const char* expected) {
  std::string where;
  for (const char* part : path_) {
    if (!where.empty()) where += '/';
    where += part;
  }
  error_ = "XML member " + where + ": \"" + node.child_value() + "\" is not " + expected;
}

}  // namespace engine
