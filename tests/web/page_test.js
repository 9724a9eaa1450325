// The page as a person uses it, in one engine: headless Chromium, headless
// Firefox ESR, or WebKitGTK (browsers.js), on node's test runner: one named
// subtest per behaviour, each on a tab of its own, loaded afresh. In every
// engine: its layout against the description, captions and texts that
// nothing cuts, the page's own colours and look (texts 4.5:1, borders and
// focus rings 3:1), the opening texts, focus and selection, Tab, the
// commands by real clicks and key presses, the machine's own Japanese face
// before the page's, one request and no policy violation (the test's server
// sends the page's policy again as a report-only header, and keeps the
// reports). In Chromium, and in Firefox where it can set them: a narrow
// screen, a minimum font size of 20 px, a dark scheme, forced colours, the
// page printed to PDF, no WebAssembly, a machine with no Japanese face, and
// presses made before the page's script has run; in Firefox, text-only zoom
// at 150 and 200 %. In Chromium alone: an input method's
// composition, pastes, what a screen reader is given, no JavaScript, a slow
// CPU, and the page opened from file://. The page's texts come from
// FORM1-JSON; the screenshots go to SCREENSHOT-DIR (WebKit's: the whole X
// screen, since its WebDriver's own pictures come back black on Xvfb).
//   node page_test.js ENGINE PAGE FORM1-JSON SCREENSHOT-DIR
// Needs: the engine's program (browsers.js), puppeteer-core where NODE_PATH
// points, and poppler's pdfinfo and pdftoppm.
'use strict';
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {test} = require('node:test');
const zlib = require('zlib');
const {launch, removeProfile} = require('./browsers');
const {kPollMs, until: pollUntil} = require('./polls');
const {contrast, luminance} = require('./contrast');
const {recordFieldWrites} = require('./field_writes');

const [engine, pagePath, form1Path, screenshotDir] = process.argv.slice(2);
const form1 = JSON.parse(fs.readFileSync(form1Path, 'utf8'));
const control = (id) => form1.controls.find((c) => c.id === id);
const failures = form1.failures;
const label = (field) => form1.controls.find((c) => c.kind === 'Label' && c.index === field).text;
const pixels = (twips) => Math.round(twips * 96 / form1.twipsPerInch);
const puppeteerEngine = engine !== 'webkit';
const screenshot = (name) => path.join(screenshotDir, `${engine}-${name}.png`);

// A minimum font size that people with low vision set.
const kMinimumFontPx = 20;
// Targets under a finger.
const kCoarseTargetPx = 44;
// The tab of most subtests.
const kDesktop = {width: 640, height: 400};
// The window's whole width at the window's font size: its client area, its
// border and the page's margin on both sides.
const kWindowWidthPx = pixels(form1.clientSize.width) + 2 * (1 + 8);

// Bounded polls (polls.js), and how long they wait unless told.
const kWaitMs = 10000;
// A million characters pasted and computed on, and a page on a CPU slowed
// twentyfold: hang checks that hold on two busy cores, not measures of speed.
const kLongMs = 60000;
const until = (what, condition, limit = kWaitMs) => pollUntil(what, condition, limit);

// The page's server, on a free port of this machine: the page with its own
// policy again as a report-only header, whose reports it keeps; and the page
// held after its controls (before its template and script) until released.
function startServer() {
  const page = fs.readFileSync(pagePath);
  const text = page.toString('utf8');
  const policy = text.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  const holdAt = Buffer.byteLength(text.slice(0, text.indexOf('<template')));
  const requests = [];
  const reports = [];
  let release = null;
  const server = http.createServer((request, response) => {
    requests.push(`${request.method} ${request.url}`);
    if (request.method === 'POST' && request.url === '/csp-report') {
      let body = '';
      request.on('data', (data) => { body += data; });
      request.on('end', () => {
        reports.push(body);
        response.writeHead(204).end();
      });
      return;
    }
    const name = path.basename(pagePath);
    if (request.url !== `/${name}` && request.url !== `/held/${name}`) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': 'text/html; charset=utf-8',
      'Cache-Control': 'no-store',
      'Content-Security-Policy-Report-Only': `${policy}; report-uri /csp-report`,
    });
    if (request.url === `/${name}`) {
      response.end(page);
      return;
    }
    response.write(page.subarray(0, holdAt));
    release = () => response.end(page.subarray(holdAt));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    const origin = `http://127.0.0.1:${server.address().port}`;
    resolve({
      url: `${origin}/${path.basename(pagePath)}`,
      heldUrl: `${origin}/held/${path.basename(pagePath)}`,
      origin,
      // The requests for pages, and the policy's reports, since the server
      // started or since a mark (a count of requests).
      mark: () => requests.length,
      pageRequests: (mark = 0) => requests.slice(mark).filter((line) => !line.startsWith('POST /csp-report')),
      reports: () => reports.map((body) => JSON.parse(body)['csp-report'] || JSON.parse(body)),
      release: () => release && release(),
      stop: () => new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
    });
  }));
}

// Opens a tab, runs BODY on it, and closes the tab after, whatever BODY does.
async function withNewTab(browser, body) {
  const tab = await browser.newTab();
  try {
    return await body(tab);
  } finally {
    await tab.close();
  }
}

