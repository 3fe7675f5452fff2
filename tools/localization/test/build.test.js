'use strict';
// Run with: node --test tools/localization/test

const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const tool = require('../build');

const HEAD = 'KEY,English,Japanese,Korean\n';
const here = path.resolve(__dirname, '..');

function tempProject(files) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmap-l10n-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  return root;
}

function runIn(root, argv = []) {
  const out = [];
  const err = [];
  const code = tool.main(argv, { root, log: (m) => out.push(m), fail: (m) => err.push(m) });
  return { code, out: out.join('\n'), err: err.join('\n') };
}

const OUTPUT = 'assets/Localization.csv';
const TEXTS = 'tools/localization/game_texts.csv';
const NATIONS = 'tools/localization/nation_names.csv';

describe('refuses bad sources and writes nothing', () => {
  const cases = [
    ['a key twice in the game texts', { [TEXTS]: HEAD + 'a,A,あ,아\na,B,い,이\n' }, /key "a" is already defined at game_texts.csv line 2/],
    ['a nation key that is also a game text key', { [TEXTS]: HEAD + 'Chile,Chile,チリ,칠레\n', [NATIONS]: HEAD + 'Chile,Chile,チリ,칠레\n' }, /nation_names.csv line 2: key "Chile" is already defined/],
    ['an empty English text', { [TEXTS]: HEAD + 'a,,あ,아\n' }, /a: the English text is empty/],
    ['an empty Japanese text', { [TEXTS]: HEAD + 'a,A,,아\n' }, /a: the Japanese text is empty/],
    ['a Korean text of blanks only', { [TEXTS]: HEAD + 'a,A,あ,"  "\n' }, /a: the Korean text is empty/],
    ['an empty text among the nation names', { [TEXTS]: HEAD + 'a,A,あ,아\n', [NATIONS]: HEAD + 'Peru,Peru,ペルー,\n' }, /nation_names.csv line 2: Peru: the Korean text is empty/],
    ['a missing language column', { [TEXTS]: HEAD + 'a,A,あ\n' }, /line 2: has 3 field\(s\), expected 4/],
    ['an unquoted comma that splits a text', { [TEXTS]: HEAD + 'a,Hello, Ryu,あ,아\n' }, /has 5 field\(s\)/],
    ['a blank line', { [TEXTS]: HEAD + 'a,A,あ,아\n\nb,B,い,이\n' }, /line 3: is blank/],
    ['a wrong header', { [TEXTS]: 'KEY,English,Korean,Japanese\na,A,あ,아\n' }, /header must be KEY,English,Japanese,Korean/],
    ['an unclosed quote', { [TEXTS]: HEAD + 'a,"A,あ,아\n' }, /line 2: a quoted field is never closed/],
    ['a bare quote inside a field', { [TEXTS]: HEAD + 'a,say "hi",あ,아\n' }, /a quote inside an unquoted field/],
    ['a key with a space', { [TEXTS]: HEAD + 'two words,A,あ,아\n' }, /key "two words" must be ASCII letters/],
    ['a slot missing from one language', { [TEXTS]: HEAD + 'ui_ad_watching,Video ends in {0},動画終了まで,영상 종료까지 {0}\n' }, /different \{n\} slots/],
    ['an empty game text table', { [TEXTS]: '' }, /the file is empty/],
  ];
  for (const [name, files, expected] of cases) {
    test(name, () => {
      const root = tempProject({ ...files, [OUTPUT]: 'old\n' });
      const result = runIn(root);
      assert.equal(result.code, 1);
      assert.match(result.err, expected);
      assert.equal(fs.readFileSync(path.join(root, OUTPUT), 'utf8'), 'old\n', 'the old table must survive a failed build');
    });
  }

  test('every problem is reported, not only the first', () => {
    const root = tempProject({ [TEXTS]: HEAD + 'a,,あ,아\nb,B,,이\na,A,あ,아\n' });
    const { err } = runIn(root);
    assert.match(err, /a: the English text is empty/);
    assert.match(err, /b: the Japanese text is empty/);
    assert.match(err, /3 problem\(s\)/);
  });
});

