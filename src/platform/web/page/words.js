// words.js -- the page's words in English and in Japanese, in one table: what the bar, the views, the
// pad, the messages, the workshop and the dialogs say. The page speaks the language the player chose in
// the bar (kept in the browser's storage), and before any choice Japanese where the browser's first
// language is Japanese, else English. The markup and the scripts say their words in English;
// ZorbWords.say(english, ...) gives what the page says in its language ({0}, {1}... filled in),
// ZorbWords.putInPlace() puts the markup's words, and the help, in the page's language, and
// ZorbWords.choose('en' | 'ja') changes it (and keeps the choice). Read in the page's head: files.js
// already says in it what failed.
'use strict';

var ZorbWords = (function() {
  var STORED = 'zorb.language';
  // The language chosen at an earlier visit, else the browser's.
  function firstLanguage() {
    try {
      var kept = localStorage.getItem(STORED);
      if (kept == 'en' || kept == 'ja') return kept;
    } catch (e) {
      // No storage (a private window, a sandboxed frame): the browser's language.
    }
    return /^ja\b/i.test(navigator.language || '') ? 'ja' : 'en';
  }

  // [English, Japanese]: the English as the markup and the scripts have it (the markup's with its spaces
  // run together).
  var WORDS = [
    // The bar.
    ['Views', '画面'],
    ['Play', 'プレイ'],
    ['Make a level', 'レベルを作る'],
    ['Pause', '一時停止'],
    ['Pause (P)', '一時停止 (P)'],
    ['Mute', '消音'],
    ['Mute (M)', '消音 (M)'],
    ['Whole pixels', '整数倍'],
    ['Scale the picture by whole numbers only', '画面を整数倍でだけ拡大します'],
    ['Fullscreen', '全画面'],
    ['Fullscreen (Alt+Enter)', '全画面 (Alt+Enter)'],
    ['How to play', '遊び方'],
    ['Close', '閉じる'],
    ['Language', '言語'],
    ['The language of the game and the page', 'ゲームとページの言語'],
    // The generator's mazes: in the bar, after a game on a day's maze, in links.
    ['Mazes', '迷路'],
    ['Today\'s maze', '今日の迷路'],
    ['New maze', '新しい迷路'],
    ['The same maze for every player today', '今日はだれもが同じ迷路'],
    ['A maze never played before', 'まだだれも遊んでいない迷路'],
    ['The maze of this link cannot be made: {0}.', 'このリンクの迷路は作れません: {0}。'],
    ['Today\'s maze, {0} {1}', '今日の迷路 {0} {1}'],
    ['The maze of {0} {1}', '{0}の迷路 {1}'],
    ['Cleared! Score: {0}, time {1}', 'クリア！得点 {0}点、時間 {1}'],
    ['Not cleared. Score: {0}, time {1}', 'クリアならず。得点 {0}点、時間 {1}'],
    ['Best of the day: {0}', 'この日の最高: {0}点'],
    ['Streak: {0} day', '連続: {0}日'],
    ['Streak: {0} days', '連続: {0}日'],
    ['Your result, to share:', '共有する結果:'],
    ['{0}, the maze of {1} {2}: cleared, {3} points in {4}', '{0} {1}の迷路 {2}: クリア、{3}点、{4}'],
    ['{0}, the maze of {1} {2}: not cleared, {3} points in {4}', '{0} {1}の迷路 {2}: クリアならず、{3}点、{4}'],
    ['{0} — the maze of {1}', '{0} — {1}の迷路'],
    ['{0} — maze #{1}', '{0} — 迷路 #{1}'],
    // The play view, the pad and the bar under the picture.
    ['The game', 'ゲーム画面'],
    ['Loading…', '読み込み中…'],
    ['Up', '上'],
    ['Left', '左'],
    ['Right', '右'],
    ['Down', '下'],
    ['Dash', 'ダッシュ'],
    ['Back to start', '戻る'],
    ['Level 1', 'レベル1'],
    ['Level 2', 'レベル2'],
    ['Level 3', 'レベル3'],
    ['Level 4', 'レベル4'],
    ['Other look', '見た目'],
    ['Quit', '終了'],
    ['Watching', '観戦'],
    ['Restart', '最初から'],
    ['Resume', '再開'],
    ['Normal speed', '通常の速さ'],
    ['Twice as fast', '2倍速'],
    ['Four times as fast', '4倍速'],
    ['Time', '時間'],
    ['This game', 'このゲーム'],
    ['Watch again', 'もう一度見る'],
    ['Share this game', 'このゲームを共有'],
    ['Download', 'ダウンロード'],
    ['Edit this level', 'このレベルを編集'],
    ['Leave fullscreen', '全画面を終了'],
    // What the page says over the picture.
    ['Try again', 'もう一度試す'],
    ['The game you watched has ended.', '観戦していたゲームが終わりました。'],
    ['The game has ended. OK plays again.', 'ゲームが終わりました。OKでもう一度遊べます。'],
    ['The game has ended. Space or Enter plays again.', 'ゲームが終わりました。スペースかEnterでもう一度遊べます。'],
    ['Play again', 'もう一度遊ぶ'],
    ['The game stopped: {0}', 'ゲームが止まりました: {0}'],
    ['Start again', 'もう一度始める'],
    ['Quit? Quit again to quit, any other button to go on', '終了しますか？もう一度「終了」で終了、ほかのボタンで続けます'],
    ['Quit? Esc again to quit, any other key to go on', '終了しますか？もう一度Escで終了、ほかのキーで続けます'],
    ['Go on', '続ける'],
    ['Paused. P or a click goes on.', '一時停止中。Pかクリックで続けます。'],
    ['Paused — press a key or tap to go on', '一時停止中 — キーを押すかタップすると続けます'],
    ['Paused: click or press a key to go on', '一時停止中: クリックかキーで続けます'],
    ['Click or press a key to play', 'クリックかキーで始めます'],
    ['This game cannot be played: {0}', 'このゲームは遊べません: {0}'],
    ['The game could not load: {0}', 'ゲームを読み込めませんでした: {0}'],
    ['This browser cannot run the game: it has no WebAssembly. A current Firefox, Chrome, Edge or Safari can.',
      'このブラウザーではゲームを動かせません: WebAssemblyがありません。最新のFirefox、Chrome、Edge、Safariなら動きます。'],
    ['the server does not have {0} ({1}). Try again later; if it stays so, the page was put on the server ' +
      'without all its files.',
      'サーバーに{0}がありません ({1})。しばらくしてからもう一度試してください。直らなければ、ページのファイルが' +
      'すべてはサーバーに置かれていません。'],
    ['{0} could not be fetched: the connection or the server is down, or something (an extension, a firewall) ' +
      'blocks it. Check the connection, then try again.',
      '{0}を取得できませんでした: 接続かサーバーが止まっているか、何か(拡張機能、ファイアウォール)が妨げています。' +
      '接続を確かめてから、もう一度試してください。'],
    ['zorb.js could not be fetched: the connection or the server is down, the file is missing, or something (an ' +
      'extension, a firewall) blocks it. Check the connection, then try again.',
      'zorb.jsを取得できませんでした: 接続かサーバーが止まっているか、ファイルがないか、何か(拡張機能、' +
      'ファイアウォール)が妨げています。接続を確かめてから、もう一度試してください。'],
    ['zorb.wasm is damaged or cut short, or not the game\'s code. Try again; if it stays so, the server sends a ' +
      'broken copy.',
      'zorb.wasmが壊れているか途中で切れているか、ゲームのコードではありません。もう一度試してください。直らなければ、' +
      'サーバーが壊れたコピーを送っています。'],
    ['the game\'s code would not start in this browser ({0}).', 'このブラウザーではゲームのコードが動きませんでした ({0})。'],
    ['the browser has no memory left for another game ({0}). Reload the page; if it stays so, close other tabs ' +
      'first.',
      'ブラウザーに次のゲームのためのメモリーが残っていません ({0})。ページを再読み込みしてください。直らなければ、' +
      '先にほかのタブを閉じてください。'],
    // What a screen reader hears of the game.
    ['{0} dots', 'ドット{0}個'],
    ['Score: {0}', '得点 {0}点'],
    ['Cleared! Score: {0}', 'クリア！得点 {0}点'],
    ['Game over. Score: {0}', 'ゲームオーバー。得点 {0}点'],
    // Links, files, sharing, the tab's title, a new version.
    ['Copy', 'コピー'],
    ['Copied.', 'コピーしました。'],
    ['Select the link and copy it.', 'リンクを選んでコピーしてください。'],
    ['This game cannot be shared: {0}', 'このゲームは共有できません: {0}'],
    ['A link to watch this game:', 'このゲームを見るリンク:'],
    ['The level of this link cannot be opened: {0}.', 'このリンクのレベルは開けません: {0}。'],
    ['The game of this link cannot be watched: {0}.', 'このリンクのゲームは見られません: {0}。'],
    ['{0} cannot be watched: {1}.', '{0}は再生できません: {1}。'],
    ['{0} could not be read.', '{0}を読み込めませんでした。'],
    ['{0} is not a recorded game, so it is not played. A level file opens in "Make a level": drop it there, or ' +
      'use its "Open…" button.',
      '{0}は記録されたゲームではないので、再生しません。レベルのファイルは「レベルを作る」で開きます: そこに落とすか、' +
      '「開く…」ボタンを使ってください。'],
    ['{0} cannot be opened: the file is too large (a recording is at most {1} MB).',
      '{0}は開けません: ファイルが大きすぎます(記録は{1} MBまでです)。'],
    ['{0} cannot be opened: the file is too large (a level file is at most {1} MB).',
      '{0}は開けません: ファイルが大きすぎます(レベルのファイルは{1} MBまでです)。'],
    ['{0} — a recorded game', '{0} — 記録されたゲーム'],
    ['{0} — a shared level', '{0} — 共有されたレベル'],
    ['{0} — your level', '{0} — あなたのレベル'],
    ['A new version is ready — reload', '新しい版の準備ができました — 再読み込みしてください'],
    ['Reload', '再読み込み'],
    // The workshop.
    ['The level: click or drag to paint cells; the arrows move the cursor, the digits 0 to 9 set a cell',
      'レベル: クリックかドラッグでマスを塗ります。矢印キーでカーソルを動かし、0〜9の数字でマスを決めます'],
    ['level grid', 'レベルのマス目'],
    ['Cell to paint', '塗るマス'],
    ['Floor', '床'],
    ['Wall', '壁'],
    ['Key wall', '鍵の壁'],
    ['Key', '鍵'],
    ['Star', '星'],
    ['Floor without dots', 'ドットのない床'],
    ['Undo', '元に戻す'],
    ['Undo (Ctrl+Z)', '元に戻す (Ctrl+Z)'],
    ['Redo', 'やり直す'],
    ['Redo (Ctrl+Y)', 'やり直す (Ctrl+Y)'],
    ['Clear', '消去'],
    ['Start from one of the game\'s levels', 'ゲームのレベルから始める'],
    ['Start from…', 'レベルから始める…'],
    ['Play this level', 'このレベルで遊ぶ'],
    ['Share', '共有'],
    ['Open…', '開く…'],
    ['Save', '保存'],
    ['Findings', '指摘'],
    ['Playable.', '遊べます。'],
    ['Playable, with warnings.', '遊べます(注意あり)。'],
    ['Not playable yet.', 'まだ遊べません。'],
    ['Column {0}, row {1}: {2}', '{0}列目・{1}行目: {2}'],
    ['The hero starts at column 1, row 1; the enemies start in the three blue quarters. Drop a level or a ' +
      'recording file on the page to open it.',
      '主人公は1列目・1行目から、敵は青い3つの区画から始まります。レベルや記録のファイルをページに落とすと開きます。'],
    ['{0} is not 15 lines of 20 digits each ended by CR LF: it is opened as the game reads it (see the findings). ' +
      'Saving it writes it as the game\'s own levels are kept.',
      '{0}は、CR LFで終わる20桁の行が15行のファイルではありません: ゲームが読むとおりに開きました(指摘を見て' +
      'ください)。保存すると、ゲームのレベルと同じ形で書きます。'],
    ['This level cannot be shared: {0}', 'このレベルは共有できません: {0}'],
    ['A link to this level:', 'このレベルへのリンク:'],
    ['Open {0} in place of the level you are making? Your level has changes you have not saved; Undo brings it ' +
      'back.',
      '作っているレベルの代わりに{0}を開きますか？ まだ保存していない変更があります。「元に戻す」で戻せます。'],
    ['Open it', '開く'],
    ['Keep my level', '自分のレベルを残す'],
    ['A generated maze to start from', 'もとにする自動生成の迷路'],
    ['Generate', '生成'],
    ['Difficulty', '難しさ'],
    ['new seed', '新しいシード'],
    ['Seed: empty for a new maze each time', 'シード: 空なら毎回新しい迷路'],
    ['Maze #{0} at difficulty {1}: the seed {0} makes it again.', '迷路 #{0}(難しさ{1}): シード{0}でもう一度作れます。'],
    ['No maze: {0}.', '迷路を作れません: {0}。'],
  ];

  // The help, part by part: [the part's name (its element's data-words), English, Japanese], as markup.
  var LICENCES = ['LICENSE.txt', 'stb_image.txt', 'FONT-LICENSE.txt'].map(function(file) {
    return '<a href="' + file + '" type="text/plain;charset=utf-8">';
  });
  var HELP = [
    ['title', 'How to play', '遊び方'],
    ['goal',
      'Steer the chomping hero through the maze. Eat the dots (50 points each) and keep away from the three ' +
      'enemies: one touch ends the game. The key opens the key walls (and makes the enemies faster). Reach the ' +
      'star to win.',
      '口をぱくぱくさせる主人公を迷路で動かします。ドットを食べ(1個50点)、追ってくる3匹の敵から逃げましょう。' +
      '敵に触れるとゲームオーバーです。鍵を取ると鍵の壁が開きます(敵も速くなります)。星にたどり着けばクリアです。'],
    ['keys', 'Keys', 'キー'],
    ['key-list',
      '<li>Title: <kbd>Z</kbd> <kbd>X</kbd> <kbd>C</kbd> <kbd>Q</kbd> choose level 1, 2, 3, 4; <kbd>A</kbd> ' +
      'gives the enemies their other look.</li>' +
      '<li>Dots: <kbd>↑</kbd> <kbd>↓</kbd> choose 10 to 60 dots, <kbd>Space</kbd> starts.</li>' +
      '<li>Play: the arrows (or keypad <kbd>8</kbd> <kbd>4</kbd> <kbd>6</kbd> <kbd>2</kbd>) move, <kbd>D</kbd> ' +
      'dashes, <kbd>W</kbd> goes back to the start.</li>' +
      '<li>Score: <kbd>Space</kbd> goes back to the title.</li>' +
      '<li><kbd>Esc</kbd> asks whether to quit, <kbd>P</kbd> pauses, <kbd>M</kbd> mutes, <kbd>Alt</kbd>+' +
      '<kbd>Enter</kbd> switches fullscreen.</li>',
      '<li>タイトル: <kbd>Z</kbd> <kbd>X</kbd> <kbd>C</kbd> <kbd>Q</kbd> でレベル1〜4、<kbd>A</kbd> で敵の見た目が' +
      '変わります。</li>' +
      '<li>ドット数: <kbd>↑</kbd> <kbd>↓</kbd> で10〜60個を選び、<kbd>スペース</kbd>で開始。</li>' +
      '<li>プレイ: 矢印キー(またはテンキーの <kbd>8</kbd> <kbd>4</kbd> <kbd>6</kbd> <kbd>2</kbd>)で移動、' +
      '<kbd>D</kbd> でダッシュ、<kbd>W</kbd> でスタート地点に戻ります。</li>' +
      '<li>得点画面: <kbd>スペース</kbd>でタイトルに戻ります。</li>' +
      '<li><kbd>Esc</kbd> で終了の確認、<kbd>P</kbd> で一時停止、<kbd>M</kbd> で消音、<kbd>Alt</kbd>+' +
      '<kbd>Enter</kbd> で全画面。</li>'],
    ['controller', 'Controller', 'コントローラー'],
    ['controller-text',
      'D-pad or left stick: move. Start: level 1; LB, RB, LT: levels 2, 3, 4; Y: the other look. A: OK (Space), ' +
      'B: dash, X: back to the start, Back: quit (on the dots and score screens).',
      '十字キーか左スティックで移動。スタート: レベル1、LB・RB・LT: レベル2・3・4、Y: 敵の見た目。A: 決定(スペース)、' +
      'B: ダッシュ、X: スタート地点へ、Back: 終了(ドット数と得点画面で)。'],
    ['touch', 'Touch', 'タッチ'],
    ['touch-text',
      'The pad under the picture (beside it, held sideways): the arrows move, and each button does what it says. ' +
      'Pinch to zoom where there are no buttons.',
      '画面の下(横向きでは左右)のパッドで遊びます。矢印で移動し、ほかのボタンは書かれているとおりに働きます。' +
      'ボタンのない所では二本指で拡大できます。'],
    ['licences',
      'Licences: ' + LICENCES[0] + 'zorb</a>, ' + LICENCES[1] + 'stb_image</a>, ' + LICENCES[2] + 'the font</a>',
      'ライセンス: ' + LICENCES[0] + 'zorb</a>、' + LICENCES[1] + 'stb_image</a>、' + LICENCES[2] + 'フォント</a>'],
  ];

  var inJapanese = new Map(WORDS);
  var inEnglish = new Map(WORDS.map(function(row) { return [row[1], row[0]]; }));
  var words = {language: firstLanguage(), say: say, putInPlace: putInPlace, choose: choose};

  // What the page says, in its language: english as the scripts have it, {n} the n-th of the rest.
  function say(english) {
    var rest = Array.prototype.slice.call(arguments, 1);
    var text = words.language == 'ja' && inJapanese.has(english) ? inJapanese.get(english) : english;
    return text.replace(/\{(\d)\}/g, function(all, n) { return String(rest[Number(n)]); });
  }
  // A word of the table in the page's language, whichever language it is in now; null for any other text.
  function inPlace(text) {
    var english = inEnglish.has(text) ? inEnglish.get(text) : text;
    if (!inJapanese.has(english)) return null;
    return words.language == 'ja' ? inJapanese.get(english) : english;
  }

  var ATTRIBUTES = ['title', 'aria-label', 'aria-roledescription', 'placeholder'];
  // The markup's words and the help in the page's language, and the document's language said.
  function putInPlace() {
    var japanese = words.language == 'ja';
    document.documentElement.lang = words.language;
    document.querySelectorAll('[data-words]').forEach(function(element) {
      var part = HELP.find(function(row) { return row[0] == element.dataset.words; });
      element.innerHTML = part[japanese ? 2 : 1];
    });
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      var text = inPlace(node.data.replace(/\s+/g, ' ').trim());
      if (text !== null && text != node.data) node.data = text;
    }
    document.body.querySelectorAll('[' + ATTRIBUTES.join('], [') + ']').forEach(function(element) {
      ATTRIBUTES.forEach(function(name) {
        var text = element.hasAttribute(name) ? inPlace(element.getAttribute(name)) : null;
        if (text !== null) element.setAttribute(name, text);
      });
    });
  }

  // The player's choice: the page's words in it now, and at the next visits.
  function choose(language) {
    if (language != 'en' && language != 'ja') return;
    words.language = language;
    try {
      localStorage.setItem(STORED, language);
    } catch (e) {
      // Not kept for the next visit; this one speaks it.
    }
    putInPlace();
  }

  return words;
})();
