// mazes.js -- the generator's mazes in the page: today's maze (the same for every player on a UTC date)
// and new mazes, from the bar or a link (#daily, #daily=DATE, #maze=SEED:DIFFICULTY: a maze travels as
// its seed, not its cells); after a game on a day's maze, a card with its result and a text to share
// (with a link that plays the game back); and the player's best of each day and streak of days played,
// kept in the browser's storage (the page's: the game keeps nothing).
'use strict';

(function(page) {
  var words = page.words;
  var STORED = 'zorb.daily';
  // The days kept: a little over a year, each a few dozen bytes.
  var MOST_DAYS = 400;
  var DAY_MS = 24 * 60 * 60 * 1000;
  var GAME_TITLE = document.title;

  function api() { return page.module && page.module.zorbApi; }
  // The date by the page's clock, as UTC has it: every player's today changes at the same moment.
  function today() { return new Date().toISOString().slice(0, 10); }
  function dayBefore(date) { return new Date(Date.parse(date + 'T00:00:00Z') - DAY_MS).toISOString().slice(0, 10); }
  function stars(difficulty) { return '★'.repeat(difficulty); }
  // Frames as the time a player reads: minutes and seconds.
  page.clock = function(frames) {
    var seconds = Math.floor(frames / 60);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  };

  // The address that stands for a maze: a day's by its date, a seed's by its word.
  function addressOf(maze) { return maze.date ? '#daily=' + maze.date : '#' + maze.word.replace(':', '='); }

  // A game on a maze, made by the new instance's module (the generator is the game's own C++): word as
  // the module takes it ("daily:DATE", "maze:SEED:DIFFICULTY"), hash the address that stands for it.
  // Asked for from the bar, it starts at once, as a level of the player's does; from a link, it waits on
  // the title, which names it.
  function mazeGame(word, hash, startAtOnce) {
    var game = function(zorbApi) {
      var maze = zorbApi.maze(word);
      if (maze.error) {
        page.notice(words('The maze of this link cannot be made: {0}.', maze.error));
        return null;
      }
      return {level: maze.cells, name: maze.name, maze: maze, hash: hash || addressOf(maze), startAtOnce: startAtOnce};
    };
    game.hash = hash;
    return game;
  }

  // The game an address asks for (#daily today's, by the page's clock; #daily=DATE; #maze=SEED[:D]), or
  // null. What mail or chat put after a link ('.', ')') is left out, as of the other links.
  page.mazeFromAddress = function(hash) {
    var text = hash.replace(/^#/, '').replace(/\s+/g, '');
    if (text == 'daily') return mazeGame('daily:' + today(), '#daily', false);
    var found = /^(daily|maze)=([0-9][0-9:-]*)/.exec(text);
    if (!found) return null;
    var given = found[2].replace(/[^0-9]+$/, '');
    return mazeGame(found[1] + ':' + given, '#' + found[1] + '=' + given, false);
  };

  function playMaze(game) {
    page.startGame(game, 'push');
    page.showView('play', 'push');
  }
  document.getElementById('daily-button').addEventListener('click', function() {
    playMaze(mazeGame('daily:' + today(), '#daily', true));
  });
  // The seed is the running module's choice, so that the address names the maze before it is made.
  document.getElementById('new-maze-button').addEventListener('click', function() {
    var fresh = api() ? api().maze('maze') : {error: 'not yet'};
    playMaze(fresh.error ? mazeGame('maze', null, true) : mazeGame(fresh.word, addressOf(fresh), true));
  });

  // The player's days: {DATE: {cleared, score, frames, onTheDay}}, the best game on each day's maze, and
  // whether it was played on its own day (only those count for the streak). What is not a day as the page
  // writes it is left out.
  function isDay(date, day) {
    return /^\d{4}-\d\d-\d\d$/.test(date) && !!day && typeof day.cleared == 'boolean' &&
      Number.isInteger(day.score) && Number.isInteger(day.frames) && typeof day.onTheDay == 'boolean';
  }
  function keptDays() {
    var kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(STORED));
    } catch (e) {
      // No storage, or not the page's: no days.
    }
    var days = {};
    if (kept && typeof kept == 'object' && kept.days && typeof kept.days == 'object') {
      Object.keys(kept.days).forEach(function(date) {
        if (isDay(date, kept.days[date])) days[date] = kept.days[date];
      });
    }
    return days;
  }
  function keepDays(days) {
    var dates = Object.keys(days).sort();
    var kept = {};
    dates.slice(-MOST_DAYS).forEach(function(date) { kept[date] = days[date]; });
    try {
      localStorage.setItem(STORED, JSON.stringify({days: kept}));
    } catch (e) {
      // Not kept for the next visit.
    }
  }
  // A cleared game beats one that was not; then the higher score; then, cleared, the quicker.
  function better(a, b) {
    if (a.cleared != b.cleared) return a.cleared;
    if (a.score != b.score) return a.score > b.score;
    return a.cleared && a.frames < b.frames;
  }
  function record(date, result) {
    var days = keptDays();
    var was = days[date];
    var game = {cleared: result.cleared, score: result.score, frames: result.playFrames, onTheDay: date == today()};
    var best = !was || better(game, was) ? game : was;
    days[date] = {cleared: best.cleared, score: best.score, frames: best.frames,
      onTheDay: game.onTheDay || !!(was && was.onTheDay)};
    keepDays(days);
    return days;
  }
  // The days in a row, up to today, on which the player played that day's maze (today not played yet
  // breaks nothing until it is over).
  function streak(days) {
    var date = today();
    if (!(days[date] && days[date].onTheDay)) date = dayBefore(date);
    var count = 0;
    for (; days[date] && days[date].onTheDay; date = dayBefore(date)) ++count;
    return count;
  }
  page.dailyRecord = function() {
    var days = keptDays();
    return {days: days, streak: streak(days)};
  };

  // The card after a game on a day's maze: its result, the day's best and the streak, and Share. It
  // stays over the picture until closed or the next game on the maze starts.
  var card = null;
  var seen = {module: null, results: 0};
  function watchResults() {
    var asked = page.gameAsked();
    var module = page.module;
    if (!module || seen.module !== module) {
      seen = {module: module, results: 0};
      if (card) showCard(null);
    }
    var running = page.gameState() == 'playing' || page.gameState() == 'ended';
    if (!module || !running || !asked || !asked.maze || !asked.maze.date) return;
    var facts = module.zorbApi.facts();
    if (facts.results > seen.results) {
      seen.results = facts.results;
      var days = record(asked.maze.date, facts.result);
      showCard({maze: asked.maze, result: facts.result, best: days[asked.maze.date], streak: streak(days),
        recording: module.zorbApi.recording().recording});
    } else if (card && (facts.screen == 'dots' || facts.screen == 'play')) {
      showCard(null);
    }
  }
  function showCard(next) {
    card = next;
    if (page.refreshGame) page.refreshGame();
  }
  page.watchGame(watchResults);

  function resultLine(result) {
    return words(result.cleared ? 'Cleared! Score: {0}, time {1}' : 'Not cleared. Score: {0}, time {1}', result.score,
      page.clock(result.playFrames));
  }
  // What the play view says over the picture while the card is up: {text, actions}, or null.
  page.resultCard = function() {
    if (!card || page.gameState() != 'playing') return null;
    var date = card.maze.date;
    var heading = words(date == today() ? 'Today\'s maze, {0} {1}' : 'The maze of {0} {1}', date,
      stars(card.maze.difficulty));
    var best = words('Best of the day: {0}', card.best.score) + ' · ' +
      words(card.streak == 1 ? 'Streak: {0} day' : 'Streak: {0} days', card.streak);
    return {text: [heading, resultLine(card.result), best].join('\n'),
      actions: [{label: words('Share'), run: shareResult}, {label: words('Close'), run: closeCard}]};
  };
  function closeCard() {
    showCard(null);
    document.getElementById('screen').focus({focusVisible: false});
  }
  // A short text that says the result, with a link that plays the game back: copied, and shown to copy.
  function shareResult() {
    var answer = api().recordingCode(card.recording);
    if (answer.error) {
      page.notice(words('This game cannot be shared: {0}', answer.error));
      return;
    }
    var result = card.result;
    var text = words(result.cleared ? '{0}, the maze of {1} {2}: cleared, {3} points in {4}' :
      '{0}, the maze of {1} {2}: not cleared, {3} points in {4}', GAME_TITLE, card.maze.date,
    stars(card.maze.difficulty), result.score, page.clock(result.playFrames));
    page.share(words('Your result, to share:'), text + ' ' + page.link('watch', answer.code), true);
  }
})(ZorbPage);