// Loads URL in TAB. Where puppeteer drives it, what it reports is recorded
// too: its requests, its policy violations and its errors.
async function load(tab, url, {before = async () => {}, viewport = null} = {}) {
  const seen = {requests: [], errors: []};
  if (tab.page) {
    tab.page.on('request', (request) => {
      if (!request.url().startsWith('data:')) seen.requests.push(request.url());
    });
    tab.page.on('pageerror', (error) => seen.errors.push(error.message));
    await tab.page.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation',
          (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    if (viewport) await tab.page.setViewport(viewport);
  }
  await before(tab);
  await tab.goto(url);
  return seen;
}

// BODY({tab, seen}) on a tab opened afresh on URL, closed after.
const withPage = (browser, url, options, body) =>
  withNewTab(browser, async (tab) => body({tab, seen: await load(tab, url, options)}));

// The page's script has run: its module's loader is there, and a press made
// now is answered once the module is ready.
async function ready(tab) {
  await until('the page', () => tab.evaluate(() => typeof loadDecayModule === 'function'));
}
const value = (tab, id) => tab.evaluate((i) => document.getElementById(i).value, id);
const values = (tab) => tab.evaluate(() => [...document.querySelectorAll('input')].map((e) => e.value));
const announced = (tab) => tab.evaluate(() => document.querySelector('[aria-live]').textContent);
const focused = (tab) => tab.evaluate(() => document.activeElement.id);
// The text announced for a result: every other one ends in a no-break
// space, so that a screen reader speaks the same result twice.
const announcedAs = (text, announcement) =>
  assert.ok(announcement === text || announcement === `${text}\u00a0`,
      `announced ${JSON.stringify(announcement)}, not ${JSON.stringify(text)}`);
// The top field gets the focus once the page has loaded and drawn a frame since.
const startFocus = (tab) =>
  until('the start focus', async () => (await focused(tab)) === form1.focusOrder[0]);

// Replaces a field's text as a person does: a click in it, Ctrl+A, typing.
async function typeInto(tab, id, text) {
  await tab.click(`#${id}`);
  await tab.keys('Control+KeyA');
  if (text === '') {
    await tab.keys('Backspace');
  } else {
    await tab.type(text);
  }
  await until(`"${text}" in ${id}`, async () => (await value(tab, id)) === text);
}

// Clicks a button and waits for the output field to change to `expected`,
// which starts with its caret.
async function press(tab, buttonId, outputId, expected) {
  const before = await values(tab);
  await tab.evaluate((id) => { document.getElementById(id).value = '\u0000'; }, outputId);
  before[control(outputId).index] = '\u0000';
  await tab.click(`#${buttonId}`);
  await until(`${buttonId} to write ${outputId}`, async () => (await value(tab, outputId)) !== '\u0000');
  assert.equal(await value(tab, outputId), expected);
  const after = await values(tab);
  for (let field = 0; field < after.length; ++field) {
    if (field !== control(outputId).index) assert.equal(after[field], before[field], `field ${field}`);
  }
  assert.deepEqual(await tab.evaluate((id) => {
    const e = document.getElementById(id);
    return [e.selectionStart, e.selectionEnd];
  }, outputId), [0, 0]);
  announcedAs(`${label(control(outputId).index)} ${expected}`, await announced(tab));
}

// The eight controls' boxes in the client area, against the description.
async function checkBoxes(tab) {
  const boxes = await tab.evaluate(() => [...document.querySelectorAll('.client > *')].map((e) => {
    const r = e.getBoundingClientRect();
    const c = e.parentElement.getBoundingClientRect();
    const style = getComputedStyle(e);
    return {
      id: e.id, tag: e.tagName, left: r.left - c.left, top: r.top - c.top, width: r.width,
      height: r.height, text: e.tagName === 'INPUT' ? e.value : e.textContent,
      fontSize: style.fontSize, fontFamily: style.fontFamily,
      forId: e.htmlFor || null, maxLength: e.maxLength,
    };
  }));
  assert.equal(boxes.length, form1.controls.length);
  const tags = {TextBox: 'INPUT', Label: 'LABEL', PushButton: 'BUTTON'};
  for (const c of form1.controls) {
    const box = boxes.find((b) => b.id === c.id);
    assert.ok(box, c.id);
    assert.equal(box.tag, tags[c.kind], c.id);
    for (const side of ['left', 'top', 'width', 'height']) {
      assert.equal(box[side], c.pixels[side], `${c.id} ${side}`);
    }
    assert.equal(box.text, c.text, c.id);
    assert.equal(box.fontSize, `${form1.fontPointSize * 96 / 72}px`, c.id);
    assert.ok(box.fontFamily.startsWith(`"${form1.fontFaces[0]}"`), box.fontFamily);
    if (c.kind === 'Label') assert.equal(box.forId, `Text1_${c.index}`);
    if (c.kind === 'TextBox') assert.equal(box.maxLength, -1, `${c.id} has a length limit`);
  }
}

// Every caption wholly visible: its lines inside the client area, clear of
// every field and button and of the other captions, and the client area's
// picture the same when nothing may clip a caption. Returns the lines.
async function checkCaptionsWhole(tab) {
  const layout = await tab.evaluate(() => {
    const box = (r) => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom});
    // The boxes that clip what a caption holds: its own and its ancestors'
    // that do not let their content overflow.
    const clips = (e) => {
      const found = [];
      for (let at = e; at; at = at.parentElement) {
        const style = getComputedStyle(at);
        if (style.overflowX !== 'visible' || style.overflowY !== 'visible' ||
            /paint|strict|content/.test(style.contain) || style.clipPath !== 'none') {
          found.push({id: at.id || at.className || at.tagName, ...box(at.getBoundingClientRect())});
        }
      }
      return found;
    };
    return {
      client: box(document.querySelector('.client').getBoundingClientRect()),
      captions: [...document.querySelectorAll('.client > label')].map((e) => {
        const range = document.createRange();
        range.selectNodeContents(e);
        return {id: e.id, lines: [...range.getClientRects()].map(box), clips: clips(e)};
      }),
      targets: [...document.querySelectorAll('.client > input, .client > button')]
          .map((e) => ({id: e.id, ...box(e.getBoundingClientRect())})),
    };
  });
  const kSlack = 0.5;
  const overlap = (a, b) => a.left + kSlack < b.right && b.left + kSlack < a.right &&
      a.top + kSlack < b.bottom && b.top + kSlack < a.bottom;
  for (const caption of layout.captions) {
    assert.ok(caption.lines.length > 0, caption.id);
    for (const line of caption.lines) {
      const where = `${caption.id} ${JSON.stringify(line)}`;
      assert.ok(line.left >= layout.client.left - kSlack && line.right <= layout.client.right + kSlack &&
          line.top >= layout.client.top - kSlack && line.bottom <= layout.client.bottom + kSlack,
      `${where} leaves the client area`);
      for (const clip of caption.clips) {
        assert.ok(line.left >= clip.left - kSlack && line.right <= clip.right + kSlack &&
            line.top >= clip.top - kSlack && line.bottom <= clip.bottom + kSlack,
        `${where} is cut by ${clip.id} ${JSON.stringify(clip)}`);
      }
      for (const target of layout.targets) assert.ok(!overlap(line, target), `${where} over ${target.id}`);
      for (const other of layout.captions) {
        for (const line2 of other.lines.filter((l) => l !== line)) {
          assert.ok(!overlap(line, line2), `${where} over ${other.id} ${JSON.stringify(line2)}`);
        }
      }
    }
  }
  // WebKitGTK's WebDriver gives black pictures on a virtual X server: there
  // the boxes above are the check.
  if (engine === 'webkit') return layout.captions;
  // No caret in the pictures.
  await tab.evaluate(() => document.activeElement.blur());
  const clipped = await tab.screenshot('.client');
  const unclip = (on) => tab.evaluate((lift) => {
    for (const e of document.querySelectorAll('.client, .client > label')) {
      for (const property of ['overflow', 'contain', 'clip-path']) {
        if (lift) {
          e.style.setProperty(property, property === 'contain' ? 'none' : 'visible', 'important');
        } else {
          e.style.removeProperty(property);
        }
      }
    }
  }, on);
  await unclip(true);
  const whole = await tab.screenshot('.client');
  await unclip(false);
  assert.ok(clipped.equals(whole), 'a caption is cut: its picture changes when nothing may clip it');
  return layout.captions;
}

// Every control inside the client area and over no other, the title bar and
// the client area inside the window, and the text of each field, button and
// the title, as drawn on one line in its font, inside its box: nothing over
// another and no glyph cut, whatever the text's size. (The captions'
// lines: checkCaptionsWhole.)
async function checkTextsWhole(tab) {
  const layout = await tab.evaluate(() => {
    const box = (r) => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom});
    // An element's content box, and its text's box on one line in its font:
    // the font inherited, as a length given again would be zoomed again. A
    // field's font is its client area's.
    const fit = (e, text) => {
      const s = getComputedStyle(e);
      const r = e.getBoundingClientRect();
      const inset = (side) => parseFloat(s[`border${side}Width`]) + parseFloat(s[`padding${side}`]);
      const probe = document.createElement('span');
      probe.textContent = text;
      probe.style.position = 'absolute';
      probe.style.whiteSpace = 'pre';
      (e.tagName === 'INPUT' ? e.parentElement : e).append(probe);
      const t = probe.getBoundingClientRect();
      probe.remove();
      return {id: e.id || e.className, text: {width: t.width, height: t.height},
        room: {width: r.width - inset('Left') - inset('Right'), height: r.height - inset('Top') - inset('Bottom')}};
    };
    const window = document.querySelector('.window');
    const w = window.getBoundingClientRect();
    const border = parseFloat(getComputedStyle(window).borderTopWidth);
    return {
      window: {left: w.left + border, top: w.top + border, right: w.right - border, bottom: w.bottom - border},
      parts: ['.title-bar', '.client'].map((s) => ({id: s, ...box(document.querySelector(s).getBoundingClientRect())})),
      client: box(document.querySelector('.client').getBoundingClientRect()),
      controls: [...document.querySelectorAll('.client > *')].map((e) => ({id: e.id, ...box(e.getBoundingClientRect())})),
      texts: [fit(document.querySelector('.title-bar'), document.querySelector('.title-bar').textContent),
        ...[...document.querySelectorAll('.client > input')].map((e) => fit(e, e.value)),
        ...[...document.querySelectorAll('.client > button')].map((e) => fit(e, e.textContent))],
    };
  });
  const kSlack = 0.5;
  const inside = (a, b) => a.left >= b.left - kSlack && a.right <= b.right + kSlack &&
      a.top >= b.top - kSlack && a.bottom <= b.bottom + kSlack;
  const overlap = (a, b) => a.left + kSlack < b.right && b.left + kSlack < a.right &&
      a.top + kSlack < b.bottom && b.top + kSlack < a.bottom;
  for (const part of layout.parts) assert.ok(inside(part, layout.window), `${part.id} leaves the window`);
  for (const [i, c] of layout.controls.entries()) {
    assert.ok(inside(c, layout.client), `${c.id} leaves the client area: ${JSON.stringify(c)}`);
    for (const other of layout.controls.slice(i + 1)) assert.ok(!overlap(c, other), `${c.id} over ${other.id}`);
  }
  for (const {id, text, room} of layout.texts) {
    assert.ok(text.width <= room.width + kSlack && text.height <= room.height + kSlack,
        `the text of ${id} (${JSON.stringify(text)}) is cut by its box (${JSON.stringify(room)})`);
  }
}