describe('round trip', () => {
  const tricky = [
    ['comma', 'Dear Ryu,', 'リュウへ、', '류에게,'],
    ['quotes', 'He said "not bad."', '「まあまあ」', '"나쁘지 않군"'],
    ['only_quote', '"', '""', '"a"'],
    ['line_breaks', 'Made by\nThe Quillmap team', '制作\nチーム', '제작\n\n팀'],
    ['everything', ' lead, "both"\nand trail ', 'a,b', 'x\ny'],
    ['caret', 'one^two', 'いち^に', '하나^둘'],
    ['braces', '{fmt} (MIT) and {0}', '{0} と {fmt}', '{0}, {fmt}'],
  ];

  test('formatted rows parse back into the same rows', () => {
    const rows = [tool.HEADER, ...tricky];
    const parsed = tool.parseCsv(tool.formatCsv(rows)).map((r) => r.fields);
    assert.deepEqual(parsed, rows);
  });

  test('the built table holds the game texts, then the nation names, exactly as written', () => {
    const nations = [['Chile', 'Chile', 'チリ', '칠레'], ['Korea', 'Korea, Republic of', '大韓民国', '대한민국']];
    const root = tempProject({
      [TEXTS]: tool.formatCsv([tool.HEADER, ...tricky]),
      [NATIONS]: tool.formatCsv([tool.HEADER, ...nations]),
    });
    const result = runIn(root);
    assert.equal(result.code, 0, result.err);
    const built = fs.readFileSync(path.join(root, OUTPUT), 'utf8');
    assert.deepEqual(tool.parseCsv(built).map((r) => r.fields), [tool.HEADER, ...tricky, ...nations]);
    assert.ok(!built.startsWith('\uFEFF'), 'no byte order mark');
    assert.ok(!built.includes('\r'), 'LF only');
    assert.ok(built.endsWith('\n'));
  });

  test('CRLF sources and a leading byte order mark give the same table as clean LF sources', () => {
    const clean = tool.formatCsv([tool.HEADER, ...tricky]);
    const messy = '\uFEFF' + clean.replace(/\n/g, '\r\n');
    const a = tool.buildLocalization(clean, null);
    const b = tool.buildLocalization(messy, null);
    assert.deepEqual(b.errors, []);
    assert.equal(b.csv, a.csv);
  });

  test('rebuilding gives the same bytes, and --check sees it is current', () => {
    const root = tempProject({ [TEXTS]: tool.formatCsv([tool.HEADER, ...tricky]) });
    assert.equal(runIn(root).code, 0);
    const first = fs.readFileSync(path.join(root, OUTPUT));
    assert.equal(runIn(root).code, 0);
    assert.deepEqual(fs.readFileSync(path.join(root, OUTPUT)), first);
    assert.equal(runIn(root, ['--check']).code, 0);
    fs.appendFileSync(path.join(root, TEXTS), 'extra,E,え,에\n');
    const stale = runIn(root, ['--check']);
    assert.equal(stale.code, 1);
    assert.match(stale.err, /out of date/);
  });

  test('builds without nation names when their file is not there yet, and says so', () => {
    const root = tempProject({ [TEXTS]: HEAD + 'a,A,あ,아\n' });
    const result = runIn(root);
    assert.equal(result.code, 0);
    assert.match(result.out, /nation_names.csv not found, built without nation names/);
    assert.equal(fs.readFileSync(path.join(root, OUTPUT), 'utf8'), HEAD + 'a,A,あ,아\n');
  });
});

describe('the shipped table', () => {
  const source = fs.readFileSync(path.join(here, 'game_texts.csv'), 'utf8');

  test('is clean LF UTF-8 without a byte order mark and loads without a problem', () => {
    assert.ok(!source.startsWith('\uFEFF'));
    assert.ok(!source.includes('\r'));
    assert.deepEqual(tool.readTable(source, 'game_texts.csv').errors, []);
  });

  // Keys the game builds from a number or looks up by name; a missing one shows
  // the bare key on screen, so losing one in an edit must fail here.
  const range = (pattern, from, to) => Array.from({ length: to - from + 1 }, (_, i) => pattern.replace('{0}', String(from + i)));
  const looked_up = [
    'English', 'Japanese', 'Korean',
    ...range('Letter_Desc_{0}', 0, 2),
    ...range('ending_scene_news_0{0}', 1, 3),
    ...range('ending_scene_ryu_0{0}', 1, 3),
    ...range('LevelSelect_{0}', 0, 2),
    ...range('LevelSelect_Desc_{0}', 0, 2),
    ...range('LevelSelect_Bt_{0}', 0, 2),
    ...range('ui_howto_title_{0}', 0, 5),
    ...range('ui_howto_desc_{0}', 0, 5),
    'Hint_UI_Desc', 'Hint_UI_Desc2', 'share_tag', 'loading',
  ];

  test('holds every key the game looks up', () => {
    const keys = new Set(tool.readTable(source, 'game_texts.csv').rows.map((r) => r.fields[0]));
    assert.deepEqual(looked_up.filter((k) => !keys.has(k)), []);
  });

  test('numbers the credit blocks without a gap, so the roll finds its end', () => {
    const keys = tool.readTable(source, 'game_texts.csv').rows.map((r) => r.fields[0]);
    const credits = keys.filter((k) => k.startsWith('ui_credits_')).sort();
    assert.ok(credits.length > 0);
    assert.deepEqual(credits, credits.map((_, i) => `ui_credits_${String(i + 1).padStart(2, '0')}`));
  });

  test('assets/Localization.csv is rebuilt from the current sources', () => {
    const result = runIn(path.resolve(here, '../..'), ['--check']);
    assert.equal(result.code, 0, result.err);
  });
});
