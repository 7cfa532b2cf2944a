'use strict';
// Checks the committed outputs: sizes, opaque library pictures whose bottom-left
// key colour occurs only in that one pixel, and a resource file that lists
// exactly the generated files.

const fs = require('fs');
const path = require('path');
const { readPng } = require('./lib/render');

const ROOT = path.resolve(__dirname, '..', '..');
const RES = path.join(ROOT, 'resources');
const problems = [];

function check(rel, w, h, { opaque = false, key = false } = {}) {
  const file = path.join(RES, rel);
  if (!fs.existsSync(file)) {
    problems.push(`${rel}: missing`);
    return;
  }
  const img = readPng(file);
  if (img.width !== w || img.height !== h) problems.push(`${rel}: ${img.width}x${img.height}, expected ${w}x${h}`);
  const d = img.data;
  if (opaque) {
    for (let i = 3; i < d.length; i += 4) {
      if (d[i] !== 255) {
        problems.push(`${rel}: not opaque`);
        break;
      }
    }
  }
  if (key) {
    const k = (img.height - 1) * img.width * 4;
    let same = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === d[k] && d[i + 1] === d[k + 1] && d[i + 2] === d[k + 2]) same += 1;
    if (same !== 1) problems.push(`${rel}: key colour occurs ${same} times`);
  }
}

const expected = [];
for (const [dir, stem] of [['rooms', 'room'], ['devices', 'device']]) {
  for (let i = 0; i < 32; i++) {
    const rel = `pictures/${dir}/${stem}${String(i).padStart(2, '0')}.png`;
    check(rel, 130, 80, { opaque: true, key: true });
    expected.push(rel);
  }
}
const art = [['artwork/background.png', 800, 600], ['artwork/dialog.png', 480, 360], ['artwork/backup-dialog.png', 418, 352], ['artwork/logo.png', 130, 39]];
for (const [rel, w, h] of art) {
  check(rel, w, h, { opaque: rel !== 'artwork/logo.png' });
  expected.push(rel);
}
const qrc = fs.readFileSync(path.join(RES, 'pictures.qrc'), 'utf8');
const listed = [...qrc.matchAll(/<file alias="([^"]+)">([^<]+)<\/file>/g)];
if (listed.some((m) => m[1] !== m[2])) problems.push('pictures.qrc: alias differs from file');
if (JSON.stringify(listed.map((m) => m[1])) !== JSON.stringify(expected)) problems.push('pictures.qrc: does not list exactly the generated files');

if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(`ok: ${expected.length} files`);
