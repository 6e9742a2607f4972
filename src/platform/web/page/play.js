// play.js -- the play view: takes the game's files, fetched once (files.js), and runs each game in a fresh
// instance of the module (so Play again needs neither a reload nor the network), and stands between the
// player and the game: the page's own keys (P pauses, M mutes, Esc asks first), and what it says over the
// picture (loading and what failed, click to play, paused, back from a hidden tab, the question, the end).
// A game is the title on the game's own levels, the title on a level of the player's, or a recorded game
// watched: page.startGame, the one way every path starts a game (and so stops the one before, and lets its
// instance go).
'use strict';

(function(page) {
  var words = page.words;
  var screen = document.getElementById('screen');
  var picture = document.getElementById('picture');
  var pauseButton = document.getElementById('pause-button');
  var said = document.getElementById('game-said');

  // 'loading', 'failed', 'playing' (from the first frame on), 'ended', 'stopped' (the game broke).
  var state = 'loading';
  var failure = '';
  var paused = false;
  var asking = false;
  // The tab was hidden during the game: back, the game waits for a key or a tap (a player who comes back
  // to a tab is not ready at once).
  var away = false;
  // The page has had the focus since the game showed its first frame.
  var focusedOnce = false;
  var files = null;
  var audio = null;
  // Keys the page took: their keyup is the page's too.
  var taken = new Set();
  // What this game is: null (the game's own levels), {level, name, edited} or {watch, speed}; or a
  // function of the new instance's zorbApi that says it (a link read at loading). Either may carry the
  // address (hash) that stands for it. next: the game to start once this one has ended.
  var asked = null;
  var next = undefined;
  // The instance of the module that runs the game (or ran the one that has ended, whose functions the
  // page may still ask); start() makes each and lets the one before go.
  var running = null;

  // The window's focus as its events tell it (the game hears the same events).
  var hasFocus = document.hasFocus();

  function game() { return window.Module && window.Module.zorbWeb; }
  function shown() { return page.currentView() == 'play'; }
  // The keys go to the game again; the ring shows only where the keyboard brought the focus.
  function focusGame() { screen.focus({focusVisible: false}); }
  function focused() { return hasFocus && document.visibilityState != 'hidden'; }
  function dialogOpen() { return page.helpOpen() || !!document.querySelector('dialog[open]'); }
  // A key that a control with the focus acts on: any key in a field (the share link, the workshop's
  // choice of level), Enter and Space on a button or a link. Neither the page nor the game takes it.
  function onControl(e) {
    var target = e.target;
    if (!target || !target.closest || target === screen) return false;
    if (target.closest('input, select, textarea, [contenteditable]')) return true;
    var acts = e.code == 'Space' || e.code == 'Enter' || e.code == 'NumpadEnter';
    return acts && !!target.closest('button, a[href], summary');
  }

  function refresh() {
    pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
    pauseButton.disabled = state != 'playing';
    if (state == 'loading') {
      page.say(words('Loading…'));
    } else if (state == 'failed') {
      page.say(failure, [{label: words('Try again'), run: function() { location.reload(); }}]);
    } else if (state == 'ended' && asked && asked.watch) {
      page.say(words('The game you watched has ended.'),
        [{label: words('Play'), run: playOwn}].concat(page.afterGame()));
    } else if (state == 'ended') {
      page.say(words(page.touch ? 'The game has ended. OK plays again.' :
        'The game has ended. Space or Enter plays again.'),
        [{label: words('Play again'), run: playAgain}].concat(page.afterGame()));
    } else if (state == 'stopped') {
      page.say(words('The game stopped: {0}', failure), [{label: words('Start again'), run: playAgain}]);
    } else if (asking) {
      page.say(words(page.touch ? 'Quit? Quit again to quit, any other button to go on' :
        'Quit? Esc again to quit, any other key to go on'),
        [{label: words('Quit'), run: quit}, {label: words('Go on'), run: goOn}]);
    } else if (paused) {
      page.say(words('Paused. P or a click goes on.'), [{label: words('Go on'), run: function() {
        setPaused(false);
        focusGame();
      }}]);
    } else if (away) {
      page.say(words('Paused — press a key or tap to go on'));
    } else if (!focused()) {
      page.say(words(focusedOnce ? 'Paused: click or press a key to go on' : 'Click or press a key to play'));
    } else {
      // A card of what the game just played came to (a day's maze), else nothing over the game.
      var card = page.resultCard && page.resultCard();
      page.say(card ? card.text : '', card ? card.actions : []);
    }
    tellFacts();
    gameWatchers.forEach(function(watch) { watch(); });
  }
  page.refreshGame = refresh;
  // Told whenever the game may have changed: its state, what the page says, its picture (at most four
  // times a second).
  var gameWatchers = [];
  page.watchGame = function(watch) { gameWatchers.push(watch); };

  // What a screen reader hears of the game (a live region): the dot count the arrow chooses, the score as
  // it changes, the result. The game is asked whenever its picture has changed, at most four times a
  // second: a still screen asks nothing.
  function tellFacts() {
    if (state != 'playing' || !page.module) return;
    var facts = page.module.zorbApi.facts();
    var text = facts.screen == 'dots' ? words('{0} dots', facts.dots) :
      facts.screen == 'play' ? words('Score: {0}', facts.score) :
      facts.screen == 'cleared' ? words('Cleared! Score: {0}', facts.score) :
      facts.screen == 'over' ? words('Game over. Score: {0}', facts.score) : '';
    if (said.textContent != text) said.textContent = text;
  }
  var factsDue = 0;
  function pictureChanged(rows) {
    page.showRows(rows);
    if (!factsDue) factsDue = setTimeout(gameChanged, 250);
  }
  function gameChanged() {
    factsDue = 0;
    tellFacts();
    gameWatchers.forEach(function(watch) { watch(); });
  }

  function hold(reason, on) {
    if (game()) game().hold(reason, on);
    refresh();
  }
  function setPaused(on) {
    if (state != 'playing' || asking) on = false;
    paused = on;
    hold('pause', on);
  }
  function setAway(on) {
    away = on;
    hold('away', on);
  }
  function comeBack() {
    setAway(false);
    focusGame();
  }
  function ask() {
    asking = true;
    hold('ask', true);
  }
  function goOn() {
    asking = false;
    hold('ask', false);
    focusGame();
  }
  function quit() {
    goOn();
    if (game()) game().quit();
  }
  function playAgain() {
    page.startGame(asked);
  }
  function playOwn() {
    page.startGame(null);
  }
  // What Space does once a game is over: a watched game gives way to the player's own.
  function afterEnd() {
    if (asked && asked.watch && state == 'ended') playOwn();
    else playAgain();
  }

  // Starts the game asked for (see asked) in a fresh instance, once the one running has ended: it is
  // closed as a window is, its recording kept up to there. Before the game's files have come, it is the
  // first game. how: as page.showAddress takes it ('push' where Back is to come back to the game before).
  page.startGame = function(what, how) {
    if (!files) {
      asked = what;
    } else if (state == 'playing' || state == 'loading') {
      next = what;
      stopGame();
    } else {
      asked = what;
      start();
    }
    if (shown()) {
      page.showAddress(how);
      focusGame();
    }
  };
  // Ends the game that runs, as closing its window would; an instance still starting is closed at its
  // first frame.
  function stopGame() {
    if (state != 'playing' || !game()) return;
    game().hold('view', false);
    game().close();
  }
  page.gameAsked = function() { return asked; };
  page.gameState = function() { return state; };
  page.leaveGame = stopGame;
  // The address that stands for the game playing, or about to.
  page.gameAddress = function() {
    var wanted = next !== undefined ? next : asked;
    return (wanted && wanted.hash) || '';
  };

  // The page's own keys, before the game hears them: what it takes, the game never sees.
  function take(e) {
    e.preventDefault();
    e.stopImmediatePropagation();
    taken.add(e.code);
  }
  function letter(e) { return e.key && e.key.length == 1 ? e.key.toLowerCase() : ''; }
  window.addEventListener('keydown', function(e) {
    // The help (or another dialog) has the keys while it is open (Esc closes it); the game stands still
    // meanwhile.
    if (dialogOpen()) {
      e.stopImmediatePropagation();
      return;
    }
    // The other views have their own keys, and a control with the focus its own (the game hears neither:
    // keyForGame).
    if (!shown() || onControl(e)) return;
    // Tab moves the focus, whatever the page shows over the game: to the buttons of a message too.
    if (e.ctrlKey || e.metaKey || e.altKey || e.code == 'Tab') return;
    var decide = e.code == 'Space' || e.code == 'Enter' || e.code == 'NumpadEnter';
    if (state == 'ended' || state == 'stopped') {
      if (decide && !e.repeat) afterEnd();
      take(e);
    } else if (state != 'playing') {
      if (decide && state == 'failed') location.reload();
    } else if (asking) {
      take(e);
      if (e.repeat) return;
      if (e.code == 'Escape') quit();
      else goOn();
    } else if (away) {
      take(e);
      if (!e.repeat) comeBack();
    } else if (letter(e) == 'p') {
      take(e);
      if (!e.repeat) setPaused(!paused);
    } else if (letter(e) == 'm') {
      take(e);
      if (!e.repeat) page.setSetting('muted', !page.settings.muted);
    } else if (paused) {
      take(e);
    } else if (e.code == 'Escape' && !document.fullscreenElement) {
      // In fullscreen, Esc leaves fullscreen first (the browser's). A level being made goes back to its
      // editor at once.
      take(e);
      if (e.repeat) return;
      if (asked && asked.edited && page.editLevel) page.editLevel();
      else ask();
    }
  }, true);
  window.addEventListener('keyup', function(e) {
    if (taken.delete(e.code)) e.stopImmediatePropagation();
  }, true);

  // The on-screen pad's buttons, as keys: its Quit asks first, and it answers the question and the end.
  page.press = function(source, code) {
    if (state == 'ended' || state == 'stopped') {
      if (code == 'Space') afterEnd();
    } else if (asking) {
      if (code == 'Escape') quit();
      else goOn();
    } else if (away) {
      comeBack();
    } else if (code == 'Escape') {
      if (state == 'playing') ask();
    } else if (game() && !paused) {
      game().press(source, code);
    }
  };
  page.release = function(source) { if (game()) game().release(source); };

  screen.addEventListener('click', function() {
    if (paused) setPaused(false);
    if (away) setAway(false);
    focusGame();
  });
  pauseButton.addEventListener('click', function() { setPaused(!paused); });
  // A button of the bars clicked with a pointer gives the keys back to the game; one pressed from the
  // keyboard keeps the focus, so that Tab goes on from there (and Space or Enter presses it again).
  document.addEventListener('click', function(e) {
    var button = e.target && e.target.closest && e.target.closest('#bar button, #game-bar button');
    if (button && e.detail > 0 && shown() && !dialogOpen()) focusGame();
  });
  // A click is what lets a browser go fullscreen; the keys go to the game again after it.
  document.getElementById('fullscreen-button').addEventListener('click', function() {
    if (game()) game().setFullscreen(!game().fullscreen());
    focusGame();
  });
  document.getElementById('leave-fullscreen').addEventListener('click', function() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    focusGame();
  });
  page.onHelp = function(open) {
    hold('help', open);
    if (!open) focusGame();
  };
  page.watchSettings(function(name, on) {
    if (name == 'muted' && game()) game().setMuted(on);
    // The game's words too, from its next frame; and what the page says over it.
    if (name == 'language') {
      if (page.module && !page.module.letGo) page.module.zorbApi.language(on);
      refresh();
    }
  });
  window.addEventListener('focus', function() {
    hasFocus = true;
    if (state == 'playing') focusedOnce = true;
    refresh();
  });
  window.addEventListener('blur', function() {
    hasFocus = false;
    refresh();
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState == 'hidden' && state == 'playing' && shown() && !paused && !asking) setAway(true);
    else refresh();
  });

  // The page keeps one AudioContext from game to game (a browser allows only a few), made at the first
  // key press or touch that the game hears.
  function audioContext(create) {
    if (!audio && create && window.AudioContext) audio = new AudioContext();
    return audio;
  }

  // Lets an instance go: its listeners, port and timers (all it holds of the page) are let go, and its
  // hooks do nothing more, though its game may still be winding down; what a screen reader heard of its
  // game is taken back, and the page asks it nothing more. The page holds it no longer once the next
  // instance is running (window.Module, page.module).
  function letGo(module) {
    if (!module) return;
    module.letGo = true;
    if (module.zorbWeb) module.zorbWeb.stop();
    clearTimeout(factsDue);
    factsDue = 0;
    said.textContent = '';
  }

  // Why a fresh instance would not start, in the player's words.
  function notStarted(e) {
    var what = String(e && e.message || e);
    if (e instanceof RangeError || /out of memory/i.test(what)) {
      return words('the browser has no memory left for another game ({0}). Reload the page; if it stays so, ' +
        'close other tabs first.', what);
    }
    return words('the game\'s code would not start in this browser ({0}).', what);
  }

  // Runs a game in a fresh instance of the module, from the files fetched once; the instance before it
  // is let go.
  function start() {
    letGo(running);
    state = 'loading';
    paused = asking = away = false;
    // Each hook of this instance does nothing once it is let go.
    var mine = function(hook) {
      return function() { if (!module.letGo) return hook.apply(null, arguments); };
    };
    var module = {
      canvas: picture,
      screen: screen,
      muted: page.settings.muted,
      audioContext: audioContext,
      // The kit decodes the pictures and WebAudio the sound: the browser need not decode them at loading.
      noImageDecoding: true,
      noAudioDecoding: true,
      instantiateWasm: function(imports, receive) {
        WebAssembly.instantiate(files.code, imports).then(function(instance) { receive(instance, files.code); },
          mine(function(e) { fail(notStarted(e)); }));
        return {};
      },
      getPreloadedPackage: function() { return files.data; },
      onPresent: mine(pictureChanged),
      onRuntimeInitialized: mine(function() {
        page.module = module;
        module.zorbApi.language(page.language());
        if (typeof asked == 'function') asked = asked(module.zorbApi);
        var answer = null;
        if (asked && asked.watch) {
          answer = module.zorbApi.watch(asked.watch);
          module.zorbApi.watchSpeed(asked.speed || 1);
        } else if (asked && asked.level) {
          answer = module.zorbApi.play(asked.level, asked.name || '');
        }
        if (answer && answer.error) {
          page.notice(words('This game cannot be played: {0}', answer.error));
          asked = null;
        }
        if (shown()) page.showAddress();
        if (page.onModule) page.onModule(module);
      }),
      onFirstFrame: mine(function() {
        performance.mark('zorb: first frame');
        state = 'playing';
        if (next !== undefined) {
          game().close();
          return;
        }
        // A level of the player's starts at once: its key on the title, then its dot count.
        if (asked && asked.level && asked.startAtOnce) {
          var web = module.zorbWeb;
          web.press('page:start', 'KeyZ');
          setTimeout(function() { web.release('page:start'); }, 120);
        }
        if (!shown()) game().hold('view', true);
        if (focused()) focusedOnce = true;
        if (page.helpOpen()) game().hold('help', true);
        focusGame();
        refresh();
        if (page.onFirstFrame) page.onFirstFrame();
        page.keepOffline();
      }),
      onActiveChange: mine(function(active) {
        if (active) focusedOnce = true;
        refresh();
      }),
      // Keys the page leaves to a control, or to another view, are not the game's.
      keyForGame: function(e) { return shown() && !dialogOpen() && !onControl(e); },
      onGameEnded: mine(function() {
        state = 'ended';
        if (next !== undefined) {
          asked = next;
          next = undefined;
          // Once this instance's stack has unwound: the errors the next one makes as it starts (its file
          // system makes some) keep the stack they were made on, and would keep this instance with it.
          queueMicrotask(start);
          return;
        }
        refresh();
      }),
      onAbort: mine(function(what) {
        state = 'stopped';
        failure = String(what);
        // A game that broke lets the page go at once, as one that ended does.
        if (module.zorbWeb) module.zorbWeb.stop();
        refresh();
      }),
    };
    running = window.Module = module;
    refresh();
    performance.mark('zorb: start');
    window.createZorb(module).catch(mine(function(e) {
      if (state == 'loading') fail(notStarted(e));
    }));
  }

  function fail(text) {
    if (state != 'loading') return;
    state = 'failed';
    failure = words('The game could not load: {0}', text);
    refresh();
  }

  page.addView({name: 'play', label: 'Play', element: document.getElementById('game'),
    show: function() {
      if (game()) game().hold('view', false);
      refresh();
      focusGame();
    },
    hide: function() { if (game()) game().hold('view', true); },
    address: page.gameAddress});
  refresh();
  if (!ZorbGameFiles) {
    state = 'failed';
    failure = words('This browser cannot run the game: it has no WebAssembly. A current Firefox, Chrome, Edge or ' +
      'Safari can.');
    refresh();
  } else {
    // The picture's context made and its pixels allocated while the files come: the first frame only draws.
    picture.getContext('2d', {alpha: false}).fillRect(0, 0, picture.width, picture.height);
    ZorbGameFiles.then(function(got) {
      files = got;
      start();
    }, function(e) { fail(e.message); });
  }
})(ZorbPage);
