// sw.js -- the page's service worker: keeps this build's files, so that the page plays offline after its
// first load. Each build stamps its own version and file list here: the browser notices the changed
// worker when the page loads, installs it beside the old one with the new files, and the next load gets
// them.
'use strict';

var VERSION = '@ZORB_PAGE_VERSION@';
var FILES = [@ZORB_PAGE_FILES@];
var CACHE = 'zorb-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // Past the browser's own cache: the files of this build, not a copy of an older one.
    return cache.addAll(FILES.map(function(name) { return new Request(name, {cache: 'no-cache'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('zorb-') == 0 && name != CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The kept files first (the page itself for its folder's address), the network for anything else.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method != 'GET' || new URL(request.url).origin != location.origin) return;
  var folder = request.mode == 'navigate' && /\/$/.test(new URL(request.url).pathname);
  var kept = folder ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(kept, {ignoreSearch: true});
  }).then(function(hit) { return hit || fetch(request); }));
});
