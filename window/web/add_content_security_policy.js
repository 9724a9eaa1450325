// Adds the page's Content-Security-Policy: nothing may load but the page's own
// inline scripts and style, named by their SHA-256 hashes, the WebAssembly
// module that the script compiles, the page's face (a data: URL in its style)
// and the empty data: icon that keeps a browser from asking the server for
// /favicon.ico.
//   node add_content_security_policy.js PAGE-IN PAGE-OUT
// The page has two scripts (the early presses' at the top of the body, its
// own at the end) and one style.
'use strict';
const crypto = require('crypto');
const fs = require('fs');

const [input, output] = process.argv.slice(2);
const page = fs.readFileSync(input, 'utf8');
const contents = (tag, count) => {
  const found = [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))];
  if (found.length !== count) {
    throw new Error(`${input}: ${found.length} <${tag}> elements, not ${count}`);
  }
  return found.map((match) => match[1]);
};
const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${contents('script', 2).map(hash).join(' ')} 'wasm-unsafe-eval'`,
  `style-src ${contents('style', 1).map(hash).join(' ')}`,
  'img-src data:',
  'font-src data:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const meta = `<meta http-equiv="Content-Security-Policy" content="${policy}">`;
const charset = '<meta charset="utf-8">\n';
if (!page.includes(charset)) throw new Error(`${input}: no ${charset.trim()}`);
fs.writeFileSync(output, page.replace(charset, `${charset}${meta}\n`));
