// Adds the page's Content-Security-Policy: nothing may load but the page's own
// inline scripts and style, named by their SHA-256 hashes, the WebAssembly
// module that the script compiles, the page's face (a data: URL in its style)
// and the empty data: icon that keeps a browser from asking the server for
// /favicon.ico.
//   node add_content_security_policy.js PAGE-IN PAGE-OUT
// The page has two scripts (the early presses' at the top of the body, its
// own at the end) and one style. The hosted copy (hosted_copy.js) seals its
// page with seal(), with a script more and the sources it adds.
'use strict';
const crypto = require('crypto');
const fs = require('fs');

// PAGE with its policy, given its SCRIPTS inline scripts; ADDED maps a
// directive to the sources it takes before the page's own, or to the sources
// of a directive of its own, which comes after the page's.
function seal(page, name, {scripts = 2, added = {}} = {}) {
  const contents = (tag, count) => {
    const found = [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))];
    if (found.length !== count) {
      throw new Error(`${name}: ${found.length} <${tag}> elements, not ${count}`);
    }
    return found.map((match) => match[1]);
  };
  const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const directives = new Map([
    ['default-src', ["'none'"]],
    ['script-src', [...contents('script', scripts).map(hash), "'wasm-unsafe-eval'"]],
    ['style-src', contents('style', 1).map(hash)],
    ['img-src', ['data:']],
    ['font-src', ['data:']],
    ['base-uri', ["'none'"]],
    ['form-action', ["'none'"]],
  ]);
  for (const [directive, sources] of Object.entries(added)) {
    directives.set(directive, [...sources, ...(directives.get(directive) || [])]);
  }
  const policy = [...directives].map(([directive, sources]) => `${directive} ${sources.join(' ')}`).join('; ');
  const meta = `<meta http-equiv="Content-Security-Policy" content="${policy}">`;
  const charset = '<meta charset="utf-8">\n';
  if (!page.includes(charset)) throw new Error(`${name}: no ${charset.trim()}`);
  return page.replace(charset, `${charset}${meta}\n`);
}

if (require.main === module) {
  const [input, output] = process.argv.slice(2);
  fs.writeFileSync(output, seal(fs.readFileSync(input, 'utf8'), input));
}

module.exports = {seal};
