// The page as a person uses it, in headless Chromium driven by puppeteer-core:
// its layout against the description, the opening texts and focus, the
// commands by real clicks and key presses, typing, an input method's
// composition, pastes, what a screen reader is given, and that it loads and
// stores nothing. Prints one line per check and "N passed, N failed".
//   node page_test.js PAGE FORM1-JSON SCREENSHOT-FILE
// Needs: chromium, python3 (its http.server serves the page), and
// puppeteer-core where NODE_PATH points.
'use strict';
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pagePath, form1Path, screenshotPath] = process.argv.slice(2);
const form1 = JSON.parse(fs.readFileSync(form1Path, 'utf8'));
const control = (id) => form1.controls.find((c) => c.id === id);
const failures = form1.failures;
const label = (field) => form1.controls.find((c) => c.kind === 'Label' && c.index === field).text;

// Bounded polls; never a fixed sleep.
const kPollMs = 20;
const kWaitMs = 10000;
// A million characters pasted and computed on: a hang check that holds on
// two busy cores, not a measure of speed (bench/ measures it).
const kLongPasteMs = 60000;
async function until(what, condition, limit = kWaitMs) {
  const end = Date.now() + limit;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

// The static server, on a free port of this machine; its access log is its
// standard error.
async function startServer(folder) {
  const server = childProcess.spawn(
      'python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
      {stdio: ['ignore', 'pipe', 'pipe']});
  let out = '';
  let log = '';
  server.stdout.on('data', (data) => { out += data; });
  server.stderr.on('data', (data) => { log += data; });
  const port = await until('the server', () => (out.match(/port (\d+)/) || [])[1]);
  return {
    url: `http://127.0.0.1:${port}/${path.basename(pagePath)}`,
    requests: () => log.split('\n').filter((line) => /"[A-Z]+ /.test(line)),
    stop: () => new Promise((resolve) => {
      server.once('exit', resolve);
      server.kill();
    }),
  };
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name}`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').join('\n     ')}`);
  }
}

// A page opened afresh, with what it reports recorded: its requests, its
// policy violations and its errors.
async function open(browser, url) {
  const page = await browser.newPage();
  const seen = {requests: [], errors: []};
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation',
        (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  await page.goto(url, {waitUntil: 'load'});
  await ready(page);
  return {page, seen};
}

// The module answers: a press of Command2 on the opening texts gives 50.
async function ready(page) {
  await until('the page', () => page.evaluate(() => typeof loadDecayModule === 'function'));
}
const value = (page, id) => page.$eval(`#${id}`, (e) => e.value);
const values = (page) => page.$$eval('input', (inputs) => inputs.map((e) => e.value));
const announced = (page) => page.$eval('[aria-live]', (e) => e.textContent);
// The text announced for a result: every other one ends in a no-break
// space, so that a screen reader speaks the same result twice.
const announcedAs = (text, announcement) =>
  assert.ok(announcement === text || announcement === `${text}\u00a0`,
      `announced ${JSON.stringify(announcement)}, not ${JSON.stringify(text)}`);

// Replaces a field's text as a person does: a click in it, Ctrl+A, typing.
async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  if (text === '') {
    await page.keyboard.press('Backspace');
  } else {
    await page.keyboard.type(text);
  }
  assert.equal(await value(page, id), text);
}

// Clicks a button and waits for the output field to change to `expected`,
// which starts with its caret.
async function press(page, buttonId, outputId, expected) {
  const before = await values(page);
  await page.evaluate((id) => { document.getElementById(id).value = '\u0000'; }, outputId);
  before[control(outputId).index] = '\u0000';
  await page.click(`#${buttonId}`);
  await until(`${buttonId} to write ${outputId}`,
      async () => (await value(page, outputId)) !== '\u0000');
  assert.equal(await value(page, outputId), expected);
  const after = await values(page);
  for (let field = 0; field < after.length; ++field) {
    if (field !== control(outputId).index) assert.equal(after[field], before[field], `field ${field}`);
  }
  assert.deepEqual(await page.$eval(`#${outputId}`, (e) => [e.selectionStart, e.selectionEnd]), [0, 0]);
  announcedAs(`${label(control(outputId).index)} ${expected}`, await announced(page));
}

