// The page's hosted copy (window/web/hosted_copy.js) as a phone's browser
// meets it, served over 127.0.0.1 by Python's http.server from a folder of
// its own, on node's test runner: one named subtest per behaviour, each on a
// server and so an origin of its own, which no worker has seen. In Chromium:
// no installability error and the manifest's names, the worker active with
// exactly the copy's files in its cache, a reload with the server stopped
// served from that cache and computing, and the next release (NEXT-DIR, the
// same copy made for another release) taking over and leaving only its own
// cache. In every engine (WebKitGTK on the X server in DISPLAY): the copy
// loads and computes. Each load is watched for policy violations.
//   node hosted_test.js ENGINE HOSTED-DIR NEXT-DIR FORM1-JSON
// Needs: python3, the engine's program (browsers.js), and puppeteer-core
// where NODE_PATH points.
'use strict';
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {test} = require('node:test');
const {launch, removeProfile} = require('./browsers');
const {until: pollUntil} = require('./polls');

const [engine, hostedDir, nextDir, form1Path] = process.argv.slice(2);
const form1 = JSON.parse(fs.readFileSync(form1Path, 'utf8'));
const kWorker = 'service-worker.js';
// What the worker caches: every file of the copy but the worker itself.
const cachedFiles = fs.readdirSync(hostedDir).filter((name) => name !== kWorker).sort();

// Bounded polls (polls.js), and how long they wait unless told.
const kWaitMs = 15000;
const until = (what, condition, limit = kWaitMs) => pollUntil(what, condition, limit);

// python3 -m http.server on a free port of 127.0.0.1, serving a copy of DIR;
// put(DIR) replaces what it serves, stop() ends it. Each copy's files are
// dated a day after the last's: http.server answers 304, not modified, where
// a file is no newer, to the second, than the browser's copy, and a next
// release put there in the same second would look unchanged.
const kFirstDate = Date.UTC(2027, 0, 1) / 1000;
const kDaySeconds = 86400;
async function startServer(dir) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'decay-hosted-'));
  let date = kFirstDate;
  const put = (from) => {
    for (const name of fs.readdirSync(root)) fs.rmSync(path.join(root, name));
    for (const name of fs.readdirSync(from)) {
      fs.copyFileSync(path.join(from, name), path.join(root, name));
      fs.utimesSync(path.join(root, name), date, date);
    }
    date += kDaySeconds;
  };
  put(dir);
  const server = childProcess.spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
    '--directory', root], {stdio: ['ignore', 'pipe', 'pipe']});
  const ended = new Promise((resolve) => server.once('exit', resolve));
  let output = '';
  server.stdout.on('data', (data) => { output += data; });
  server.stderr.on('data', (data) => { output += data; });
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) server.kill();
    await ended;
  };
  try {
    const port = await until('the server', () => {
      if (server.exitCode !== null) throw new Error(`http.server ended:\n${output}`);
      return output.match(/Serving HTTP on \S+ port (\d+)/)?.[1];
    });
    return {
      url: `http://127.0.0.1:${port}/`, put, stop,
      async end() {
        await stop();
        fs.rmSync(root, {recursive: true, force: true});
      },
    };
  } catch (error) {
    await stop();
    fs.rmSync(root, {recursive: true, force: true});
    throw error;
  }
}

// BODY({tab, server, violations}) on a new tab, with DIR served; both end
// after, whatever BODY does. The policy's violations are gathered from each
// document (puppeteer's engines) and from Chromium's console, and none may
// come.
async function withServedTab(browser, dir, body) {
  const server = await startServer(dir);
  const tab = await browser.newTab();
  const logged = [];
  try {
    if (tab.page) {
      tab.page.on('console', (message) => logged.push(message.text()));
      await tab.page.evaluateOnNewDocument(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
      });
    }
    await body({tab, server});
    if (tab.page) {
      assert.deepEqual(await tab.evaluate(() => window.violations), [], 'policy violations');
      assert.deepEqual(logged.filter((text) => /Content.Security.Policy/i.test(text)), [],
          'the console reports the policy');
    }
  } finally {
    await tab.close();
    await server.end();
  }
}

const value = (tab, id) => tab.evaluate((i) => document.getElementById(i).value, id);
const outputOf = (command) => form1.commands.find((c) => c.name === command).output;
const buttonOf = (command) => form1.controls.find((c) => c.command === command).id;

