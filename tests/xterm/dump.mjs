// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Feeds the byte stream that kav_xterm_stream wrote (CHUNKS/NNN.bin, one
// file per hold) to xterm.js in its headless form, 80 x 25, and after each
// file prints the cursor and every cell in the format of expected.txt (a
// blank's foreground and blink as "-").
//
// usage: node dump.mjs HARNESS_DIR CHUNKS_DIR > dump.txt
// HARNESS_DIR holds node_modules with @xterm/headless, as npm ci installed it.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const [harness, chunksDir] = process.argv.slice(2);
if (!harness || !chunksDir) {
    console.error('usage: node dump.mjs HARNESS_DIR CHUNKS_DIR');
    process.exit(2);
}
const require = createRequire(path.join(path.resolve(harness), 'package.json'));
const { Terminal } = require('@xterm/headless');

const cols = 80;
const rows = 25;
const term = new Terminal({ cols, rows, scrollback: 0, allowProposedApi: true });

const write = (bytes) => new Promise((resolve) => term.write(bytes, resolve));
const hex6 = (n) => '#' + n.toString(16).padStart(6, '0');
const fg = (c) => (c.isFgRGB() ? hex6(c.getFgColor()) : c.isFgPalette() ? 'p' + c.getFgColor() : 'default');
const bg = (c) => (c.isBgRGB() ? hex6(c.getBgColor()) : c.isBgPalette() ? 'p' + c.getBgColor() : 'default');
const codePoint = (c) => {
    const chars = c.getChars() || ' ';
    return 'U+' + chars.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
};

const chunks = fs.readdirSync(chunksDir).filter((f) => f.endsWith('.bin')).sort();
const out = [];
for (const [i, name] of chunks.entries()) {
    await write(new Uint8Array(fs.readFileSync(path.join(chunksDir, name))));
    const buffer = term.buffer.active;
    const hold = i + 1;
    out.push(`${hold} cursor ${buffer.cursorX + 1} ${buffer.cursorY + 1}`);
    const cell = buffer.getNullCell();
    for (let y = 0; y < rows; ++y) {
        const line = buffer.getLine(buffer.baseY + y);
        for (let x = 0; x < cols; ++x) {
            line.getCell(x, cell);
            const width = cell.getWidth() === 1 ? '' : ` width=${cell.getWidth()}`;
            // A blank shows nothing of its foreground or blink.
            const code = codePoint(cell);
            const blank = code === 'U+0020';
            const blink = blank ? '-' : cell.isBlink() ? 1 : 0;
            out.push(`${hold} ${x + 1} ${y + 1} ${code} ${blank ? '-' : fg(cell)} ${bg(cell)} ${blink}${width}`);
        }
    }
}
process.stdout.write(out.join('\n') + '\n');
