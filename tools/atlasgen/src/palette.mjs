// One warm paper-and-ink palette for everything the game draws from its atlases.
export const INK = '#4a3826';
export const INK_SOFT = '#6e5840';
export const PAPER = '#f4e8cf';
export const PAPER_LIGHT = '#fbf4e4';
export const PAPER_DARK = '#e2cfa6';
export const PAPER_EDGE = '#c9b184';

// Closed cells are land-green, raised.
export const LAND = { seam: '#3f5e43', shadow: '#5d8a5e', face: '#8fbb86', faceLight: '#a3c998', light: '#c4e0b4' };
// Closed cells while the player is in flag mode take an amber tint.
export const AMBER = { seam: '#6e4a1c', shadow: '#b27a2b', face: '#e7ae55', faceLight: '#efc274', light: '#f9dea0' };
// The white variant for event maps.
export const CHALK = { seam: '#938d7b', shadow: '#c4bead', face: '#f3f0e6', faceLight: '#f9f7f0', light: '#ffffff' };

export const OPEN = { face: '#efe2c4', edge: '#cdb88c', shade: '#e4d4b0' };

// The classic digit colours, slightly warmed so they sit well on paper.
export const DIGIT_COLOURS = {
  1: '#2a5fc4',
  2: '#2f8a3b',
  3: '#d2372c',
  4: '#1f2f80',
  5: '#8b2b1d',
  6: '#17868a',
  7: '#2b2b2b',
  8: '#7b7b7b',
};

export const FLAG_RED = '#d9412e';
export const FLAG_RED_DARK = '#9e2a1d';
export const MINE = '#2b2b36';
export const BOOM_RED = '#e04a3b';
export const BOOM_RED_DARK = '#a8281d';
export const GOLD = '#f2c14e';
export const GOLD_DARK = '#c08a22';
export const SKY = '#8cc7dc';
export const SEA = '#5aa3c2';
export const SEA_DARK = '#3b7c99';
export const LEAF = '#6fae5d';
export const LEAF_DARK = '#4b8a45';
export const BUTTON_GREEN = { face: '#7cbf5e', light: '#a5dc84', shadow: '#4f8d3c', edge: '#3b6d2d' };
export const BUTTON_YELLOW = { face: '#f4c44f', light: '#fde08c', shadow: '#c98f22', edge: '#8e6114' };
export const BUTTON_RED = { face: '#e5664f', light: '#f59a83', shadow: '#b2402f', edge: '#7e2a1f' };
export const BUTTON_BLUE = { face: '#5fa9d3', light: '#92cbe9', shadow: '#3b7ea6', edge: '#2b5c7a' };
export const BUTTON_GRAY = { face: '#b9b2a4', light: '#d6d0c4', shadow: '#8a8375', edge: '#635d52' };
export const BUTTON_PAPER = { face: '#f4e8cf', light: '#fffaf0', shadow: '#cdb88c', edge: '#8e7a58' };

export const FONT_SANS = "'DejaVu Sans', sans-serif";
export const FONT_SERIF = "'DejaVu Serif', serif";
