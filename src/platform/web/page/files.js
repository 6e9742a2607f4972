// files.js -- the game's three files, asked for as the page's head is read: zorb.wasm fetched and compiled,
// zorb.data fetched, zorb.js run (its script tag comes just before). The rest of the page is read and set
// up meanwhile; play.js takes them from ZorbGameFiles, a promise of {code, data}, or an Error that says
// which file failed, why, and what to try (null in a browser without WebAssembly).
'use strict';

var ZorbGameFiles = (function() {
  if (typeof WebAssembly != 'object' || typeof Promise == 'undefined' || !window.fetch) return null;
  var words = ZorbWords.say;

  // What a file that would not come says: which file, why, and what to try.
  function fetched(name) {
    return fetch(name).then(function(response) {
      if (response.ok) return response;
      throw new Error(words('the server does not have {0} ({1}). Try again later; if it stays so, the page was ' +
        'put on the server without all its files.', name, response.status + ' ' + response.statusText));
    }, function() {
      throw new Error(words('{0} could not be fetched: the connection or the server is down, or something ' +
        '(an extension, a firewall) blocks it. Check the connection, then try again.', name));
    });
  }
  // The game's code, asked for just before.
  function gameCode() {
    var element = document.getElementById('game-code');
    return new Promise(function(resolve, reject) {
      var settle = function() {
        if (element.done == 'loaded') resolve();
        else reject(new Error(words('zorb.js could not be fetched: the connection or the server is down, the file ' +
          'is missing, or something (an extension, a firewall) blocks it. Check the connection, then try again.')));
      };
      if (element.done) {
        settle();
      } else {
        element.addEventListener('load', settle);
        element.addEventListener('error', settle);
      }
    });
  }
  function compile(response) {
    var streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) : Promise.reject();
    // A server that sends zorb.wasm under another type than application/wasm: compiled from its bytes.
    return streamed.catch(function() {
      return fetched('zorb.wasm').then(function(again) { return again.arrayBuffer(); }).then(WebAssembly.compile);
    }).catch(function() {
      throw new Error(words('zorb.wasm is damaged or cut short, or not the game\'s code. Try again; if it stays ' +
        'so, the server sends a broken copy.'));
    });
  }

  // Marks for tools/measure_web.mjs: where the time to the first frame goes.
  var mark = function(name) { return function(got) { performance.mark('zorb: ' + name); return got; }; };
  var files = Promise.all([fetched('zorb.wasm').then(compile).then(mark('compiled')),
    fetched('zorb.data').then(function(r) { return r.arrayBuffer(); }).then(mark('data')),
    gameCode().then(mark('script'))]).then(function(got) { return {code: got[0], data: got[1]}; });
  // Its failure is play.js's to say, once it has the page to say it on.
  files.catch(function() {});
  return files;
})();
