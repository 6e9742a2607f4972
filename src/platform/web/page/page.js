// page.js -- the page's shell: the settings it keeps across visits, the bar with its view switcher and
// buttons, the help, the messages over the picture, and the service worker that keeps the page for
// playing offline. The views register here (play.js, which also plays a watched game, and make.js, the
// level workshop): each is a section of #views, with a button in the bar's switcher when there is more
// than one.
'use strict';

var ZorbPage = (function() {
  var page = {};
  var bar = document.getElementById('bar');

  // The page's words for what stops a game or a file, and what to do about it, in one place.
  var MB = 1024 * 1024;
  page.words = {
    noMemory: function(why) {
      return 'the browser has no memory left for another game (' + why + '). Reload the page; if it stays so, ' +
        'close other tabs first.';
    },
    notARecording: function(name) {
      return name + ' is not a recorded game, so it is not played. A level file opens in "Make a level": drop it ' +
        'there, or use its "Open…" button.';
    },
    tooLarge: function(name, what, limit) {
      return name + ' cannot be opened: the file is too large (' + what + ' is at most ' + Math.round(limit / MB) +
        ' MB).';
    },
    aLevelFile: 'a level file',
    aRecording: 'a recording',
    unreadable: function(name) { return name + ' could not be read.'; },
    replaceLevel: function(name) {
      return 'Open ' + name + ' in place of the level you are making? Your level has changes you have not ' +
        'saved; Undo brings it back.';
    },
    openIt: 'Open it',
    keepMine: 'Keep my level',
  };

  // Settings: kept in the browser's storage, where it lets the page keep any (a private window may not).
  var settingNames = ['muted', 'wholePixels'];
  var watchers = [];
  page.settings = {};
  settingNames.forEach(function(name) {
    try {
      page.settings[name] = localStorage.getItem('zorb.' + name) === '1';
    } catch (e) {
      page.settings[name] = false;
    }
  });
  page.setSetting = function(name, value) {
    page.settings[name] = !!value;
    try {
      localStorage.setItem('zorb.' + name, value ? '1' : '0');
    } catch (e) {
      // Not kept for the next visit; this one goes on with it.
    }
    watchers.forEach(function(watch) { watch(name, page.settings[name]); });
  };
  page.watchSettings = function(watch) { watchers.push(watch); };

  // A button of the bar that shows a setting as pressed or not, and switches it.
  function settingButton(id, name) {
    var button = document.getElementById(id);
    var show = function() { button.setAttribute('aria-pressed', page.settings[name] ? 'true' : 'false'); };
    button.addEventListener('click', function() { page.setSetting(name, !page.settings[name]); });
    page.watchSettings(show);
    show();
  }
  settingButton('mute-button', 'muted');
  settingButton('pixels-button', 'wholePixels');

  // Views: {name, label, element, show(), hide(), address()}. The first added is shown; the switcher
  // appears with the second. address() is the fragment that stands for the view as it is ('' for none).
  var views = [];
  var current = null;
  var switcher = document.getElementById('views');
  page.addView = function(view) {
    views.push(view);
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = view.label;
    button.addEventListener('click', function() { page.showView(view.name, 'push'); });
    view.button = button;
    switcher.append(button);
    switcher.hidden = views.length < 2;
    if (!current) page.showView(view.name);
  };
  // Shows a view: the one shown before is hidden first, while it is still the current one, so that what
  // it does on leaving (the address, the game held still) sees the page as it was. how: 'push' for a
  // player's move (Back comes back to where they were), else the address is put right in place.
  page.showView = function(name, how) {
    var view = views.find(function(v) { return v.name == name; });
    if (view !== current && current && current.hide) current.hide();
    current = view;
    views.forEach(function(v) {
      v.element.hidden = v !== view;
      v.button.setAttribute('aria-current', v === view ? 'page' : 'false');
    });
    if (view.show) view.show();
    page.showAddress(how);
    if (page.layout) page.layout();
  };
  page.currentView = function() { return current && current.name; };

  // The address says what the page shows: the view's fragment (#make; #level=CODE or #watch=CODE for a
  // game that came by a link), none for the play view's own game. Written once the page has read the
  // address it was opened with (share.js follows it), and only where it differs.
  page.followsAddress = false;
  page.showAddress = function(how) {
    if (!page.followsAddress || !current) return;
    var hash = current.address ? current.address() : '';
    if (hash == location.hash) return;
    var url = location.pathname + location.search + hash;
    if (how == 'push') history.pushState(null, '', url);
    else history.replaceState(null, '', url);
  };

  // The help: in Japanese where the browser's first language is, else in English. While it is open the
  // views hear of it (the game stands still).
  var help = document.getElementById('help');
  var japanese = /^ja\b/i.test(navigator.language || '');
  help.querySelector('[lang="ja"]').hidden = !japanese;
  help.querySelector('[lang="en"]').hidden = japanese;
  help.setAttribute('aria-labelledby', japanese ? 'help-ja-title' : 'help-en-title');
  page.helpOpen = function() { return help.open; };
  page.onHelp = null;
  page.openHelp = function() {
    if (help.open) return;
    help.showModal();
    if (page.onHelp) page.onHelp(true);
  };
  help.addEventListener('close', function() { if (page.onHelp) page.onHelp(false); });
  document.getElementById('help-button').addEventListener('click', page.openHelp);
  help.querySelectorAll('.close').forEach(function(button) {
    button.addEventListener('click', function() { help.close(); });
  });

  // What the page says over the picture: a text, and buttons that each do something. Nothing hides it.
  // Said again as it stands, it keeps its buttons (and the focus on one of them), each doing what it was
  // last given.
  var message = document.getElementById('message');
  var said = null;
  page.say = function(text, actions) {
    actions = text && actions || [];
    var key = JSON.stringify([text, actions.map(function(action) { return action.label; })]);
    if (said && said.key == key) {
      said.actions = actions;
      return;
    }
    said = {key: key, actions: actions};
    var saying = said;
    message.textContent = '';
    message.hidden = !text;
    if (!text) return;
    var words = document.createElement('p');
    words.textContent = text;
    message.append(words);
    if (!actions.length) return;
    var row = document.createElement('div');
    row.className = 'actions';
    actions.forEach(function(action, i) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = action.label;
      button.addEventListener('click', function(e) {
        e.stopPropagation();
        saying.actions[i].run();
      });
      row.append(button);
    });
    message.append(row);
  };

  // A touch screen shows the on-screen pad, from the first touch on (or at once where the browser says it
  // has one).
  page.touch = false;
  page.useTouch = function() {
    if (page.touch) return;
    page.touch = true;
    document.body.classList.add('touch');
    if (page.onTouch) page.onTouch();
    if (page.layout) page.layout();
  };
  window.addEventListener('pointerdown', function(e) { if (e.pointerType == 'touch') page.useTouch(); }, true);
  if (navigator.maxTouchPoints > 0) page.useTouch();

  // The service worker keeps the page's files for playing offline, and takes a new build's files on the
  // next load. Registered once the game runs, so that it takes nothing from the first frame. ready
  // settles when it holds this build's files.
  page.offlineReady = new Promise(function(resolve) { page.keepOffline = resolve; }).then(function() {
    if (!('serviceWorker' in navigator) || location.protocol == 'file:') return false;
    return navigator.serviceWorker.register('sw.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function() { return true; }, function() { return false; });
  });

  page.bar = bar;
  return page;
})();
