// Keeps the whole game in the browser's cache so it starts offline once loaded. Each build has
// its own cache (named after a hash of its program); an update replaces the old one.
const CACHE = 'korvane-@VERSION@';
const FILES = [
    './', 'index.html', 'style.css', 'loader.js', 'manifest.webmanifest',
    'korvane.js', 'korvane.wasm', 'korvane.data',
    'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(
                names.filter((n) => n.startsWith('korvane-') && n !== CACHE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(CACHE).then((cache) =>
            cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).then((response) => {
                if (response.ok && response.type === 'basic') cache.put(request, response.clone());
                return response;
            }))));
});
