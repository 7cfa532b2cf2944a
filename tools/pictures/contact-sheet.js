'use strict';
// Preview aid: puts the 32 pictures of a library in one labelled grid.
// Usage: node contact-sheet.js rooms|devices OUT.png [scale] [first] [last]

const fs = require('fs');
const path = require('path');
const { rasterise, writePng } = require('./lib/render');

const [kind, out, scaleArg, firstArg, lastArg] = process.argv.slice(2);
const first = Number(firstArg || 0);
const last = Number(lastArg || 31);
const count = last - first + 1;
const scale = Number(scaleArg || 2);
const stem = kind === 'rooms' ? 'room' : 'device';
const dir = path.resolve(__dirname, '..', '..', 'resources', 'pictures', kind);
const cols = 4;
const cw = 130 * scale + 16;
const ch = 80 * scale + 26;
let svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${cols * cw + 8}" height="${Math.ceil(count / cols) * ch + 8}"><rect width="100%" height="100%" fill="#2a2f22"/>`;
for (let i = first; i <= last; i++) {
  const file = path.join(dir, `${stem}${String(i).padStart(2, '0')}.png`);
  const data = fs.readFileSync(file).toString('base64');
  const x = 8 + ((i - first) % cols) * cw;
  const y = 8 + Math.floor((i - first) / cols) * ch;
  svg += `<image x="${x}" y="${y}" width="${130 * scale}" height="${80 * scale}" href="data:image/png;base64,${data}" image-rendering="optimizeSpeed"/>`;
  svg += `<text x="${x}" y="${y + 80 * scale + 15}" fill="#e8e8e0" font-size="13" font-family="Liberation Sans">${i}</text>`;
}
svg += '</svg>';
writePng(out, rasterise(svg));
