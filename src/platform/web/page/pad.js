// pad.js -- the on-screen pad of touch screens: each finger that lands on a button holds that button's
// key, sliding from button to button; a finger that lands between the buttons is a gesture of the page's
// (a pinch zoom) and presses nothing.
'use strict';

(function(page) {
  var halves = document.querySelectorAll('.pad-half');
  // The button under each finger that plays, by pointer id.
  var under = new Map();

  function buttonAt(e) {
    var el = document.elementFromPoint(e.clientX, e.clientY);
    var button = el && el.closest ? el.closest('button[data-key]') : null;
    return button && button.closest('.pad-half') ? button : null;
  }
  function hold(e, button) {
    var before = under.get(e.pointerId);
    if (before === button) return;
    if (before) before.classList.remove('held');
    if (button) {
      button.classList.add('held');
      page.press('t:' + e.pointerId, button.dataset.key);
    } else {
      page.release('t:' + e.pointerId);
    }
    under.set(e.pointerId, button);
  }
  function letGo(e) {
    if (!under.has(e.pointerId)) return;
    var button = under.get(e.pointerId);
    if (button) button.classList.remove('held');
    under.delete(e.pointerId);
    page.release('t:' + e.pointerId);
  }

  // The pad shows only on touch screens: until then its buttons are hidden, and out of the tab order.
  page.onTouch = function() {
    halves.forEach(function(half) { half.hidden = false; });
  };
  if (page.touch) page.onTouch();

  halves.forEach(function(half) {
    half.addEventListener('pointerdown', function(e) {
      var button = buttonAt(e);
      if (!button) return;
      e.preventDefault();
      // Moves go to whatever lies under the finger, so that it can slide to the next button.
      if (half.hasPointerCapture && half.hasPointerCapture(e.pointerId)) half.releasePointerCapture(e.pointerId);
      hold(e, button);
    });
    half.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  });
  // A finger that slides off the pad lets its button go there, and is let go wherever it lifts.
  window.addEventListener('pointermove', function(e) { if (under.has(e.pointerId)) hold(e, buttonAt(e)); });
  window.addEventListener('pointerup', letGo);
  window.addEventListener('pointercancel', letGo);
})(ZorbPage);
