'use strict';
// SVG building blocks shared by all pictures: a document with its own id space,
// gradients, blur filters and Material Design icons placed by their real outline.

const mdi = require('@mdi/js');
const { Resvg } = require('@resvg/resvg-js');

const bboxCache = new Map();

// The drawn extent of an icon inside its 24x24 box; icons have uneven padding,
// so objects are placed on the floor by this box, not by the nominal one.
function iconBox(name) {
  if (bboxCache.has(name)) return bboxCache.get(name);
  const d = mdi[name];
  if (!d) throw new Error(`unknown icon ${name}`);
  const r = new Resvg(`<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><path d="${d}"/></svg>`);
  const b = r.getBBox();
  const box = { x: b.x, y: b.y, w: b.width, h: b.height };
  bboxCache.set(name, box);
  return box;
}

function fmt(n) {
  return Number.isInteger(n) ? String(n) : n.toFixed(3).replace(/0+$/, '').replace(/\.$/, '');
}

class Doc {
  constructor(w, h) {
    this.w = w;
    this.h = h;
    this.defs = [];
    this.body = [];
    this.n = 0;
    this.filters = new Map();
  }

  id(prefix) {
    this.n += 1;
    return `${prefix}${this.n}`;
  }

  add(...parts) {
    for (const p of parts) this.body.push(p);
    return this;
  }

  // stops: [[offset, colour, opacity?], ...]
  stopList(stops) {
    return stops
      .map(([o, c, a]) => `<stop offset="${fmt(o)}" stop-color="${c}"${a === undefined ? '' : ` stop-opacity="${fmt(a)}"`}/>`)
      .join('');
  }

  linear(stops, { x1 = 0, y1 = 0, x2 = 0, y2 = 1, user = false } = {}) {
    const id = this.id('l');
    const units = user ? ' gradientUnits="userSpaceOnUse"' : '';
    this.defs.push(`<linearGradient id="${id}" x1="${fmt(x1)}" y1="${fmt(y1)}" x2="${fmt(x2)}" y2="${fmt(y2)}"${units}>${this.stopList(stops)}</linearGradient>`);
    return `url(#${id})`;
  }

  radial(stops, { cx = 0.5, cy = 0.5, r = 0.5, fx, fy, user = false, transform } = {}) {
    const id = this.id('r');
    const units = user ? ' gradientUnits="userSpaceOnUse"' : '';
    const f = fx === undefined ? '' : ` fx="${fmt(fx)}" fy="${fmt(fy)}"`;
    const t = transform ? ` gradientTransform="${transform}"` : '';
    this.defs.push(`<radialGradient id="${id}" cx="${fmt(cx)}" cy="${fmt(cy)}" r="${fmt(r)}"${f}${units}${t}>${this.stopList(stops)}</radialGradient>`);
    return `url(#${id})`;
  }

  blur(sd) {
    const key = `blur${sd}`;
    if (!this.filters.has(key)) {
      const id = this.id('f');
      this.defs.push(`<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${fmt(sd)}"/></filter>`);
      this.filters.set(key, `url(#${id})`);
    }
    return this.filters.get(key);
  }

  dropShadow(dx, dy, sd, opacity) {
    const key = `ds${dx},${dy},${sd},${opacity}`;
    if (!this.filters.has(key)) {
      const id = this.id('f');
      this.defs.push(
        `<filter id="${id}" x="-30%" y="-30%" width="160%" height="160%">` +
          `<feGaussianBlur in="SourceAlpha" stdDeviation="${fmt(sd)}"/>` +
          `<feOffset dx="${fmt(dx)}" dy="${fmt(dy)}" result="o"/>` +
          `<feComponentTransfer in="o" result="s"><feFuncA type="linear" slope="${fmt(opacity)}"/></feComponentTransfer>` +
          `<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>`,
      );
      this.filters.set(key, `url(#${id})`);
    }
    return this.filters.get(key);
  }

  clip(inner) {
    const id = this.id('c');
    this.defs.push(`<clipPath id="${id}">${inner}</clipPath>`);
    return `url(#${id})`;
  }

  toString() {
    return (
      `<svg xmlns="http://www.w3.org/2000/svg" width="${this.w}" height="${this.h}" viewBox="0 0 ${this.w} ${this.h}">` +
      `<defs>${this.defs.join('')}</defs>${this.body.join('')}</svg>`
    );
  }
}

