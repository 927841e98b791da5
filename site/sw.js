// The site's service worker: every file of the site, kept at the first visit
// in a cache named after the build (tools/web/site.mjs writes the name and
// the list), so that the gallery and every program work with the network
// gone. The network is asked first, so a server's newer files are always
// the ones shown; without it the kept copy answers. A new build is a new
// worker with a new cache, which takes the old one's place.
'use strict';
const CACHE = {{CACHE}};
const FILES = {{FILES}};

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('velkor-') && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() => caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true, ignoreVary: true }))
    .then((kept) => kept || Response.error())));
});
