// make.js -- the level workshop view: the 20 x 15 cells drawn with the game's own pictures, painted by
// mouse, touch or keys, undone and redone, checked after every edit by the game's own checker (the
// module's zorbApi.checkLevel) with the cells of each finding marked; then played at once, saved, opened
// or shared. The level being made, what Undo and Redo would bring back, and the level as last saved are
// kept in the browser's storage across visits: a file opened in its place asks first where the level has
// changes not saved, and is one Undo away, also after a reload.
'use strict';

(function(page) {
  var words = page.words;
  var COLUMNS = 20;
  var ROWS = 15;
  var CELL = 32;
  var KINDS = [
    {cell: '0', label: 'Floor'},
    {cell: '1', label: 'Wall'},
    {cell: '2', label: 'Key wall'},
    {cell: '3', label: 'Key'},
    {cell: '4', label: 'Star'},
    {cell: '5', label: 'Floor without dots'},
  ];
  var STORED = 'zorb.level';
  // {undone, redone, saved}: the levels Undo and Redo bring back, and the level as last saved (or opened).
  var STORED_HISTORY = 'zorb.level.history';
  // The most levels Undo keeps (each 300 bytes in the storage), and Redo.
  var MOST_UNDONE = 100;

  var view = document.getElementById('make');
  var board = document.getElementById('make-board');
  var canvas = document.getElementById('level-grid');
  var context = canvas.getContext('2d');
  var status = document.getElementById('cell-status');
  var findingsList = document.getElementById('findings');
  var verdict = document.getElementById('level-verdict');
  var toolButtons = [];

  var cells = '';
  var tool = '1';
  var cursor = {column: 1, row: 1};
  var showCursor = false;
  var undone = [];
  var redone = [];
  var saved = '';
  var findings = [];
  var pictures = null;
  // What the game draws a level with, as the module says (zorbApi.levelView): each cell's picture, the
  // dot's, the hero's and the enemies', the hero's start and the enemies' start regions.
  var look = null;

  function api() { return page.module && page.module.zorbApi; }
  function cellIndex(column, row) { return row * COLUMNS + column; }
  function shownKind(cell) { return cell >= '5' ? '5' : cell; }
  // The level's file as the game's levels are kept: 15 lines of 20 digits, each ended by CR LF.
  function fileText(of) {
    var lines = [];
    for (var row = 0; row < ROWS; ++row) lines.push(of.slice(row * COLUMNS, (row + 1) * COLUMNS) + '\r\n');
    return lines.join('');
  }
  function bytesOf(text) { return Array.from(new TextEncoder().encode(text)); }

  // The game's pictures from its own files, the transparent colour (128, 0, 128) left out.
  function loadPictures(module) {
    var names = Object.values(look.cells).concat([look.dot, look.hero.right, look.enemy]);
    return Promise.all(names.map(function(name) {
      var bytes = module.FS.readFile(name);
      return createImageBitmap(new Blob([bytes], {type: 'image/bmp'})).then(function(bitmap) {
        var keyed = document.createElement('canvas');
        keyed.width = bitmap.width;
        keyed.height = bitmap.height;
        var c = keyed.getContext('2d');
        c.drawImage(bitmap, 0, 0);
        var image = c.getImageData(0, 0, keyed.width, keyed.height);
        for (var i = 0; i < image.data.length; i += 4) {
          if (image.data[i] == 128 && image.data[i + 1] == 0 && image.data[i + 2] == 128) image.data[i + 3] = 0;
        }
        c.putImageData(image, 0, 0);
        return [name, keyed];
      });
    })).then(function(loaded) { return new Map(loaded); });
  }

  function drawCell(c, kind, x, y) {
    var picture = look.cells[kind];
    if (picture) {
      c.drawImage(pictures.get(picture), x, y);
    } else if (kind == '0') {
      c.drawImage(pictures.get(look.dot), x + 12, y + 12);
    }
  }

  function draw() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    if (!pictures || !cells) return;
    // The enemies' start regions, faintly, under the cells.
    look.enemyRegions.forEach(function(region) {
      context.fillStyle = 'rgba(90, 140, 255, 0.1)';
      context.fillRect(region[0], region[1], region[2], region[3]);
    });
    for (var row = 0; row < ROWS; ++row) {
      for (var column = 0; column < COLUMNS; ++column) {
        drawCell(context, shownKind(cells[cellIndex(column, row)]), column * CELL, row * CELL);
      }
    }
    var enemy = pictures.get(look.enemy);
    look.enemyRegions.forEach(function(region) {
      context.setLineDash([6, 4]);
      context.strokeStyle = 'rgba(130, 170, 255, 0.9)';
      context.lineWidth = 2;
      context.strokeRect(region[0] + 2, region[1] + 2, region[2] - 4, region[3] - 4);
      context.setLineDash([]);
      context.globalAlpha = 0.75;
      context.drawImage(enemy, region[0] + (region[2] - enemy.width) / 2, region[1] + (region[3] - enemy.height) / 2);
      context.globalAlpha = 1;
    });
    // The hero's start, facing into the maze.
    context.globalAlpha = 0.8;
    context.drawImage(pictures.get(look.hero.right), look.start[0], look.start[1]);
    context.globalAlpha = 1;
    // The cells the findings name: errors red, warnings amber.
    findings.forEach(function(finding) {
      context.strokeStyle = finding.error ? '#ff3030' : '#ffb000';
      context.lineWidth = 3;
      finding.cells.forEach(function(at) { context.strokeRect(at[0] * CELL + 1.5, at[1] * CELL + 1.5, CELL - 3, CELL - 3); });
    });
    if (showCursor) {
      context.strokeStyle = '#ffd630';
      context.lineWidth = 2;
      context.setLineDash([4, 3]);
      context.strokeRect(cursor.column * CELL + 1, cursor.row * CELL + 1, CELL - 2, CELL - 2);
      context.setLineDash([]);
    }
  }

  // The findings of the game's checker for the cells as they are now, listed and marked.
  function check() {
    var report = api().checkLevel(bytesOf(fileText(cells)));
    findings = report.findings;
    findingsList.textContent = '';
    findings.forEach(function(finding) {
      var item = document.createElement('li');
      item.className = finding.error ? 'error' : 'warning';
      item.textContent = finding.text;
      findingsList.append(item);
    });
    verdict.textContent = words(report.playable ? (findings.length ? 'Playable, with warnings.' : 'Playable.') :
      'Not playable yet.');
    verdict.className = report.playable ? 'good' : 'bad';
    document.getElementById('play-level').disabled = !report.playable;
  }

  function keep() {
    if (undone.length > MOST_UNDONE) undone.splice(0, undone.length - MOST_UNDONE);
    if (redone.length > MOST_UNDONE) redone.splice(0, redone.length - MOST_UNDONE);
    try {
      localStorage.setItem(STORED, cells);
      localStorage.setItem(STORED_HISTORY, JSON.stringify({undone: undone, redone: redone, saved: saved}));
    } catch (e) {
      // Not kept for the next visit; this one goes on with it.
    }
  }
  function changed() {
    keep();
    check();
    draw();
    describeCursor();
  }
  // What the storage kept of an earlier visit: the level, its history and the level as saved, each only
  // where it is whole.
  function kept() {
    var level = null;
    var history = null;
    try {
      level = localStorage.getItem(STORED);
      history = JSON.parse(localStorage.getItem(STORED_HISTORY) || 'null');
    } catch (e) {
      history = null;
    }
    var isLevel = function(text) { return typeof text == 'string' && /^[0-9]{300}$/.test(text); };
    var levels = function(list) { return Array.isArray(list) ? list.filter(isLevel).slice(-MOST_UNDONE) : []; };
    if (!isLevel(level)) return null;
    history = history || {};
    return {cells: level, undone: levels(history.undone), redone: levels(history.redone),
      saved: isLevel(history.saved) ? history.saved : ''};
  }

  // Every edit goes through here: what it replaces can be undone.
  function setCells(next) {
    if (next == cells) return;
    undone.push(cells);
    redone = [];
    cells = next;
    changed();
  }
  function withCell(of, column, row, cell) {
    var i = cellIndex(column, row);
    return of.slice(0, i) + cell + of.slice(i + 1);
  }
  function undo() {
    if (!undone.length) return;
    redone.push(cells);
    cells = undone.pop();
    changed();
  }
  function redo() {
    if (!redone.length) return;
    undone.push(cells);
    cells = redone.pop();
    changed();
  }

  function describeCursor() {
    var cell = cells[cellIndex(cursor.column, cursor.row)];
    var kind = KINDS[Number(shownKind(cell))];
    status.textContent = words('Column {0}, row {1}: {2}', cursor.column, cursor.row, words(kind.label)) +
      (cell > '5' ? ' (' + cell + ')' : '');
  }

  function chooseTool(cell) {
    tool = cell;
    toolButtons.forEach(function(button) {
      button.setAttribute('aria-pressed', button.dataset.cell == cell ? 'true' : 'false');
    });
  }

  // Painting: a stroke of the pointer (mouse, pen or finger) is one edit to undo.
  var stroke = null;
  function cellAt(e) {
    var box = canvas.getBoundingClientRect();
    var column = Math.floor((e.clientX - box.left) / box.width * COLUMNS);
    var row = Math.floor((e.clientY - box.top) / box.height * ROWS);
    if (column < 0 || row < 0 || column >= COLUMNS || row >= ROWS) return null;
    return {column: column, row: row};
  }
  function paint(at) {
    if (!at) return;
    cursor = at;
    var next = withCell(cells, at.column, at.row, tool);
    if (next == cells) return;
    cells = next;
    changed();
  }
  canvas.addEventListener('pointerdown', function(e) {
    if (!cells || e.button > 0) return;
    e.preventDefault();
    canvas.focus({focusVisible: false});
    canvas.setPointerCapture(e.pointerId);
    showCursor = false;
    stroke = {pointer: e.pointerId, before: cells};
    paint(cellAt(e));
  });
  canvas.addEventListener('pointermove', function(e) {
    if (stroke && stroke.pointer == e.pointerId) paint(cellAt(e));
  });
  function endStroke(e) {
    if (!stroke || stroke.pointer != e.pointerId) return;
    if (stroke.before != cells) {
      undone.push(stroke.before);
      redone = [];
      keep();
    }
    stroke = null;
  }
  canvas.addEventListener('pointerup', endStroke);
  canvas.addEventListener('pointercancel', endStroke);

  var MOVES = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
  canvas.addEventListener('keydown', function(e) {
    if (!cells || e.ctrlKey || e.metaKey || e.altKey) return;
    var move = MOVES[e.key];
    if (move) {
      e.preventDefault();
      cursor = {column: Math.min(COLUMNS - 1, Math.max(0, cursor.column + move[0])),
        row: Math.min(ROWS - 1, Math.max(0, cursor.row + move[1]))};
    } else if (/^[0-9]$/.test(e.key)) {
      e.preventDefault();
      if (e.key <= '5') chooseTool(e.key);
      setCells(withCell(cells, cursor.column, cursor.row, e.key));
    } else if (e.key == ' ' || e.key == 'Enter') {
      e.preventDefault();
      setCells(withCell(cells, cursor.column, cursor.row, tool));
    } else {
      return;
    }
    showCursor = true;
    draw();
    describeCursor();
  });
  canvas.addEventListener('focus', function() {
    showCursor = canvas.matches(':focus-visible');
    draw();
  });
  canvas.addEventListener('blur', function() {
    showCursor = false;
    draw();
  });
  // Ctrl+Z undoes, Ctrl+Y (or Ctrl+Shift+Z) redoes, anywhere in the view but its fields.
  view.addEventListener('keydown', function(e) {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.target.tagName == 'SELECT') return;
    var key = e.key.toLowerCase();
    if (key == 'z' && !e.shiftKey) undo();
    else if (key == 'y' || (key == 'z' && e.shiftKey)) redo();
    else return;
    e.preventDefault();
  });

  // The tools: a button for each kind of cell, showing its picture.
  var tools = document.getElementById('make-tools');
  KINDS.forEach(function(kind) {
    var button = document.createElement('button');
    button.type = 'button';
    button.dataset.cell = kind.cell;
    var icon = document.createElement('canvas');
    icon.width = icon.height = CELL;
    icon.setAttribute('aria-hidden', 'true');
    button.append(icon, document.createElement('span'));
    button.addEventListener('click', function() { chooseTool(kind.cell); });
    toolButtons.push(button);
    tools.append(button);
  });
  chooseTool('1');
  // The tools' names, and what the view says of the level, in the page's language (again when it changes).
  function nameTools() {
    toolButtons.forEach(function(button, i) {
      button.title = words(KINDS[i].label) + ' (' + KINDS[i].cell + ')';
      button.querySelector('span').textContent = KINDS[i].cell + ' ' + words(KINDS[i].label);
    });
  }
  nameTools();
  page.watchSettings(function(name) {
    if (name != 'language') return;
    nameTools();
    if (!ready || !api()) return;
    check();
    describeCursor();
    if (generatedMaze) sayGenerated(generatedMaze);
  });
  function drawIcons() {
    toolButtons.forEach(function(button) {
      var c = button.querySelector('canvas').getContext('2d');
      c.fillStyle = '#000';
      c.fillRect(0, 0, CELL, CELL);
      drawCell(c, button.dataset.cell, 0, 0);
    });
  }

  document.getElementById('undo-button').addEventListener('click', undo);
  document.getElementById('redo-button').addEventListener('click', redo);
  document.getElementById('clear-button').addEventListener('click', function() {
    setCells('1'.repeat(COLUMNS) + ('1' + '0'.repeat(COLUMNS - 2) + '1').repeat(ROWS - 2) + '1'.repeat(COLUMNS));
  });
  var shipped = document.getElementById('start-from');
  shipped.addEventListener('change', function() {
    if (!shipped.value) return;
    setCells(shippedLevel(shipped.value));
    shipped.value = '';
  });
  function shippedLevel(number) {
    return api().checkLevel(page.module.FS.readFile('/media/map' + number + '.txt')).cells;
  }

  // Generate: a maze of the game's generator to start from, at the difficulty chosen, of the seed given
  // or of a new one each time (the seed said, to make it again). It replaces the level as an edit does:
  // Undo brings the level back.
  var seedField = document.getElementById('generate-seed');
  var generated = document.getElementById('generated');
  var generatedMaze = null;
  function sayGenerated(maze) {
    generated.textContent = words('Maze #{0} at difficulty {1}: the seed {0} makes it again.', maze.seed,
      maze.difficulty);
  }
  function generate() {
    var difficulty = document.getElementById('generate-difficulty').value;
    var seed = seedField.value.trim();
    if (!seed) seed = String(api().maze('maze').seed);
    var maze = api().maze('maze:' + seed + ':' + difficulty);
    if (maze.error) {
      generatedMaze = null;
      generated.textContent = words('No maze: {0}.', maze.error);
      return;
    }
    generatedMaze = maze;
    sayGenerated(maze);
    setCells(maze.cells);
  }
  document.getElementById('generate-level').addEventListener('click', function() {
    if (ready && api()) generate();
  });
  seedField.addEventListener('keydown', function(e) {
    if (e.key != 'Enter' || !ready || !api()) return;
    e.preventDefault();
    generate();
  });

  // The question before a file takes the place of a level with changes not saved: run(true) to open it.
  // Asked again while it is open (another file dropped), the question is of the newer file.
  var replaceDialog = document.getElementById('replace-dialog');
  var replaceAnswer = null;
  function askToReplace(name, run) {
    document.getElementById('replace-text').textContent = words('Open {0} in place of the level you are making? ' +
      'Your level has changes you have not saved; Undo brings it back.', name);
    replaceAnswer = run;
    if (replaceDialog.open) return;
    replaceDialog.returnValue = '';
    replaceDialog.showModal();
  }
  replaceDialog.addEventListener('close', function() {
    var run = replaceAnswer;
    replaceAnswer = null;
    if (run) run(replaceDialog.returnValue == 'open');
  });

  // Opens a level's file in the workshop: as the game reads it, saying so where that differs from its
  // bytes. In place of a level with changes not saved, only once the author says so; either way the level
  // it replaces is one Undo away.
  page.openLevelFile = function(bytes, name) {
    prepare();
    var report = api().checkLevel(bytes);
    var text = new TextDecoder('latin1').decode(bytes);
    var exact = fileText(report.cells);
    var open = function() {
      setCells(report.cells);
      saved = report.cells;
      keep();
      if (text != exact && text != exact.slice(0, -2)) {
        page.notice(words('{0} is not 15 lines of 20 digits each ended by CR LF: it is opened as the game reads ' +
          'it (see the findings). Saving it writes it as the game\'s own levels are kept.', name));
      }
    };
    if (report.cells == cells || cells == saved) {
      open();
    } else {
      askToReplace(name, function(yes) {
        if (yes) open();
        if (!view.hidden) canvas.focus({focusVisible: false});
      });
    }
  };
  // A level from elsewhere (a link) taken into the editor; what was there can be undone.
  page.editCells = function(next) {
    page.showView('make', 'push');
    setCells(next);
  };
  // Back from playing a level to the editor: the game on it ends.
  page.editLevel = function() {
    var asked = page.gameAsked();
    page.leaveGame();
    if (asked && asked.level && asked.level != cells) page.editCells(asked.level);
    else page.showView('make', 'push');
  };

  document.getElementById('save-level').addEventListener('click', function() {
    page.download(new Blob([fileText(cells)], {type: 'text/plain'}), 'level.txt');
    saved = cells;
    keep();
  });
  document.getElementById('open-level').addEventListener('click', function() {
    document.getElementById('open-file').click();
  });
  document.getElementById('share-level').addEventListener('click', function() {
    var answer = api().levelCode(cells);
    if (answer.error) page.notice(words('This level cannot be shared: {0}', answer.error));
    else page.share(words('A link to this level:'), page.link('level', answer.code));
  });
  document.getElementById('play-level').addEventListener('click', function() {
    page.startGame({level: cells, name: 'your level', edited: true, startAtOnce: true});
    page.showView('play', 'push');
  });

  // The grid as large as its room allows at the game's scale, on whole device pixels where it can.
  function place() {
    if (view.hidden) return;
    var ratio = window.devicePixelRatio || 1;
    var room = board.getBoundingClientRect();
    var where = page.fit(Math.floor(room.width * ratio), Math.floor(room.height * ratio), false);
    if (!where) return;
    canvas.style.width = where.width / ratio + 'px';
    canvas.style.height = where.height / ratio + 'px';
  }
  window.addEventListener('resize', place);

  // Ready once the first instance of the game's module is: its checker and its pictures. The game's first
  // frame comes first: the workshop gets ready when the page is next idle after it (an idle moment while
  // the game starts would come before it), or at once when it is shown.
  var ready = false;
  var moduleReady = false;
  page.onModule = function() {
    moduleReady = true;
    if (!ready && page.currentView() == 'make') prepare();
  };
  page.onFirstFrame = function() {
    if (ready || !moduleReady) return;
    if (window.requestIdleCallback) requestIdleCallback(prepare, {timeout: 1000});
    else setTimeout(prepare, 200);
  };
  function prepare() {
    var module = page.module;
    if (ready || !module) return;
    ready = true;
    var earlier = kept();
    if (earlier) {
      cells = earlier.cells;
      undone = earlier.undone;
      redone = earlier.redone;
      saved = earlier.saved;
    } else {
      cells = saved = shippedLevel(1);
    }
    check();
    describeCursor();
    look = module.zorbApi.levelView();
    loadPictures(module).then(function(loaded) {
      pictures = loaded;
      drawIcons();
      draw();
      view.classList.add('ready');
    });
  }

  page.addView({name: 'make', label: 'Make a level', element: view,
    show: function() {
      prepare();
      place();
      requestAnimationFrame(place);
      if (cells) canvas.focus({focusVisible: false});
    },
    address: function() { return '#make'; }});
  page.levelCells = function() { return cells; };
})(ZorbPage);
