'use strict';
// Objects placed in the scenes: icons standing on the floor with a contact shadow,
// and a few pieces drawn directly (cabinets, worktops, shelves, cords).

const { icon, floorShadow, glow, fmt } = require('./draw');

// An icon standing on the floor (or a worktop) at y = base.
function stand(doc, name, o) {
  const shadow = o.floorShadow === false ? null : o.floorShadow || {};
  if (shadow) {
    const p0 = require('./draw').iconPlacement(name, o);
    floorShadow(doc, o.x + (shadow.dx || 0), o.base - 0.4, (p0.width / 2) * (shadow.k || 1.05), shadow.ry || 2.2, shadow.opacity || 0.45);
  }
  return icon(doc, name, o);
}

function box(doc, x, y, w, h, colours, o = {}) {
  const fill = doc.linear([[0, colours[0]], [1, colours[1]]], o.horizontal ? { x1: 0, y1: 0, x2: 1, y2: 0 } : {});
  const filt = o.shadow === false ? '' : ` filter="${doc.dropShadow(0.8, 1, 0.9, 0.4)}"`;
  const r = o.r ? ` rx="${fmt(o.r)}"` : '';
  const stroke = o.stroke ? ` stroke="${o.stroke}" stroke-width="${fmt(o.strokeWidth || 0.5)}"` : '';
  doc.add(`<rect x="${fmt(x)}" y="${fmt(y)}" width="${fmt(w)}" height="${fmt(h)}" fill="${fill}"${r}${stroke}${filt}/>`);
}

// A row of base cabinets with a worktop on top; returns the worktop height.
function kitchenRun(doc, o) {
  const { x0 = 0, x1 = 130, top, floor = 62 } = o;
  const [c1, c2] = o.cabinet;
  box(doc, x0, top + 2, x1 - x0, floor - top - 2, [c1, c2], { shadow: false });
  let lines = '';
  const n = Math.max(1, Math.round((x1 - x0) / (o.door || 16)));
  const dw = (x1 - x0) / n;
  for (let i = 0; i < n; i++) {
    const dx = x0 + i * dw;
    lines += `M${fmt(dx + 0.8)},${fmt(top + 3.5)} h${fmt(dw - 1.6)} v${fmt(floor - top - 5.5)} h${fmt(-(dw - 1.6))} Z `;
  }
  doc.add(`<path d="${lines}" fill="none" stroke="#000" stroke-opacity="0.22" stroke-width="0.6"/>`);
  let handles = '';
  for (let i = 0; i < n; i++) handles += `<rect x="${fmt(x0 + i * dw + dw / 2 - 2.5)}" y="${fmt(top + 5.5)}" width="5" height="0.9" rx="0.4" fill="${o.handle || '#d8d8d8'}"/>`;
  doc.add(handles);
  box(doc, x0 - 1, top, x1 - x0 + 2, 2.4, o.worktop, { shadow: false });
  doc.add(`<rect x="${fmt(x0 - 1)}" y="${fmt(top + 2.4)}" width="${fmt(x1 - x0 + 2)}" height="1" fill="#000" opacity="0.25"/>`);
  doc.add(`<rect x="${fmt(x0)}" y="${fmt(floor - 1.5)}" width="${fmt(x1 - x0)}" height="1.5" fill="#000" opacity="0.35"/>`);
}

// Wall cabinets hanging above a worktop.
function wallCabinets(doc, o) {
  const { x0, x1, y, h } = o;
  box(doc, x0, y, x1 - x0, h, o.colour, { shadow: undefined });
  const n = Math.max(1, Math.round((x1 - x0) / (o.door || 16)));
  const dw = (x1 - x0) / n;
  let lines = '';
  for (let i = 1; i < n; i++) lines += `M${fmt(x0 + i * dw)},${fmt(y + 0.5)} v${fmt(h - 1)} `;
  doc.add(`<path d="${lines}" stroke="#000" stroke-opacity="0.25" stroke-width="0.6"/>`);
  let handles = '';
  for (let i = 0; i < n; i++) handles += `<rect x="${fmt(x0 + i * dw + dw / 2 - 0.45)}" y="${fmt(y + h - 4.5)}" width="0.9" height="3" fill="${o.handle || '#d8d8d8'}"/>`;
  doc.add(handles);
}

