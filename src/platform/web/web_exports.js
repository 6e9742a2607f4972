// web_exports.js -- Module.zorbApi, the page's way to the functions of web_exports.cpp: strings and bytes
// in, the JSON answers parsed. (Linked after the runtime, --post-js.)
//
// Not through ccall: the game's thread is asleep in a yield between its frames nearly always, and this
// Emscripten's ccall takes every call made meanwhile for one that went to sleep itself, and answers with
// a promise that never settles. The functions never sleep, so they are called directly.
Module['zorbApi'] = (function() {
  function call(name) { return Module['_' + name]; }
  function answer(pointer) { return JSON.parse(Module['UTF8ToString'](pointer)); }
  // Copies the bytes into the game's memory for the length of one call.
  function withBytes(bytes, use) {
    var at = Module['_malloc'](bytes.length + 1);
    try {
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      return use(at, bytes.length);
    } finally {
      Module['_free'](at);
    }
  }
  // Text as UTF-8; bytes (a file's) as they are.
  function withText(text, use) {
    return withBytes(text instanceof Uint8Array ? text : new TextEncoder().encode(String(text)), use);
  }
  function textCall(name) {
    return function(text) { return withText(text, function(at) { return answer(call(name)(at)); }); };
  }
  function bytesCall(name) {
    return function(text) { return withText(text, function(at, length) { return answer(call(name)(at, length)); }); };
  }
  return {
    // checkLevel(Uint8Array or array of bytes) -> {cells, playable, key, star, findings: [{text, error, cells}]}
    checkLevel: function(bytes) {
      return withBytes(bytes, function(at, length) { return answer(call('zorb_check_level')(at, length)); });
    },
    levelCode: textCall('zorb_level_code'),                  // (cells) -> {code} | {error}
    levelFromCode: textCall('zorb_level_from_code'),         // (code or link) -> {cells} | {error}
    recordingCode: bytesCall('zorb_recording_code'),         // (recording: text or bytes) -> {code} | {error}
    recordingFromCode: textCall('zorb_recording_from_code'), // (code or link) -> {recording, level} | {error}
    // maze('daily' | 'daily:DATE' | 'maze' | 'maze:SEED[:DIFFICULTY]') -> {cells, name, word, date, seed,
    // difficulty, version} | {error} (maze_exports.cpp); then play(cells, name)
    maze: textCall('zorb_maze'),
    readRecording: bytesCall('zorb_read_recording'),         // (a recording file's bytes) -> {runs} | {error}
    fileLimits: function() { return answer(call('zorb_file_limits')()); },  // -> {level, recording}: bytes
    // -> {cells: {'1'..'4': path}, dot, hero: {left, right, up, down}, enemy, start: [x, y],
    // enemyRegions: [[x, y, width, height], ...]}: what the level workshop draws a level with
    levelView: function() { return answer(call('zorb_level_view')()); },
    // play(cells or '', name) -> {ok} | {error}: this instance's game, asked for before it starts (in
    // onRuntimeInitialized); so is watch(recording)
    play: function(cells, name) {
      return withText(cells || '', function(cellsAt) {
        return withText(name || '', function(nameAt) { return answer(call('zorb_play')(cellsAt, nameAt)); });
      });
    },
    watch: bytesCall('zorb_watch'),                          // (recording: text or bytes) -> {ok} | {error}
    watchSpeed: function(speed) { call('zorb_watch_speed')(speed); },
    // language('en' | 'ja') -> {ok} | {error}: the game's texts in English or in Japanese (the default),
    // from the next frame on; asked for with play or watch, before the game starts
    language: textCall('zorb_language'),
    recording: function() { return answer(call('zorb_recording')()); },  // -> {recording}
    state: function() { return answer(call('zorb_state')()); },
    facts: function() { return answer(call('zorb_facts')()); },   // -> {screen, score, dots, results, result}
  };
})();
