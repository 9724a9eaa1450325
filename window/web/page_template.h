#pragma once

// A text with named holes, as the page's markup and style are written
// (form1_page.html.in, form1_page.css.in):
//   {{name}}         replaced by the value of name, as it is given
//   {{# ...}}        a comment: from a line that starts with it to the first
//                    line that ends in "}}", left out with those lines
//   {{part name}}    on a line of its own: what follows, up to the next part,
//                    is the part name, filled on its own; before the first
//                    part is the main one, named ""
// A name is lower-case letters, digits, '_' and '-'. Lines are kept as they
// are, or, for a style, joined into one with each line's indentation left
// out. A malformed template, a hole without a value or a value without a
// hole throws TemplateError.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace decay::web {

struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PageTemplate {
 public:
  enum class Lines { Kept, Joined };
  using Values = std::map<std::string_view, std::string>;

  // WHERE names the template in errors.
  PageTemplate(std::string_view text, Lines lines, std::string where);

  // The part with each hole replaced by its value.
  std::string Fill(std::string_view part, const Values& values) const;

 private:
  struct Piece {
    bool hole;
    std::string text;  // the text, or the name of the hole
  };
  std::string where_;
  std::map<std::string, std::vector<Piece>, std::less<>> parts_;
};

}  // namespace decay::web
