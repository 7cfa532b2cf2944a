'use strict';
// Interface artwork: main window background, dialog backgrounds, the logo and
// the application icon. One palette: deep olive to green-black with soft light.

const fs = require('fs');
const path = require('path');
const opentype = require('opentype.js');
const { Doc, fmt } = require('./draw');
const { rasterise, flatten, grain, writePng } = require('./render');

const FONT = '/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf';

const C = {
  deep: '#0b0e06',
  night: '#141a0b',
  olive: '#27301a',
  moss: '#425515',
  lime: '#a8c83a',
  limeLight: '#d4e88a',
  paper: '#f1f2e8',
  paperShade: '#d9ddc8',
  text: '#eef2e0',
};

// Text as outlines, so the SVG needs no font and the PNG is the same everywhere.
function textPath(text, x, baseline, size, tracking = 0) {
  const font = opentype.loadSync(FONT);
  const glyphs = font.stringToGlyphs(text);
  const scale = size / font.unitsPerEm;
  let pen = x;
  let d = '';
  glyphs.forEach((g, i) => {
    d += g.getPath(pen, baseline, size).toPathData(2);
    pen += g.advanceWidth * scale + tracking;
    if (i + 1 < glyphs.length) pen += font.getKerningValue(g, glyphs[i + 1]) * scale;
  });
  return { d, width: pen - tracking - x };
}

// The mark: a ring (the O) under a roof line, with a lit dot at its heart.
// Drawn in a 100x100 box; `t` is the transform placing it.
function mark(doc, t, o = {}) {
  const ring = doc.linear([[0, o.ringTop || C.limeLight], [1, o.ringBottom || '#7a9a1e']]);
  const roof = o.roof || '#f6f8ee';
  const dot = doc.radial([[0, '#fffbe6'], [0.45, '#ffe27a'], [1, '#e0a82a']], { cx: 0.4, cy: 0.38, r: 0.65 });
  const halo = doc.radial([[0, '#ffe9a0', 0.55], [1, '#ffe9a0', 0]]);
  return (
    `<g transform="${t}">` +
    `<circle cx="50" cy="60" r="30" fill="${halo}"/>` +
    `<path d="M50,90 A30,30 0 1 1 50,30 A30,30 0 1 1 50,90 Z M50,79 A19,19 0 1 0 50,41 A19,19 0 1 0 50,79 Z" fill="${ring}" fill-rule="evenodd"/>` +
    `<path d="M10,44 L50,10 L90,44" stroke="${roof}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round" fill="none"/>` +
    `<circle cx="50" cy="60" r="9" fill="${dot}"/>` +
    '</g>'
  );
}

function background() {
  const doc = new Doc(800, 600);
  doc.add(`<rect width="800" height="600" fill="${doc.linear([[0, '#2a3419'], [0.45, C.night], [1, C.deep]], { x1: 0, y1: 0, x2: 0.8, y2: 1 })}"/>`);
  // Soft light from the top left, behind the logo, and a faint answer at the bottom right.
  doc.add(`<ellipse cx="170" cy="30" rx="520" ry="330" fill="${doc.radial([[0, '#9aae52', 0.26], [0.5, '#6a7a32', 0.08], [1, '#6a7a32', 0]])}"/>`);
  doc.add(`<ellipse cx="760" cy="600" rx="360" ry="220" fill="${doc.radial([[0, '#5a6e2a', 0.14], [1, '#5a6e2a', 0]])}"/>`);
  // Flowing light lines across the header, right of the logo.
  const lines = [
    ['M200,70 C360,20 520,78 800,18', 0.16, 1.2],
    ['M240,76 C420,34 560,86 800,34', 0.1, 0.9],
    ['M180,60 C330,4 560,60 800,2', 0.08, 0.8],
    ['M300,78 C460,52 640,84 800,52', 0.06, 0.8],
  ];
  for (const [d, a, w] of lines) {
    const g = doc.linear([[0, C.lime, 0], [0.35, C.lime, a], [1, C.lime, a * 0.3]], { x1: 0, y1: 0, x2: 1, y2: 0 });
    doc.add(`<path d="${d}" stroke="${g}" stroke-width="${w}" fill="none"/>`);
  }
  // Hairline under the header.
  doc.add(`<rect x="24" y="77" width="758" height="1" fill="${doc.linear([[0, C.lime, 0], [0.2, C.lime, 0.28], [0.8, C.lime, 0.28], [1, C.lime, 0]], { x1: 0, y1: 0, x2: 1, y2: 0 })}"/>`);
  // Quiet recesses under the two host panels.
  for (const [x, y, w, h] of [[24, 84, 598, 504], [632, 84, 150, 500]]) {
    doc.add(`<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="10" fill="#000" opacity="0.16"/>`);
    doc.add(`<rect x="${x + 0.5}" y="${y + 0.5}" width="${w - 1}" height="${h - 1}" rx="10" fill="none" stroke="${doc.linear([[0, '#c8dc80', 0.16], [1, '#c8dc80', 0.03]])}" stroke-width="1"/>`);
  }
  // A fine rim just inside the rounded window edge.
  doc.add(`<rect x="3.5" y="3.5" width="793" height="593" rx="27" fill="none" stroke="${doc.linear([[0, '#b8cc70', 0.35], [1, '#b8cc70', 0.08]])}" stroke-width="1.2"/>`);
  return grain(flatten(rasterise(doc.toString())), 'background', 1.6);
}

