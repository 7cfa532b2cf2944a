'use strict';
// Backdrops for the 130x80 pictures: an interior (wall, floor, window, ...) or an
// exterior (sky, horizon, ground), each with soft light and a vignette.

const { fmt } = require('./draw');
const { rng } = require('./render');

const W = 130;
const H = 80;

const SKIES = {
  day: ['#7fb0e2', '#d9ecf9'],
  bright: ['#5d9be0', '#cfe6f8'],
  dusk: ['#283a6e', '#f2a86a'],
  evening: ['#1b2a55', '#6d79a8'],
  night: ['#0a1430', '#2a3f70'],
};

function rect(doc, x, y, w, h, fill, extra = '') {
  doc.add(`<rect x="${fmt(x)}" y="${fmt(y)}" width="${fmt(w)}" height="${fmt(h)}" fill="${fill}"${extra}/>`);
}

function skyRect(doc, x, y, w, h, kind, seed) {
  const [top, bottom] = SKIES[kind] || kind;
  rect(doc, x, y, w, h, doc.linear([[0, top], [1, bottom]]));
  if (kind === 'night' || kind === 'evening') {
    const rand = rng(`stars${seed}${x}${y}`);
    for (let i = 0; i < Math.round((w * h) / 140); i++) {
      const sx = x + rand() * w;
      const sy = y + rand() * h * 0.7;
      doc.add(`<circle cx="${fmt(sx)}" cy="${fmt(sy)}" r="${fmt(0.35 + rand() * 0.35)}" fill="#fff" opacity="${fmt(0.4 + rand() * 0.5)}"/>`);
    }
  }
}

// A window in the wall: frame, glass showing sky and treetops, optional curtains.
function windowPane(doc, o) {
  const { x, y, w, h } = o;
  const sky = o.sky || 'day';
  const frame = o.frame || '#f3efe6';
  doc.add(`<g filter="${doc.dropShadow(0.8, 1, 1, 0.35)}">`);
  rect(doc, x - 2, y - 2, w + 4, h + 4, frame);
  doc.add('</g>');
  const clip = doc.clip(`<rect x="${fmt(x)}" y="${fmt(y)}" width="${fmt(w)}" height="${fmt(h)}"/>`);
  doc.add(`<g clip-path="${clip}">`);
  skyRect(doc, x, y, w, h, sky, o.seed || '');
  if (o.moon) doc.add(`<circle cx="${fmt(x + w * 0.7)}" cy="${fmt(y + h * 0.28)}" r="${fmt(Math.min(w, h) * 0.12)}" fill="#f6f1d8"/>`);
  if (o.sun) doc.add(`<circle cx="${fmt(x + w * 0.75)}" cy="${fmt(y + h * 0.3)}" r="${fmt(Math.min(w, h) * 0.14)}" fill="#fff8dc" filter="${doc.blur(1)}"/>`);
  const treeTone = sky === 'day' || sky === 'bright' ? '#5d8a4a' : sky === 'dusk' ? '#2c3a3a' : '#101a2a';
  const rand = rng(`trees${o.seed || ''}${x}`);
  for (let i = 0; i < 5; i++) {
    const tx = x + (i + rand() * 0.6) * (w / 4.2);
    const r = 3 + rand() * 4;
    doc.add(`<circle cx="${fmt(tx)}" cy="${fmt(y + h - r * 0.4)}" r="${fmt(r)}" fill="${treeTone}" opacity="0.85" filter="${doc.blur(0.6)}"/>`);
  }
  // Reflection on the glass.
  doc.add(`<path d="M${fmt(x)},${fmt(y + h * 0.7)} L${fmt(x + w * 0.45)},${fmt(y)} L${fmt(x + w * 0.62)},${fmt(y)} L${fmt(x + w * 0.1)},${fmt(y + h)} L${fmt(x)},${fmt(y + h)} Z" fill="#fff" opacity="0.12"/>`);
  doc.add('</g>');
  const cols = o.cols === undefined ? 2 : o.cols;
  const rows = o.rows === undefined ? 2 : o.rows;
  for (let c = 1; c < cols; c++) rect(doc, x + (w * c) / cols - 0.8, y, 1.6, h, frame);
  for (let r = 1; r < rows; r++) rect(doc, x, y + (h * r) / rows - 0.8, w, 1.6, frame);
  rect(doc, x - 4, y + h + 1.5, w + 8, 2.2, frame, ` filter="${doc.dropShadow(0, 1, 0.6, 0.35)}"`);
  if (o.curtains) {
    const [c1, c2] = o.curtains;
    const folds = doc.linear(
      [[0, c1], [0.25, c2], [0.5, c1], [0.75, c2], [1, c1]],
      { x1: 0, y1: 0, x2: 1, y2: 0 },
    );
    const cw = o.curtainWidth || Math.max(7, w * 0.28);
    doc.add(`<g filter="${doc.dropShadow(1, 1, 1, 0.35)}">`);
    doc.add(`<path d="M${fmt(x - 6)},${fmt(y - 5)} h${fmt(cw)} q-2,${fmt(h * 0.6)} ${fmt(-cw * 0.35)},${fmt(h + 12)} h${fmt(-cw * 0.65)} Z" fill="${folds}"/>`);
    doc.add(`<path d="M${fmt(x + w + 6)},${fmt(y - 5)} h${fmt(-cw)} q2,${fmt(h * 0.6)} ${fmt(cw * 0.35)},${fmt(h + 12)} h${fmt(cw * 0.65)} Z" fill="${folds}"/>`);
    doc.add('</g>');
    rect(doc, x - 10, y - 6.5, w + 20, 1.6, '#6b5a48');
  }
}

