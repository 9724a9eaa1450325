// Times the web page beside the same page with a stand-in for its module, in
// headless Chromium: from navigation to the first contentful paint, and to the
// answer of a press of Command2, made either as soon as the document is
// parsed (before anything is on the screen: the page answers it once its
// module is ready) or at the first contentful paint (the first moment a
// person could press it). Runs alternate between the two pages, each in a
// fresh browser context, and the medians are printed side by side with both
// files' sizes, raw and gzipped.
//   node web_page_bench.js PAGE STUB-PAGE [RUNS]
// Needs: chromium, and puppeteer-core where NODE_PATH points.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {recordFieldWrites} = require('../tests/web/field_writes');

const [pagePath, stubPath, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument || 15);
const kWaitMs = 30000;

async function timeOnce(browser, file, pressAtPaint) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The moment the page first writes Text1(0) is window.fieldWrites[0].
  await page.evaluateOnNewDocument(recordFieldWrites, 'Text1_0');
  await page.evaluateOnNewDocument((atPaint) => {
    const press = () => document.getElementById('Command2').click();
    if (atPaint) {
      new PerformanceObserver((entries, observer) => {
        if (entries.getEntriesByName('first-contentful-paint').length === 0) return;
        observer.disconnect();
        press();
      }).observe({type: 'paint', buffered: true});
    } else {
      document.addEventListener('DOMContentLoaded', press);
    }
  }, pressAtPaint);
  await page.goto(`file://${path.resolve(file)}`, {waitUntil: 'load'});
  await page.waitForFunction(() => window.fieldWrites.length > 0 &&
      performance.getEntriesByName('first-contentful-paint').length > 0, {timeout: kWaitMs, polling: 10});
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
    answer: window.fieldWrites[0],
    text: document.getElementById('Text1_0').value,
  }));
  await context.close();
  if (times.text !== '50') throw new Error(`${file}: Command2 wrote "${times.text}", not "50"`);
  return times;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'decay-web-bench-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.DECAY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(profile, 'profile'),
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run',
      '--disable-background-networking', '--disable-sync'],
    env: {...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile},
  });
  const samples = {page: [], stub: []};
  const pressedAtPaint = {page: [], stub: []};
  try {
    // One run of each first, untimed, to warm the browser.
    await timeOnce(browser, pagePath, false);
    await timeOnce(browser, stubPath, false);
    for (let i = 0; i < runs; ++i) {
      samples.page.push(await timeOnce(browser, pagePath, false));
      samples.stub.push(await timeOnce(browser, stubPath, false));
      pressedAtPaint.page.push(await timeOnce(browser, pagePath, true));
      pressedAtPaint.stub.push(await timeOnce(browser, stubPath, true));
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }

  const row = (name, page, stub, unit, digits) =>
    console.log(`${name.padEnd(34)}${page.toFixed(digits).padStart(10)}${stub.toFixed(digits).padStart(10)}` +
        `${(page / stub).toFixed(2).padStart(8)}  ${unit}`);
  console.log(`web page in headless Chromium, median of ${runs} runs each, from navigation`);
  console.log(`${''.padEnd(34)}${'page'.padStart(10)}${'stub'.padStart(10)}${'ratio'.padStart(8)}`);
  const rows = [['first contentful paint', samples, 'paint'],
    ['first answer, pressed when parsed', samples, 'answer'],
    ['first answer, pressed at paint', pressedAtPaint, 'answer']];
  for (const [name, from, key] of rows) {
    row(name, median(from.page.map((s) => s[key])), median(from.stub.map((s) => s[key])), 'ms', 1);
  }
  const sizes = (file) => {
    const bytes = fs.readFileSync(file);
    return [bytes.length, zlib.gzipSync(bytes, {level: 9}).length];
  };
  const [pageRaw, pageGzip] = sizes(pagePath);
  const [stubRaw, stubGzip] = sizes(stubPath);
  row('file size', pageRaw / 1000, stubRaw / 1000, 'kB', 1);
  row('file size, gzipped (level 9)', pageGzip / 1000, stubGzip / 1000, 'kB', 1);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