// Message and firmware dialog: dark frame, a light card behind the two text
// lines (black text), the buttons on the dark part below.
function dialog() {
  const doc = new Doc(480, 360);
  doc.add(`<rect width="480" height="360" fill="${doc.linear([[0, '#2c3619'], [0.5, C.night], [1, C.deep]], { x1: 0, y1: 0, x2: 0.6, y2: 1 })}"/>`);
  doc.add(`<ellipse cx="90" cy="10" rx="330" ry="200" fill="${doc.radial([[0, '#9aae52', 0.24], [1, '#6a7a32', 0]])}"/>`);
  doc.add(mark(doc, 'translate(22,14) scale(0.3)'));
  doc.add(`<path d="M70,40 C180,14 300,44 480,12" stroke="${doc.linear([[0, C.lime, 0], [0.4, C.lime, 0.18], [1, C.lime, 0.05]], { x1: 0, y1: 0, x2: 1, y2: 0 })}" stroke-width="1" fill="none"/>`);
  // Text card.
  doc.add(`<rect x="16" y="58" width="448" height="120" rx="12" fill="#000" opacity="0.45" filter="${doc.blur(3)}" transform="translate(0,3)"/>`);
  doc.add(`<rect x="16" y="58" width="448" height="120" rx="12" fill="${doc.linear([[0, C.paper], [1, C.paperShade]])}"/>`);
  doc.add(`<rect x="16" y="58" width="448" height="4" rx="2" fill="${doc.linear([[0, C.moss], [0.5, C.lime], [1, C.moss]], { x1: 0, y1: 0, x2: 1, y2: 0 })}" opacity="0.9"/>`);
  doc.add(`<rect x="16.5" y="58.5" width="447" height="119" rx="12" fill="none" stroke="#ffffff" stroke-opacity="0.6"/>`);
  // Hairline above the button row.
  doc.add(`<rect x="40" y="232" width="400" height="1" fill="${doc.linear([[0, C.lime, 0], [0.5, C.lime, 0.3], [1, C.lime, 0]], { x1: 0, y1: 0, x2: 1, y2: 0 })}"/>`);
  doc.add(`<rect x="2.5" y="2.5" width="475" height="355" rx="9" fill="none" stroke="${doc.linear([[0, '#b8cc70', 0.4], [1, '#b8cc70', 0.1]])}" stroke-width="1.2"/>`);
  return grain(flatten(rasterise(doc.toString())), 'dialog', 1.4);
}

