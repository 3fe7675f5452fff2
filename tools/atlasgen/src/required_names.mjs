// The sprite names the game asks its atlases for, written down independently of the drawing
// code, so the test can tell when a sprite goes missing.
import { enumerateOutlineValues } from './outline_patterns.mjs';

// ---- the board's cell naming rule -----------------------------------------------------------

const LOCK = 0;
const OPEN = 1;
const FLAG = 2;
const QUESTION = 3;
const MINE = 4;
const NOT_MINE = 5;
const GAME_OVER_MINE = 6;
const UNKNOWN_STATE = 7;
const MODE_NORMAL = 0;
const MODE_FLAG = 1;

// The same choice the board makes for a cell, with `zoomedOut` standing for a camera size
// above 3.
export function tileSpriteName({ state, isMine, aroundMineCount, tileMode, useMinimap, isEventMap, zoomedOut }) {
  let base;
  switch (state) {
    case LOCK:
      base = tileMode === MODE_FLAG ? 'block_flag_mode' : `block_lock${isEventMap && !useMinimap ? '_white' : ''}`;
      break;
    case OPEN:
      base = isMine ? 'block_mine' : `block_${aroundMineCount}`;
      break;
    case FLAG:
      base = 'block_flag';
      break;
    case QUESTION:
      base = 'block_question';
      break;
    case MINE:
      base = 'block_mine';
      break;
    case NOT_MINE:
      base = 'block_mine_wrong';
      break;
    case GAME_OVER_MINE:
      base = 'block_mine_gameover';
      break;
    default:
      base = '';
  }
  if (useMinimap) return `${base}_minimap`;
  return zoomedOut ? `${base}_16` : base;
}

export function everyTileSpriteName() {
  const names = new Set();
  for (let state = LOCK; state <= UNKNOWN_STATE; state++) {
    for (const isMine of [false, true]) {
      for (let aroundMineCount = 0; aroundMineCount <= 8; aroundMineCount++) {
        for (const tileMode of [MODE_NORMAL, MODE_FLAG]) {
          for (const useMinimap of [false, true]) {
            for (const isEventMap of [false, true]) {
              for (const zoomedOut of [false, true]) {
                names.add(tileSpriteName({ state, isMine, aroundMineCount, tileMode, useMinimap, isEventMap, zoomedOut }));
              }
            }
          }
        }
      }
    }
  }
  return [...names].sort();
}

export function requiredBoardSprites() {
  return [
    ...everyTileSpriteName(),
    // The white closed cell has no way into the minimap, but the set is kept whole.
    'block_lock_white_minimap',
    ...enumerateOutlineValues().map((value) => `grid_${value}`),
    // The map editor: its empty guide cell, and closed cells drawn with the minimap sprite in
    // its colour-map view.
    'block_grid',
    'block_lock_minimap',
  ];
}

// ---- the UI atlas ----------------------------------------------------------------------------

// Names fixed by the game's code.
export const CODE_UI_SPRITES = [
  'bt_flag_on', 'bt_flag_off',
  'bt_main_soundon', 'bt_main_soundoff', 'bt_main_viveon', 'bt_main_viveoff',
  'bt_pause_soundon', 'bt_pause_soundoff', 'bt_pause_viveon', 'bt_pause_viveoff',
  'bt_select', 'bt_select02',
  'bt_play_1x', 'bt_play_2x',
  ...[0, 1, 2].map((level) => `ui_level_back_${level}`),
  // The hint result shows one of these two by name.
  'block_mine', 'block_0',
];

// Names the scene picks: frames, buttons, icons and effects.
export const SCENE_UI_SPRITES = [
  'ui_popup_frame', 'ui_popup_title', 'ui_panel_inset', 'ui_row_back', 'ui_text_back', 'ui_hud_bar', 'ui_shadow',
  ...['green', 'yellow', 'red', 'blue', 'gray', 'paper'].flatMap((c) => [
    `ui_button_${c}`, `ui_button_${c}_pressed`, `ui_button_round_${c}`, `ui_button_round_${c}_pressed`,
  ]),
  ...[
    'home', 'retry', 'share', 'camera', 'close', 'zoom_in', 'zoom_out', 'option', 'level', 'help', 'language',
    'fullscreen', 'pause', 'hint', 'flag_mode', 'replay', 'play', 'play_fast', 'lock', 'check', 'undo', 'clock',
    'trophy', 'mine', 'star', 'exit', 'arrow_left', 'arrow_right', 'video', 'sound_on', 'sound_off',
    'vibrate_on', 'vibrate_off', 'new_mark', 'ok', 'mark_question', 'magnifier',
  ].map((icon) => `icon_${icon}`),
  'ui_board_back', 'ui_white', 'ui_glow', 'ui_dot', 'ui_tick', 'ui_complete', 'ui_new_badge',
  'ui_progress_back', 'ui_progress_fill', 'ui_minimap_back', 'ui_minimap_frame',
  'ui_loading_back', 'ui_loading_spinner', 'ui_image_frame', 'ui_image_loading', 'ui_mask_frame',
  'fx_open_burst', 'fx_open_spark', 'fx_flag', 'fx_flag_ring', 'fx_ring', 'fx_touch_ring', 'fx_mine', 'fx_star',
  'fx_firework_particle', 'fx_firework_spark', 'fx_firework_burst', 'fx_hint_spin', 'fx_hint_find',
  'fx_hint_frame', 'fx_undo_marker',
];

// Sprites that must be 9-sliced (they are stretched to fit their widgets).
export const SLICED_UI_SPRITES = [
  'bt_select', 'bt_select02', 'ui_popup_frame', 'ui_popup_title', 'ui_panel_inset', 'ui_row_back', 'ui_text_back',
  'ui_hud_bar', 'ui_shadow', 'ui_progress_back', 'ui_progress_fill', 'ui_minimap_back', 'ui_minimap_frame',
  'ui_loading_back', 'ui_image_frame', 'ui_mask_frame',
  ...['green', 'yellow', 'red', 'blue', 'gray', 'paper'].flatMap((c) => [`ui_button_${c}`, `ui_button_${c}_pressed`]),
];

// ---- the story atlases -------------------------------------------------------------------------

// The letter's frames are named "intro_letter0{0}" with 1 to 10.
export const STORY_SPRITES = Array.from({ length: 10 }, (_, i) => `intro_letter0${i + 1}`);

// "ending_news{0}" with an empty text first, then with the level 1 to 3; "ending_{0}" 1 to 3.
export const STORY_ENDING_SPRITES = [
  'ending_news',
  ...[1, 2, 3].map((n) => `ending_news${n}`),
  ...[1, 2, 3].map((n) => `ending_${n}`),
  'ending_text_back',
];

export const REQUIRED = {
  Board: requiredBoardSprites(),
  UI: [...CODE_UI_SPRITES, ...SCENE_UI_SPRITES],
  Story: STORY_SPRITES,
  StoryEnding: STORY_ENDING_SPRITES,
};

export const SLICED = {
  UI: SLICED_UI_SPRITES,
  StoryEnding: ['ending_text_back'],
};
