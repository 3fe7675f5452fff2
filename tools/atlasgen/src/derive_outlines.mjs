// Prints the outline sprites the board can ask for and checks that there are exactly 46:
// 16 with no side neighbour (any mix of the four corners but none), 4 x 4 with one side,
// 4 x 2 with two sides meeting at a corner, 2 with two opposite sides, 4 with three, 1 with four.
import assert from 'node:assert/strict';
import { combinationTable, enumerateOutlineValues } from './outline_patterns.mjs';

const EXPECTED_OUTLINES = 46;

const values = enumerateOutlineValues();
assert.equal(values.length, EXPECTED_OUTLINES, `expected ${EXPECTED_OUTLINES} outlines, got ${values.length}`);

// The table's own value set (all 256 keys, without the empty "0_0") must be the same set:
// every value can actually occur next to a cell, and nothing the table yields is missing.
const tableValues = new Set(combinationTable().values());
tableValues.delete('0_0');
assert.deepEqual([...tableValues].sort(), [...values].sort());

// The examples the board relies on.
const table = combinationTable();
assert.equal(table.get('1_15'), '1_12');
assert.equal(table.get('5_7'), '5_0');
assert.equal(table.get('0_9'), '0_9');
for (let c = 0; c < 16; c++) assert.equal(table.get(`10_${c}`), '10_0');

console.log(`${values.length} outline sprites:`);
console.log(values.map((v) => `grid_${v}`).join(' '));
