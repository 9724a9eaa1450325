// The page's behaviour, around the WebAssembly module (loadDecayModule):
// the focus at start, the buttons, and the live region. The page holds the
// field texts; the module holds the calculator. A press copies the three
// texts into the module, runs the pressed control's command there, and
// writes back the one field that it set, with the caret at its start.
'use strict';
(() => {
  const client = document.querySelector('[data-start-focus]');
  const fields = new Map();
  for (const input of client.querySelectorAll('input[data-field]')) {
    fields.set(Number(input.dataset.field), input);
  }
  const announcement = document.getElementById('announcement');

  // The focus comes to the top field, its text selected, kStartFocusWaitMs
  // after the first frame since load: a screen reader told of the focus
  // first says nothing of the end of loading, which a busy Chromium may send
  // with an earlier focus; a longer wait lets the reader begin the page, which
  // the focus then cuts short. bench/web_load_order.sh counts the order (the
  // figures: docs/design-notes.md). A control the user has focused keeps it.
  const kStartFocusWaitMs = 25;
  const start = document.getElementById(client.dataset.startFocus);
  function focusAtStart() {
    if (client.contains(document.activeElement)) return;
    start.focus();
    if ('startSelectsText' in client.dataset) start.select();
  }
  // A page loaded out of sight (a tab in the background) draws no frame,
  // and no screen reader hears it: its focus is set at load.
  const afterLoad = () => (document.hidden ? focusAtStart()
      : requestAnimationFrame(() => setTimeout(focusAtStart, kStartFocusWaitMs)));
  if (document.readyState === 'complete') {
    afterLoad();
  } else {
    window.addEventListener('load', afterLoad, {once: true});
  }

  let calc = null;
  const waiting = [];
  let alternate = false;

  function press(button) {
    if (calc === null) {
      waiting.push(button);
      return;
    }
    // Texts of any length go over the heap, never the stack.
    for (const [field, input] of fields) {
      const bytes = calc.lengthBytesUTF8(input.value);
      calc.stringToUTF8(input.value, calc._decay_field_buffer(field, bytes), bytes + 1);
    }
    const output = calc._decay_press(Number(button.dataset.control));
    if (output < 0) return;
    const text = calc.UTF8ToString(calc._decay_field_text(output), calc._decay_field_size(output));
    const input = fields.get(output);
    input.value = text;
    input.setSelectionRange(0, 0);
    input.scrollLeft = 0;
    // A screen reader drops a live region's text that matches the last one
    // it spoke, so the same result twice would be heard once: every other
    // announcement ends in a no-break space, which is neither seen nor said.
    announcement.replaceChildren(document.createTextNode(
        `${input.labels[0].textContent} ${text}${alternate ? '\u00a0' : ''}`));
    alternate = !alternate;
  }

  // The presses kept since the buttons were painted (early_presses.js), and
  // from now on each press as it comes, through the same listener.
  const early = window.decayPresses;
  window.decayPresses = {push: press};
  early.forEach(press);

  // Where there is no WebAssembly, or the module cannot be made, the page
  // says so below the window; the fields stay as they are.
  function sayWhatIsMissing() {
    const needs = document.getElementById('page-needs');
    needs.textContent = needs.dataset.webassembly;
  }

  // The module is made once the fields are on the screen; a press before
  // then is answered when it is ready.
  requestAnimationFrame(() => setTimeout(() => {
    loadDecayModule().then((module) => {
      calc = module;
      waiting.splice(0).forEach(press);
    }, sayWhatIsMissing);
  }, 0));
})();