// A framed picture on the wall.
function wallPicture(doc, o) {
  const { x, y, w, h } = o;
  const [a, b, c] = o.colours || ['#d9a066', '#6d8fa8', '#3f5f45'];
  doc.add(`<g filter="${doc.dropShadow(0.8, 1, 0.8, 0.4)}">`);
  rect(doc, x, y, w, h, o.frame || '#3a2d22');
  doc.add('</g>');
  rect(doc, x + 1.5, y + 1.5, w - 3, h - 3, doc.linear([[0, b], [1, a]]));
  doc.add(`<path d="M${fmt(x + 1.5)},${fmt(y + h - 1.5)} L${fmt(x + w * 0.4)},${fmt(y + h * 0.45)} L${fmt(x + w * 0.65)},${fmt(y + h * 0.7)} L${fmt(x + w * 0.8)},${fmt(y + h * 0.55)} L${fmt(x + w - 1.5)},${fmt(y + h - 1.5)} Z" fill="${c}"/>`);
}

function woodFloor(doc, horizon, tone) {
  const vx = W / 2;
  const vy = horizon - 70;
  let lines = '';
  for (let xb = -140; xb <= W + 140; xb += 11) {
    const xt = vx + ((xb - vx) * (horizon - vy)) / (H - vy);
    lines += `M${fmt(xt)},${fmt(horizon)} L${fmt(xb)},${H} `;
  }
  doc.add(`<path d="${lines}" stroke="${tone}" stroke-width="0.6" opacity="0.35" fill="none"/>`);
}

function tileFloor(doc, horizon, tone, size = 16) {
  const vx = W / 2;
  const vy = horizon - 55;
  let lines = '';
  for (let xb = -160; xb <= W + 160; xb += size) {
    const xt = vx + ((xb - vx) * (horizon - vy)) / (H - vy);
    lines += `M${fmt(xt)},${fmt(horizon)} L${fmt(xb)},${H} `;
  }
  // Rows get closer towards the horizon.
  for (let k = 1; k < 8; k++) {
    const y = horizon + (H - horizon) * Math.pow(k / 7, 1.7);
    lines += `M0,${fmt(y)} L${W},${fmt(y)} `;
  }
  doc.add(`<path d="${lines}" stroke="${tone}" stroke-width="0.6" opacity="0.45" fill="none"/>`);
}

