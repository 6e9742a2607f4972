// page.js -- the page around the game: the room for the picture, the on-screen pad, the fullscreen
// button, and what it says when the game is loading, paused or ended. Runs before zorb.js, which reads
// Module.
'use strict';

var Module = (function() {
  var canvas = document.getElementById('screen');
  var message = document.getElementById('message');
  var pad = document.getElementById('pad');
  var started = false;
  var ended = false;

  function say(text, action) {
    message.textContent = '';
    message.hidden = !text;
    if (!text) return;
    message.append(text);
    if (action) {
      var button = document.createElement('button');
      button.textContent = action.label;
      button.onclick = action.run;
      message.append(button);
    }
  }

  // The room for the picture in CSS pixels: the window less the on-screen pad. The game places the
  // picture in it by whole multiples of device pixels.
  function pictureRoom() {
    var padHeight = document.body.classList.contains('touch') ? pad.offsetHeight : 0;
    var margin = document.fullscreenElement ? 0 : 8;
    return [window.innerWidth, window.innerHeight - padHeight - margin];
  }

  function showPad() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    if (window.Module && Module.zorbWeb) Module.zorbWeb.refit();
  }

  // Each finger on the pad holds the key of the button under it, sliding from button to button.
  function wirePad() {
    var under = {};
    function buttonAt(e) {
      var el = document.elementFromPoint(e.clientX, e.clientY);
      return el && el.dataset && el.dataset.key && pad.contains(el) ? el : null;
    }
    function hold(e) {
      var button = buttonAt(e);
      var before = under[e.pointerId];
      if (before === button) return;
      if (before) before.classList.remove('held');
      if (button) {
        button.classList.add('held');
        Module.zorbWeb.press('t:' + e.pointerId, button.dataset.key);
      } else {
        Module.zorbWeb.release('t:' + e.pointerId);
      }
      under[e.pointerId] = button;
    }
    function letGo(e) {
      if (under[e.pointerId]) under[e.pointerId].classList.remove('held');
      delete under[e.pointerId];
      if (Module.zorbWeb) Module.zorbWeb.release('t:' + e.pointerId);
    }
    pad.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (pad.releasePointerCapture) pad.releasePointerCapture(e.pointerId);
      if (Module.zorbWeb) hold(e);
    });
    pad.addEventListener('pointermove', function(e) { if (e.pointerId in under) hold(e); });
    pad.addEventListener('pointerup', letGo);
    pad.addEventListener('pointercancel', letGo);
    pad.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  }

  // A file that cannot be fetched (the server, or the connection, is gone) ends the loading.
  window.addEventListener('error', function(e) {
    if (started) return;
    say('The game could not load: ' + e.message, {label: 'Try again', run: function() { location.reload(); }});
  });
  window.addEventListener('pointerdown', function(e) { if (e.pointerType == 'touch') showPad(); }, true);
  if (navigator.maxTouchPoints > 0) showPad();
  canvas.addEventListener('pointerdown', function() { canvas.focus(); });
  message.addEventListener('pointerdown', function() { if (!ended) canvas.focus(); });
  wirePad();
  // A click is what lets a browser go fullscreen; the keys go to the game again after it.
  document.getElementById('fullscreen').addEventListener('click', function() {
    if (Module.zorbWeb) Module.zorbWeb.setFullscreen(!Module.zorbWeb.fullscreen());
    canvas.focus();
  });

  // No setStatus: given one, the runtime starts the game a timer later; the page says "Loading…" until
  // the first frame.
  return {
    canvas: canvas,
    pictureRoom: pictureRoom,
    // The kit decodes the pictures and WebAudio the sound: the browser need not decode them at loading.
    noImageDecoding: true,
    noAudioDecoding: true,
    onFirstFrame: function() {
      started = true;
      canvas.focus();
      say(Module.zorbWeb.active() ? '' : 'Paused: click the game to play');
    },
    onActiveChange: function(active) {
      if (started && !ended) say(active ? '' : 'Paused: click the game to play');
    },
    onGameEnded: function() {
      ended = true;
      say('The game has ended.', {label: 'Play again', run: function() { location.reload(); }});
    },
    onAbort: function(what) {
      ended = true;
      say('The game stopped: ' + what, {label: 'Start again', run: function() { location.reload(); }});
    },
  };
})();
