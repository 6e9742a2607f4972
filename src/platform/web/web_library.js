// web_library.js -- the browser's half of the web backend: keys, touches, pads, focus, the canvas,
// WebAudio and the yields that hand the thread back to the browser between the game's steps.
//
// What the page shows around the game (scaling, the on-screen pad, messages) is index.html's; it
// reaches this half through Module.zorbWeb.

var ZorbWebLibrary = {
  $ZorbWeb__postset: 'ZorbWeb.start();',
  $ZorbWeb: {
    // The kit's key codes (DirectInput scan codes) by KeyboardEvent.code: where a key sits. Which of the
    // kit's keys it is, from that and the character the layout types on it, is the kit's one rule, decided
    // in the game's half (keyboard_layout.h). F11 is none of them: it is the browser's own fullscreen
    // (browsers keep it from pages), and the picture refits to it all the same.
    scanCodes: {
      Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
      Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
      Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
      KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
      ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24,
      KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
      Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
      Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
      Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
      F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
      Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
      Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53, F12: 0x58,
      KanaMode: 0x70, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D, Lang1: 0x94,
      NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadDivide: 0xB5, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7,
      ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0,
      PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD,
    },
    // Keys whose default would scroll the page under the game.
    scrollKeys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown', 'Home', 'End'],

    // Held controls by source ('k:' + KeyboardEvent.code, 't:' + pointer id): {position, typed}. A tap let
    // go before the game read it is kept for its next read by the game's half, from the events.
    holds: null,
    // Presses and releases in order, until the game takes them: [position, typed, 1 down or 0 up].
    keyEvents: [],
    // Gamepads by index: {id, order}, the order counting up as pads are first seen.
    padOrders: null,
    padsSeen: 0,
    // The fullscreen asked for, until the browser says what it is.
    fullscreenWanted: false,
    // The room for the picture changed (the window's size, fullscreen, the on-screen pad).
    roomChanged: true,
    focused: true,
    closed: false,
    mouseButtons: 0,
    waiter: null,
    posted: [],
    channel: null,
    canvas: null,
    context2d: null,
    image: null,
    audio: null,
    sounds: null,
    // The source node each voice plays, or null.
    voices: null,
    stats: {presents: 0, soundStarts: 0, presentTimes: [], workMs: [], presentMs: [], workStart: 0, presentCost: 0},

    start: function() {
      ZorbWeb.holds = new Map();
      ZorbWeb.padOrders = new Map();
      ZorbWeb.sounds = [];
      ZorbWeb.voices = [];
      ZorbWeb.channel = new MessageChannel();
      ZorbWeb.channel.port1.onmessage = function() {
        var fn = ZorbWeb.posted.shift();
        if (fn) fn();
      };
      if (typeof window == 'undefined') return;
      ZorbWeb.focused = document.hasFocus();
      window.addEventListener('keydown', ZorbWeb.onKey, true);
      window.addEventListener('keyup', ZorbWeb.onKey, true);
      window.addEventListener('focus', function() { ZorbWeb.setFocus(true); });
      window.addEventListener('blur', function() { ZorbWeb.setFocus(false); });
      document.addEventListener('visibilitychange', function() { ZorbWeb.setFocus(ZorbWeb.focused); });
      // A page kept for the back button is only frozen: the game goes on when it comes back.
      window.addEventListener('pagehide', function(e) {
        if (e.persisted) return;
        ZorbWeb.closed = true;
        ZorbWeb.wake();
      });
      window.addEventListener('pointerup', function(e) {
        if (e.pointerType == 'mouse') ZorbWeb.mouseButtons = e.buttons;
      });
      window.addEventListener('pointerdown', ZorbWeb.unlockAudio, true);
      window.addEventListener('resize', ZorbWeb.refit);
      document.addEventListener('fullscreenchange', function() {
        ZorbWeb.fullscreenWanted = !!document.fullscreenElement;
        ZorbWeb.refit();
      });
      Module['zorbWeb'] = {
        // A control held by source (a pointer, say) as the key named by its KeyboardEvent.code.
        press: function(source, eventCode) { ZorbWeb.press(source, ZorbWeb.scanCodes[eventCode], 0); },
        release: ZorbWeb.release,
        active: ZorbWeb.active,
        setFullscreen: ZorbWeb.setFullscreen,
        fullscreen: function() { return ZorbWeb.fullscreenWanted; },
        refit: ZorbWeb.refit,
        stats: ZorbWeb.stats,
        audioState: function() { return ZorbWeb.audio ? ZorbWeb.audio.state : 'none'; },
      };
    },

    active: function() {
      return ZorbWeb.focused && document.visibilityState != 'hidden';
    },
    setFocus: function(focused) {
      ZorbWeb.focused = focused;
      // Keys let go while the page had no focus send no keyup: none stays held.
      if (!ZorbWeb.active()) {
        ZorbWeb.holds.forEach(function(hold) { ZorbWeb.keyEvent(hold, 0); });
        ZorbWeb.holds.clear();
        ZorbWeb.mouseButtons = 0;
      }
      if (Module['onActiveChange']) Module['onActiveChange'](ZorbWeb.active());
      ZorbWeb.wake();
    },

    onKey: function(e) {
      // What the layout types on the key: its one character (with the modifiers held, which is as near as a
      // browser tells the unshifted one), or none.
      var typed = e.key && Array.from(e.key).length == 1 ? e.key.codePointAt(0) : 0;
      if (ZorbWeb.scrollKeys.indexOf(e.code) >= 0) e.preventDefault();
      if (e.type == 'keydown') {
        ZorbWeb.unlockAudio();
        ZorbWeb.press('k:' + e.code, ZorbWeb.scanCodes[e.code] || 0, typed);
      } else {
        ZorbWeb.release('k:' + e.code);
      }
    },
    press: function(source, position, typed) {
      if (!position && !typed) return;
      var hold = ZorbWeb.holds.get(source);
      // A key's repeats are no presses.
      if (hold && hold.position == position && hold.typed == typed) return;
      if (hold) ZorbWeb.keyEvent(hold, 0);
      hold = {position: position, typed: typed};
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
      ZorbWeb.keyEvents.push([hold.position, hold.typed, down]);
    },
    refit: function() {
      ZorbWeb.roomChanged = true;
      ZorbWeb.wake();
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

    unlockAudio: function() {
      // Browsers let a page sound only after a key press or a touch; the sounds are decoded then, off
      // the way of the first frame.
      if (!ZorbWeb.audio && typeof AudioContext != 'undefined') {
        ZorbWeb.audio = new AudioContext();
        ZorbWeb.sounds.forEach(ZorbWeb.decode);
      }
      if (ZorbWeb.audio && ZorbWeb.audio.state == 'suspended') ZorbWeb.audio.resume();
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
      ZorbWeb.posted.push(fn);
      ZorbWeb.channel.port2.postMessage(0);
    },
    wake: function() {
      var waiter = ZorbWeb.waiter;
      ZorbWeb.waiter = null;
      if (waiter) ZorbWeb.post(waiter);
    },

    yieldUntil: function(deadline, wakeOnInput, wakeUp) {
      var now = performance.now();
      var stats = ZorbWeb.stats;
      if (stats.workStart) ZorbWeb.record(stats.workMs, now - stats.workStart - stats.presentCost);
      stats.workStart = 0;
      stats.presentCost = 0;
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (ZorbWeb.waiter === finish) ZorbWeb.waiter = null;
        stats.workStart = performance.now();
        wakeUp();
      };
      // Timers fire late (measured: 0.3 ms typically, 1 ms at worst but for a tenth) and, nested, no
      // sooner than 4 ms: aim a timer 0.5 ms early, then take short yields through a message port to the
      // deadline. A thread that spins longer is one the system takes a core from, on a busy machine.
      var step = function() {
        timer = 0;
        if (done) return;
        var left = deadline - performance.now();
        if (left <= 0 || ZorbWeb.closed) {
          finish();
        } else if (left > 4.5) {
          timer = setTimeout(step, left - 0.5);
        } else {
          ZorbWeb.post(step);
        }
      };
      if (wakeOnInput) ZorbWeb.waiter = finish;
      // Always through the port first: the browser gets its turn even when the deadline has passed.
      ZorbWeb.post(step);
    },
    record: function(list, value) {
      list.push(value);
      if (list.length > 4096) list.splice(0, list.length - 4096);
    },
  },

  zorb_web_yield__deps: ['$Asyncify'],
  zorb_web_yield: function(deadlineMs, wakeOnInput) {
    Asyncify.handleSleep(function(wakeUp) { ZorbWeb.yieldUntil(deadlineMs, wakeOnInput, wakeUp); });
  },

  zorb_web_active: function() { return ZorbWeb.active() ? 1 : 0; },
  zorb_web_closed: function() { return ZorbWeb.closed ? 1 : 0; },

  zorb_web_read_keys: function(keys, capacity) {
    var count = 0;
    ZorbWeb.holds.forEach(function(hold) {
      if (count == capacity) return;
      HEAP32.set([hold.position, hold.typed], (keys >> 2) + 2 * count++);
    });
    return count;
  },

  zorb_web_take_key_events: function(events, capacity) {
    var taken = ZorbWeb.keyEvents.splice(0, capacity);
    taken.forEach(function(event, i) { HEAP32.set(event, (events >> 2) + 3 * i); });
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
    return count;
  },

  zorb_web_set_fullscreen: function(on) { ZorbWeb.setFullscreen(!!on); },
  zorb_web_fullscreen: function() { return ZorbWeb.fullscreenWanted ? 1 : 0; },

  // The room the page gives the picture, in device pixels, when it has changed since the last call.
  zorb_web_room: function(size) {
    if (!ZorbWeb.roomChanged || !Module['pictureRoom']) return 0;
    ZorbWeb.roomChanged = false;
    var room = Module['pictureRoom']();
    var ratio = window.devicePixelRatio || 1;
    HEAP32.set([Math.floor(room[0] * ratio), Math.floor(room[1] * ratio)], size >> 2);
    return 1;
  },
  // Sizes the canvas on the page, in device pixels: the browser scales its 640 x 480 pixels to that.
  zorb_web_place_canvas: function(width, height) {
    var canvas = Module['canvas'];
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
  },

  zorb_web_mouse_held: function() { return ZorbWeb.mouseButtons ? 1 : 0; },

  zorb_web_present: function(rgba, first, end) {
    var begin = performance.now();
    if (!ZorbWeb.context2d) {
      ZorbWeb.canvas = Module['canvas'];
      ZorbWeb.context2d = ZorbWeb.canvas.getContext('2d', {alpha: false});
      ZorbWeb.canvas.addEventListener('pointerdown', function(e) {
        if (e.pointerType == 'mouse') ZorbWeb.mouseButtons = e.buttons;
      });
    }
    // A view of the wasm memory, made again only when the memory has grown.
    if (!ZorbWeb.image || ZorbWeb.image.data.buffer !== HEAPU8.buffer || ZorbWeb.imageAt !== rgba) {
      ZorbWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
      ZorbWeb.imageAt = rgba;
    }
    if (end > first) ZorbWeb.context2d.putImageData(ZorbWeb.image, 0, 0, 0, first, 640, end - first);
    var done = performance.now();
    var stats = ZorbWeb.stats;
    stats.presentCost += done - begin;
    ZorbWeb.record(stats.presentMs, done - begin);
    ZorbWeb.record(stats.presentTimes, done);
    if (++stats.presents == 1 && Module['onFirstFrame']) Module['onFirstFrame']();
    return end > first ? 1 : 0;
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
    var sound = ZorbWeb.sounds[number];
    var audio = ZorbWeb.audio;
    if (!sound || !sound.buffer || !audio || audio.state != 'running') return;
    if (ZorbWeb.voices[voice]) ZorbWeb.voices[voice].stop();
    var source = audio.createBufferSource();
    source.buffer = sound.buffer;
    source.connect(audio.destination);
    source.onended = function() {
      if (ZorbWeb.voices[voice] === source) ZorbWeb.voices[voice] = null;
    };
    ZorbWeb.voices[voice] = source;
    source.start();
    ++ZorbWeb.stats.soundStarts;
  },

  zorb_web_voice_playing: function(voice) { return ZorbWeb.voices[voice] ? 1 : 0; },

  zorb_web_sound_release: function() {
    ZorbWeb.voices.forEach(function(source) { if (source) source.stop(); });
    ZorbWeb.voices = [];
    ZorbWeb.sounds = [];
  },

  zorb_web_ended: function(status) {
    if (Module['onGameEnded']) Module['onGameEnded'](status);
  },
};

autoAddDeps(ZorbWebLibrary, '$ZorbWeb');
mergeInto(LibraryManager.library, ZorbWebLibrary);
