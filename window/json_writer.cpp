/*
 * Builds the text by appending alone: each value or key first goes through Next, which writes the
 * separator its container needs, and the stack of open containers supplies the layout and the
 * depth. Key leaves a flag behind, so that the value after it follows on the same line with no
 * separator.
 */
#include "json_writer.h"

#include <cstdio>

namespace decay {

void JsonWriter::Next() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  Open& container = open_.back();
  if (container.layout == Layout::OneALine) {
    text_ += container.empty ? "\n" : ",\n";
    // The depth counts the container itself: a member of the outermost object gets two spaces.
    text_.append(2 * open_.size(), ' ');
  } else if (!container.empty) {
    text_ += ", ";
  }
  container.empty = false;
}

JsonWriter& JsonWriter::Begin(char bracket, Layout layout) {
  Next();
  text_ += bracket;
  open_.push_back({layout, true});
  return *this;
}

JsonWriter& JsonWriter::End(char bracket) {
  const Open container = open_.back();
  // Popped before the indentation is measured, so the bracket lines up with the line that opened
  // the container; an empty one closes at once, as "{}".
  open_.pop_back();
  if (container.layout == Layout::OneALine && !container.empty) {
    text_ += '\n';
    text_.append(2 * open_.size(), ' ');
  }
  text_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::BeginObject(Layout layout) { return Begin('{', layout); }
JsonWriter& JsonWriter::EndObject() { return End('}'); }
JsonWriter& JsonWriter::BeginArray(Layout layout) { return Begin('[', layout); }
JsonWriter& JsonWriter::EndArray() { return End(']'); }

JsonWriter& JsonWriter::Key(std::string_view name) {
  Next();
  Quoted(name);
  text_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Next();
  Quoted(text);
  return *this;
}

JsonWriter& JsonWriter::Number(long long value) {
  Next();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Next();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Next();
  text_ += "null";
  return *this;
}

void JsonWriter::Quoted(std::string_view text) {
  text_ += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be escaped
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text_ += '\\';
      text_ += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      text_ += escaped;
    } else {
      text_ += c;
    }
  }
  text_ += '"';
}

}  // namespace decay
