// The page's service worker: the game starts from its own copy, with nothing but this file asked
// of the network (the browser looks for a new worker at each visit). make_site.py fills in the
// build's files and a version made from their contents: a new build is a new worker, which
// copies the new files while the old build plays on, and shows from the next visit on.
//
// The copy is made from what the page has just fetched: the files whose names carry their hash
// come out of the browser's HTTP cache (the host keeps them a year), the rest are asked again
// with their ETag and come back as a 304 with no body. Nothing is sent twice.
const VERSION = '@VERSION@';
const CACHE = 'ironvale-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('ironvale') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // Any address of the page itself (the scope, index.html, with or without a query) is the page.
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname.endsWith('/index.html'));
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? 'index.html' : request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
