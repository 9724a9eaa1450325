// Adds the page's Content-Security-Policy: nothing may load but the page's own
// inline script and style, named by their SHA-256 hashes, the WebAssembly
// module that the script compiles, and the empty data: icon that keeps a
// browser from asking the server for /favicon.ico.
//   node add_content_security_policy.js PAGE-IN PAGE-OUT
'use strict';
const crypto = require('crypto');
const fs = require('fs');

const [input, output] = process.argv.slice(2);
const page = fs.readFileSync(input, 'utf8');
const contents = (tag) => {
  const found = [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))];
  if (found.length !== 1) throw new Error(`${input}: ${found.length} <${tag}> elements, not one`);
  return found[0][1];
};
const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(contents('script'))} 'wasm-unsafe-eval'`,
  `style-src ${hash(contents('style'))}`,
  'img-src data:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const meta = `<meta http-equiv="Content-Security-Policy" content="${policy}">`;
const charset = '<meta charset="utf-8">\n';
if (!page.includes(charset)) throw new Error(`${input}: no ${charset.trim()}`);
fs.writeFileSync(output, page.replace(charset, `${charset}${meta}\n`));
