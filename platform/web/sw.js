// The offline copy of the game: this version's files are kept in a cache of their own
// (its name carries the version, written by scripts/web-build.sh), so that a second visit
// plays without the network; a new version's worker fills its cache, then drops the old.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tarvelo2-' + VERSION;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => f + '?v=' + VERSION)))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
      keys.filter((k) => k.startsWith('tarvelo2-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page asks for its files with ?v=<version> (the same requests as above, so that the
// files of the first visit come from the browser's cache): the cached file answers.
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
      c.match(url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname, { ignoreSearch: true })
          .then((hit) => hit || fetch(e.request))));
});
