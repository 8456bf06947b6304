// The service worker of a glyphconsole page that asked to work offline
// (glyphconsole_add_page(... OFFLINE)), written at each build with the page's
// files and a version made of their content. The first visit keeps every
// file the page loads in a cache of that version; later visits are served
// from it, with or without a network. A new build is a new worker: it fills a cache of its
// own, takes over, and the page reloads onto it, so the page's .js never
// meets another build's .wasm.
'use strict';
var NAME = '@NAME@';
var CACHE = 'glyphconsole-' + NAME + '-@VERSION@';
var FILES = [@FILES@];
// Asked for only by a browser installing the page (its larger icons): kept
// when first fetched rather than downloaded by every first visit.
var LATER = [@LATER@];

// The page as the window that registered this worker loaded it (its
// directory, index.html or the page's own name, all one file), so that the
// copy already in the browser is the one checked; its own name otherwise.
function loadedPage() {
  var scope = new URL(self.registration.scope).pathname;
  return self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function(windows) {
    for (var i = 0; i < windows.length; i++) {
      var url = new URL(windows[i].url);
      var path = url.pathname;
      if (url.origin === self.location.origin &&
          (path === scope || path === scope + 'index.html' || path === scope + NAME + '.html')) {
        url.hash = '';
        return url.href;
      }
    }
    return NAME + '.html';
  });
}

// Checked with the host rather than taken from the browser's HTTP cache
// unasked (which could hold the last build's), but not downloaded again
// when the host says the copy just loaded is current.
function checked(url) {
  return new Request(url, {cache: 'no-cache'});
}

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return loadedPage().then(function(page) {
      return Promise.all([
        fetch(checked(page)).then(function(response) {
          if (!response.ok) throw new TypeError('the page: ' + response.status);
          return cache.put(NAME + '.html', response);
        }),
        cache.addAll(FILES.filter(function(file) { return file !== NAME + '.html'; }).map(checked))
      ]);
    });
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('glyphconsole-' + NAME + '-') === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope).pathname;
  // The directory itself and its index.html stand for the page, whatever
  // the query (the program's arguments).
  var page = request.mode === 'navigate' &&
             (url.pathname === scope || url.pathname === scope + 'index.html');
  var later = LATER.some(function(file) { return url.pathname === scope + file; });
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(page ? NAME + '.html' : request, {ignoreSearch: request.mode === 'navigate'})
      .then(function(kept) {
        if (kept) return kept;
        return fetch(request).then(function(response) {
          if (later && response.ok) event.waitUntil(cache.put(request, response.clone()));
          return response;
        });
      });
  }));
});
