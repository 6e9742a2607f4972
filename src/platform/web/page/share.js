// share.js -- games and levels that come and go by links and files: the address the page follows
// (#make, #level=CODE, #watch=CODE, and the mazes' of mazes.js, as opened, followed, or gone back and
// forth to), the bar under the
// picture (watching a game: pause, restart, speed and time; after a game: watch it again, share it,
// download it; a level of the player's: back to its editor; in fullscreen: the way out), the share
// dialog, downloads, and files opened or dropped on the page. Nothing of a link or a file reaches the page
// as HTML: what the page says of them is text.
'use strict';

(function(page) {
  var words = page.words;
  var notice = document.getElementById('notice');
  var noticeText = notice.querySelector('p');
  var dialog = document.getElementById('share-dialog');
  var shareText = document.getElementById('share-text');
  var shareLink = document.getElementById('share-link');
  var shareSaid = document.getElementById('share-said');
  var bar = document.getElementById('game-bar');
  var watchControls = document.getElementById('watch-controls');
  var afterControls = document.getElementById('after-controls');
  var editButton = document.getElementById('edit-button');
  var leaveButton = document.getElementById('leave-fullscreen');
  var watchTime = document.getElementById('watch-time');
  var watchPause = document.getElementById('watch-pause');
  var pauseButton = document.getElementById('pause-button');

  function api() { return page.module && page.module.zorbApi; }

  // A line of text over the views, until closed: a link or a file that could not be used, and why, or a
  // new version of the page; with a button that acts on it ({label, run}) where there is one.
  var noticeAction = notice.querySelector('.action');
  var noticeRun = null;
  page.notice = function(text, action) {
    noticeText.textContent = text;
    notice.hidden = !text;
    noticeAction.hidden = !action;
    noticeAction.textContent = action ? action.label : '';
    noticeRun = action ? action.run : null;
  };
  noticeAction.addEventListener('click', function() { if (noticeRun) noticeRun(); });
  notice.querySelector('.close').addEventListener('click', function() { page.notice(''); });

  page.download = function(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  };

  page.link = function(kind, code) {
    return location.href.split('#')[0] + '#' + kind + '=' + code;
  };

  // The share dialog: the link, selected, and copied where the browser lets the page (at once, where
  // copyNow: the player asked to copy it).
  page.share = function(text, link, copyNow) {
    shareText.textContent = text;
    shareLink.value = link;
    shareSaid.textContent = '';
    dialog.showModal();
    holdGame(true);
    shareLink.focus();
    shareLink.select();
    if (copyNow) copyLink();
  };
  document.getElementById('share-copy').addEventListener('click', copyLink);
  function copyLink() {
    var said = function(text) { shareSaid.textContent = text; };
    shareLink.select();
    var fallback = function() {
      said(words(document.execCommand && document.execCommand('copy') ? 'Copied.' : 'Select the link and copy it.'));
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(shareLink.value).then(function() { said(words('Copied.')); }, fallback);
    } else {
      fallback();
    }
  }
  document.getElementById('share-close').addEventListener('click', function() { dialog.close(); });
  dialog.addEventListener('close', function() { holdGame(false); });
  // The game stands still while the dialog is open.
  function holdGame(on) {
    var game = page.module && page.module.zorbWeb;
    if (game) game.hold('share', on);
  }

  // The game just played or watched (or being played): watched again, shared, downloaded.
  function recording() {
    var asked = page.gameAsked();
    return asked && asked.watch ? asked.watch : api().recording().recording;
  }
  // A watched game again from its start, under its link's address if it came by one.
  function watchAgain() {
    var asked = page.gameAsked();
    page.startGame(asked && asked.watch ? {watch: asked.watch, hash: asked.hash} : {watch: recording()});
    page.showView('play', 'push');
  }
  function shareGame() {
    var answer = api().recordingCode(recording());
    if (answer.error) page.notice(words('This game cannot be shared: {0}', answer.error));
    else page.share(words('A link to watch this game:'), page.link('watch', answer.code));
  }
  function downloadGame() {
    page.download(new Blob([recording()], {type: 'text/plain'}), 'zorb-game.rec');
  }
  page.afterGame = function() {
    return [{label: words('Watch again'), run: watchAgain}, {label: words('Share this game'), run: shareGame},
      {label: words('Download'), run: downloadGame}];
  };
  document.getElementById('watch-again').addEventListener('click', watchAgain);
  document.getElementById('share-game').addEventListener('click', shareGame);
  document.getElementById('download-game').addEventListener('click', downloadGame);
  editButton.addEventListener('click', function() { page.editLevel(); });

  // Watching: pause (the page's own), restart, speed.
  watchPause.addEventListener('click', function() { pauseButton.click(); });
  document.getElementById('watch-restart').addEventListener('click', function() {
    page.startGame(page.gameAsked());
  });
  var speedButtons = Array.from(document.querySelectorAll('#watch-controls [data-speed]'));
  speedButtons.forEach(function(button) {
    button.addEventListener('click', function() {
      var asked = page.gameAsked();
      if (!asked || !asked.watch) return;
      asked.speed = Number(button.dataset.speed);
      api().watchSpeed(asked.speed);
      showBar();
    });
  });

  // The bar shows what fits the game now: checked whenever the game changes (its picture, at most four
  // times a second).
  function showBar() {
    var asked = page.gameAsked();
    var running = page.gameState() == 'playing';
    var watching = !!(asked && asked.watch) && running;
    var facts = running && api() ? api().facts() : null;
    var result = !!facts && !watching && (facts.screen == 'cleared' || facts.screen == 'over');
    watchControls.hidden = !watching;
    afterControls.hidden = !result;
    editButton.hidden = !(asked && asked.level && !asked.watch);
    leaveButton.hidden = !document.fullscreenElement;
    if (watching) {
      watchTime.textContent = page.clock(api().state().frame);
      watchPause.textContent = words(pauseButton.getAttribute('aria-pressed') == 'true' ? 'Resume' : 'Pause');
      speedButtons.forEach(function(button) {
        button.setAttribute('aria-pressed', Number(button.dataset.speed) == (asked.speed || 1) ? 'true' : 'false');
      });
    }
    bar.hidden = watchControls.hidden && afterControls.hidden && editButton.hidden && leaveButton.hidden;
    nameTheTab(asked);
  }
  // The tab, a bookmark and the history say what the page holds: a recorded game, a shared level, the
  // player's own level, or the game.
  var GAME_TITLE = document.title;
  function nameTheTab(asked) {
    if (typeof asked == 'function') return;
    var maze = asked && asked.maze;
    var what = !asked ? '' : asked.watch ? '{0} — a recorded game' : maze && maze.date ? '{0} — the maze of {1}' :
      maze ? '{0} — maze #{1}' : asked.level && asked.edited ? '{0} — your level' :
      asked.level ? '{0} — a shared level' : '';
    var title = what ? words(what, GAME_TITLE, maze && (maze.date || maze.seed)) : GAME_TITLE;
    if (document.title != title) document.title = title;
  }
  page.watchGame(showBar);
  document.addEventListener('fullscreenchange', showBar);

  // A link's game: its level to play, or its recording to watch. Read by the new instance of the module
  // (the codes are the game's own C++), so given as a function of its zorbApi.
  var LINKS = {
    level: {decode: 'levelFromCode', failed: 'The level of this link cannot be opened: {0}.',
      game: function(answer) { return {level: answer.cells, name: 'shared level'}; }},
    watch: {decode: 'recordingFromCode', failed: 'The game of this link cannot be watched: {0}.',
      game: function(answer) { return {watch: answer.recording}; }},
  };
  // The code of a link's fragment as a player's link carries it: percent-encoded by the browser (so that
  // what is said of it quotes the characters the player sees, not "%"), with what mail or chat wrapped into
  // it (spaces, line ends) or put after it ('.', ')', ',' ...): a code is written with A-Z a-z 0-9 - _
  // only, and its check tells whether what is left is whole. {kind, code, hash}, or null.
  function readFragment(hash) {
    var text = hash.replace(/^#/, '');
    try {
      text = decodeURIComponent(text);
    } catch (e) {
      // A "%" not followed by a character's code: read as written.
    }
    var found = /^\s*(level|watch)=([\s\S]*)$/.exec(text);
    if (!found) return null;
    var code = found[2].replace(/\s+/g, '').replace(/[^A-Za-z0-9_-]+$/, '');
    return {kind: found[1], code: code, hash: '#' + found[1] + '=' + code};
  }
  function linkedGame(link) {
    var kind = LINKS[link.kind];
    var game = function(zorbApi) {
      var answer = zorbApi[kind.decode](link.code);
      if (answer.error) {
        page.notice(words(kind.failed, answer.error));
        return null;
      }
      var asked = kind.game(answer);
      asked.hash = link.hash;
      return asked;
    };
    game.hash = link.hash;
    return game;
  }
  // The page as its address says, after a link is followed or the player goes Back or Forward (a change
  // of the fragment either way): #make the workshop; a link's game played, unless it is the one playing;
  // anything else the play view, on the player's own game where a link's game played.
  function followAddress() {
    page.followsAddress = true;
    if (location.hash == '#make') {
      page.showView('make');
      return;
    }
    var link = readFragment(location.hash);
    var linked = link ? linkedGame(link) : page.mazeFromAddress(location.hash);
    if (linked && page.gameAddress() != linked.hash) {
      page.notice('');
      page.startGame(linked);
    } else if (!linked && page.gameAddress()) {
      page.startGame(null);
    }
    page.showView('play');
  }
  window.addEventListener('hashchange', followAddress);
  followAddress();

  // A file opened or dropped goes to the view it is meant for: a recording is watched wherever it comes,
  // anything else is a level, which only the workshop opens. Its first bytes say which, and its size is
  // held to the desktop's limits for each (the module's) before it is read whole. The bytes go to the
  // module as they are: what is said of them quotes the file, not what decoding it would make of it.
  // A UTF-8 byte-order mark before it (an editor's) is passed over, as the module passes it over.
  var recordingStart = new TextEncoder().encode('zorb-recording');
  function isRecording(bytes) {
    var at = bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return recordingStart.every(function(b, i) { return bytes[at + i] == b; });
  }
  page.openFile = function(file, view) {
    var zorbApi = api();
    if (!zorbApi) return;
    var limits = zorbApi.fileLimits();
    var unreadable = function() { page.notice(words('{0} could not be read.', file.name)); };
    var open = function(recorded, bytes) {
      if (!recorded) {
        page.openLevelFile(bytes, file.name);
        return;
      }
      var checked = api().readRecording(bytes);
      if (checked.error) {
        page.notice(words('{0} cannot be watched: {1}.', file.name, checked.error));
        return;
      }
      // What a recording's comments hold aside, it is ASCII: as text it plays the same.
      page.startGame({watch: new TextDecoder().decode(bytes)});
      page.showView('play', 'push');
    };
    file.slice(0, 3 + recordingStart.length).arrayBuffer().then(function(head) {
      page.notice('');
      var recorded = isRecording(new Uint8Array(head));
      var limit = recorded ? limits.recording : limits.level;
      var megabytes = Math.round(limit / (1024 * 1024));
      if (!recorded && view != 'make') {
        page.notice(words('{0} is not a recorded game, so it is not played. A level file opens in "Make a ' +
          'level": drop it there, or use its "Open…" button.', file.name));
      } else if (file.size > limit) {
        page.notice(recorded ?
          words('{0} cannot be opened: the file is too large (a recording is at most {1} MB).', file.name,
            megabytes) :
          words('{0} cannot be opened: the file is too large (a level file is at most {1} MB).', file.name,
            megabytes));
      } else {
        file.arrayBuffer().then(function(buffer) { open(recorded, new Uint8Array(buffer)); }, unreadable);
      }
    }, unreadable);
  };
  var picker = document.getElementById('open-file');
  picker.addEventListener('change', function() {
    if (picker.files.length) page.openFile(picker.files[0], 'make');
    picker.value = '';
  });
  window.addEventListener('dragover', function(e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).indexOf('Files') >= 0) e.preventDefault();
  });
  window.addEventListener('drop', function(e) {
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    page.openFile(e.dataTransfer.files[0], page.currentView());
  });
})(ZorbPage);