// Where an icon lands: scaled so its drawn outline is h pixels high (or w wide),
// centred on x, its lowest point on `base` (or its top on `top`).
function iconPlacement(name, { x, base, top, cy, h, w }) {
  const b = iconBox(name);
  const s = h !== undefined ? h / b.h : w / b.w;
  const pw = b.w * s;
  const ph = b.h * s;
  let y0;
  if (base !== undefined) y0 = base - ph;
  else if (top !== undefined) y0 = top;
  else y0 = cy - ph / 2;
  const x0 = x - pw / 2;
  return { s, tx: x0 - b.x * s, ty: y0 - b.y * s, left: x0, top: y0, width: pw, height: ph, right: x0 + pw, bottom: y0 + ph };
}

// An icon as a shaded solid object: vertical gradient fill, thin darker rim,
// optional flip and drop shadow. Returns the placement for further decoration.
function icon(doc, name, opts) {
  const p = iconPlacement(name, opts);
  const [c1, c2] = opts.fill;
  const fill = doc.linear([[0, c1], [1, c2]], { x1: 0, y1: 0, x2: opts.horizontal ? 1 : 0, y2: opts.horizontal ? 0 : 1 });
  const rim = opts.rim === undefined ? 'rgba(0,0,0,0.35)' : opts.rim;
  const rimW = (opts.rimWidth || 0.6) / p.s;
  let flip = opts.flip ? ` translate(${fmt(p.left * 2 + p.width)},0) scale(-1,1)` : '';
  if (opts.flipY) flip += ` translate(0,${fmt(p.top * 2 + p.height)}) scale(1,-1)`;
  const filt = opts.shadow === false ? '' : ` filter="${opts.shadow || doc.dropShadow(1, 1.2, 1.1, 0.45)}"`;
  const op = opts.opacity === undefined ? '' : ` opacity="${fmt(opts.opacity)}"`;
  // clip: [x0, y0, x1, y1] as fractions of the drawn box, to keep only part of
  // an icon (e.g. a lamp without the rays drawn around it).
  let clipOpen = '';
  let clipClose = '';
  if (opts.clip) {
    const [a, b, c, d] = opts.clip;
    const cp = doc.clip(`<rect x="${fmt(p.left + a * p.width)}" y="${fmt(p.top + b * p.height)}" width="${fmt((c - a) * p.width)}" height="${fmt((d - b) * p.height)}"/>`);
    clipOpen = `<g clip-path="${cp}">`;
    clipClose = '</g>';
  }
  doc.add(
    `<g${filt}${op}>${clipOpen}<g transform="${flip} translate(${fmt(p.tx)},${fmt(p.ty)}) scale(${fmt(p.s)})">` +
      `<path d="${mdi[name]}" fill="${fill}"${rim ? ` stroke="${rim}" stroke-width="${fmt(rimW)}" stroke-linejoin="round"` : ''}/>` +
      `</g>${clipClose}</g>`,
  );
  return p;
}

// A soft contact shadow on the floor under an object.
function floorShadow(doc, cx, y, rx, ry = 2.6, opacity = 0.45) {
  doc.add(`<ellipse cx="${fmt(cx)}" cy="${fmt(y)}" rx="${fmt(rx)}" ry="${fmt(ry)}" fill="#000" opacity="${fmt(opacity)}" filter="${doc.blur(1.4)}"/>`);
}

// Warm halo of a lit lamp.
function glow(doc, cx, cy, r, colour = '#ffd98a', strength = 0.85) {
  const g = doc.radial([[0, colour, strength], [0.35, colour, strength * 0.45], [1, colour, 0]]);
  doc.add(`<circle cx="${fmt(cx)}" cy="${fmt(cy)}" r="${fmt(r)}" fill="${g}"/>`);
}

// A cone of light from (x,y) spreading downwards to the given width at yEnd.
function lightCone(doc, x, y, topW, bottomW, yEnd, colour = '#fff2c4', strength = 0.5) {
  const g = doc.linear([[0, colour, strength], [1, colour, 0]]);
  doc.add(
    `<path d="M${fmt(x - topW / 2)},${fmt(y)} L${fmt(x + topW / 2)},${fmt(y)} L${fmt(x + bottomW / 2)},${fmt(yEnd)} L${fmt(x - bottomW / 2)},${fmt(yEnd)} Z" fill="${g}" filter="${doc.blur(1.2)}"/>`,
  );
}

module.exports = { Doc, icon, iconBox, iconPlacement, floorShadow, glow, lightCone, fmt };
