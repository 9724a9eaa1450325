// Takes the picture of the page's window in headless Chromium, once the focus
// has come to the top field at start (scripts/screenshots.sh runs it).
// Usage: node scripts/web_screenshot.js PAGE PROFILE-DIR OUTPUT.png
// Needs puppeteer-core on NODE_PATH.
'use strict';
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');
const puppeteer = require('puppeteer-core');

const kWaitMs = 30000;

async function main([page, profile, output]) {
  fs.mkdirSync(profile, {recursive: true});
  const browser = await puppeteer.launch({
    executablePath: process.env.DECAY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run', '--lang=ja',
      '--disable-background-networking', '--hide-scrollbars'],
    timeout: kWaitMs,
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({width: 640, height: 400, deviceScaleFactor: 1});
    await tab.goto(pathToFileURL(path.resolve(page)).href, {waitUntil: 'load', timeout: kWaitMs});
    await tab.waitForFunction(() => {
      const client = document.querySelector('[data-start-focus]');
      return document.activeElement && document.activeElement.id === client.dataset.startFocus;
    }, {timeout: kWaitMs});
    const window = await tab.$('.window');
    await window.screenshot({path: output});
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(`web_screenshot.js: ${error.message}`);
  process.exit(1);
});