function wallTiles(doc, y0, y1, tone, size = 7) {
  let lines = '';
  for (let y = y1; y > y0; y -= size) lines += `M0,${fmt(y)} L${W},${fmt(y)} `;
  for (let x = 0; x <= W; x += size) lines += `M${fmt(x)},${fmt(y0)} L${fmt(x)},${fmt(y1)} `;
  doc.add(`<path d="${lines}" stroke="${tone}" stroke-width="0.55" opacity="0.55" fill="none"/>`);
}

function wallPanels(doc, y0, y1, tone) {
  let lines = '';
  for (let x = 4; x < W; x += 16) lines += `M${x},${fmt(y0 + 3)} h12 v${fmt(y1 - y0 - 6)} h-12 Z `;
  doc.add(`<path d="${lines}" stroke="${tone}" stroke-width="0.7" opacity="0.45" fill="none"/>`);
  doc.add(`<rect x="0" y="${fmt(y0)}" width="${W}" height="1.4" fill="${tone}" opacity="0.5"/>`);
}

function wallStripes(doc, tone, step = 9) {
  let s = '';
  for (let x = 0; x < W; x += step) s += `<rect x="${x}" y="0" width="${fmt(step / 2)}" height="${H}" fill="${tone}"/>`;
  doc.add(`<g opacity="0.18">${s}</g>`);
}

function brickWall(doc, y0, y1, mortar, seed) {
  const rand = rng(`brick${seed}`);
  let lines = '';
  let row = 0;
  for (let y = y0; y < y1; y += 4.5, row++) {
    lines += `M0,${fmt(y)} L${W},${fmt(y)} `;
    for (let x = (row % 2) * 5; x < W; x += 10) lines += `M${fmt(x)},${fmt(y)} v4.5 `;
  }
  doc.add(`<path d="${lines}" stroke="${mortar}" stroke-width="0.7" opacity="0.6" fill="none"/>`);
  // Slight brick-to-brick variation.
  let s = '';
  row = 0;
  for (let y = y0; y < y1; y += 4.5, row++) {
    for (let x = (row % 2) * 5 - 10; x < W; x += 10) {
      const v = rand();
      if (v < 0.3) s += `<rect x="${fmt(x)}" y="${fmt(y)}" width="10" height="4.5" fill="${v < 0.15 ? '#000' : '#fff'}" opacity="0.07"/>`;
    }
  }
  doc.add(s);
}

// Sloping roof planes of an attic room, left and/or right.
function atticSlopes(doc, o) {
  const tone = o.tone || ['#b48a5e', '#8a6440'];
  const fill = doc.linear([[0, tone[0]], [1, tone[1]]], { x1: 0, y1: 0, x2: 1, y2: 1 });
  const beams = o.beam || '#5e4128';
  if (o.left !== false) {
    const lx = o.leftX || 44;
    const ly = o.leftY || 46;
    doc.add(`<path d="M0,0 L${lx},0 L0,${ly} Z" fill="${fill}"/>`);
    let s = '';
    for (let t = 0.2; t < 1; t += 0.22) s += `M${fmt(lx * t)},0 L0,${fmt(ly * t)} `;
    doc.add(`<path d="${s}" stroke="${beams}" stroke-width="1.3" opacity="0.5"/>`);
    doc.add(`<path d="M${lx},0 L0,${ly}" stroke="${beams}" stroke-width="2" opacity="0.8"/>`);
  }
  if (o.right !== false) {
    const rx = o.rightX || 44;
    const ry = o.rightY || 46;
    doc.add(`<path d="M${W},0 L${W - rx},0 L${W},${ry} Z" fill="${fill}"/>`);
    let s = '';
    for (let t = 0.2; t < 1; t += 0.22) s += `M${fmt(W - rx * t)},0 L${W},${fmt(ry * t)} `;
    doc.add(`<path d="${s}" stroke="${beams}" stroke-width="1.3" opacity="0.5"/>`);
    doc.add(`<path d="M${W - rx},0 L${W},${ry}" stroke="${beams}" stroke-width="2" opacity="0.8"/>`);
  }
  if (o.skylight) roofWindow(doc, o.skylight === 'right' ? W - (o.rightX || 44) : o.leftX || 44, o.skylight === 'right' ? o.rightY || 46 : o.leftY || 46, o.skylight === 'right', o.skylightSky || 'day');
}

