// The form of the page's templates: holes, comments, parts, the two ways
// with lines, and each malformed template or mismatched value refused.
#include "page_template.h"

#include <gtest/gtest.h>

#include <string>

namespace decay::web {
namespace {

using Lines = PageTemplate::Lines;

// Builds a template from each row's text, fills one of its parts with named values and compares
// the result. The empty part name asks for the text before the first part marker, and the line
// setting decides whether breaks and indentation survive. The second test sends malformed input
// down the same path, construction and then filling, and expects an exception.
TEST(PageTemplateTest, FillsHolesPartsAndLines) {
  struct Row {
    const char* name;
    const char* text;
    Lines lines;
    const char* part;
    PageTemplate::Values values;
    std::string filled;
  };
  // Markers and comments take their line breaks with them: part p-1 gives <7> and one break, with
  // nothing left of the marker's line. Joined lines lose tabs as well as spaces at their start.
  const Row rows[] = {
      {"holes, once each or twice",
       "<b>{{a}}</b>{{b}}{{a}}\n",
       Lines::Kept,
       "",
       {{"a", "1"}, {"b", "2"}},
       "<b>1</b>21\n"},
      {"a value as it is, never filled again",
       "{{a}}\n",
       Lines::Kept,
       "",
       {{"a", "{{a}} & <"}},
       "{{a}} & <\n"},
      {"comments left out with their lines",
       "{{# one line }}\nx\n  {{# two\n  lines }}\ny",
       Lines::Kept,
       "",
       {},
       "x\ny"},
      {"each part apart, up to the next",
       "main\n{{part p-1}}\n<{{v}}>\n{{part q}}\nq\n",
       Lines::Kept,
       "p-1",
       {{"v", "7"}},
       "<7>\n"},
      {"the main part ends at the first part",
       "main\n{{part p}}\np\n",
       Lines::Kept,
       "",
       {},
       "main\n"},
      {"joined: indentation and line breaks left out",
       "a{\n  b:{{v}};\n\t c\n}\n",
       Lines::Joined,
       "",
       {{"v", "1"}},
       "a{b:1;c}"},
      {"joined: a hole at a line's start after a brace",
       "x{\n  {{v}}\n}",
       Lines::Joined,
       "",
       {{"v", "#i{}"}},
       "x{#i{}}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PageTemplate(row.text, row.lines, "t").Fill(row.part, row.values), row.filled);
  }
}

TEST(PageTemplateTest, RefusesMalformedTemplatesAndMismatchedValues) {
  struct Row {
    const char* name;
    const char* text;
    const char* part;
    PageTemplate::Values values;
  };
  // An empty string still counts as a value, so the first two rows are refused for their names, a
  // missing b and a surplus b, and not for being empty.
  const Row rows[] = {
      {"a hole without a value", "{{a}}{{b}}", "", {{"a", ""}}},
      {"a value without a hole", "{{a}}", "", {{"a", ""}, {"b", ""}}},
      {"a part that is not there", "x", "p", {}},
      {"a hole never closed", "{{a", "", {}},
      {"a hole with an upper-case name", "{{A}}", "", {}},
      {"a comment in a line", "x {{# no }}", "", {}},
      {"a comment without its end", "{{# open\nx", "", {}},
      {"a part without a name", "{{part }}\nx", "", {}},
      {"two parts of one name", "{{part p}}\n{{part p}}\n", "p", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Construction and filling share one expression, so a row passes whichever of them throws. The
    // last row asks for a part that exists, which leaves the repeated name as the reason.
    EXPECT_THROW(PageTemplate(row.text, Lines::Kept, "t").Fill(row.part, row.values),
                 TemplateError);
  }
}

}  // namespace
}  // namespace decay::web