// Backup location dialog: dark throughout (white instruction text at the top,
// dark green lists, grey buttons), a soft band behind the instruction.
function backupDialog() {
  const w = 418;
  const h = 352;
  const doc = new Doc(w, h);
  doc.add(`<rect width="${w}" height="${h}" fill="${doc.linear([[0, '#2c3619'], [0.5, C.night], [1, C.deep]], { x1: 0, y1: 0, x2: 0.6, y2: 1 })}"/>`);
  doc.add(`<ellipse cx="${w / 2}" cy="20" rx="300" ry="170" fill="${doc.radial([[0, '#9aae52', 0.22], [1, '#6a7a32', 0]])}"/>`);
  doc.add(`<rect x="12" y="20" width="${w - 24}" height="41" rx="10" fill="#000" opacity="0.22"/>`);
  doc.add(`<rect x="40" y="68" width="${w - 80}" height="1" fill="${doc.linear([[0, C.lime, 0], [0.5, C.lime, 0.32], [1, C.lime, 0]], { x1: 0, y1: 0, x2: 1, y2: 0 })}"/>`);
  doc.add(`<rect x="18" y="78" width="208" height="258" rx="10" fill="#000" opacity="0.16"/>`);
  doc.add(`<path d="M240,${h - 30} C300,${h - 60} 360,${h - 20} ${w},${h - 70}" stroke="${doc.linear([[0, C.lime, 0], [0.5, C.lime, 0.14], [1, C.lime, 0.04]], { x1: 0, y1: 0, x2: 1, y2: 0 })}" stroke-width="1" fill="none"/>`);
  doc.add(mark(doc, `translate(${w - 76},${h - 78}) scale(0.5)`, {}).replace('<g ', '<g opacity="0.35" '));
  doc.add(`<rect x="3" y="3" width="${w - 6}" height="${h - 6}" rx="18" fill="none" stroke="${doc.linear([[0, '#b8cc70', 0.4], [1, '#b8cc70', 0.1]])}" stroke-width="1.2"/>`);
  return grain(flatten(rasterise(doc.toString())), 'backup', 1.4);
}

// 130x39 logo on transparency: the mark and "Omnivel", light on the dark window.
function logoSvg() {
  const doc = new Doc(130, 39);
  doc.add(mark(doc, 'translate(0,1) scale(0.37)'));
  const t = textPath('Omnivel', 40, 29, 22, 0.2);
  const fill = doc.linear([[0, '#ffffff'], [1, '#d8e2bc']]);
  doc.add(`<path d="${t.d}" fill="#000" opacity="0.45" transform="translate(0.8,1.2)" filter="${doc.blur(0.8)}"/>`);
  doc.add(`<path d="${t.d}" fill="${fill}"/>`);
  if (t.width > 130 - 40) throw new Error(`logo text too wide: ${t.width}`);
  return doc.toString();
}

// Application icon: the mark on a rounded olive tile.
function iconSvg() {
  const doc = new Doc(256, 256);
  doc.add(`<rect x="8" y="8" width="240" height="240" rx="52" fill="${doc.linear([[0, '#3a4a1c'], [0.55, '#1a220d'], [1, '#0b0e06']], { x1: 0, y1: 0, x2: 0.7, y2: 1 })}"/>`);
  doc.add(`<rect x="8" y="8" width="240" height="240" rx="52" fill="${doc.radial([[0, '#b8cc70', 0.3], [1, '#b8cc70', 0]], { cx: 0.3, cy: 0.15, r: 0.8 })}"/>`);
  doc.add(`<rect x="9.5" y="9.5" width="237" height="237" rx="50.5" fill="none" stroke="${doc.linear([[0, '#d4e88a', 0.55], [1, '#d4e88a', 0.08]])}" stroke-width="3"/>`);
  doc.add(mark(doc, 'translate(38,34) scale(1.8)'));
  return doc.toString();
}

function writeAll(root) {
  const art = path.join(root, 'resources', 'artwork');
  writePng(path.join(art, 'background.png'), background());
  writePng(path.join(art, 'dialog.png'), dialog());
  writePng(path.join(art, 'backup-dialog.png'), backupDialog());
  writePng(path.join(art, 'logo.png'), rasterise(logoSvg()), { alpha: true });
  const pack = path.join(root, 'packaging');
  fs.mkdirSync(pack, { recursive: true });
  const icon = iconSvg();
  fs.writeFileSync(path.join(pack, 'omnivel.svg'), `${icon}\n`);
  writePng(path.join(pack, 'omnivel.png'), rasterise(icon), { alpha: true });
  return ['artwork/background.png', 'artwork/dialog.png', 'artwork/backup-dialog.png', 'artwork/logo.png'];
}

module.exports = { writeAll, logoSvg, iconSvg, fmt };
