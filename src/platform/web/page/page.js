// page.js -- the page's shell: the settings it keeps across visits, the bar with its view switcher and
// buttons, the help, the messages over the picture, and the service worker that keeps the page for
// playing offline. The views register here (play.js, which also plays a watched game, and make.js, the
// level workshop): each is a section of #views, with a button in the bar's switcher when there is more
// than one.
'use strict';

var ZorbPage = (function() {
  var page = {};
  var bar = document.getElementById('bar');
  // The page in its language (words.js): its markup's words now, the scripts' as they say them.
  ZorbWords.putInPlace();
  page.words = ZorbWords.say;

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

  // The language of the game's words and the page's, as the player chose it in the bar (words.js keeps
  // the choice); the watchers hear of it as of a setting named 'language'.
  var languageChoice = document.getElementById('language');
  page.language = function() { return ZorbWords.language; };
  page.setLanguage = function(language) {
    ZorbWords.choose(language);
    languageChoice.value = ZorbWords.language;
    help.querySelector('section').lang = ZorbWords.language;
    watchers.forEach(function(watch) { watch('language', ZorbWords.language); });
  };
  languageChoice.value = ZorbWords.language;
  languageChoice.addEventListener('change', function() { page.setLanguage(languageChoice.value); });

  // Views: {name, label, element, show(), hide(), address()}. The first added is shown; the switcher
  // appears with the second. address() is the fragment that stands for the view as it is ('' for none).
  var views = [];
  var current = null;
  var switcher = document.getElementById('views');
  page.addView = function(view) {
    views.push(view);
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = page.words(view.label);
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
  // address it was opened with (share.js follows it), and only where it differs. While the help's entry is
  // on top of the history it waits: the entry under the help keeps the address the help was opened on, so
  // that Back (or closing the help) lands where the player was; what changed meanwhile is written then.
  page.followsAddress = false;
  // Where the help's entry is (the help, below), and how the address waiting for it is written.
  var helpEntry = 'none';
  var addressDue = null;
  page.showAddress = function(how) {
    if (!page.followsAddress || !current) return;
    if (helpEntry != 'none') {
      addressDue = how == 'push' || addressDue == 'push' ? 'push' : 'replace';
      return;
    }
    var hash = current.address ? current.address() : '';
    if (hash == location.hash) return;
    var url = location.pathname + location.search + hash;
    if (how == 'push') history.pushState(null, '', url);
    else history.replaceState(null, '', url);
  };
  function writeDueAddress() {
    var how = addressDue;
    addressDue = null;
    if (how) page.showAddress(how);
  }

  // The help, in the page's language; on a touch screen its touch part first. Its text scrolls under a
  // Close that stays on screen; a tap outside it, Esc or Back closes it. While it is open the views hear
  // of it (the game stands still).
  var help = document.getElementById('help');
  help.querySelector('section').lang = ZorbWords.language;
  page.helpOpen = function() { return help.open; };
  page.onHelp = null;
  // The help has an entry of its own in the history, on top of the view's, with the same address: the
  // page at that entry (gone back or forward to, or reloaded) has the help open, and anywhere else closed.
  // So Back closes it and leaves the view as it was. helpEntry: 'none'; 'on top' while the help is open
  // on its entry; 'leaving' once the help closed otherwise and history.back() takes its entry off.
  var helpAddress = '';
  function showHelp() {
    help.showModal();
    help.querySelector('.help-text').scrollTop = 0;
    if (page.onHelp) page.onHelp(true);
  }
  function pushHelpEntry() {
    try {
      history.pushState({zorbHelp: true}, '');
      helpEntry = 'on top';
      helpAddress = location.href;
    } catch (e) {
      // A page the browser keeps from its history (a sandboxed frame): Esc and Close still close it.
    }
  }
  page.openHelp = function() {
    if (help.open) return;
    showHelp();
    // Opened again before the entry of the last one is off: it takes a new one then.
    if (helpEntry == 'none') pushHelpEntry();
  };
  function atHelpEntry() { return !!(history.state && history.state.zorbHelp); }
  window.addEventListener('popstate', function() {
    var was = helpEntry;
    if (atHelpEntry()) {
      // Forward (or Back) to the help's entry: the help as it was.
      helpEntry = 'on top';
      helpAddress = location.href;
      if (!help.open) showHelp();
      return;
    }
    helpEntry = 'none';
    if (was == 'none') return;
    if (was == 'leaving' && help.open) pushHelpEntry();
    else if (help.open) help.close();
    // Another address than the help's (one typed, or gone to from the help's entry) is the page's to
    // follow (share.js); else the address that waited is written over the help's own.
    if (location.href == helpAddress) writeDueAddress();
    else addressDue = null;
  });
  help.addEventListener('close', function() {
    if (helpEntry == 'on top') {
      helpEntry = 'leaving';
      history.back();
    }
    if (page.onHelp) page.onHelp(false);
  });
  // Reloaded on the help's entry: the help as it was.
  if (atHelpEntry()) {
    helpEntry = 'on top';
    helpAddress = location.href;
    showHelp();
  }
  // A tap or click outside it, on the backdrop (where the browser does not close it itself).
  help.addEventListener('click', function(e) {
    var box = help.getBoundingClientRect();
    var outside = e.clientX < box.left || e.clientX > box.right || e.clientY < box.top || e.clientY > box.bottom;
    if (e.target === help && outside) help.close();
  });
  document.getElementById('help-button').addEventListener('click', page.openHelp);
  help.querySelector('.close').addEventListener('click', function() { help.close(); });
  function touchFirst() {
    help.querySelectorAll('section').forEach(function(section) {
      section.insertBefore(section.querySelector('.help-touch'), section.querySelector('h3'));
    });
  }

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
    touchFirst();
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
    }).then(function() {
      if (handedOverBy && navigator.serviceWorker.controller !== handedOverBy) newVersion();
      return true;
    }, function() { return false; });
  });
  // A page handed over by one build's worker is that build's. Once a new build's worker has taken its
  // place (its files kept), the next load is the new build: the player is told so, and may reload.
  var handedOverBy = 'serviceWorker' in navigator ? navigator.serviceWorker.controller : null;
  var toldOfNewVersion = false;
  function newVersion() {
    if (toldOfNewVersion || !page.notice) return;
    toldOfNewVersion = true;
    page.notice(page.words('A new version is ready — reload'),
      {label: page.words('Reload'), run: function() { location.reload(); }});
  }
  if (handedOverBy) navigator.serviceWorker.addEventListener('controllerchange', newVersion);

  page.bar = bar;
  return page;
})();
