// The page's WebAssembly module: calc/'s commands over the page's three field
// texts, wired as the description wires the window's buttons. The page's
// script copies the fields' texts in, presses a button by its place in the
// description, and writes back the one field that the command set; no rule of
// the calculator is written in JavaScript.

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "field_commands.h"
#include "form1_layout.h"

namespace decay::form1 {
namespace {

// The texts of Text1, held in the module between the page's calls.
class ModuleFields final : public FieldArray {
 public:
  std::string Text(FieldIndex index) const override { return texts_.at(index); }
  void SetText(FieldIndex index, std::string_view text) override { texts_.at(index) = text; }
  std::string& At(std::size_t index) { return texts_.at(index); }

 private:
  std::array<std::string, kFieldCount> texts_;
};

ModuleFields fields;

}  // namespace
}  // namespace decay::form1

extern "C" {

// Room for a field's text of `bytes` UTF-8 bytes and its terminating NUL, on
// the heap (a text of any length fits), for the page to write into.
EMSCRIPTEN_KEEPALIVE char* decay_field_buffer(std::size_t field, std::size_t bytes) {
  std::string& text = decay::form1::fields.At(field);
  text.assign(bytes, '\0');
  return text.data();
}

EMSCRIPTEN_KEEPALIVE const char* decay_field_text(std::size_t field) {
  return decay::form1::fields.At(field).c_str();
}

EMSCRIPTEN_KEEPALIVE std::size_t decay_field_size(std::size_t field) {
  return decay::form1::fields.At(field).size();
}

// Runs the command of the control at `control` in the description, and
// returns the field it set, or -1 for a control that runs none.
EMSCRIPTEN_KEEPALIVE int decay_press(std::size_t control) {
  using decay::form1::kControls;
  if (control >= kControls.size() || kControls[control].command == nullptr) return -1;
  const decay::FieldCommand& command = *kControls[control].command;
  command.run(decay::form1::fields);
  return static_cast<int>(command.output);
}

}  // extern "C"