// Every text and every line that the page draws, each with its colour and
// the colours behind it: the title's, captions', fields', buttons' and the
// message's texts; the window's, fields', buttons' and the message's
// borders; and each field's and button's focus ring, the control focused.
// Each look of a field or button too, the page's in every engine.
const colourRoles = (tab) => tab.evaluate(() => {
  // What is drawn behind an element: a gradient's colours, or the first
  // background of it or an ancestor that is not transparent.
  const behind = (e) => {
    for (let at = e; at; at = at.parentElement) {
      const s = getComputedStyle(at);
      const stops = s.backgroundImage.match(/rgba?\([^)]*\)/g);
      if (stops) return stops;
      if (!/^rgba\(.*, 0\)$/.test(s.backgroundColor)) return [s.backgroundColor];
    }
    return [];
  };
  const roles = [];
  const add = (kind, e, colour, under) => roles.push({kind, id: e.id || e.className, colour, behind: behind(under)});
  for (const e of document.querySelectorAll('.title-bar, .client > *, .needs')) add('text', e, getComputedStyle(e).color, e);
  for (const e of document.querySelectorAll('.window, .needs, .client > input, .client > button')) {
    add('border', e, getComputedStyle(e).borderColor, e.parentElement);
  }
  const looks = [];
  const lookOf = (s) => ({appearance: s.appearance, border: `${s.borderStyle} ${s.borderWidth}`,
    radius: s.borderRadius, outline: `${s.outlineStyle} ${s.outlineWidth} ${s.outlineOffset}`});
  for (const e of document.querySelectorAll('.client > input, .client > button')) {
    const rest = lookOf(getComputedStyle(e));
    e.focus();
    const s = getComputedStyle(e);
    add('focus ring', e, s.outlineColor, e.parentElement);
    looks.push({id: e.id, ...rest, focused: lookOf(s).outline});
  }
  document.activeElement.blur();
  return {roles, looks};
});

// The least contrast each kind of colour must have against what is behind
// it (WCAG 1.4.3, 1.4.11).
const kLeastContrast = {'text': 4.5, 'border': 3, 'focus ring': 3};

// Every text, border and focus ring against what is behind it, in the
// colours of the scheme in use; where the scheme is dark, every background
// dark too. The least contrast of each kind goes to the test's notes.
async function checkColours(t, tab, {dark = false} = {}) {
  const {roles, looks} = await colourRoles(tab);
  assert.equal(await tab.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), dark);
  const least = {};
  for (const role of roles) {
    assert.ok(role.behind.length > 0, `nothing behind ${role.id}`);
    const ratio = Math.min(...role.behind.map((b) => contrast(role.colour, b)));
    if (!(role.kind in least) || ratio < least[role.kind].ratio) least[role.kind] = {ratio, role};
  }
  t.diagnostic(`${engine}, ${dark ? 'dark' : 'light'}: ${Object.entries(least).map(([kind, {ratio, role}]) =>
    `${kind} ${ratio.toFixed(2)}:1 (${role.id} ${role.colour} on ${role.behind.join(', ')})`).join('; ')}`);
  for (const role of roles) {
    for (const b of role.behind) {
      const ratio = contrast(role.colour, b);
      assert.ok(ratio >= kLeastContrast[role.kind], `${role.kind} of ${role.id}: ${role.colour} on ${b}, ${ratio.toFixed(2)}:1`);
      if (dark) assert.ok(luminance(b) < 0.1, `${role.id} on ${b}, not dark`);
    }
  }
  // The page's own look, not the engine's.
  for (const look of looks) {
    assert.deepEqual(look, {id: look.id, appearance: 'none', border: 'solid 1px', radius: '0px',
      outline: look.outline, focused: 'solid 2px 0px'}, look.id);
  }
}

// Whether the window's picture changes when the dark scheme's rules are
// taken out of the style.
async function darkRulesChangeThePicture(tab) {
  await tab.evaluate(() => document.activeElement.blur());
  const before = await tab.screenshot('.window');
  await tab.evaluate(() => {
    for (const sheet of document.styleSheets) {
      for (let i = sheet.cssRules.length - 1; i >= 0; --i) {
        if (/prefers-color-scheme/.test(sheet.cssRules[i].conditionText)) sheet.deleteRule(i);
      }
    }
  });
  return !before.equals(await tab.screenshot('.window'));
}

// Under forced colours, every colour the page draws with is one of the
// system's, and nothing of its own is drawn (no gradient, no shadow).
async function checkForcedColours(tab) {
  const drawn = await tab.evaluate(() => {
    const system = new Set(['Canvas', 'CanvasText', 'Field', 'FieldText', 'ButtonFace', 'ButtonText',
      'ButtonBorder', 'Highlight', 'HighlightText', 'GrayText', 'LinkText', 'VisitedText', 'ActiveText',
      'SelectedItem', 'SelectedItemText', 'Mark', 'MarkText', 'AccentColor', 'AccentColorText'].map((name) => {
      const probe = document.createElement('span');
      probe.style.color = name;
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    }));
    const found = [];
    for (const e of document.querySelectorAll('html, body, .window, .title-bar, .client, .client > *, .needs')) {
      if (e.tagName === 'INPUT' || e.tagName === 'BUTTON') e.focus();
      const s = getComputedStyle(e);
      const colours = [s.color, s.borderColor, s.outlineColor];
      if (!/^rgba\(.*, 0\)$/.test(s.backgroundColor)) colours.push(s.backgroundColor);
      found.push({id: e.id || e.className || e.tagName, forced: matchMedia('(forced-colors: active)').matches,
        own: colours.filter((c) => !system.has(c)), image: s.backgroundImage, shadow: s.boxShadow});
    }
    document.activeElement.blur();
    return found;
  });
  for (const e of drawn) assert.deepEqual(e, {id: e.id, forced: true, own: [], image: 'none', shadow: 'none'});
}

