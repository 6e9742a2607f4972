// layout.js -- where the picture lies: the largest size that fits the room the page gives it, centred
// on whole device pixels and drawn sharp; and the play view on touch screens, the pad under the picture
// in portrait and its halves on either side in landscape.
'use strict';

(function(page) {
  var WIDTH = 640;
  var HEIGHT = 480;
  // The least the pad needs, in CSS pixels: under the picture in portrait, each half beside it in landscape.
  var PAD_UNDER = 210;
  // Beside, each half is three buttons of 52 px wide (page.css), with their gaps and the half's padding.
  var PAD_BESIDE = 180;

  // The picture's place in a room of width x height device pixels: a whole multiple where it fills at
  // least 90 % of the side that binds (or always, when whole pixels are asked for), else the largest
  // size that fits. {x, y, width, height, prescale}: with prescale 1 the browser scales the picture by a
  // whole number, pixel for pixel; above 1 it is first scaled by that whole number, then smoothly down to
  // its place, so that each pixel is a block of whole device pixels with at most one blended pixel at its
  // edges.
  page.fit = function(width, height, wholeOnly) {
    if (!(width > 0 && height > 0)) return null;
    var scale = Math.min(width / WIDTH, height / HEIGHT);
    var whole = Math.floor(scale);
    if (whole >= 1 && (wholeOnly || whole / scale >= 0.9)) scale = whole;
    var w = Math.min(width, Math.round(WIDTH * scale));
    var h = Math.min(height, Math.round(HEIGHT * scale));
    return {
      x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), width: w, height: h,
      prescale: scale == whole ? 1 : Math.max(1, Math.ceil(scale)),
    };
  };

  var view = document.getElementById('game');
  var stage = document.getElementById('stage');
  var screen = document.getElementById('screen');
  var picture = document.getElementById('picture');
  var sharp = document.getElementById('sharp');
  var sharpContext = null;
  var prescale = 1;
  var placed = null;

  // The room for the picture in CSS pixels, and the play view arranged around it.
  function arrange() {
    var area = view.getBoundingClientRect();
    var landscape = page.touch && area.width > area.height;
    document.body.classList.toggle('landscape', landscape);
    document.body.classList.toggle('portrait', page.touch && !landscape);
    stage.style.width = stage.style.height = '';
    if (!page.touch) return;
    var ratio = window.devicePixelRatio || 1;
    if (landscape) {
      // The picture as large as the middle allows; the pad's halves take what is left on either side.
      var middle = page.fit(Math.floor((area.width - 2 * PAD_BESIDE) * ratio), Math.floor(area.height * ratio),
        page.settings.wholePixels);
      if (middle) stage.style.width = Math.ceil(middle.width / ratio) + 'px';
    } else {
      // The picture across the width, the pad under it in what is left.
      var top = page.fit(Math.floor(area.width * ratio), Math.floor((area.height - PAD_UNDER) * ratio),
        page.settings.wholePixels);
      if (top) stage.style.height = Math.ceil(top.height / ratio) + 'px';
    }
  }

  // Places the picture in the stage on whole device pixels.
  function place() {
    var ratio = window.devicePixelRatio || 1;
    var room = stage.getBoundingClientRect();
    var left = Math.round(room.left * ratio);
    var top = Math.round(room.top * ratio);
    var where = page.fit(Math.round(room.right * ratio) - left, Math.round(room.bottom * ratio) - top,
      page.settings.wholePixels);
    if (!where) return;
    placed = where;
    screen.style.left = ((left + where.x) / ratio - room.left) + 'px';
    screen.style.top = ((top + where.y) / ratio - room.top) + 'px';
    screen.style.width = (where.width / ratio) + 'px';
    screen.style.height = (where.height / ratio) + 'px';
    // The page's texts over the picture grow with it.
    screen.style.setProperty('--picture-height', (where.height / ratio) + 'px');
    usePrescale(where.prescale);
  }

  function usePrescale(k) {
    if (k == prescale && (k == 1 || sharpContext)) return;
    prescale = k;
    picture.hidden = k != 1;
    sharp.hidden = k == 1;
    if (k == 1) {
      // Its backing store let go: a large canvas kept for nothing is memory a phone misses.
      sharp.width = sharp.height = 0;
      sharpContext = null;
      return;
    }
    sharp.width = WIDTH * k;
    sharp.height = HEIGHT * k;
    sharpContext = sharp.getContext('2d', {alpha: false});
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(picture, 0, 0, WIDTH * k, HEIGHT * k);
  }

  // The game has put these runs of rows [first, end, first, end, ...] on the picture: the sharp copy takes
  // them too.
  page.showRows = function(rows) {
    if (prescale == 1) return;
    for (var i = 0; i < rows.length; i += 2) {
      var first = rows[i];
      var count = rows[i + 1] - first;
      sharpContext.drawImage(picture, 0, first, WIDTH, count, 0, first * prescale, WIDTH * prescale, count * prescale);
    }
  };

  page.picturePlace = function() { return placed; };

  var pending = false;
  page.layout = function() {
    arrange();
    place();
  };
  // Once per frame of the browser at most, however many changes come.
  page.relayout = function() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function() {
      pending = false;
      page.layout();
    });
  };
  window.addEventListener('resize', page.relayout);
  document.addEventListener('fullscreenchange', page.relayout);
  page.watchSettings(function(name) { if (name == 'wholePixels') page.layout(); });
  // The view, and the stage in it: whatever changes the picture's room (a bar under it that wraps onto a
  // second line) places it again.
  if (window.ResizeObserver) {
    var watcher = new ResizeObserver(page.relayout);
    watcher.observe(view);
    watcher.observe(stage);
  }
  page.layout();
})(ZorbPage);
