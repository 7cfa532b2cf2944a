'use strict';
// Regenerates Omnivel's built-in pictures, interface artwork, application icon
// and the Qt resource file listing them. Deterministic: same inputs, same pixels.

const path = require('path');
const { Doc } = require('./lib/draw');
const { W, H, finish } = require('./lib/scenes');
const { rasterise, flatten, grain, uniqueKeyPixel, writePng } = require('./lib/render');
const rooms = require('./lib/rooms');
const devices = require('./lib/devices');

const ROOT = path.resolve(__dirname, '..', '..');

function renderTile(def, seed) {
  const doc = new Doc(W, H);
  def.draw(doc);
  finish(doc, def.finish);
  const img = grain(flatten(rasterise(doc.toString())), seed, 3.2);
  uniqueKeyPixel(img);
  return img;
}

function writeLibrary(list, dir, stem) {
  if (list.length !== 32) throw new Error(`${stem}: expected 32 pictures, got ${list.length}`);
  const files = [];
  list.forEach((def, i) => {
    const name = `${stem}${String(i).padStart(2, '0')}.png`;
    writePng(path.join(ROOT, 'resources', 'pictures', dir, name), renderTile(def, `${stem}${i}`));
    files.push(`pictures/${dir}/${name}`);
  });
  return files;
}

function main() {
  const only = process.argv[2];
  const files = [];
  if (!only || only === 'rooms') files.push(...writeLibrary(rooms, 'rooms', 'room'));
  if (!only || only === 'devices') files.push(...writeLibrary(devices, 'devices', 'device'));
  if (!only || only === 'artwork') files.push(...require('./lib/artwork').writeAll(ROOT));
  if (!only) require('./lib/qrc').write(ROOT, files);
}

main();