// The page printed to PDF (puppeteer's page.pdf, with backgrounds or not):
// one page, on which the title, the captions, the fields and buttons with
// their texts print in black on white. The page's picture goes beside the
// screenshots. Found on the printed page by the window's border, the only
// thing that prints outside it.
async function checkPrint(tab, {background, name}) {
  await typeInto(tab, 'Text1_0', '25');
  await press(tab, 'Command1', 'Text1_2', '11460');
  await tab.evaluate(() => document.activeElement.blur());
  const boxes = await tab.evaluate(() => [...document.querySelectorAll('.window, .title-bar, .client > *')].map((e) => {
    const r = e.getBoundingClientRect();
    return {id: e.id || e.className, left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  }));
  const pdf = path.join(screenshotDir, `${engine}-${name}.pdf`);
  fs.writeFileSync(pdf, await tab.page.pdf({format: 'a4', printBackground: background}));
  assert.match(childProcess.execFileSync('pdfinfo', [pdf], {encoding: 'utf8'}), /^Pages:\s+1$/m);
  childProcess.execFileSync('pdftoppm', ['-png', '-r', '96', '-singlefile', pdf, screenshot(name).slice(0, -4)]);
  // The page as pixels: a PPM's header, then rows of RGB.
  const ppm = childProcess.execFileSync('pdftoppm', ['-r', '200', pdf], {maxBuffer: 64 << 20});
  const [header, width, height] = ppm.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const at = (x, y) => {
    const i = header.length + 3 * (y * Number(width) + x);
    return [ppm[i], ppm[i + 1], ppm[i + 2]];
  };
  const printed = {left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity};
  for (let y = 0; y < Number(height); ++y) {
    for (let x = 0; x < Number(width); ++x) {
      if (Math.min(...at(x, y)) < 250) {
        printed.left = Math.min(printed.left, x);
        printed.right = Math.max(printed.right, x + 1);
        printed.top = Math.min(printed.top, y);
        printed.bottom = Math.max(printed.bottom, y + 1);
      }
    }
  }
  const [window, ...parts] = boxes;
  const scale = (printed.right - printed.left) / (window.right - window.left);
  // Within each box, clear of its border: the commonest colour (the paper)
  // and the darkest (the ink).
  for (const box of parts) {
    const kInset = 3;
    const counts = new Map();
    let ink = [255, 255, 255];
    for (let y = Math.ceil(printed.top + (box.top - window.top + kInset) * scale);
      y < printed.top + (box.bottom - window.top - kInset) * scale; ++y) {
      for (let x = Math.ceil(printed.left + (box.left - window.left + kInset) * scale);
        x < printed.left + (box.right - window.left - kInset) * scale; ++x) {
        const colour = at(x, y);
        counts.set(colour.join(), (counts.get(colour.join()) || 0) + 1);
        if (luminance(colour) < luminance(ink)) ink = colour;
      }
    }
    const paper = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
    assert.ok(luminance(paper) > 0.95 && contrast(ink, paper) >= 15,
        `${box.id} prints [${ink}] on [${paper}], ${contrast(ink, paper).toFixed(2)}:1`);
  }
}

// Which face shows the top caption: its width as shown, beside its width in
// the machine's face and in the page's own.
const captionWidths = (tab) => tab.evaluate(async (families) => {
  await document.fonts.ready;
  const caption = document.getElementById('Label1_0');
  const width = (family) => {
    const probe = document.createElement('span');
    probe.textContent = caption.textContent;
    if (family) probe.style.fontFamily = family;
    probe.style.whiteSpace = 'nowrap';
    document.body.append(probe);
    const w = probe.getBoundingClientRect().width;
    probe.remove();
    return w;
  };
  const [machine, page] = families;
  return {shown: width(null), machine: width(machine), page: width(page)};
}, [`"${form1.fontFaces[2]}"`, `"${form1.page.faceFamily}"`]);

// The message below the window: its text, and where it stands.
const needsMessage = (tab) => tab.evaluate(() => {
  const shown = [...document.querySelectorAll('.needs')].filter((e) => e.getClientRects().length > 0);
  const window = document.querySelector('.window').getBoundingClientRect();
  return shown.map((e) => {
    const r = e.getBoundingClientRect();
    return {text: e.textContent, role: e.getAttribute('role'), gap: r.top - window.bottom,
      height: r.height, left: r.left - window.left};
  });
});

// A tab at a width narrower than the window: the same controls in one column.
async function checkColumn(tab, {coarse = false} = {}) {
  const layout = await tab.evaluate(() => {
    const client = document.querySelector('.client');
    const c = client.getBoundingClientRect();
    const style = getComputedStyle(client);
    return {
      scrollWidth: document.documentElement.scrollWidth, innerWidth, scrollX,
      scale: window.visualViewport ? visualViewport.scale : 1,
      coarse: matchMedia('(pointer: coarse)').matches,
      inner: {left: c.left + parseFloat(style.paddingLeft), right: c.right - parseFloat(style.paddingRight)},
      controls: [...client.children].map((e) => {
        const r = e.getBoundingClientRect();
        return {id: e.id, tag: e.tagName, left: r.left, right: r.right, top: r.top, bottom: r.bottom,
          height: r.height};
      }),
    };
  });
  assert.ok(layout.scrollWidth <= layout.innerWidth, `${layout.scrollWidth} px wide in ${layout.innerWidth}`);
  assert.equal(layout.scrollX, 0);
  assert.equal(layout.scale, 1);
  assert.equal(layout.coarse, coarse);
  // Each caption just above its field, then the buttons, in the focus order.
  const order = [];
  for (const id of form1.focusOrder) {
    if (control(id).kind === 'TextBox') order.push(`Label1_${control(id).index}`);
    order.push(id);
  }
  assert.deepEqual(layout.controls.map((c) => c.id), order);
  for (let i = 1; i < layout.controls.length; ++i) {
    assert.ok(layout.controls[i].top >= layout.controls[i - 1].bottom - 0.5,
        `${layout.controls[i].id} overlaps ${layout.controls[i - 1].id}`);
  }
  for (const c of layout.controls) {
    assert.ok(c.left >= layout.inner.left - 0.5 && c.right <= layout.inner.right + 0.5, c.id);
    if (c.tag !== 'LABEL') {
      assert.equal(Math.round(c.left), Math.round(layout.inner.left), `${c.id} left`);
      assert.equal(Math.round(c.right), Math.round(layout.inner.right), `${c.id} full width`);
      const least = coarse ? kCoarseTargetPx : control(c.id).pixels.height;
      assert.ok(c.height >= least - 0.01, `${c.id} is ${c.height} px tall, not ${least}`);
    }
  }
}

async function withBrowser(options, body) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `decay-web-test-${engine}-`));
  let browser;
  try {
    browser = await launch(engine, {profile, ...options(profile)});
    await body(browser);
  } finally {
    if (browser) await browser.close();
    removeProfile(profile);
  }
}

// The state a subtest starts from: the page loaded afresh, its script run,
// and the start focus come.
async function settled(tab) {
  await ready(tab);
  await startFocus(tab);
}

// Nothing stored: no cookie, nothing in local or session storage.
async function checkNothingStored(tab) {
  assert.equal(await tab.evaluate(() => document.cookie), '');
  assert.equal(await tab.evaluate(() => localStorage.length + sessionStorage.length), 0);
}

// BODY({tab, seen}) on the page loaded afresh in a tab of VIEWPORT and
// settled; the page has stored nothing by the end.
const onPage = (browser, server, body, {viewport = kDesktop, before} = {}) =>
  withPage(browser, server.url, {viewport, before}, async (opened) => {
    await settled(opened.tab);
    const result = await body(opened);
    await checkNothingStored(opened.tab);
    return result;
  });

// Counts the page's writes to a field, and notes of each press whether the
// page's script had run when it came.
const countWrites = async (tab) => {
  await tab.page.evaluateOnNewDocument(recordFieldWrites, 'Text1_0');
  await tab.page.evaluateOnNewDocument(() => {
    window.hits = 0;
    window.pressesBeforeScript = 0;
    document.addEventListener('click', (event) => {
      if (!event.target.closest || !event.target.closest('#Command2')) return;
      window.hits += 1;
      if (typeof loadDecayModule !== 'function') window.pressesBeforeScript += 1;
    }, true);
  });
};
const writes = (tab) => tab.evaluate(() => window.fieldWrites.length);