// A roof window set in a slope: edges along the slope line and vertical edges,
// glass showing the sky.
function roofWindow(doc, lx, ly, right, sky) {
  const ax = right ? W : 0;
  const bx = lx;
  const by = ly;
  const p = (t) => [bx + (ax - bx) * t, by * t];
  const len = Math.hypot(ax - bx, by);
  const n = [-(by / len) * (right ? -1 : 1), -(Math.abs(ax - bx) / len)];
  const at = (t, d) => {
    const [x, y] = p(t);
    return [x + n[0] * d, y + n[1] * d];
  };
  const quad = (t0, t1, d0, d1) => [at(t0, d0), at(t1, d0), at(t1, d1), at(t0, d1)].map(([x, y]) => `${fmt(x)},${fmt(y)}`).join(' ');
  const frame = quad(0.28, 0.68, 3, 17);
  const glass = quad(0.31, 0.65, 5, 15);
  doc.add(`<polygon points="${frame}" fill="#f4f1ea" filter="${doc.dropShadow(0.5, 0.8, 0.8, 0.35)}"/>`);
  const clip = doc.clip(`<polygon points="${glass}"/>`);
  doc.add(`<g clip-path="${clip}">`);
  skyRect(doc, 0, 0, W, H / 2, sky, 'roof');
  doc.add(`<polygon points="${glass}" fill="#fff" opacity="0.1"/>`);
  doc.add('</g>');
}

// An interior backdrop. Objects are drawn afterwards on the floor line `horizon`.
function indoor(doc, o) {
  const horizon = o.horizon || 60;
  rect(doc, 0, 0, W, H, doc.linear([[0, o.wall[0]], [1, o.wall[1]]]));
  if (o.wallKind === 'stripes') wallStripes(doc, o.wallTone || '#fff');
  if (o.wallKind === 'panels') wallPanels(doc, o.panelTop || horizon - 22, horizon, o.wallTone || '#000');
  if (o.wallKind === 'brick') brickWall(doc, 0, horizon, o.wallTone || '#d8cfc0', o.seed || '');
  if (o.tiles) wallTiles(doc, o.tiles[0], o.tiles[1], o.tileTone || '#fff', o.tileSize || 7);
  // Soft light falling on the wall.
  const l = o.light || { x: 40, y: 10, r: 70 };
  doc.add(`<ellipse cx="${fmt(l.x)}" cy="${fmt(l.y)}" rx="${fmt(l.r)}" ry="${fmt(l.r * 0.75)}" fill="${doc.radial([[0, l.colour || '#fffbe8', l.strength || 0.45], [1, l.colour || '#fffbe8', 0]])}"/>`);
  if (o.attic) atticSlopes(doc, o.attic);
  if (o.window) windowPane(doc, { seed: o.seed, ...o.window });
  for (const p of o.pictures || []) wallPicture(doc, p);
  // Floor.
  rect(doc, 0, horizon, W, H - horizon, doc.linear([[0, o.floor[0]], [1, o.floor[1]]]));
  if (o.floorKind === 'wood') woodFloor(doc, horizon, o.floorTone || '#3b2614');
  if (o.floorKind === 'tiles') tileFloor(doc, horizon, o.floorTone || '#fff', o.floorTileSize || 16);
  // Skirting board with a light top edge.
  rect(doc, 0, horizon - 2.2, W, 2.4, o.skirting || '#f2eee6');
  rect(doc, 0, horizon + 0.2, W, 1.2, '#000', ' opacity="0.18"');
  if (o.rug) {
    const r = o.rug;
    doc.add(`<ellipse cx="${fmt(r.x)}" cy="${fmt(horizon + (H - horizon) * 0.55)}" rx="${fmt(r.w / 2)}" ry="${fmt((H - horizon) * 0.33)}" fill="${doc.radial([[0, r.colour[0]], [0.8, r.colour[1]], [1, r.colour[1], 0.9]])}"/>`);
  }
  if (o.window && o.window.spill !== false) {
    const { x, w } = o.window;
    doc.add(`<path d="M${fmt(x)},${fmt(horizon)} L${fmt(x + w)},${fmt(horizon)} L${fmt(x + w + 14)},${H} L${fmt(x - 6)},${H} Z" fill="#fffbe8" opacity="0.16" filter="${doc.blur(2)}"/>`);
  }
  // Floor gloss near the front.
  rect(doc, 0, horizon, W, H - horizon, doc.linear([[0, '#fff', 0.08], [1, '#000', 0.12]]));
}

