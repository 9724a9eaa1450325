// The JSON writer of the description's export: both layouts, nesting, and
// the escapes, each row a text that must come out to the byte.
#include "json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace decay {
namespace {

using Layout = JsonWriter::Layout;

// Runs each row's chain of calls on a new writer, so no text carries over, and compares what the
// writer has gathered with the row's text. The calls return the writer, which lets a row nest
// containers in one chain; the order of the calls alone decides where commas, colons and breaks
// go.
struct Row {
  const char* name;
  std::function<void(JsonWriter&)> write;
  std::string text;
};

TEST(JsonWriterTest, WritesEachRowsText) {
  const Row rows[] = {
      {"an inline object",
       [](JsonWriter& j) { j.BeginObject().Key("a").Number(1).Key("b").Bool(false).EndObject(); },
       R"({"a": 1, "b": false})"},
      {"an inline array of each kind",
       [](JsonWriter& j) { j.BeginArray().String("x").Number(-7).Bool(true).Null().EndArray(); },
       R"(["x", -7, true, null])"},
      {"empty containers in both layouts",
       [](JsonWriter& j) {
         // The outer array is inline. The second inner array asks for one a line, yet with nothing
         // in it it comes out as [], without a break between its brackets.
         j.BeginArray().BeginObject().EndObject().BeginArray(Layout::OneALine).EndArray();
         j.EndArray();
       },
       "[{}, []]"},
      {"one a line, indented two spaces a level",
       [](JsonWriter& j) {
         // A layout belongs to the container it is given to: the object under "size", begun
         // without one, stays inline although the object around it is one a line.
         j.BeginObject(Layout::OneALine).Key("size").BeginObject().Key("w").Number(2).EndObject();
         j.Key("rows").BeginArray(Layout::OneALine).Number(1).Number(2).EndArray();
         j.EndObject();
       },
       "{\n  \"size\": {\"w\": 2},\n  \"rows\": [\n    1,\n    2\n  ]\n}"},
      {"quotes, backslashes and control characters escaped, UTF-8 as it is",
       [](JsonWriter& j) { j.String("\"\\\n\x01\x1f 半減期\x7f"); },
       "\"\\\"\\\\\\u000a\\u0001\\u001f 半減期\x7f\""},
      {"keys escaped as strings are",
       [](JsonWriter& j) { j.BeginObject().Key("a\"b").Null().EndObject(); }, R"({"a\"b": null})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    JsonWriter json;
    row.write(json);
    EXPECT_EQ(json.Text(), row.text);
  }
}

}  // namespace
}  // namespace decay