async function pasteInto(page, id, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(`#${id}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Control');
}

async function main() {
  const page0 = pagePath;
  const server = await startServer(path.dirname(page0));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'decay-web-test-'));
  // Chromium's profile, and anything it would keep in the home folder, in a
  // temporary folder removed at the end. Its sandbox needs a user other than root.
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.DECAY_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      userDataDir: path.join(profile, 'profile'),
      args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run',
        '--no-default-browser-check', '--disable-background-networking', '--disable-sync',
        '--lang=ja'],
      env: {...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile},
    });
  } catch (error) {
    // Nothing may outlive a browser that did not start.
    await server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  try {
    const origin = new URL(server.url).origin;
    await browser.defaultBrowserContext().overridePermissions(origin,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const {page, seen} = await open(browser, server.url);
    await page.setViewport({width: 640, height: 360});

    await check('one request, to the page, and no policy violation while loading', async () => {
      await press(page, 'Command2', 'Text1_0', '50');
      await page.evaluate(() => { document.getElementById('Text1_0').value = '100'; });
      assert.deepEqual(seen.requests, [server.url]);
      const logged = server.requests();
      assert.equal(logged.length, 1, logged.join('\n'));
      assert.match(logged[0], /"GET \/decay-calc\.html /);
      assert.deepEqual(await page.evaluate(() => window.violations), []);
      assert.deepEqual(seen.errors, []);
    });

    await check('title and the client area', async () => {
      assert.equal(await page.title(), form1.title);
      assert.equal(await page.$eval('h1', (e) => e.textContent), form1.title);
      assert.equal(await page.$eval('h1', (e) => e.tabIndex), -1);
      const client = await page.$eval('.client', (e) => e.getBoundingClientRect().toJSON());
      const pixels = (twips) => Math.round(twips * 96 / form1.twipsPerInch);
      assert.equal(client.width, pixels(form1.clientSize.width));
      assert.equal(client.height, pixels(form1.clientSize.height));
    });

    await check('the eight controls at their places, with their texts and font', async () => {
      const boxes = await page.$$eval('.client > *', (elements) => elements.map((e) => {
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
    });

    await check('the screenshot, of the page with the window at its size', async () => {
      const window = await page.$('.window');
      await window.screenshot({path: screenshotPath});
      const png = fs.readFileSync(screenshotPath);
      const box = await window.boundingBox();
      assert.equal(png.readUInt32BE(16), Math.round(box.width));
      assert.equal(png.readUInt32BE(20), Math.round(box.height));
      // The client area and the window's one-pixel border.
      assert.equal(Math.round(box.width), Math.round(form1.clientSize.width * 96 / form1.twipsPerInch) + 2);
    });

    await check('at start the top field has the focus, its text selected', async () => {
      const fresh = await open(browser, server.url);
      // It gets the focus once the page has loaded and drawn a frame since.
      await until('the start focus', () => fresh.page.evaluate(
          (id) => document.activeElement.id === id, form1.focusOrder[0]));
      const focus = await fresh.page.evaluate(() => {
        const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd];
      });
      assert.deepEqual(focus, [form1.focusOrder[0], 0, control(form1.focusOrder[0]).text.length]);
      // Typing replaces the selected text.
      await fresh.page.keyboard.type('25');
      assert.equal(await value(fresh.page, 'Text1_0'), '25');
      await fresh.page.close();
    });

    await check('Tab and Shift+Tab follow the focus order', async () => {
      await page.focus(`#${form1.focusOrder[0]}`);
      const order = [form1.focusOrder[0]];
      for (let i = 1; i < form1.focusOrder.length; ++i) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(order, form1.focusOrder);
      const back = [order.at(-1)];
      for (let i = 1; i < form1.focusOrder.length; ++i) {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        back.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(back, [...form1.focusOrder].reverse());
    });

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
      await check(`${button} on ${JSON.stringify(typed)} writes "${expected}"`, async () => {
        for (const [id, text] of Object.entries(typed)) await typeInto(page, id, text);
        await press(page, button, output, expected);
      });
    }

    await check('Enter in a field runs nothing', async () => {
      await typeInto(page, 'Text1_0', '25');
      await typeInto(page, 'Text1_2', '7');
      const before = [await values(page), await announced(page)];
      for (const id of ['Text1_0', 'Text1_1', 'Text1_2']) {
        await page.focus(`#${id}`);
        await page.keyboard.press('Enter');
      }
      // A press that is answered shows that the Enters before it were not.
      await press(page, 'Command2', 'Text1_0', '99.91536');
      assert.deepEqual(before[0].slice(1), (await values(page)).slice(1));
      assert.notEqual(before[1], await announced(page));
    });

    await check('Enter and Space press the focused button, which keeps the focus', async () => {
      for (const [key, amount, expected] of [['Enter', '50', '5730'], ['Space', '25', '11460']]) {
        await typeInto(page, 'Text1_0', amount);
        await page.evaluate(() => { document.getElementById('Text1_2').value = ''; });
        await page.focus('#Command1');
        await page.keyboard.press(key);
        await until(`${key} on Command1`, async () => (await value(page, 'Text1_2')) === expected);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1');
      }
    });

    await check('full-width digits typed count as ASCII', async () => {
      await typeInto(page, 'Text1_0', '１２．５');
      await typeInto(page, 'Text1_1', '5730');
      await press(page, 'Command1', 'Text1_2', '17190');
    });

    await check("an input method's composition, committed", async () => {
      const session = await page.createCDPSession();
      await page.click('#Text1_0');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.press('Backspace');
      for (const text of ['２', '２５']) {
        await session.send('Input.imeSetComposition',
            {text, selectionStart: text.length, selectionEnd: text.length});
      }
      await session.send('Input.insertText', {text: '２５'});
      await session.detach();
      assert.equal(await value(page, 'Text1_0'), '２５');
      await press(page, 'Command1', 'Text1_2', '11460');
    });

    await check('a pasted "12.5\\r\\n" reads as 12.5', async () => {
      await pasteInto(page, 'Text1_0', '12.5\r\n');
      await until('the paste', async () => (await value(page, 'Text1_0')).startsWith('12.5'));
      await press(page, 'Command1', 'Text1_2', '17190');
    });

    await check('a million pasted characters, then a click, are answered', async () => {
      const long = 'あ'.repeat(1000000);
      await pasteInto(page, 'Text1_0', long);
      await until('the long paste', async () =>
        (await page.$eval('#Text1_0', (e) => e.value.length)) === long.length, kLongPasteMs);
      await page.evaluate(() => { document.getElementById('Text1_2').value = ''; });
      await page.click('#Command1');
      await until('the answer', async () => (await value(page, 'Text1_2')) === failures.TypeMismatch,
          kLongPasteMs);
      // The read field is untouched.
      assert.equal(await page.$eval('#Text1_0', (e) => e.value.length), long.length);
      await typeInto(page, 'Text1_0', '100');
    });

    await check('the accessibility tree: fields named by their labels, the result announced', async () => {
      await typeInto(page, 'Text1_0', '25');
      await press(page, 'Command1', 'Text1_2', '11460');
      const tree = await page.accessibility.snapshot({interestingOnly: false});
      const nodes = [];
      const walk = (node) => { nodes.push(node); (node.children || []).forEach(walk); };
      walk(tree);
      for (const c of form1.controls.filter((x) => x.kind === 'TextBox')) {
        assert.ok(nodes.some((n) => n.role === 'textbox' && n.name === label(c.index)),
            `no text box named ${label(c.index)}`);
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
      await press(page, 'Command1', 'Text1_2', '11460');
      const twice = [await announced(page)];
      await press(page, 'Command1', 'Text1_2', '11460');
      twice.push(await announced(page));
      assert.notEqual(twice[0], twice[1]);
      assert.equal(twice[0].trimEnd(), twice[1].trimEnd());
    });

    await check('a press before the module is ready is answered once it is', async () => {
      const early = await browser.newPage();
      // The module is made from an animation frame: hold that frame back.
      await early.evaluateOnNewDocument(() => {
        const held = [];
        window.requestAnimationFrame = (callback) => held.push(callback);
        window.releaseFrames = () => held.splice(0).forEach((callback) => callback(0));
      });
      await early.goto(server.url, {waitUntil: 'load'});
      await early.click('#Command2');
      assert.equal(await value(early, 'Text1_0'), '100');
      await early.evaluate(() => window.releaseFrames());
      await until('the held press', async () => (await value(early, 'Text1_0')) === '50');
      await early.close();
    });

    await check('nothing stored, and an injected inline script is refused', async () => {
      assert.equal(await page.evaluate(() => document.cookie), '');
      assert.equal(await page.evaluate(() => localStorage.length + sessionStorage.length), 0);
      assert.deepEqual(await page.evaluate(() => window.violations), []);
      await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.append(script);
      });
      await until('the violation', () => page.evaluate(() => window.violations.length > 0));
      assert.equal(await page.evaluate(() => window.injected), undefined);
      assert.match((await page.evaluate(() => window.violations))[0], /^script-src/);
    });

    await check('opened from file:// it works as well', async () => {
      const local = await open(browser, `file://${path.resolve(page0)}`);
      await press(local.page, 'Command2', 'Text1_0', '50');
      assert.deepEqual(await local.page.evaluate(() => window.violations), []);
      assert.deepEqual(local.seen.errors, []);
      assert.equal(local.seen.requests.length, 1);
      await local.page.close();
    });
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const passed = results.filter((ok) => ok).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exitCode = passed === results.length ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
