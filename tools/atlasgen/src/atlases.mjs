// The game's atlases and where their sprites come from.
import { boardDrawings } from './board_sprites.mjs';
import { uiDrawings } from './ui_sprites.mjs';
import { endingDrawings, storyDrawings } from './story_sprites.mjs';

export const ATLASES = [
  { name: 'Board', drawings: boardDrawings },
  { name: 'UI', drawings: uiDrawings },
  { name: 'Story', drawings: storyDrawings },
  { name: 'StoryEnding', drawings: endingDrawings },
];