// An exterior backdrop: sky, distant trees, ground.
function outdoor(doc, o) {
  const horizon = o.horizon || 48;
  skyRect(doc, 0, 0, W, horizon + 2, o.sky || 'day', o.seed || '');
  if (o.sun) {
    const s = o.sun;
    doc.add(`<circle cx="${fmt(s.x)}" cy="${fmt(s.y)}" r="${fmt(s.r * 3)}" fill="${doc.radial([[0, s.colour || '#fff6d0', 0.7], [1, s.colour || '#fff6d0', 0]])}"/>`);
    doc.add(`<circle cx="${fmt(s.x)}" cy="${fmt(s.y)}" r="${fmt(s.r)}" fill="${s.colour || '#fff8e0'}"/>`);
  }
  if (o.moon) doc.add(`<circle cx="${fmt(o.moon.x)}" cy="${fmt(o.moon.y)}" r="${fmt(o.moon.r)}" fill="#f4efd6"/><circle cx="${fmt(o.moon.x)}" cy="${fmt(o.moon.y)}" r="${fmt(o.moon.r * 3)}" fill="${doc.radial([[0, '#f4efd6', 0.25], [1, '#f4efd6', 0]])}"/>`);
  for (const c of o.clouds || []) {
    doc.add(`<g opacity="${fmt(c.opacity || 0.8)}" filter="${doc.blur(1.6)}"><ellipse cx="${fmt(c.x)}" cy="${fmt(c.y)}" rx="${fmt(c.w / 2)}" ry="${fmt(c.w / 7)}" fill="#fff"/><ellipse cx="${fmt(c.x - c.w * 0.12)}" cy="${fmt(c.y - c.w * 0.09)}" rx="${fmt(c.w / 5)}" ry="${fmt(c.w / 7)}" fill="#fff"/></g>`);
  }
  if (o.treeline !== false) {
    const rand = rng(`line${o.seed || ''}`);
    let d = `M0,${horizon + 2} `;
    for (let x = 0; x <= W + 8; x += 6) d += `Q${fmt(x + 3)},${fmt(horizon - 4 - rand() * (o.treeHeight || 9))} ${fmt(x + 6)},${fmt(horizon - 1 - rand() * 3)} `;
    d += `L${W},${horizon + 2} Z`;
    doc.add(`<path d="${d}" fill="${o.treeline || '#4d6b3c'}" filter="${doc.blur(0.5)}"/>`);
  }
  rect(doc, 0, horizon, W, H - horizon, doc.linear([[0, o.ground[0]], [1, o.ground[1]]]));
  if (o.groundKind === 'grass') {
    const rand = rng(`grass${o.seed || ''}`);
    let s = '';
    for (let i = 0; i < 160; i++) {
      const gx = rand() * W;
      const gy = horizon + 2 + Math.pow(rand(), 0.7) * (H - horizon - 2);
      const len = 1 + ((gy - horizon) / (H - horizon)) * 2.5;
      s += `M${fmt(gx)},${fmt(gy)} l${fmt((rand() - 0.5) * 1.2)},${fmt(-len)} `;
    }
    doc.add(`<path d="${s}" stroke="${o.grassTone || '#2f5a23'}" stroke-width="0.6" opacity="0.6"/>`);
  }
  if (o.groundKind === 'deck') woodFloor(doc, horizon, o.deckTone || '#3b2614');
  if (o.groundKind === 'paving') tileFloor(doc, horizon, o.pavingTone || '#6d655a', 12);
}

