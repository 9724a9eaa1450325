// The three engines behind one small interface, for page_test.js: headless
// Chromium and Firefox ESR through puppeteer-core (the DevTools protocol and
// WebDriver BiDi), and WebKitGTK through WebKitWebDriver (classic W3C
// WebDriver), whose browser shows itself on the X server in DISPLAY.
//
//   const browser = await launch(ENGINE, {profile, prefs, env, args});
//   const tab = await browser.newTab();   // tab.goto, evaluate, click, type,
//                                         // keys, screenshot, close; tab.page
//                                         // is puppeteer's page, or null
//   await browser.close();
// An engine whose program is missing fails: nothing is skipped.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kPrograms = {
  chromium: process.env.DECAY_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.DECAY_FIREFOX || '/usr/bin/firefox-esr',
  webkit: process.env.DECAY_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
};
// Debian's WebKitGTK browser for automation, which WebKitWebDriver starts:
// in the library folder of the machine's architecture.
function miniBrowser() {
  for (const folder of fs.readdirSync('/usr/lib')) {
    const program = path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(program)) return program;
  }
  throw new Error('no webkit2gtk-4.1/MiniBrowser under /usr/lib (libwebkit2gtk-4.1-0)');
}
const kStartMs = 60000;
// The longest a WebDriver command may take, and a stopped driver to end.
const kCallMs = 60000;
const kEndMs = 5000;

// "Control+KeyA", "Shift+Tab", "Enter": modifiers held around the last key.
function splitKeys(combo) {
  const keys = combo.split('+');
  return {modifiers: keys.slice(0, -1), key: keys.at(-1)};
}

function puppeteerTab(page) {
  return {
    page,
    goto: (url) => page.goto(url, {waitUntil: 'load'}),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    type: (text) => page.keyboard.type(text),
    async keys(combo) {
      const {modifiers, key} = splitKeys(combo);
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      // WebDriver BiDi knows the space bar by its character only.
      await page.keyboard.press(key === 'Space' ? ' ' : key);
      for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
    },
    async screenshot(selector, file) {
      const element = await page.$(selector);
      const png = Buffer.from(await element.screenshot());
      if (file) fs.writeFileSync(file, png);
      return png;
    },
    close: () => page.close(),
  };
}

async function launchPuppeteer(engine, {profile, prefs = {}, env = {}, args = []}) {
  const home = {HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile};
  if (engine === 'chromium') {
    // Chromium's preferences (a minimum font size, say) are read from the
    // profile's Preferences file.
    const userDataDir = path.join(profile, 'chromium');
    fs.mkdirSync(path.join(userDataDir, 'Default'), {recursive: true});
    fs.writeFileSync(path.join(userDataDir, 'Default', 'Preferences'), JSON.stringify(prefs));
    return puppeteer.launch({
      executablePath: kPrograms.chromium,
      headless: true,
      userDataDir,
      args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run',
        '--no-default-browser-check', '--disable-background-networking', '--disable-sync',
        '--lang=ja', ...args],
      env: {...process.env, ...home, ...env},
      timeout: kStartMs,
    });
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: kPrograms.firefox,
    headless: true,
    userDataDir: path.join(profile, 'firefox'),
    extraPrefsFirefox: {'intl.accept_languages': 'ja', ...prefs},
    args,
    env: {...process.env, ...home, ...env},
    timeout: kStartMs,
  });
}

// A free port of this machine, for WebKitWebDriver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// W3C WebDriver's keys: https://www.w3.org/TR/webdriver2/#keyboard-actions
const kWebDriverKeys = {
  Control: '\uE009', Shift: '\uE008', Tab: '\uE004', Enter: '\uE007', Space: ' ',
  Backspace: '\uE003', Escape: '\uE00C',
};
const webDriverKey = (key) => kWebDriverKeys[key] || (key.startsWith('Key') ? key.slice(3).toLowerCase() : key);

