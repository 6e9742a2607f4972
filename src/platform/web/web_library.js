// web_library.js -- the browser's half of the web backend: keys, touches, pads, focus, the canvas,
// WebAudio and the yields that hand the thread back to the browser between the game's steps.
//
// What the page shows around the game (where the picture lies, the on-screen pad, messages, the page's
// own keys) is the page's (page/*.js). The two meet in Module: the page hands in the picture's canvas
// and its hooks (on*), and reaches this half through Module.zorbWeb. Each game is a fresh instance of the
// module: stop() takes this one's listeners off the page when its game has ended.

var ZorbWebLibrary = {
  $ZorbWeb__postset: 'ZorbWeb.start();',
  $ZorbWeb: {
    // The kit's key codes by KeyboardEvent.code, where each key sits: the web backend's table (web_keys.cpp),
    // handed over as the game opens. Which of the kit's keys a key is, from where it sits and the character
    // the layout types on it, is the kit's one rule, decided by its common half in the module
    // (keyboard_layout.h).
    keyCodes: null,
    // Keys whose default would scroll the page under the game.
    scrollKeys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown', 'Home', 'End'],

    // Held controls by source ('k:' + KeyboardEvent.code, 't:' + pointer id): {code, typed, read}, code the
    // KeyboardEvent.code of the key it is held as. A tap let go before the game read it is kept for its next
    // read by the kit's common half, from the events.
    holds: null,
    // Presses and releases in order, until the game takes them: [code, typed, 1 down or 0 up].
    keyEvents: [],
    // Gamepads by index: {id, order}, the order counting up as pads are first seen.
    padOrders: null,
    padsSeen: 0,
    // What of the pads the input word can tell apart, as last read by the game: a wait is woken when it
    // changes.
    padMarks: '',
    // The last present changed the picture: the next beat is kept to the fraction of a millisecond.
    moving: false,
    // The fullscreen asked for, until the browser says what it is.
    fullscreenWanted: false,
    focused: true,
    // Why the page holds the game still besides the focus (a pause, a question, the help), by name.
    heldBy: null,
    closed: false,
    stopped: false,
    mouseButtons: 0,
    waiter: null,
    posted: [],
    channel: null,
    listeners: [],
    context2d: null,
    image: null,
    imageAt: 0,
    audio: null,
    muted: false,
    silenceTimer: 0,
    sounds: null,
    // The source node each voice plays, or null.
    voices: null,
    // What the page and the tests read of the game's life: presents and their times, each frame's work,
    // the sounds the game played (calls) and those heard (starts), the yields by kind and the short ones
    // spent spinning to a beat, the audio's suspends.
    stats: {presents: 0, soundCalls: 0, soundStarts: 0, presentTimes: [], workMs: [], presentMs: [], workStart: 0,
      presentCost: 0, yields: [0, 0, 0], spins: 0, suspends: 0},

    start: function() {
      ZorbWeb.holds = new Map();
      ZorbWeb.padOrders = new Map();
      ZorbWeb.heldBy = new Set();
      ZorbWeb.sounds = [];
      ZorbWeb.voices = [];
      ZorbWeb.channel = new MessageChannel();
      ZorbWeb.channel.port1.onmessage = function() {
        var fn = ZorbWeb.posted.shift();
        if (fn) fn();
      };
      ZorbWeb.muted = !!Module['muted'];
      // A game after the first takes the context the page made for the one before.
      if (Module['audioContext']) ZorbWeb.audio = Module['audioContext'](false);
      if (typeof window == 'undefined') return;
      ZorbWeb.focused = document.hasFocus();
      var listen = ZorbWeb.listen;
      listen(window, 'keydown', ZorbWeb.onKey, true);
      listen(window, 'keyup', ZorbWeb.onKey, true);
      listen(window, 'focus', function() { ZorbWeb.setFocus(true); });
      listen(window, 'blur', function() { ZorbWeb.setFocus(false); });
      listen(document, 'visibilitychange', function() { ZorbWeb.setFocus(ZorbWeb.focused); });
      // A page kept for the back button is only frozen: the game goes on when it comes back.
      listen(window, 'pagehide', function(e) { if (!e.persisted) ZorbWeb.close(); });
      listen(window, 'pointerdown', ZorbWeb.unlockAudio, true);
      var screen = Module['screen'] || Module['canvas'];
      if (screen) {
        listen(screen, 'pointerdown', ZorbWeb.onMouse);
        listen(window, 'pointerup', ZorbWeb.onMouse);
      }
      listen(window, 'gamepadconnected', ZorbWeb.wake);
      listen(window, 'gamepaddisconnected', ZorbWeb.wake);
      listen(document, 'fullscreenchange', function() { ZorbWeb.fullscreenWanted = !!document.fullscreenElement; });
      Module['zorbWeb'] = {
        // A control held by source (a pointer, say) as the key named by its KeyboardEvent.code.
        press: function(source, eventCode) { ZorbWeb.press(source, eventCode, 0); },
        release: ZorbWeb.release,
        active: ZorbWeb.active,
        // Holds the game still for a reason of the page's (on), or lets it go on (off).
        hold: ZorbWeb.hold,
        // Ends the game as the player asked: Esc reaches the game, which leaves its loop; the page is
        // then closed to it, so that it ends without waiting for another key.
        quit: ZorbWeb.quit,
        // Ends the game at once, as closing its window would: the page starts another in its place.
        close: ZorbWeb.close,
        // Lets the page go at once, the game ended or not (one that broke, or never started).
        stop: ZorbWeb.stop,
        setMuted: ZorbWeb.setMuted,
        setFullscreen: ZorbWeb.setFullscreen,
        fullscreen: function() { return ZorbWeb.fullscreenWanted; },
        stats: ZorbWeb.stats,
        audioState: function() { return ZorbWeb.audio ? ZorbWeb.audio.state : 'none'; },
      };
    },
    listen: function(target, type, fn, capture) {
      target.addEventListener(type, fn, !!capture);
      ZorbWeb.listeners.push([target, type, fn, !!capture]);
    },
    // The game has ended (or the page lets it go): this instance lets the page go, and nothing of the page
    // keeps it (a next game is another instance). Its listeners, the port whose handler the page's event
    // loop would hold on to, its timers, and what it drew with and played are all let go; its functions
    // (zorbApi) still answer until the page drops the instance. Called again, it does nothing.
    stop: function() {
      if (ZorbWeb.stopped) return;
      ZorbWeb.stopped = true;
      ZorbWeb.closed = true;
      ZorbWeb.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
      ZorbWeb.listeners = [];
      ZorbWeb.stopVoices();
      clearTimeout(ZorbWeb.silenceTimer);
      ZorbWeb.sounds = [];
      if (ZorbWeb.audio && ZorbWeb.audio.state == 'running') ZorbWeb.audio.suspend();
      ZorbWeb.audio = null;
      if (ZorbWeb.channel) {
        ZorbWeb.channel.port1.onmessage = null;
        ZorbWeb.channel.port1.close();
        ZorbWeb.channel.port2.close();
        ZorbWeb.channel = null;
      }
      ZorbWeb.posted = [];
      ZorbWeb.waiter = null;
      ZorbWeb.context2d = null;
      ZorbWeb.image = null;
    },

    active: function() {
      return ZorbWeb.focused && document.visibilityState != 'hidden' && ZorbWeb.heldBy.size == 0;
    },
    setFocus: function(focused) {
      ZorbWeb.focused = focused;
      ZorbWeb.activeChanged();
    },
    hold: function(reason, on) {
      if (on) ZorbWeb.heldBy.add(reason);
      else ZorbWeb.heldBy.delete(reason);
      ZorbWeb.activeChanged();
    },
    activeChanged: function() {
      // Keys let go while the game stood still send no keyup to it: none stays held.
      if (!ZorbWeb.active()) {
        ZorbWeb.holds.forEach(function(hold) { ZorbWeb.keyEvent(hold, 0); });
        ZorbWeb.holds.clear();
        ZorbWeb.mouseButtons = 0;
      }
      if (Module['onActiveChange']) Module['onActiveChange'](ZorbWeb.active());
      ZorbWeb.wake();
    },
    close: function() {
      ZorbWeb.closed = true;
      ZorbWeb.wake();
    },
    quit: function() {
      ZorbWeb.quitting = true;
      ZorbWeb.press('page:quit', 'Escape', 0);
    },

    onKey: function(e) {
      // A key the page leaves to a control with the focus (Enter or Space on a button, any key in a field),
      // or to another view, keeps what it does there; only a key the game holds is let go.
      if (Module['keyForGame'] && !Module['keyForGame'](e) && !(e.type == 'keyup' && ZorbWeb.holds.has('k:' + e.code))) {
        return;
      }
      // What the layout types on the key: its one character (with the modifiers held, which is as near as a
      // browser tells the unshifted one), or none.
      var typed = e.key && Array.from(e.key).length == 1 ? e.key.codePointAt(0) : 0;
      if (ZorbWeb.scrollKeys.indexOf(e.code) >= 0) e.preventDefault();
      if (e.type == 'keydown') {
        ZorbWeb.unlockAudio();
        ZorbWeb.press('k:' + e.code, e.code, typed);
      } else {
        ZorbWeb.release('k:' + e.code);
      }
    },
    onMouse: function(e) {
      if (e.pointerType != 'mouse') return;
      ZorbWeb.mouseButtons = ZorbWeb.active() ? e.buttons : 0;
      ZorbWeb.wake();
    },
    // Where the key of a KeyboardEvent.code sits: the kit's key code, 0 for a place without a key of the
    // kit's; null until the game opens (a key held before then is placed when the game reads it).
    position: function(code) { return ZorbWeb.keyCodes ? ZorbWeb.keyCodes[code] || 0 : null; },
    press: function(source, code, typed) {
      // What is pressed while the game stands still is not the game's, nor a key that is none of the kit's.
      if ((ZorbWeb.position(code) === 0 && !typed) || !ZorbWeb.active()) return;
      var hold = ZorbWeb.holds.get(source);
      // A key's repeats are no presses.
      if (hold && hold.code == code && hold.typed == typed) return;
      if (hold) ZorbWeb.keyEvent(hold, 0);
      hold = {code: code, typed: typed};
      ZorbWeb.holds.set(source, hold);
      ZorbWeb.keyEvent(hold, 1);
      ZorbWeb.wake();
    },
    release: function(source) {
      var hold = ZorbWeb.holds.get(source);
      if (!hold) return;
      ZorbWeb.holds.delete(source);
      ZorbWeb.keyEvent(hold, 0);
      ZorbWeb.wake();
    },

    keyEvent: function(hold, down) {
      // A game that takes none (it has ended) keeps only the latest.
      if (ZorbWeb.keyEvents.length >= 256) ZorbWeb.keyEvents.shift();
      ZorbWeb.keyEvents.push([hold.code, hold.typed, down]);
    },
    // Fullscreen is the page's game box, canvas and pad; a browser grants it only soon after a key press,
    // a click or a touch, and says when it is done.
    setFullscreen: function(on) {
      var box = document.getElementById('game');
      if (!box || !document.fullscreenEnabled || on == !!document.fullscreenElement) return;
      ZorbWeb.fullscreenWanted = on;
      var asked = on ? box.requestFullscreen() : document.exitFullscreen();
      asked.catch(function() { ZorbWeb.fullscreenWanted = !!document.fullscreenElement; });
    },

    // Browsers let a page sound only after a key press or a touch: the page's one AudioContext is made
    // then (the page keeps it from game to game), and the sounds are decoded, off the way of the first
    // frame. It is suspended after a second of silence, so that the browser's audio process rests, and
    // resumed by the next sound.
    unlockAudio: function() {
      if (ZorbWeb.audio || !Module['audioContext']) return;
      ZorbWeb.audio = Module['audioContext'](true);
      if (!ZorbWeb.audio) return;
      ZorbWeb.sounds.forEach(ZorbWeb.decode);
      ZorbWeb.settleAudio();
    },
    settleAudio: function() {
      clearTimeout(ZorbWeb.silenceTimer);
      var audio = ZorbWeb.audio;
      if (!audio || ZorbWeb.voices.some(function(v) { return v; })) return;
      ZorbWeb.silenceTimer = setTimeout(function() {
        if (audio.state == 'running' && !ZorbWeb.voices.some(function(v) { return v; })) {
          audio.suspend();
          ++ZorbWeb.stats.suspends;
        }
      }, ZorbWeb.muted ? 0 : 1000);
    },
    setMuted: function(muted) {
      ZorbWeb.muted = !!muted;
      if (ZorbWeb.muted) ZorbWeb.stopVoices();
      ZorbWeb.settleAudio();
    },
    stopVoices: function() {
      ZorbWeb.voices.forEach(function(source) { if (source) source.stop(); });
      ZorbWeb.voices = [];
    },
    // A sound is {bytes} until decoding starts, then {buffer} once decoded, or {failed}.
    decode: function(sound) {
      if (!ZorbWeb.audio || !sound.bytes) return;
      var bytes = sound.bytes;
      sound.bytes = null;
      ZorbWeb.audio.decodeAudioData(bytes).then(function(buffer) { sound.buffer = buffer; }, function() {
        sound.failed = true;
      });
    },

    post: function(fn) {
      if (!ZorbWeb.channel) return;
      ZorbWeb.posted.push(fn);
      ZorbWeb.channel.port2.postMessage(0);
    },
    wake: function() {
      var waiter = ZorbWeb.waiter;
      ZorbWeb.waiter = null;
      if (waiter) ZorbWeb.post(waiter);
    },

    // The input word's view of the pads: the buttons held, each stick and trigger past a quarter of its
    // travel (the kit's dead zone), and which pads there are.
    padMarksNow: function() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      var marks = '';
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected) continue;
        marks += i + ':';
        for (var a = 0; a < 2 && a < pad.axes.length; ++a) marks += pad.axes[a] <= -0.25 ? '-' : pad.axes[a] >= 0.25 ? '+' : '0';
        for (var b = 0; b < pad.buttons.length; ++b) {
          marks += pad.buttons[b].pressed || pad.buttons[b].value >= 0.25 ? '1' : '0';
        }
        marks += ';';
      }
      return marks;
    },

    // How a yield ends (web_js.h): 0 at its deadline only; 1 also on input; 2 the same, the game polling.
    yieldUntil: function(deadline, mode, wakeUp) {
      var now = performance.now();
      var stats = ZorbWeb.stats;
      if (stats.workStart) ZorbWeb.record(stats.workMs, now - stats.workStart - stats.presentCost);
      stats.workStart = 0;
      stats.presentCost = 0;
      ++stats.yields[mode];
      // Asked to quit, the game has read Esc and polls without a frame between: it has left its loop (or
      // stands in a screen's wait). Closed to it now, it ends without waiting for another key.
      if (ZorbWeb.quitting && mode == 2) {
        var quit = ZorbWeb.holds.get('page:quit');
        if (!quit || quit.read) ZorbWeb.closed = true;
      }
      var done = false;
      var timer = 0;
      var padTimer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        clearInterval(padTimer);
        if (ZorbWeb.waiter === finish) ZorbWeb.waiter = null;
        stats.workStart = performance.now();
        wakeUp();
      };
      // Timers count whole milliseconds and fire a little late (measured: 0.3 ms typically, 1 ms at worst
      // but for a tenth, more on a busy machine). A wait sleeps on one to the millisecond after its
      // deadline; so does a still picture's beat, where a frame late by a millisecond shows nothing late.
      // While the picture moves, the timer aims a millisecond early and the last fraction before the beat
      // is spent in short yields through the message port: the only spinning there is.
      var early = mode == 0 && ZorbWeb.moving ? 1 : 0;
      var step = function() {
        timer = 0;
        if (done) return;
        var left = deadline - performance.now();
        if (left <= 0 || ZorbWeb.closed) {
          finish();
        } else if (mode == 0 && left <= 1) {
          ++stats.spins;
          ZorbWeb.post(step);
        } else {
          timer = setTimeout(step, Math.ceil(left - early));
        }
      };
      if (mode != 0) {
        ZorbWeb.waiter = finish;
        // Pads send no events for their buttons: while the game waits on them, they are looked at
        // every 8 ms, and the game woken only when what it would read of them has changed.
        if (ZorbWeb.padOrders.size && ZorbWeb.active()) {
          padTimer = setInterval(function() { if (ZorbWeb.padMarksNow() != ZorbWeb.padMarks) finish(); }, 8);
        }
      }
      // A timer set while a timer's task runs (the game runs in one) waits 4 ms at least once they nest
      // five deep: a nearer deadline, or one passed (the browser gets its turn all the same), goes through
      // the port first, whose task nests nothing.
      var left = deadline - now - early;
      if (left >= 4 && !ZorbWeb.closed) timer = setTimeout(step, Math.ceil(left));
      else ZorbWeb.post(step);
    },
    record: function(list, value) {
      list.push(value);
      if (list.length > 4096) list.splice(0, list.length - 4096);
    },
  },

  zorb_web_yield__deps: ['$Asyncify'],
  zorb_web_yield: function(deadlineMs, mode) {
    Asyncify.handleSleep(function(wakeUp) { ZorbWeb.yieldUntil(deadlineMs, mode, wakeUp); });
  },

  zorb_web_active: function() { return ZorbWeb.active() ? 1 : 0; },
  zorb_web_closed: function() { return ZorbWeb.closed ? 1 : 0; },

  zorb_web_set_key_codes: function(json) { ZorbWeb.keyCodes = JSON.parse(UTF8ToString(json)); },

  zorb_web_read_keys: function(keys, capacity) {
    var count = 0;
    ZorbWeb.holds.forEach(function(hold) {
      if (count == capacity) return;
      hold.read = true;
      HEAP32.set([ZorbWeb.position(hold.code) || 0, hold.typed], (keys >> 2) + 2 * count++);
    });
    return count;
  },

  zorb_web_take_key_events: function(events, capacity) {
    var taken = ZorbWeb.keyEvents.splice(0, capacity);
    taken.forEach(function(event, i) {
      HEAP32.set([ZorbWeb.position(event[0]) || 0, event[1], event[2]], (events >> 2) + 3 * i);
    });
    return taken.length;
  },

  // Each attached gamepad as 8 integers: readable, attach order, standard layout, the stick's x and y,
  // the buttons, the left and right triggers. The browser's "standard" mapping is the layout the kit
  // names (A, B, X, Y, the shoulders, the triggers as buttons 6 and 7, Back, Start, the stick clicks, the
  // D-pad, Guide as 16); any other counts by its raw buttons and first stick.
  zorb_web_read_pads: function(state, capacity) {
    var pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    var axis = function(v) { return Math.max(-32768, Math.min(32767, Math.round((v || 0) * 32767))); };
    var trigger = function(b) {
      return b ? Math.round(Math.max(0, Math.min(1, b.value || (b.pressed ? 1 : 0))) * 32767) : 0;
    };
    var standardBits = [[0, 0], [1, 1], [2, 2], [3, 3], [8, 4], [16, 5], [9, 6], [10, 7], [11, 8], [4, 9], [5, 10],
      [12, 11], [13, 12], [14, 13], [15, 14]];
    var seen = new Set();
    var count = 0;
    pads.forEach(function(pad) {
      if (!pad || !pad.connected || count == capacity) return;
      seen.add(pad.index);
      // A pad first seen, or another one in the same place, is the latest attached.
      var known = ZorbWeb.padOrders.get(pad.index);
      if (!known || known.id !== pad.id) {
        known = {id: pad.id, order: ++ZorbWeb.padsSeen};
        ZorbWeb.padOrders.set(pad.index, known);
      }
      var standard = pad.mapping == 'standard';
      var buttons = 0;
      if (standard) {
        standardBits.forEach(function(pair) {
          if (pad.buttons[pair[0]] && pad.buttons[pair[0]].pressed) buttons |= 1 << pair[1];
        });
      } else {
        for (var b = 0; b < pad.buttons.length && b < 24; ++b) {
          if (pad.buttons[b].pressed) buttons |= 1 << b;
        }
      }
      HEAP32.set([1, known.order, standard ? 1 : 0, axis(pad.axes[0]), axis(pad.axes[1]), buttons,
        standard ? trigger(pad.buttons[6]) : 0, standard ? trigger(pad.buttons[7]) : 0], (state >> 2) + 8 * count++);
    });
    // One unplugged is forgotten: plugged in again, it is the latest attached.
    ZorbWeb.padOrders.forEach(function(known, index) { if (!seen.has(index)) ZorbWeb.padOrders.delete(index); });
    if (ZorbWeb.padOrders.size) ZorbWeb.padMarks = ZorbWeb.padMarksNow();
    return count;
  },

  zorb_web_set_fullscreen: function(on) { ZorbWeb.setFullscreen(!!on); },
  zorb_web_fullscreen: function() { return ZorbWeb.fullscreenWanted ? 1 : 0; },

  zorb_web_mouse_held: function() { return ZorbWeb.mouseButtons ? 1 : 0; },

  // Puts the changed runs of rows on the page's 640 x 480 canvas, and tells the page which they were
  // (it may show the picture through a larger canvas of its own).
  zorb_web_present: function(rgba, spans, count) {
    var begin = performance.now();
    if (!ZorbWeb.context2d) ZorbWeb.context2d = Module['canvas'].getContext('2d', {alpha: false});
    // A view of the wasm memory, made again only when the memory has grown.
    if (!ZorbWeb.image || ZorbWeb.image.data.buffer !== HEAPU8.buffer || ZorbWeb.imageAt !== rgba) {
      ZorbWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
      ZorbWeb.imageAt = rgba;
    }
    var rows = HEAP32.subarray(spans >> 2, (spans >> 2) + 2 * count);
    for (var i = 0; i < 2 * count; i += 2) {
      ZorbWeb.context2d.putImageData(ZorbWeb.image, 0, 0, 0, rows[i], 640, rows[i + 1] - rows[i]);
    }
    if (count && Module['onPresent']) Module['onPresent'](rows);
    ZorbWeb.moving = count > 0;
    var done = performance.now();
    var stats = ZorbWeb.stats;
    stats.presentCost += done - begin;
    ZorbWeb.record(stats.presentMs, done - begin);
    ZorbWeb.record(stats.presentTimes, done);
    if (++stats.presents == 1 && Module['onFirstFrame']) Module['onFirstFrame']();
    return count ? 1 : 0;
  },

  zorb_web_sound_decode: function(bytes, length) {
    if (typeof AudioContext == 'undefined') return -1;
    var sound = {bytes: HEAPU8.slice(bytes, bytes + length).buffer, buffer: null, failed: false};
    ZorbWeb.decode(sound);
    return ZorbWeb.sounds.push(sound) - 1;
  },

  zorb_web_sound_ready: function(number) {
    var sound = ZorbWeb.sounds[number];
    return !sound || sound.failed ? -1 : sound.buffer ? 1 : 0;
  },

  zorb_web_sound_play: function(number, voice) {
    ++ZorbWeb.stats.soundCalls;
    var sound = ZorbWeb.sounds[number];
    var audio = ZorbWeb.audio;
    if (!sound || !sound.buffer || !audio || audio.state == 'closed' || ZorbWeb.muted) return;
    // Started while the context wakes, the sound plays from its beginning once it runs.
    if (audio.state == 'suspended') audio.resume();
    clearTimeout(ZorbWeb.silenceTimer);
    if (ZorbWeb.voices[voice]) ZorbWeb.voices[voice].stop();
    var source = audio.createBufferSource();
    source.buffer = sound.buffer;
    source.connect(audio.destination);
    source.onended = function() {
      if (ZorbWeb.voices[voice] === source) ZorbWeb.voices[voice] = null;
      ZorbWeb.settleAudio();
    };
    ZorbWeb.voices[voice] = source;
    source.start();
    ++ZorbWeb.stats.soundStarts;
  },

  zorb_web_voice_playing: function(voice) { return ZorbWeb.voices[voice] ? 1 : 0; },

  zorb_web_sound_release: function() {
    ZorbWeb.stopVoices();
    ZorbWeb.sounds = [];
    ZorbWeb.settleAudio();
  },

  zorb_web_ended: function(status) {
    ZorbWeb.stop();
    if (Module['onGameEnded']) Module['onGameEnded'](status);
  },
};

autoAddDeps(ZorbWebLibrary, '$ZorbWeb');
mergeInto(LibraryManager.library, ZorbWebLibrary);
