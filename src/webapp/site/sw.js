// Quillmere's service worker: keeps one whole build of the site in a cache named after it, so the
// game installs to the home screen, plays offline, and never runs half one build, half another.
// - Everything a controlled page asks for (the page itself too) comes from this build's cache.
// - A new build (a new sw.js) downloads every file in the background, checks each against the
//   digest its build wrote here, and only then fills its own cache; any failure (a file missing,
//   or from another build) drops the new build whole and the old one goes on.
// - The new build waits until no page runs the old one, so it starts at the next start of the
//   game, never under a running game; once it takes over, the old build's cache is deleted.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'quillmere-' + VERSION;
const FILES = @FILES@;  // path -> SHA-256 (hex) of this build's file

async function download(path, digest) {
  const response = await fetch(new Request(path, { cache: 'reload' }));
  if (!response.ok) throw new Error(path + ': ' + response.status);
  const body = await response.clone().arrayBuffer();
  const hash = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
    (b) => b.toString(16).padStart(2, '0')).join('');
  if (hash !== digest) throw new Error(path + ': not this build\'s file');
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const paths = Object.keys(FILES);
    const responses = await Promise.all(paths.map((p) => download(p, FILES[p])));
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(paths.map((p, i) => cache.put(p, responses[i])));
    } catch (e) {
      await caches.delete(CACHE);  // no half-filled cache is left behind
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('quillmere-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(req.mode === 'navigate' ? './' : req, { ignoreSearch: true, ignoreVary: true });
    return hit || fetch(req);
  })());
});

// The page asks which build serves it.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});