async function launchWebKit({profile, env = {}}) {
  const port = await freePort();
  const driver = childProcess.spawn(kPrograms.webkit, [`--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile,
      XDG_DATA_HOME: profile, ...env},
  });
  let output = '';
  driver.stdout.on('data', (data) => { output += data; });
  driver.stderr.on('data', (data) => { output += data; });
  const ended = new Promise((resolve) => driver.once('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  async function call(method, route, body) {
    const response = await fetch(base + route, {
      method, headers: {'content-type': 'application/json'}, signal: AbortSignal.timeout(kCallMs),
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  // The driver is ready once it answers.
  const end = Date.now() + kStartMs;
  for (;;) {
    try {
      if ((await call('GET', '/status')).ready) break;
    } catch (error) {
      if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended:\n${output}`);
      if (Date.now() > end) throw new Error(`WebKitWebDriver did not answer:\n${output}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  // One session (WebKitWebDriver holds one at a time), and a window of it for
  // each tab, switched to before each of the tab's commands.
  const {sessionId} = await call('POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
  }}});
  const session = `/session/${sessionId}`;
  let unused = await call('GET', `${session}/window`);
  let current = unused;
  const windows = new Set();
  return {
    async newTab() {
      let handle = unused;
      unused = null;
      if (handle === null) handle = (await call('POST', `${session}/window/new`, {type: 'tab'})).handle;
      windows.add(handle);
      const to = async () => {
        if (current !== handle) await call('POST', `${session}/window`, {handle});
        current = handle;
      };
      const run = async (method, route, body) => {
        await to();
        return call(method, `${session}${route}`, body);
      };
      const find = async (selector) => Object.values(
          await run('POST', '/element', {using: 'css selector', value: selector}))[0];
      const keyActions = (actions) => run('POST', '/actions',
          {actions: [{type: 'key', id: 'keyboard', actions}]});
      return {
        page: null,
        goto: (url) => run('POST', '/url', {url}),
        evaluate: (fn, ...args) => run('POST', '/execute/sync',
            {script: `return (${fn}).apply(null, arguments);`, args}),
        click: async (selector) => run('POST', `/element/${await find(selector)}/click`, {}),
        type: (text) => keyActions([...text].flatMap((c) =>
          [{type: 'keyDown', value: c}, {type: 'keyUp', value: c}])),
        keys(combo) {
          const {modifiers, key} = splitKeys(combo);
          const held = modifiers.map(webDriverKey);
          return keyActions([...held.map((value) => ({type: 'keyDown', value})),
            {type: 'keyDown', value: webDriverKey(key)}, {type: 'keyUp', value: webDriverKey(key)},
            ...[...held].reverse().map((value) => ({type: 'keyUp', value}))]);
        },
        async screenshot(selector, file) {
          const png = Buffer.from(await run('GET', `/element/${await find(selector)}/screenshot`), 'base64');
          if (file) fs.writeFileSync(file, png);
          return png;
        },
        // The X server's whole screen, through ImageMagick's import.
        async screenshotScreen(file) {
          await to();
          childProcess.execFileSync('import', ['-window', 'root', file]);
        },
        async close() {
          // The session's last window stays, for the next tab.
          windows.delete(handle);
          if (windows.size === 0) {
            unused = handle;
            await run('POST', '/url', {url: 'about:blank'});
            return;
          }
          await run('DELETE', '/window');
          current = null;
        },
      };
    },
    // The driver ends, killed if it must be. Where the browser outlives it
    // (the driver lost), the browser's copies of the driver's output stay
    // open: this process stops reading them, so as not to wait on them.
    async close() {
      await call('DELETE', session).catch(() => {});
      driver.kill();
      const timer = setTimeout(() => driver.kill('SIGKILL'), kEndMs);
      await ended;
      clearTimeout(timer);
      driver.stdout.destroy();
      driver.stderr.destroy();
    },
  };
}

async function launch(engine, options) {
  if (!(engine in kPrograms)) throw new Error(`unknown engine ${engine}`);
  if (!fs.existsSync(kPrograms[engine])) {
    throw new Error(`${kPrograms[engine]} is missing (scripts/install-deps.sh web-test installs it)`);
  }
  if (engine === 'webkit') return launchWebKit(options);
  const browser = await launchPuppeteer(engine, options);
  return {
    puppeteer: browser,
    newTab: async () => puppeteerTab(await browser.newPage()),
    close: () => browser.close(),
  };
}

// A profile folder removed once its browser is closed. WebKitGTK's web
// processes outlive the end of its driver by a moment and may still write
// their shader cache there (ENOTEMPTY, Debian 13), so the removal is tried
// again for about 3 s.
function removeProfile(profile) {
  fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 50});
}

module.exports = {launch, removeProfile};
