// sw.js -- the page's service worker: keeps this build's files, so that the page plays offline after its
// first load. Each build stamps its own version and file list here: the browser notices the changed
// worker when the page loads, installs it beside the old one with the new files, and the next load gets
// them.
'use strict';

var VERSION = '@ZORB_PAGE_VERSION@';
var FILES = [@ZORB_PAGE_FILES@];
var CACHE = 'zorb-' + VERSION;
// The page's folder: the addresses the routes below cover.
var FOLDER = new URL('./', self.registration.scope).pathname;

self.addEventListener('install', function(event) {
  var keeping = caches.open(CACHE).then(function(cache) {
    // Past the browser's own cache: the files of this build, not a copy of an older one. The page is
    // kept under its folder's address too ('./'), the address a player opens.
    return cache.addAll(FILES.concat(['./']).map(function(name) { return new Request(name, {cache: 'no-cache'}); }));
  });
  // Where the browser can, it takes the kept files itself, without waking this worker: a worker's start
  // and a message to it for each file were most of a warm start. What is not kept (or asked for with a
  // query) goes on to the fetch handler below, and from it to the network.
  var routed = event.addRoutes ? event.addRoutes({
    condition: {urlPattern: {pathname: FOLDER + '*', search: ''}, requestMethod: 'GET'},
    source: {cacheName: CACHE},
  }).catch(function() {}) : Promise.resolve();
  event.waitUntil(Promise.all([keeping, routed]).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('zorb-') == 0 && name != CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The kept files first, the network for anything else.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method != 'GET' || new URL(request.url).origin != location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true});
  }).then(function(hit) { return hit || fetch(request); }));
});