// A plain shelf board with an optional row of book spines.
function shelf(doc, x, y, w, o = {}) {
  box(doc, x, y, w, 1.6, o.board || ['#8a6440', '#5e4128']);
  if (o.books) {
    const palette = o.books;
    let s = '';
    let bx = x + 1;
    let i = 0;
    while (bx < x + w - 3) {
      const bw = 1.6 + ((i * 7) % 3) * 0.6;
      const bh = 5 + ((i * 5) % 4);
      s += `<rect x="${fmt(bx)}" y="${fmt(y - bh)}" width="${fmt(bw)}" height="${fmt(bh)}" fill="${palette[i % palette.length]}"/>`;
      bx += bw + 0.4;
      i += 1;
    }
    doc.add(`<g filter="${doc.dropShadow(0.5, 0.5, 0.5, 0.35)}">${s}</g>`);
  }
}

// A pot with a plant icon growing out of it.
function pottedPlant(doc, x, base, h, o = {}) {
  const potH = h * 0.32;
  const potW = h * 0.36;
  const plant = o.plant || 'mdiSprout';
  icon(doc, plant, { x, base: base - potH + 1, h: h - potH + 1, fill: o.leaves || ['#6fae5a', '#2f6b2c'], rim: 'rgba(0,0,0,0.25)' });
  floorShadow(doc, x, base - 0.4, potW * 0.7, 1.8, 0.45);
  const pot = doc.linear([[0, (o.pot || ['#c8744a', '#8d4a2c'])[0]], [1, (o.pot || ['#c8744a', '#8d4a2c'])[1]]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  doc.add(`<path d="M${fmt(x - potW / 2)},${fmt(base - potH)} h${fmt(potW)} l${fmt(-potW * 0.14)},${fmt(potH)} h${fmt(-potW * 0.72)} Z" fill="${pot}"/>`);
}

// A hanging cord from the ceiling down to y.
function cord(doc, x, y, colour = '#2a2a2a') {
  doc.add(`<path d="M${fmt(x)},0 V${fmt(y)}" stroke="${colour}" stroke-width="0.7"/>`);
}

// A lit lamp icon: warm halo behind it, glowing shade, optional cone of light.
function litLamp(doc, name, o) {
  const { iconPlacement } = require('./draw');
  const p = iconPlacement(name, o);
  const gx = p.left + p.width * (o.glowAt ? o.glowAt[0] : 0.5);
  const gy = p.top + p.height * (o.glowAt ? o.glowAt[1] : 0.5);
  glow(doc, gx, gy, o.glowR || p.height * 0.9, o.glowColour || '#ffd98a', o.glowStrength || 0.75);
  if (o.floorShadow !== false && o.base !== undefined) floorShadow(doc, o.x, o.base - 0.4, p.width * 0.5, 2, 0.4);
  const placed = icon(doc, name, { fill: o.fill || ['#fff6d8', '#e9b860'], rim: o.rim || 'rgba(60,40,10,0.55)', shadow: o.shadow, ...o });
  if (o.core !== false) glow(doc, gx, gy, o.coreR || p.height * 0.35, '#fffbe9', 0.55);
  return placed;
}


// A bed seen from its foot end: headboard against the wall, pillows, duvet.
function bedFront(doc, x, base, w, o) {
  const head = o.headboard || ['#8a6a4a', '#5a4028'];
  const duvet = o.duvet || ['#ffffff', '#c9c3d8'];
  const sheet = o.sheet || '#f4f2ee';
  const hbH = o.headH || w * 0.42;
  const depth = w * 0.2;
  floorShadow(doc, x, base - 0.4, w * 0.58, 2.6, 0.5);
  // Headboard.
  doc.add(`<rect x="${fmt(x - w * 0.47)}" y="${fmt(base - depth - hbH)}" width="${fmt(w * 0.94)}" height="${fmt(hbH)}" rx="${fmt(w * 0.05)}" fill="${doc.linear([[0, head[0]], [1, head[1]]])}" filter="${doc.dropShadow(0.8, 1, 1, 0.4)}"/>`);
  // Mattress side and duvet top in perspective.
  const topY = base - depth - hbH * 0.45;
  const frontY = base - depth * 0.55;
  doc.add(`<path d="M${fmt(x - w * 0.44)},${fmt(topY)} L${fmt(x + w * 0.44)},${fmt(topY)} L${fmt(x + w * 0.5)},${fmt(frontY)} L${fmt(x - w * 0.5)},${fmt(frontY)} Z" fill="${sheet}"/>`);
  const pw = w * 0.36;
  for (const s of [-1, 1]) {
    doc.add(`<rect x="${fmt(x + s * w * 0.21 - pw / 2)}" y="${fmt(topY - hbH * 0.16)}" width="${fmt(pw)}" height="${fmt(hbH * 0.34)}" rx="${fmt(hbH * 0.12)}" fill="${doc.linear([[0, '#ffffff'], [1, '#dcd8d0']])}" filter="${doc.dropShadow(0.3, 0.6, 0.6, 0.35)}"/>`);
  }
  const dTop = topY + hbH * 0.22;
  doc.add(`<path d="M${fmt(x - w * 0.46)},${fmt(dTop)} Q${fmt(x)},${fmt(dTop - 1.5)} ${fmt(x + w * 0.46)},${fmt(dTop)} L${fmt(x + w * 0.52)},${fmt(frontY)} L${fmt(x + w * 0.52)},${fmt(base - depth * 0.15)} Q${fmt(x)},${fmt(base + 0.6)} ${fmt(x - w * 0.52)},${fmt(base - depth * 0.15)} L${fmt(x - w * 0.52)},${fmt(frontY)} Z" fill="${doc.linear([[0, duvet[0]], [0.6, duvet[1]], [1, duvet[1]]])}" filter="${doc.dropShadow(0.4, 0.8, 0.8, 0.35)}"/>`);
  doc.add(`<path d="M${fmt(x - w * 0.52)},${fmt(frontY)} Q${fmt(x)},${fmt(frontY + 1.8)} ${fmt(x + w * 0.52)},${fmt(frontY)}" stroke="#000" stroke-opacity="0.18" stroke-width="0.7" fill="none"/>`);
  if (o.throw) {
    doc.add(`<path d="M${fmt(x - w * 0.52)},${fmt(frontY - 2)} Q${fmt(x)},${fmt(frontY)} ${fmt(x + w * 0.52)},${fmt(frontY - 2)} L${fmt(x + w * 0.52)},${fmt(frontY + 3)} Q${fmt(x)},${fmt(frontY + 5.5)} ${fmt(x - w * 0.52)},${fmt(frontY + 3)} Z" fill="${o.throw}"/>`);
  }
}

// A dining chair in profile, its seat facing `facing` (1 right, -1 left).
function chairSide(doc, x, base, h, colours, facing = 1) {
  const seatY = base - h * 0.48;
  const depth = h * 0.42;
  const back = x - facing * depth / 2;
  const front = x + facing * depth / 2;
  const col = doc.linear([[0, colours[0]], [1, colours[1]]]);
  floorShadow(doc, x, base - 0.4, depth * 0.7, 1.8, 0.4);
  const t = h * 0.09;
  const d = `M${fmt(back)},${fmt(base - h)} L${fmt(back)},${fmt(base)} M${fmt(back)},${fmt(seatY)} L${fmt(front)},${fmt(seatY)} L${fmt(front)},${fmt(base)} M${fmt(back)},${fmt(base - h * 0.9)} L${fmt(back)},${fmt(base - h * 0.62)}`;
  doc.add(`<g filter="${doc.dropShadow(0.6, 0.8, 0.7, 0.4)}"><path d="${d}" stroke="${col}" stroke-width="${fmt(t)}" stroke-linecap="round" fill="none"/>`);
  doc.add(`<rect x="${fmt(Math.min(back, front) - t / 2)}" y="${fmt(seatY - t * 0.9)}" width="${fmt(depth + t)}" height="${fmt(t * 1.6)}" rx="${fmt(t * 0.5)}" fill="${colours[2] || colours[0]}"/>`);
  doc.add(`<rect x="${fmt(back - t * 0.9)}" y="${fmt(base - h * 0.97)}" width="${fmt(t * 1.8)}" height="${fmt(h * 0.36)}" rx="${fmt(t * 0.6)}" fill="${colours[2] || colours[0]}"/></g>`);
}

// A dining table in front view on slim legs.
function tableFront(doc, x, base, w, h, colours, o = {}) {
  floorShadow(doc, x, base - 0.4, w * 0.52, 2.2, 0.4);
  const col = doc.linear([[0, colours[0]], [1, colours[1]]]);
  const t = Math.max(1.4, h * 0.12);
  doc.add(`<g filter="${doc.dropShadow(0.6, 1, 0.8, 0.4)}">`);
  doc.add(`<rect x="${fmt(x - w / 2)}" y="${fmt(base - h)}" width="${fmt(w)}" height="${fmt(t)}" fill="${col}"/>`);
  doc.add(`<rect x="${fmt(x - w / 2 + 2)}" y="${fmt(base - h + t)}" width="${fmt(t * 0.9)}" height="${fmt(h - t)}" fill="${col}"/>`);
  doc.add(`<rect x="${fmt(x + w / 2 - 2 - t * 0.9)}" y="${fmt(base - h + t)}" width="${fmt(t * 0.9)}" height="${fmt(h - t)}" fill="${col}"/>`);
  if (o.cloth) doc.add(`<path d="M${fmt(x - w / 2 - 0.5)},${fmt(base - h - 0.5)} h${fmt(w + 1)} v${fmt(h * 0.35)} q${fmt(-w / 2)},2 ${fmt(-w - 1)},0 Z" fill="${o.cloth}"/>`);
  doc.add('</g>');
}

// A closed cardboard box, front and top faces.
function carton(doc, x, base, w, h, o = {}) {
  const c = o.colour || ['#d9b27e', '#a57c4a'];
  const top = h * 0.22;
  floorShadow(doc, x + 1, base - 0.4, w * 0.6, 1.8, 0.45);
  doc.add(`<g filter="${doc.dropShadow(0.6, 0.8, 0.7, 0.35)}">`);
  doc.add(`<path d="M${fmt(x - w / 2)},${fmt(base - h + top)} l${fmt(w * 0.12)},${fmt(-top)} h${fmt(w)} l${fmt(-w * 0.12)},${fmt(top)} Z" fill="${c[0]}"/>`);
  doc.add(`<rect x="${fmt(x - w / 2)}" y="${fmt(base - h + top)}" width="${fmt(w)}" height="${fmt(h - top)}" fill="${doc.linear([[0, c[0]], [1, c[1]]])}"/>`);
  doc.add(`<path d="M${fmt(x + w / 2)},${fmt(base - h + top)} l${fmt(w * 0.12)},${fmt(-top)} v${fmt(h - top)} l${fmt(-w * 0.12)},${fmt(top)} Z" fill="${c[1]}"/>`);
  doc.add(`<rect x="${fmt(x - w * 0.06)}" y="${fmt(base - h + top)}" width="${fmt(w * 0.12)}" height="${fmt((h - top) * 0.4)}" fill="#e8dcc0" opacity="0.85"/>`);
  doc.add(`<path d="M${fmt(x - w * 0.06 + w * 0.06)},${fmt(base - h + top)} l${fmt(w * 0.12)},${fmt(-top)}" stroke="#e8dcc0" stroke-width="${fmt(w * 0.1)}" opacity="0.85"/>`);
  doc.add('</g>');
}

module.exports = { stand, box, kitchenRun, wallCabinets, shelf, pottedPlant, cord, litLamp, bedFront, chairSide, tableFront, carton };
