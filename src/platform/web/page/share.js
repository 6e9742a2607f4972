// share.js -- games and levels that come and go by links and files: the links the page opens with
// (#make, #level=CODE, #watch=CODE), the bar under the picture (watching a game: pause, restart, speed and
// time; after a game: watch it again, share it, download it; a level of the player's: back to its
// editor; in fullscreen: the way out), the share dialog, downloads, and files opened or dropped on the
// page. Nothing of a link or a file reaches the page as HTML: what the page says of them is text.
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

  // The share dialog: the link, selected, and copied where the browser lets the page.
  page.share = function(text, link) {
    shareText.textContent = text;
    shareLink.value = link;
    shareSaid.textContent = '';
    dialog.showModal();
    holdGame(true);
    shareLink.focus();
    shareLink.select();
  };
  document.getElementById('share-copy').addEventListener('click', function() {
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
  });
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
  function watchAgain() {
    page.startGame({watch: recording()});
    page.showView('play');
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

  function clock(frames) {
    var seconds = Math.floor(frames / 60);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }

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
      watchTime.textContent = clock(api().state().frame);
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
    var what = !asked ? '' : asked.watch ? '{0} — a recorded game' : asked.level && asked.edited ?
      '{0} — your level' : asked.level ? '{0} — a shared level' : '';
    var title = what ? words(what, GAME_TITLE) : GAME_TITLE;
    if (document.title != title) document.title = title;
  }
  page.onGameChange = showBar;
  document.addEventListener('fullscreenchange', showBar);

  // A link's game: its level to play, or its recording to watch. Read by the new instance of the module
  // (the codes are the game's own C++), so given as a function of its zorbApi.
  var LINKS = {
    level: {decode: 'levelFromCode', failed: 'The level of this link cannot be opened: {0}.',
      game: function(answer) { return {level: answer.cells, name: 'shared level'}; }},
    watch: {decode: 'recordingFromCode', failed: 'The game of this link cannot be watched: {0}.',
      game: function(answer) { return {watch: answer.recording}; }},
  };
  function linkedGame(hash) {
    var found = /^#(level|watch)=(.*)$/.exec(hash);
    if (!found) return null;
    var kind = LINKS[found[1]];
    return function(zorbApi) {
      var answer = zorbApi[kind.decode](found[2]);
      if (!answer.error) return kind.game(answer);
      page.notice(words(kind.failed, answer.error));
      return null;
    };
  }
  function followLink() {
    if (location.hash == '#make') {
      page.showView('make');
      return;
    }
    var game = linkedGame(location.hash);
    if (!game) return;
    page.notice('');
    if (page.module) page.startGame(game);
    else page.firstGame = game;
    page.showView('play');
  }
  window.addEventListener('hashchange', followLink);
  followLink();

  // A file opened or dropped: a recording is watched, anything else is opened as a level.
  var recordingStart = new TextEncoder().encode('zorb-recording');
  function isRecording(bytes) {
    return recordingStart.every(function(b, i) { return bytes[i] == b; });
  }
  page.openFile = function(file) {
    if (!api()) return;
    file.arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      page.notice('');
      if (!isRecording(bytes)) {
        page.openLevelFile(bytes, file.name);
        return;
      }
      var text = new TextDecoder().decode(bytes);
      var checked = api().recordingCode(text);
      if (checked.error) {
        page.notice(words('{0} cannot be watched: {1}.', file.name, checked.error));
        return;
      }
      page.startGame({watch: text});
      page.showView('play');
    }, function() { page.notice(words('{0} could not be read.', file.name)); });
  };
  var picker = document.getElementById('open-file');
  picker.addEventListener('change', function() {
    if (picker.files.length) page.openFile(picker.files[0]);
    picker.value = '';
  });
  window.addEventListener('dragover', function(e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).indexOf('Files') >= 0) e.preventDefault();
  });
  window.addEventListener('drop', function(e) {
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    page.openFile(e.dataTransfer.files[0]);
  });
})(ZorbPage);
