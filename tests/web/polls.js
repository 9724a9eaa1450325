// Bounded polls for the web tests; never a fixed sleep.
'use strict';

const kPollMs = 20;

// CONDITION's first truthy value, asked every kPollMs; throws "timed out
// waiting for WHAT" once LIMIT-MS have passed.
async function until(what, condition, limitMs) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

module.exports = {kPollMs, until};
