// The page's hosted copy, a folder to publish on a web server, from which a
// phone installs it and uses it offline:
//   index.html             the page, with a link to its manifest and the
//                          registration of its service worker, sealed with
//                          the page's policy and the sources these need
//   manifest.webmanifest   the web app manifest: NAME and SHORT-NAME, the
//                          folder as its start and scope, and the icons
//   service-worker.js      the worker (service_worker.js), which caches
//                          exactly the files above and the icons, under a
//                          name of RELEASE and their digest
//   node hosted_copy.js UNSEALED-PAGE REGISTRATION WORKER NAME SHORT-NAME RELEASE OUT-DIR ICON...
// UNSEALED-PAGE is the page before its policy; each ICON is a square PNG
// already in OUT-DIR.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {seal} = require('./add_content_security_policy');

const [unsealed, registration, worker, name, shortName, release, out, ...icons] = process.argv.slice(2);
const insert = (text, before, what) => {
  if (!text.includes(before)) throw new Error(`${unsealed}: no ${before.trim()}`);
  return text.replace(before, `${what}${before}`);
};
let page = fs.readFileSync(unsealed, 'utf8');
page = insert(page, '<link rel="icon"', '<link rel="manifest" href="manifest.webmanifest">\n');
page = insert(page, '</body>', `<script>${fs.readFileSync(registration, 'utf8')}</script>\n`);
page = seal(page, unsealed, {scripts: 3, added: {
  'img-src': ["'self'"], 'manifest-src': ["'self'"], 'worker-src': ["'self'"],
}});

const iconEntry = (file) => {
  const png = fs.readFileSync(file);
  // IHDR, the first chunk: its width and height after the signature.
  const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
  if (path.dirname(path.resolve(file)) !== path.resolve(out) || width !== height) {
    throw new Error(`${file}: not a square icon in ${out}`);
  }
  return {src: path.basename(file), sizes: `${width}x${height}`, type: 'image/png'};
};
const manifest = JSON.stringify({
  name, short_name: shortName, lang: 'ja', start_url: './', scope: './', display: 'standalone',
  icons: icons.map(iconEntry),
}, null, 2) + '\n';

const files = {'index.html': page, 'manifest.webmanifest': manifest};
for (const [file, text] of Object.entries(files)) fs.writeFileSync(path.join(out, file), text);
const cached = [...Object.keys(files), ...icons.map((icon) => path.basename(icon))];
const digest = crypto.createHash('sha256');
for (const file of cached) digest.update(`${file}\n`).update(fs.readFileSync(path.join(out, file)));
fs.writeFileSync(path.join(out, 'service-worker.js'),
    `const kRelease = ${JSON.stringify(`${release} ${digest.digest('hex').slice(0, 16)}`)};\n` +
    `const kFiles = ${JSON.stringify(cached)};\n` + fs.readFileSync(worker, 'utf8'));
