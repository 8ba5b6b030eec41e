// SPDX-License-Identifier: MIT
// The page's files kept in the browser at the first visit, so that it opens
// and checks with no server, and at once on every later visit. A new build
// (another VERSION) fetches them all anew and drops the old ones.
const CACHE = `tervox-${VERSION}`;

// Where the browser routes requests itself, the page's files asked for
// without a query come straight from the cache, without starting this
// script (a miss goes to the network); index.html?example=NAME comes
// through the fetch handler below.
function routeToCache(event) {
    try {
        return event
            .addRoutes({
                condition: { requestMethod: "GET", urlPattern: new URLPattern({ search: "" }) },
                source: { cacheName: CACHE },
            })
            .catch(() => {});
    } catch {
        return Promise.resolve(); // no routing: the fetch handler serves all
    }
}

self.addEventListener("install", (event) => {
    event.waitUntil(
        Promise.all([caches.open(CACHE).then((cache) => cache.addAll(FILES)), routeToCache(event)])
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(
                    names
                        .filter((name) => name.startsWith("tervox-") && name !== CACHE)
                        .map((name) => caches.delete(name)),
                ),
            )
            .then(() => self.clients.claim()),
    );
});

// The page's own files from the cache (index.html?example=NAME is
// index.html); anything else from the network.
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") {
        return;
    }
    event.respondWith(
        caches
            .match(event.request, { cacheName: CACHE, ignoreSearch: true })
            .then((kept) => kept ?? fetch(event.request)),
    );
});