// A browser's colour scheme, and forced colours or not: Firefox's by its
// preferences, Chromium's on each tab by the DevTools protocol's emulation.
function colourSettings({dark, forced = false}) {
  if (engine === 'firefox') {
    return {options: {prefs: {'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
      ...(forced ? {'browser.display.document_color_use': 2} : {})}}};
  }
  return {options: {}, before: async (tab) => {
    const session = await tab.page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {features: [
      {name: 'prefers-color-scheme', value: dark ? 'dark' : 'light'},
      {name: 'forced-colors', value: forced ? 'active' : 'none'}]});
  }};
}

// The page's size, its face and module included.
const kMostBytes = 130000;
const kMostGzippedBytes = 72000;

test(`the page in ${engine}`, async (t) => {
  fs.mkdirSync(screenshotDir, {recursive: true});
  if (engine === 'chromium') {
    await t.test(`the page at most ${kMostBytes} B, ${kMostGzippedBytes} B gzipped`, (t) => {
      const bytes = fs.readFileSync(pagePath);
      const gzipped = zlib.gzipSync(bytes, {level: 9}).length;
      t.diagnostic(`${bytes.length} B, ${gzipped} B gzipped`);
      assert.ok(bytes.length <= kMostBytes, `${bytes.length} B`);
      assert.ok(gzipped <= kMostGzippedBytes, `${gzipped} B gzipped`);
    });
  }
  const server = await startServer();
  try {
    await t.test(`in ${engine} as installed`, (t) =>
      withBrowser(() => ({}), (browser) => asInstalled(t, browser, server)));
    if (puppeteerEngine) await settings(t, server);
  } finally {
    await server.stop();
  }
});

// The checks that every engine passes alike, Chromium's own, and what
// Chromium and Firefox show on other screens and loads; the reports last.
async function asInstalled(t, browser, server) {
  if (browser.puppeteer && engine === 'chromium') {
    await browser.puppeteer.defaultBrowserContext().overridePermissions(server.origin,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }

  await t.test('one request, to the page, and no policy violation while loading', async () => {
    const mark = server.mark();
    await onPage(browser, server, async ({tab, seen}) => {
      await press(tab, 'Command2', 'Text1_0', '50');
      assert.deepEqual(server.pageRequests(mark), [`GET /${path.basename(pagePath)}`]);
      if (tab.page) {
        assert.deepEqual(seen.requests, [server.url]);
        assert.deepEqual(await tab.evaluate(() => window.violations), []);
        assert.deepEqual(seen.errors, []);
      }
    });
  });

  await t.test('title and the client area', () => onPage(browser, server, async ({tab}) => {
    assert.equal(await tab.evaluate(() => document.title), form1.title);
    assert.equal(await tab.evaluate(() => document.querySelector('h1').textContent), form1.title);
    assert.equal(await tab.evaluate(() => document.querySelector('h1').tabIndex), -1);
    const client = await tab.evaluate(() => document.querySelector('.client').getBoundingClientRect().toJSON());
    assert.equal(client.width, pixels(form1.clientSize.width));
    assert.equal(client.height, pixels(form1.clientSize.height));
  }));

  await t.test('the eight controls at their places, with their texts and font', () =>
    onPage(browser, server, ({tab}) => checkBoxes(tab)));

  await t.test('the machine\'s own Japanese face is used, not the page\'s', () =>
    onPage(browser, server, async ({tab}) => {
      const widths = await captionWidths(tab);
      assert.notEqual(widths.machine, widths.page, JSON.stringify(widths));
      assert.equal(widths.shown, widths.machine, JSON.stringify(widths));
    }));

  await t.test('the screenshot, of the page with the window at its size', () =>
    onPage(browser, server, async ({tab}) => {
      const png = await tab.screenshot('.window', engine === 'webkit' ? null : screenshot('window'));
      // WebKitGTK's own pictures are black there (above): the X server's picture.
      if (tab.screenshotScreen) await tab.screenshotScreen(screenshot('window'));
      // The client area and the window's one-pixel border.
      assert.equal(png.readUInt32BE(16), pixels(form1.clientSize.width) + 2);
    }));

  await t.test('every caption wholly visible', () =>
    onPage(browser, server, ({tab}) => checkCaptionsWhole(tab)));

  await t.test('no control over another, no text cut by its box', () =>
    onPage(browser, server, ({tab}) => checkTextsWhole(tab)));

  await t.test('every text at least 4.5:1, every border and focus ring 3:1, in the page\'s own look', (t) =>
    onPage(browser, server, ({tab}) => checkColours(t, tab)));

  await t.test('at start the top field has the focus, its text selected', () =>
    withPage(browser, server.url, {}, async ({tab}) => {
      await startFocus(tab);
      const focus = await tab.evaluate(() => {
        const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd];
      });
      assert.deepEqual(focus, [form1.focusOrder[0], 0, control(form1.focusOrder[0]).text.length]);
      // Typing replaces the selected text.
      await tab.type('25');
      assert.equal(await value(tab, 'Text1_0'), '25');
    }));

  await t.test('Tab and Shift+Tab follow the focus order', () => onPage(browser, server, async ({tab}) => {
    await tab.click(`#${form1.focusOrder[0]}`);
    const order = [await focused(tab)];
    for (let i = 1; i < form1.focusOrder.length; ++i) {
      await tab.keys('Tab');
      order.push(await focused(tab));
    }
    assert.deepEqual(order, form1.focusOrder);
    const back = [order.at(-1)];
    for (let i = 1; i < form1.focusOrder.length; ++i) {
      await tab.keys('Shift+Tab');
      back.push(await focused(tab));
    }
    assert.deepEqual(back, [...form1.focusOrder].reverse());
  }));

  // Command1 computes the elapsed time into Text1_2, Command2 the amount
  // into Text1_0; texts typed into the fields they read.
  const cases = [
    ['Command1', {Text1_0: '100', Text1_1: '5730'}, 'Text1_2', '0'],
    ['Command1', {Text1_0: '25', Text1_1: '5730'}, 'Text1_2', '11460'],
    ['Command1', {Text1_0: '10', Text1_1: '5730'}, 'Text1_2', '19034.65'],
    ['Command2', {Text1_1: '5730', Text1_2: '5730'}, 'Text1_0', '50'],
    ['Command2', {Text1_1: '5730', Text1_2: '1000'}, 'Text1_0', '88.60622'],
    ['Command1', {Text1_0: '', Text1_1: '5730'}, 'Text1_2', failures.TypeMismatch],
    ['Command1', {Text1_0: '1,5', Text1_1: '5730'}, 'Text1_2', failures.TypeMismatch],
    ['Command1', {Text1_0: '0', Text1_1: '5730'}, 'Text1_2', failures.InvalidArgument],
    ['Command1', {Text1_0: '1E-40', Text1_1: '3E+38'}, 'Text1_2', failures.Overflow],
    ['Command2', {Text1_1: '0', Text1_2: '5'}, 'Text1_0', failures.DivisionByZero],
    ['Command2', {Text1_1: '0', Text1_2: '0'}, 'Text1_0', failures.Overflow],
    // A description left in a field is no number when read again.
    ['Command1', {Text1_0: failures.Overflow, Text1_1: '5730'}, 'Text1_2', failures.TypeMismatch],
  ];
  for (const [button, typed, output, expected] of cases) {
    await t.test(`${button} on ${JSON.stringify(typed)} writes "${expected}"`, () =>
      onPage(browser, server, async ({tab}) => {
        for (const [id, text] of Object.entries(typed)) await typeInto(tab, id, text);
        await press(tab, button, output, expected);
      }));
  }

  await t.test('Enter in a field runs nothing', () => onPage(browser, server, async ({tab}) => {
    // The module ready (a press answered), so that a command run by a key
    // would be run as the key comes.
    await press(tab, 'Command2', 'Text1_0', '50');
    await typeInto(tab, 'Text1_0', '25');
    await typeInto(tab, 'Text1_2', '7');
    const before = [await values(tab), await announced(tab)];
    for (const id of ['Text1_0', 'Text1_1', 'Text1_2']) {
      await tab.click(`#${id}`);
      await tab.keys('Enter');
    }
    assert.deepEqual(await values(tab), before[0]);
    // A press that is answered shows that the Enters before it were not.
    await press(tab, 'Command2', 'Text1_0', '99.91536');
    assert.deepEqual(before[0].slice(1), (await values(tab)).slice(1));
    assert.notEqual(before[1], await announced(tab));
  }));

  await t.test('Enter and Space press the focused button, which keeps the focus', () =>
    onPage(browser, server, async ({tab}) => {
      for (const [key, amount, expected] of [['Enter', '50', '5730'], ['Space', '25', '11460']]) {
        await typeInto(tab, 'Text1_0', amount);
        await tab.evaluate(() => { document.getElementById('Text1_2').value = ''; });
        // From the last field, as a person gets there.
        await tab.click('#Text1_2');
        await tab.keys('Tab');
        assert.equal(await focused(tab), 'Command1');
        await tab.keys(key);
        await until(`${key} on Command1`, async () => (await value(tab, 'Text1_2')) === expected);
        assert.equal(await focused(tab), 'Command1');
      }
    }));

  await t.test('full-width digits typed count as ASCII', () => onPage(browser, server, async ({tab}) => {
    await typeInto(tab, 'Text1_0', '１２．５');
    await typeInto(tab, 'Text1_1', '5730');
    await press(tab, 'Command1', 'Text1_2', '17190');
  }));

  if (engine === 'chromium') await chromiumAlone(t, browser, server);
  if (puppeteerEngine) await otherScreens(t, browser, server);
  if (puppeteerEngine) {
    await t.test('under the light scheme, the dark scheme\'s rules change no pixel', () =>
      onPage(browser, server, async ({tab}) => assert.equal(await darkRulesChangeThePicture(tab), false)));
    for (const background of [false, true]) {
      await t.test(`printed ${background ? 'with' : 'without'} backgrounds: one page, black on white`, () =>
        onPage(browser, server, ({tab}) => checkPrint(tab, {background, name: `print-${background ? 'with' : 'without'}-backgrounds`})));
    }
  }

  // Last: its report shows that the reports come, and that none came from a
  // page of the subtests before it.
  await t.test('nothing stored, an injected inline script refused and reported, and no other report', () =>
    onPage(browser, server, async ({tab}) => {
      await tab.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.append(script);
      });
      await until('the report', () => server.reports().length > 0);
      assert.equal(await tab.evaluate(() => window.injected === undefined), true);
      const reports = server.reports();
      assert.equal(reports.length, 1, JSON.stringify(reports));
      assert.match(reports[0]['violated-directive'] || reports[0]['effective-directive'], /^script-src/);
      if (tab.page) assert.match((await tab.evaluate(() => window.violations))[0], /^script-src/);
    }));
}

