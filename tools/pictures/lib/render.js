'use strict';
// SVG to PNG: rasterise with resvg, then finish in plain pixels (grain, opaque
// flattening, the transparency key pixel) and write with pngjs.

const fs = require('fs');
const path = require('path');
const { Resvg } = require('@resvg/resvg-js');
const { PNG } = require('pngjs');

const FONT_DIR = '/usr/share/fonts/truetype/liberation';

// Small seeded generator so every run yields the same pixels.
function rng(seedText) {
  let h = 2166136261;
  for (const ch of seedText) {
    h ^= ch.codePointAt(0);
    h = Math.imul(h, 16777619) >>> 0;
  }
  let a = h;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function rasterise(svg) {
  const r = new Resvg(svg, {
    font: { loadSystemFonts: false, fontDirs: [FONT_DIR], defaultFontFamily: 'Liberation Sans' },
    shapeRendering: 2,
    textRendering: 2,
    imageRendering: 0,
  });
  const img = r.render();
  return { width: img.width, height: img.height, data: Buffer.from(img.pixels) };
}

// Composite onto an opaque colour (pictures must carry no alpha).
function flatten(img, bg = [0, 0, 0]) {
  const d = img.data;
  for (let i = 0; i < d.length; i += 4) {
    const a = d[i + 3] / 255;
    for (let c = 0; c < 3; c++) d[i + c] = Math.round(d[i + c] * a + bg[c] * (1 - a));
    d[i + 3] = 255;
  }
  return img;
}

// Fine luminance grain: gives the flat vector shading a photographic texture.
function grain(img, seed, amount) {
  const rand = rng(seed);
  const d = img.data;
  for (let i = 0; i < d.length; i += 4) {
    const n = (rand() + rand() - 1) * amount;
    for (let c = 0; c < 3; c++) d[i + c] = Math.max(0, Math.min(255, Math.round(d[i + c] + n)));
  }
  return img;
}

// The program draws pictures with the bottom-left pixel's colour as transparent
// key: make that pixel a background-like colour that occurs nowhere else, so that
// exactly one invisible corner pixel turns transparent.
function uniqueKeyPixel(img) {
  const { width, height, data } = img;
  const used = new Set();
  const keyIdx = ((height - 1) * width) * 4;
  for (let i = 0; i < data.length; i += 4) {
    if (i === keyIdx) continue;
    used.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  }
  const base = [data[keyIdx], data[keyIdx + 1], data[keyIdx + 2]];
  for (let dist = 0; dist < 64; dist++) {
    for (let dr = -dist; dr <= dist; dr++) {
      for (let dg = -dist; dg <= dist; dg++) {
        for (let db = -dist; db <= dist; db++) {
          if (Math.max(Math.abs(dr), Math.abs(dg), Math.abs(db)) !== dist) continue;
          const c = [base[0] + dr, base[1] + dg, base[2] + db];
          if (c.some((v) => v < 0 || v > 255)) continue;
          const k = (c[0] << 16) | (c[1] << 8) | c[2];
          if (!used.has(k)) {
            data[keyIdx] = c[0];
            data[keyIdx + 1] = c[1];
            data[keyIdx + 2] = c[2];
            return c;
          }
        }
      }
    }
  }
  throw new Error('no free key colour near the corner colour');
}

function writePng(file, img, { alpha = false } = {}) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const png = new PNG({ width: img.width, height: img.height, colorType: alpha ? 6 : 2 });
  img.data.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png, { colorType: alpha ? 6 : 2, deflateLevel: 9 }));
}

function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, data: png.data };
}

module.exports = { rng, rasterise, flatten, grain, uniqueKeyPixel, writePng, readPng };
