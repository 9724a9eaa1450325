// Loads the calculator's WebAssembly module, which the page holds as base64
// text in a template of its own: in the script itself, that text would
// lengthen the parse before the first paint (make bench-web prints it).
// Compiling starts as soon as the script runs, on the browser's own compiler
// threads, while the page paints; the module is made from the compiled code
// when the page asks for it (loadDecayModule).
'use strict';
const decayModuleCompiled = (() => {
  // A browser without WebAssembly (or with it switched off) has no global
  // of that name, and one that refuses the module throws: the promise fails,
  // and the page says so (form1_page.js).
  try {
    const code = document.getElementById('decay-module-code').content.textContent;
    // The browser's own decoder where it has one, faster than a loop over
    // atob's text.
    if (typeof Uint8Array.fromBase64 === 'function') {
      return WebAssembly.compile(Uint8Array.fromBase64(code));
    }
    const text = atob(code);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
  } catch (error) {
    return Promise.reject(error);
  }
})();
// A failure is the page's to report when it asks for the module, not an
// unhandled rejection before then.
decayModuleCompiled.catch(() => {});

// A promise of the module, with its calls (see form1_page.js).
function loadDecayModule() {
  return new Promise((resolve, reject) => {
    const module = {
      instantiateWasm(imports, receiveInstance) {
        decayModuleCompiled.then((compiled) => WebAssembly.instantiate(compiled, imports))
            .then((instance) => receiveInstance(instance), reject);
        return {};
      },
      onRuntimeInitialized: () => resolve(module),
      onAbort: reject,
    };
    // The module's own promise fails too where the module cannot be made.
    Promise.resolve(createDecayModule(module)).catch(reject);
  });
}
