// Serves the game from its cache first, so it starts with no network. The cache is named after
// this build's files; a new build gets a new name, and the old cache goes once it takes over.
const CACHE = "pounce-@POUNCE_BUILD_ID@";
const FILES = ["./", "index.html", "page.js", "pounce.js", "pounce.wasm", "pounce.data",
               "manifest.webmanifest", "icons/pounce-192.png", "icons/pounce-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("pounce-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  // The page's own files only; anything else (a test's input script) goes to the network.
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