// Chromium's own: what only its protocol can do.
async function chromiumAlone(t, browser, server) {
  const pasteInto = async (tab, id, text) => {
    await tab.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await tab.click(`#${id}`);
    await tab.keys('Control+KeyA');
    await tab.keys('Control+KeyV');
  };

  await t.test("an input method's composition, committed", () => onPage(browser, server, async ({tab}) => {
    const session = await tab.page.createCDPSession();
    await typeInto(tab, 'Text1_0', '');
    for (const text of ['２', '２５']) {
      await session.send('Input.imeSetComposition',
          {text, selectionStart: text.length, selectionEnd: text.length});
    }
    await session.send('Input.insertText', {text: '２５'});
    await session.detach();
    assert.equal(await value(tab, 'Text1_0'), '２５');
    await press(tab, 'Command1', 'Text1_2', '11460');
  }));

  await t.test('a pasted "12.5\\r\\n" reads as 12.5', () => onPage(browser, server, async ({tab}) => {
    await pasteInto(tab, 'Text1_0', '12.5\r\n');
    await until('the paste', async () => (await value(tab, 'Text1_0')).startsWith('12.5'));
    await press(tab, 'Command1', 'Text1_2', '17190');
  }));

  await t.test('a million pasted characters, then a click, are answered', () =>
    onPage(browser, server, async ({tab}) => {
      const {page} = tab;
      const long = 'あ'.repeat(1000000);
      await pasteInto(tab, 'Text1_0', long);
      await until('the long paste', async () =>
        (await page.$eval('#Text1_0', (e) => e.value.length)) === long.length, kLongMs);
      await page.evaluate(() => { document.getElementById('Text1_2').value = ''; });
      await tab.click('#Command1');
      await until('the answer', async () => (await value(tab, 'Text1_2')) === failures.TypeMismatch, kLongMs);
      // The read field is untouched, and takes a short text again.
      assert.equal(await page.$eval('#Text1_0', (e) => e.value.length), long.length);
      await typeInto(tab, 'Text1_0', '100');
    }));

  await t.test('the accessibility tree: fields named by their labels, the result announced', () =>
    onPage(browser, server, async ({tab}) => {
      const {page} = tab;
      await typeInto(tab, 'Text1_0', '25');
      await press(tab, 'Command1', 'Text1_2', '11460');
      const tree = await page.accessibility.snapshot({interestingOnly: false});
      const nodes = [];
      const walk = (node) => { nodes.push(node); (node.children || []).forEach(walk); };
      walk(tree);
      for (const c of form1.controls.filter((x) => x.kind === 'TextBox')) {
        assert.ok(nodes.some((n) => n.role === 'textbox' && n.name === label(c.index)),
            `no text box named ${label(c.index)}`);
        // A caption is its field's name only: as text of its own, a screen
        // reader's browse mode stops on it and reads the field without it.
        assert.ok(!nodes.some((n) => n.role !== 'textbox' && n.name === label(c.index)),
            `${label(c.index)} is in the tree on its own`);
      }
      for (const c of form1.controls.filter((x) => x.kind === 'PushButton')) {
        assert.ok(nodes.some((n) => n.role === 'button' && n.name === c.text), c.text);
      }
      // The live region has no role, which browse mode would read as a bare
      // word ("status bar"); the title names the page and its heading only.
      assert.ok(!nodes.some((n) => n.role === 'status'), 'a status bar');
      assert.ok(nodes.some((n) => n.role === 'StaticText' && n.name === `${label(2)} 11460`),
          'no announcement');
      const text = ['StaticText', 'InlineTextBox'];
      assert.deepEqual(nodes.filter((n) => n.name === form1.title && !text.includes(n.role))
          .map((n) => n.role).sort(), ['RootWebArea', 'heading']);
      assert.equal(await page.$eval('[aria-live]', (e) => e.getAttribute('aria-live')), 'polite');
      // The same press again gives a text that differs, by its end only.
      await press(tab, 'Command1', 'Text1_2', '11460');
      const twice = [await announced(tab)];
      await press(tab, 'Command1', 'Text1_2', '11460');
      twice.push(await announced(tab));
      assert.notEqual(twice[0], twice[1]);
      assert.equal(twice[0].trimEnd(), twice[1].trimEnd());
    }));

  await t.test('a press before the module is ready is answered once it is', () =>
    withNewTab(browser, async (early) => {
      // The module is made from an animation frame: hold that frame back.
      await early.page.evaluateOnNewDocument(() => {
        const held = [];
        window.requestAnimationFrame = (callback) => held.push(callback);
        window.releaseFrames = () => held.splice(0).forEach((callback) => callback(0));
      });
      await early.goto(server.url);
      await early.click('#Command2');
      assert.equal(await value(early, 'Text1_0'), '100');
      await early.evaluate(() => window.releaseFrames());
      await until('the held press', async () => (await value(early, 'Text1_0')) === '50');
    }));

  await t.test('on a CPU slowed twentyfold, every press is answered once, however early', async (t) => {
    // Where Command2 will be painted: presses go there from the start of
    // the load, without waiting for anything on the page.
    const box = await onPage(browser, server, ({tab}) => tab.page.$eval('#Command2', (e) => {
      const r = e.getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    }));
    await withNewTab(browser, async (slow) => {
      await slow.page.setViewport(kDesktop);
      await countWrites(slow);
      const session = await slow.page.createCDPSession();
      await session.send('Emulation.setCPUThrottlingRate', {rate: 20});
      let done = false;
      const loaded = slow.page.goto(server.url, {waitUntil: 'load', timeout: kLongMs})
          .finally(() => { done = true; });
      let presses = 0;
      while (!done) {
        await slow.page.mouse.click(box.x, box.y);
        presses += 1;
        await new Promise((resolve) => setTimeout(resolve, kPollMs));
      }
      await loaded;
      await session.send('Emulation.setCPUThrottlingRate', {rate: 1});
      const hits = await slow.evaluate(() => window.hits);
      assert.ok(hits > 0, 'no press reached Command2');
      await until('every press answered', async () => (await writes(slow)) >= hits, kLongMs);
      const beforeScript = await slow.evaluate(() => window.pressesBeforeScript);
      // A last press answered: none of the early ones is answered again.
      await press(slow, 'Command1', 'Text1_2', '5730');
      assert.equal(await writes(slow), hits);
      t.diagnostic(`${hits} of ${presses} presses during the load reached Command2, ` +
          `${beforeScript} of them before the page's script ran`);
      await session.detach();
    });
  });

  await t.test('the module\'s compile refused: the page says so, the focus still starts in the top field', () =>
    withPage(browser, server.url, {before: (tab) => tab.page.evaluateOnNewDocument(() => {
      WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError('refused by the test'));
    })}, async ({tab, seen}) => {
      await until('the message', async () => (await needsMessage(tab)).length > 0);
      const [message] = await needsMessage(tab);
      assert.equal(message.text, form1.page.needsWebAssembly);
      await startFocus(tab);
      assert.deepEqual(seen.errors, []);
    }));

  await t.test('without JavaScript the page says so, and shows its fields', () =>
    withNewTab(browser, async (off) => {
      await off.page.setJavaScriptEnabled(false);
      await off.goto(server.url);
      const messages = await needsMessage(off);
      assert.equal(messages.length, 1, JSON.stringify(messages));
      assert.equal(messages[0].text, form1.page.needsJavaScript);
      assert.ok(messages[0].height > 0 && messages[0].gap >= 0 && messages[0].gap <= 2 * 8, JSON.stringify(messages[0]));
      assert.deepEqual(await off.page.$$eval('input', (inputs) => inputs.map((e) => e.value)),
          form1.controls.filter((c) => c.kind === 'TextBox').map((c) => c.text));
      // A screen reader reads it.
      const tree = await off.page.accessibility.snapshot();
      assert.ok(JSON.stringify(tree).includes(form1.page.needsJavaScript));
      await (await off.page.$('body')).screenshot({path: screenshot('no-javascript')});
    }));

  await t.test('opened from file:// it works as well', () =>
    withPage(browser, `file://${path.resolve(pagePath)}`, {}, async ({tab, seen}) => {
      await ready(tab);
      await press(tab, 'Command2', 'Text1_0', '50');
      assert.deepEqual(await tab.evaluate(() => window.violations), []);
      assert.deepEqual(seen.errors, []);
      assert.equal(seen.requests.length, 1);
    }));
}