// A path or drive receding towards the horizon.
function pathway(doc, o) {
  const { x0, x1, topW, bottomW, y0 } = o;
  const d = `M${fmt(x0 - topW / 2)},${fmt(y0)} L${fmt(x0 + topW / 2)},${fmt(y0)} L${fmt(x1 + bottomW / 2)},${H} L${fmt(x1 - bottomW / 2)},${H} Z`;
  doc.add(`<path d="${d}" fill="${doc.linear([[0, o.colour[0]], [1, o.colour[1]]])}"/>`);
  if (o.stones) {
    const clip = doc.clip(`<path d="${d}"/>`);
    let s = '';
    for (let k = 1; k < 9; k++) {
      const y = y0 + (H - y0) * Math.pow(k / 8, 1.6);
      s += `M0,${fmt(y)} L${W},${fmt(y)} `;
    }
    const t = (y) => (y - y0) / (H - y0);
    for (let k = 0; k < 8; k++) {
      const ya = y0 + (H - y0) * Math.pow(k / 8, 1.6);
      const yb = y0 + (H - y0) * Math.pow((k + 1) / 8, 1.6);
      const xa = x0 + (x1 - x0) * t(ya);
      const xb = x0 + (x1 - x0) * t(yb);
      const off = k % 2 ? 0 : 0.25;
      for (const f of [off - 0.25, off + 0.25]) {
        const wa = topW + (bottomW - topW) * t(ya);
        const wb = topW + (bottomW - topW) * t(yb);
        s += `M${fmt(xa + f * wa)},${fmt(ya)} L${fmt(xb + f * wb)},${fmt(yb)} `;
      }
    }
    doc.add(`<path d="${s}" stroke="${o.stones}" stroke-width="0.6" opacity="0.6" clip-path="${clip}" fill="none"/>`);
  }
  if (o.edge) doc.add(`<path d="M${fmt(x0 - topW / 2)},${fmt(y0)} L${fmt(x1 - bottomW / 2)},${H} M${fmt(x0 + topW / 2)},${fmt(y0)} L${fmt(x1 + bottomW / 2)},${H}" stroke="${o.edge}" stroke-width="1" opacity="0.7"/>`);
}

// Darkened corners and a faint warm cast over the whole picture.
function finish(doc, o = {}) {
  const v = o.vignette === undefined ? 0.32 : o.vignette;
  doc.add(`<rect width="${W}" height="${H}" fill="${doc.radial([[0, '#000', 0], [0.6, '#000', 0], [1, '#000', v]], { cx: 0.5, cy: 0.45, r: 0.75 })}"/>`);
  if (o.tint) rect(doc, 0, 0, W, H, o.tint[0], ` opacity="${fmt(o.tint[1])}"`);
}

module.exports = { W, H, SKIES, rect, indoor, outdoor, pathway, finish, windowPane, wallPicture, skyRect, brickWall };
