// The service worker of a glyphconsole page that asked to work offline
// (glyphconsole_add_page(... OFFLINE)), written at each build with the page's
// files and a version made of their content. The first visit keeps every
// file in a cache of that version; later visits are served from it, with or
// without a network. A new build is a new worker: it fills a cache of its
// own, takes over, and the page reloads onto it, so the page's .js never
// meets another build's .wasm.
'use strict';
var NAME = '@NAME@';
var CACHE = 'glyphconsole-' + NAME + '-@VERSION@';
var FILES = [@FILES@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // Checked with the host rather than taken from the browser's HTTP cache
    // unasked (which could hold the last build's), but not downloaded again
    // when the host says the copy just loaded is current.
    return cache.addAll(FILES.map(function(file) { return new Request(file, {cache: 'no-cache'}); }));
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
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(page ? NAME + '.html' : request, {ignoreSearch: request.mode === 'navigate'});
  }).then(function(kept) { return kept || fetch(request); }));
});
