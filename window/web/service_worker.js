// The hosted copy's service worker: it keeps the copy's files (kFiles, names
// beside it) in one cache, named by the release and the files' digest
// (kRelease) and by where the copy is, and answers their requests from it.
// Installed, it takes over at once and deletes the copy's other caches, an
// older release's. hosted_copy.js writes kRelease and kFiles before this.
'use strict';
const kScope = self.registration.scope;
const kOwnCaches = 'decay-calc ';
const kCache = `${kOwnCaches}${kRelease} ${kScope}`;
const kUrls = new Set(kFiles.map((file) => new URL(file, kScope).href));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // From the server, not from the browser's HTTP cache, which may hold an
    // older release's files.
    await cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && name.startsWith(kOwnCaches) && name.endsWith(` ${kScope}`)) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  // The copy's own address is its page, the first file.
  const url = event.request.url === kScope ? new URL(kFiles[0], kScope).href : event.request.url;
  if (event.request.method !== 'GET' || !kUrls.has(url)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return (await cache.match(url)) || fetch(event.request);
  })());
});
