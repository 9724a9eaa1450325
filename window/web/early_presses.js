// The page's first script, at the top of the body: the buttons are painted
// before the page's own script has run, and a press on one in that time is
// kept here for it (form1_page.js answers each kept press once, then takes
// the presses itself).
'use strict';
window.decayPresses = [];
document.addEventListener('click', (event) => {
  const button = event.target.closest('button[data-control]');
  if (button) window.decayPresses.push(button);
});
