// page.js -- the page around the game: scales the picture by whole steps, wires the on-screen pad,
// and says when the game is loading, paused or ended. Runs before zorb.js, which reads Module.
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

  // The largest whole multiple of 640 x 480 device pixels that fits; below 1, whatever fits.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = document.body.classList.contains('touch') ? pad.offsetHeight : 0;
    var width = window.innerWidth, height = window.innerHeight - room - 8;
    var scale = Math.min(width * ratio / 640, height * ratio / 480);
    scale = scale >= 1 ? Math.floor(scale) : Math.max(scale, 0.25);
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
  }

  function showPad() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    fit();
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

  window.addEventListener('resize', fit);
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
  fit();

  // No setStatus: given one, the runtime starts the game a timer later; the page says "Loading…" until
  // the first frame.
  return {
    canvas: canvas,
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