// Both commands, typed and clicked as a person does.
const kComputations = [
  ['CalcElapsedTime', {Text1_0: '25', Text1_1: '5730'}, '11460'],
  ['CalcAmount', {Text1_1: '5730', Text1_2: '11460'}, '25'],
];
async function computes(tab) {
  await until('the page', () => tab.evaluate(() => typeof loadDecayModule === 'function'));
  for (const [command, inputs, expected] of kComputations) {
    for (const [id, text] of Object.entries(inputs)) {
      await tab.click(`#${id}`);
      await tab.keys('Control+KeyA');
      await tab.type(text);
      await until(`"${text}" in ${id}`, async () => (await value(tab, id)) === text);
    }
    const output = outputOf(command);
    await tab.evaluate((id) => { document.getElementById(id).value = ''; }, output);
    await tab.click(`#${buttonOf(command)}`);
    await until(`${command} to write ${output}`, async () => (await value(tab, output)) !== '');
    assert.equal(await value(tab, output), expected, command);
  }
}

// The worker in control of the tab, activated, and its caches' names.
const activeWorker = (tab) => until('the worker in control', () => tab.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  if (registration.active?.state !== 'activated' || !navigator.serviceWorker.controller) return null;
  return {script: registration.active.scriptURL, caches: await caches.keys()};
}));
// The files of each cache, as names beside the page.
const cachedNames = (tab) => tab.evaluate(async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
  }
  return found;
});
// The worker's text, as served.
const workerText = (dir) => fs.readFileSync(path.join(dir, kWorker), 'utf8');
const releaseOf = (dir) => JSON.parse(workerText(dir).match(/^const kRelease = (".*");$/m)[1]);

test(`the hosted copy in ${engine}`, {timeout: 240000}, async (t) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `decay-hosted-${engine}-`));
  const browser = await launch(engine, {profile});
  try {
    await t.test('it loads over 127.0.0.1 and computes', () => withServedTab(browser, hostedDir,
        async ({tab, server}) => {
          await tab.goto(server.url);
          assert.equal(await tab.evaluate(() => document.title), form1.title);
          await computes(tab);
        }));
    if (engine !== 'chromium') return;

    await t.test('Chromium finds it installable, with its names', () => withServedTab(browser,
        hostedDir, async ({tab, server}) => {
          await tab.goto(server.url);
          await activeWorker(tab);
          const cdp = await tab.page.createCDPSession();
          const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
          assert.deepEqual(installabilityErrors, []);
          const manifest = await cdp.send('Page.getAppManifest');
          assert.deepEqual(manifest.errors, []);
          assert.equal(manifest.url, `${server.url}manifest.webmanifest`);
          const data = JSON.parse(manifest.data);
          assert.equal(data.name, form1.title);
          assert.ok(form1.title.includes(`「${data.short_name}」`), data.short_name);
          assert.deepEqual(data.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
          await cdp.detach();
        }));

    await t.test('the worker is active and caches exactly the copy', () => withServedTab(browser,
        hostedDir, async ({tab, server}) => {
          await tab.goto(server.url);
          const worker = await activeWorker(tab);
          assert.equal(worker.script, `${server.url}${kWorker}`);
          const cached = await cachedNames(tab);
          assert.deepEqual(Object.keys(cached), [`decay-calc ${releaseOf(hostedDir)} ${server.url}`]);
          assert.deepEqual(Object.values(cached)[0], cachedFiles);
        }));

    await t.test('with the server stopped, a reload comes from the cache and computes', () =>
      withServedTab(browser, hostedDir, async ({tab, server}) => {
        await tab.goto(server.url);
        await activeWorker(tab);
        await server.stop();
        await tab.page.reload({waitUntil: 'load'});
        assert.equal(await tab.evaluate(() => document.title), form1.title);
        await computes(tab);
        // The page's own name, too, answered from the cache.
        await tab.goto(`${server.url}index.html`);
        await computes(tab);
      }));

    await t.test('the next release takes over and leaves only its own cache', () => withServedTab(
        browser, hostedDir, async ({tab, server}) => {
          assert.notEqual(releaseOf(nextDir), releaseOf(hostedDir));
          await tab.goto(server.url);
          await activeWorker(tab);
          server.put(nextDir);
          await tab.evaluate(async () => (await navigator.serviceWorker.ready).update());
          const next = `decay-calc ${releaseOf(nextDir)} ${server.url}`;
          await until('the next release\'s cache alone', async () => {
            const names = await tab.evaluate(() => caches.keys());
            return names.length === 1 && names[0] === next;
          });
          const cached = await cachedNames(tab);
          assert.deepEqual(cached, {[next]: cachedFiles});
          await tab.page.reload({waitUntil: 'load'});
          await computes(tab);
        }));
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});
