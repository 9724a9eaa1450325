#pragma once

// A JSON text written value by value, for the description's export: objects
// and arrays either inline ({"a": 1, "b": 2}) or with one member a line,
// indented two spaces a level. Strings are UTF-8 and pass through as they
// are, but for '"', '\' and the control characters, which are escaped. The
// calls must nest as JSON does (a key before each member's value); the
// writer does not check them.
//
//   JsonWriter json;
//   json.BeginObject(JsonWriter::Layout::OneALine);
//   json.Key("size").BeginObject().Key("width").Number(6120).EndObject();
//   json.EndObject();
//   json.Text()  // "{\n  \"size\": {\"width\": 6120}\n}"

#include <string>
#include <string_view>
#include <vector>

namespace decay {

class JsonWriter {
 public:
  enum class Layout { Inline, OneALine };

  JsonWriter& BeginObject(Layout layout = Layout::Inline);
  JsonWriter& EndObject();
  JsonWriter& BeginArray(Layout layout = Layout::Inline);
  JsonWriter& EndArray();
  // The name of the object's next member.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& Text() const { return text_; }

 private:
  struct Open {
    Layout layout;
    bool empty;
  };
  // Before a value or a key: the separator and indentation its container
  // asks for, unless it is the value of the key just written.
  void Next();
  JsonWriter& Begin(char bracket, Layout layout);
  JsonWriter& End(char bracket);
  void Quoted(std::string_view text);

  std::string text_;
  std::vector<Open> open_;
  bool afterKey_ = false;
};

}  // namespace decay