// What Chromium and Firefox show on other screens, and while the page is
// still loading.
async function otherScreens(t, browser, server) {
  await t.test('presses while the page is still loading are each answered once', () =>
    withNewTab(browser, async (tab) => {
      await countWrites(tab);
      const loaded = tab.page.goto(server.heldUrl, {waitUntil: 'load'});
      await until('the buttons', () => tab.evaluate(() => document.getElementById('Command2') !== null)
          .catch(() => false));
      const kPresses = 3;
      for (let i = 0; i < kPresses; ++i) await tab.click('#Command2');
      assert.deepEqual(await tab.evaluate(() => [window.pressesBeforeScript, window.fieldWrites.length]), [kPresses, 0]);
      server.release();
      await loaded;
      await until('the held presses', async () => (await writes(tab)) >= kPresses);
      // Text1_0 holds the held presses' "50". A press answered after them
      // shows that none of them is answered again.
      await press(tab, 'Command1', 'Text1_2', '5730');
      assert.equal(await writes(tab), kPresses);
      // And a press now, once.
      await tab.click('#Command2');
      await until('the press', async () => (await writes(tab)) > kPresses);
      await press(tab, 'Command1', 'Text1_2', '5730');
      assert.equal(await writes(tab), kPresses + 1);
    }));

  const phone = {width: 360, height: 740, deviceScaleFactor: 2};
  const touch = engine === 'chromium' ? {isMobile: true, hasTouch: true} : {};
  for (const [name, viewport, coarse] of [
    ['a 360 px phone', {...phone, ...touch}, engine === 'chromium'],
    ['400 % zoom (320 CSS px)', {width: 320, height: 256, deviceScaleFactor: 4}, false],
    ['a viewport one pixel narrower than the window', {width: 425, height: 400}, false],
  ]) {
    await t.test(`on ${name}: one column, in order, the full width, no sideways scrolling`, () =>
      onPage(browser, server, async ({tab}) => {
        await checkColumn(tab, {coarse});
        await checkCaptionsWhole(tab);
        await typeInto(tab, 'Text1_0', '25');
        await press(tab, 'Command1', 'Text1_2', '11460');
        await tab.page.screenshot({path: screenshot(`width-${viewport.width}`), fullPage: true});
      }, {viewport}));
  }
  await t.test('where the window just fits, its geometry to the pixel', () =>
    onPage(browser, server, ({tab}) => checkBoxes(tab), {viewport: {width: 426, height: 400}}));
}

