// A stand-in for the page's WebAssembly module, for the benchmark: the same
// calls, answered at once by script, so that the page with it times the page
// alone. Every press answers "50" in Text1(0).
'use strict';
function loadDecayModule() {
  return Promise.resolve({
    lengthBytesUTF8: (text) => text.length,
    stringToUTF8: () => {},
    UTF8ToString: () => '50',
    _decay_field_buffer: () => 0,
    _decay_field_text: () => 0,
    _decay_field_size: () => 2,
    _decay_press: () => 0,
  });
}