// What Chromium and Firefox can be set to: a minimum font size, no
// WebAssembly, no JavaScript (Firefox; Chromium's is set on its tab), no
// Japanese face. One browser for each.
async function settings(t, server) {
  const minimum = engine === 'chromium'
    ? {webkit: {webprefs: {minimum_font_size: kMinimumFontPx, minimum_logical_font_size: kMinimumFontPx}}}
    : {'font.minimum-size.ja': kMinimumFontPx, 'font.minimum-size.x-western': kMinimumFontPx};
  await t.test(`in ${engine} with a minimum font size`, (t) => withBrowser(() => ({prefs: minimum}), (browser) =>
    t.test(`at a minimum font size of ${kMinimumFontPx} px every caption is whole, clear of the fields`, () =>
      onPage(browser, server, async ({tab}) => {
        const captions = await checkCaptionsWhole(tab);
        // The setting took: the top caption no longer fits one line.
        assert.ok(captions.find((c) => c.id === 'Label1_0').lines.length >= 2, JSON.stringify(captions));
        // Its last character, the "）", is on the screen and is the caption's.
        const last = await tab.evaluate(() => {
          const e = document.getElementById('Label1_0');
          const range = document.createRange();
          range.setStart(e.firstChild, e.firstChild.length - 1);
          range.setEnd(e.firstChild, e.firstChild.length);
          const r = range.getBoundingClientRect();
          const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
          return [range.toString(), hit && hit.id];
        });
        assert.deepEqual(last, ['）', 'Label1_0']);
        await tab.screenshot('.window', screenshot('minimum-font'));
      }))));

  const noWasm = engine === 'chromium' ? {args: ['--js-flags=--jitless']} : {prefs: {'javascript.options.wasm': false}};
  await t.test(`in ${engine} without WebAssembly`, (t) => withBrowser(() => noWasm, (browser) =>
    t.test('without WebAssembly the page says so, the focus starts in the top field, the fields keep their texts', () =>
      withPage(browser, server.url, {viewport: kDesktop}, async ({tab, seen}) => {
        assert.equal(await tab.evaluate(() => typeof WebAssembly), 'undefined');
        await until('the message', async () => (await needsMessage(tab)).length > 0);
        const [message] = await needsMessage(tab);
        assert.equal(message.text, form1.page.needsWebAssembly);
        assert.equal(message.role, 'alert');
        await startFocus(tab);
        if (engine === 'chromium') {
          // A screen reader is given it.
          const tree = await tab.page.accessibility.snapshot();
          assert.ok(JSON.stringify(tree).includes(form1.page.needsWebAssembly), JSON.stringify(tree));
        }
        assert.ok(message.height > 0 && message.gap >= 0 && message.gap <= 2 * 8, JSON.stringify(message));
        assert.deepEqual(await tab.evaluate(() => {
          const e = document.activeElement;
          return [e.id, e.selectionStart, e.selectionEnd];
        }), [form1.focusOrder[0], 0, control(form1.focusOrder[0]).text.length]);
        await tab.click('#Command2');
        assert.deepEqual(await values(tab), form1.controls.filter((c) => c.kind === 'TextBox').map((c) => c.text));
        assert.deepEqual(seen.errors, []);
        await tab.page.screenshot({path: screenshot('no-webassembly')});
      }))));

  if (engine === 'firefox') {
    await t.test('in firefox without JavaScript', (t) =>
      withBrowser(() => ({prefs: {'javascript.enabled': false}}), (browser) =>
        t.test('without JavaScript the page says so, and shows its fields', () =>
          withNewTab(browser, async (off) => {
            await off.goto(server.url);
            const messages = await needsMessage(off);
            assert.equal(messages.length, 1, JSON.stringify(messages));
            assert.equal(messages[0].text, form1.page.needsJavaScript);
            assert.ok(messages[0].height > 0 && messages[0].gap >= 0 && messages[0].gap <= 2 * 8,
                JSON.stringify(messages[0]));
            assert.deepEqual(await values(off), form1.controls.filter((c) => c.kind === 'TextBox').map((c) => c.text));
            await off.page.screenshot({path: screenshot('no-javascript')});
          }))));
  }

  const dark = colourSettings({dark: true});
  await t.test(`in ${engine} with a dark colour scheme`, (t) => withBrowser(() => dark.options, async (browser) => {
    const onDarkPage = (body, options) => onPage(browser, server, body, {before: dark.before, ...options});
    await t.test('the page wholly dark: every text at least 4.5:1, every border and focus ring 3:1', (t) =>
      onDarkPage(async ({tab}) => {
        await checkColours(t, tab, {dark: true});
        assert.equal(await darkRulesChangeThePicture(tab), true);
        await tab.page.reload({waitUntil: 'load'});
        await settled(tab);
        await tab.page.screenshot({path: screenshot('dark')});
      }));
    await t.test('the same geometry, nothing over another, nothing cut', () => onDarkPage(async ({tab}) => {
      await checkBoxes(tab);
      await checkTextsWhole(tab);
      await checkCaptionsWhole(tab);
    }));
    await t.test('on a 360 px phone: one column, dark', (t) => onDarkPage(async ({tab}) => {
      await checkColumn(tab);
      await checkColours(t, tab, {dark: true});
      await tab.page.screenshot({path: screenshot('dark-width-360'), fullPage: true});
    }, {viewport: {width: 360, height: 640}}));
    await t.test('printed without backgrounds: one page, black on white', () =>
      onDarkPage(({tab}) => checkPrint(tab, {background: false, name: 'dark-print'})));
  }));

  for (const scheme of ['light', 'dark']) {
    const forced = colourSettings({dark: scheme === 'dark', forced: true});
    await t.test(`in ${engine} with forced colours and a ${scheme} scheme`, (t) => withBrowser(() => forced.options, (browser) =>
      t.test('forced colours win: every colour the system\'s', () =>
        onPage(browser, server, async ({tab}) => {
          await checkForcedColours(tab);
          await checkBoxes(tab);
          await tab.screenshot('.window', screenshot(`forced-colours-${scheme}`));
        }, {before: forced.before}))));
  }

  if (engine === 'firefox') {
    for (const percent of [150, 200]) {
      // Firefox's text-only zoom, as the system's text scale sets it: every
      // font size scaled, and the em of media queries, the viewport not.
      const zoom = {prefs: {'ui.textScaleFactor': percent, 'browser.display.os-zoom-behavior': 2}};
      const scale = percent / 100;
      await t.test(`in firefox at ${percent} % text-only zoom`, (t) => withBrowser(() => zoom, async (browser) => {
        await t.test('where the window fits, it grows with its text, nothing over another, nothing cut', () =>
          onPage(browser, server, async ({tab}) => {
            const boxes = await tab.evaluate(() => {
              const c = document.querySelector('.client').getBoundingClientRect();
              return {fontSize: getComputedStyle(document.querySelector('.client')).fontSize,
                title: document.querySelector('.title-bar').getBoundingClientRect().width, client: c.width,
                controls: [...document.querySelectorAll('.client > *')].map((e) => {
                  const r = e.getBoundingClientRect();
                  return {id: e.id, left: r.left - c.left, top: r.top - c.top, width: r.width, height: r.height};
                })};
            });
            assert.equal(boxes.fontSize, `${form1.fontPointSize * 96 / 72 * scale}px`);
            assert.equal(boxes.title, boxes.client);
            for (const box of boxes.controls) {
              for (const side of ['left', 'top', 'width', 'height']) {
                const wanted = control(box.id).pixels[side] * scale;
                assert.ok(Math.abs(box[side] - wanted) < 0.05, `${box.id} ${side} ${box[side]}, not ${wanted}`);
              }
            }
            await checkTextsWhole(tab);
            await checkCaptionsWhole(tab);
            await typeInto(tab, 'Text1_0', '10');
            await press(tab, 'Command1', 'Text1_2', '19034.65');
            await checkTextsWhole(tab);
            await tab.screenshot('.window', screenshot(`text-zoom-${percent}`));
          }, {viewport: {width: 1000, height: 600}}));
        await t.test('where it does not, one column, nothing cut', () => onPage(browser, server, async ({tab}) => {
          await checkColumn(tab);
          await checkTextsWhole(tab);
          await checkCaptionsWhole(tab);
          await tab.page.screenshot({path: screenshot(`text-zoom-${percent}-column`), fullPage: true});
        }, {viewport: {width: Math.floor(kWindowWidthPx * scale) - 1, height: 600}}));
      }));
    }
  }

  // A fontconfig that knows one Latin face and no Japanese one.
  const noJapanese = (profile) => {
    const conf = path.join(profile, 'fonts.conf');
    fs.writeFileSync(conf, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>${profile}/fontconfig</cachedir></fontconfig>
`);
    return {env: {FONTCONFIG_FILE: conf}};
  };
  await t.test(`in ${engine} on a machine with no Japanese face`, (t) => withBrowser(noJapanese, (browser) =>
    t.test('on a machine with no Japanese face, the page\'s own face shows every caption', () =>
      onPage(browser, server, async ({tab}) => {
        const widths = await captionWidths(tab);
        assert.notEqual(widths.machine, widths.page, JSON.stringify(widths));
        assert.equal(widths.shown, widths.page, JSON.stringify(widths));
        await checkCaptionsWhole(tab);
        await press(tab, 'Command1', 'Text1_2', '0');
        await tab.screenshot('.window', screenshot('no-japanese-face'));
      }))));
}
