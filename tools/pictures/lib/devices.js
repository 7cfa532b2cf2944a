'use strict';
// The 32 device pictures, in library order. Lamps are shown lit in an evening
// room; outdoor devices against their facade, garden or night sky.

const { icon, iconPlacement, glow, lightCone, floorShadow, fmt } = require('./draw');
const { indoor, outdoor, pathway, rect, windowPane, brickWall, skyRect } = require('./scenes');
const { stand, box, shelf, cord, litLamp, tableFront, pottedPlant } = require('./furniture');

const BRASS = ['#fbe6a8', '#b8862e'];
const LIT = ['#fff6d8', '#e9b860'];
const BLACK = ['#4a4a4a', '#141414'];
const CHROME = ['#f4f6f8', '#8a939c'];

// A ceiling plane across the top of an interior.
function ceiling(doc, h, colours = ['#f4efe6', '#d8d0c2']) {
  rect(doc, 0, 0, 130, h, doc.linear([[0, colours[0]], [1, colours[1]]]));
  rect(doc, 0, h, 130, 1, '#000', ' opacity="0.2"');
}

// Warm light washing over a wall from a point, spreading up and/or down.
function wash(doc, x, y, rx, ry, colour = '#ffd98a', strength = 0.55) {
  doc.add(`<ellipse cx="${fmt(x)}" cy="${fmt(y)}" rx="${fmt(rx)}" ry="${fmt(ry)}" fill="${doc.radial([[0, colour, strength], [0.5, colour, strength * 0.4], [1, colour, 0]])}"/>`);
}

// A building facade in daylight with one window, for sun protection devices.
function facade(doc, o) {
  outdoor(doc, { sky: o.sky || 'bright', horizon: 62, ground: ['#b9b2a6', '#8f877a'], groundKind: 'paving', treeline: false, sun: o.sun, clouds: o.clouds });
  const [x0, x1] = [o.x0 === undefined ? 14 : o.x0, o.x1 === undefined ? 130 : o.x1];
  rect(doc, x0, 0, x1 - x0, 62, doc.linear([[0, o.wall[0]], [1, o.wall[1]]], { x1: 0, y1: 0, x2: 1, y2: 1 }));
  if (o.brick) {
    const clip = doc.clip(`<rect x="${x0}" y="0" width="${x1 - x0}" height="62"/>`);
    doc.add(`<g clip-path="${clip}">`);
    brickWall(doc, 0, 62, o.brick, o.seed || 'facade');
    doc.add('</g>');
  }
  doc.add(`<rect x="${x0 - 2}" y="0" width="2" height="62" fill="#000" opacity="0.25" filter="${doc.blur(1)}"/>`);
  rect(doc, x0, 60, x1 - x0, 2.5, '#8a8276');
}

function spotBeam(doc, x, y, angleDeg, length, spread, colour = '#fff3c8', strength = 0.55) {
  const a = (angleDeg * Math.PI) / 180;
  const dx = Math.cos(a);
  const dy = Math.sin(a);
  const px = -dy;
  const py = dx;
  const ex = x + dx * length;
  const ey = y + dy * length;
  const g = doc.linear([[0, colour, strength], [1, colour, 0]], { x1: x, y1: y, x2: ex, y2: ey, user: true });
  doc.add(`<path d="M${fmt(x + px * 2)},${fmt(y + py * 2)} L${fmt(ex + px * spread)},${fmt(ey + py * spread)} L${fmt(ex - px * spread)},${fmt(ey - py * spread)} L${fmt(x - px * 2)},${fmt(y - py * 2)} Z" fill="${g}" filter="${doc.blur(1.5)}"/>`);
}

const devices = [
  // 0-3 ceiling lamps and chandeliers
  {
    subject: 'ceiling lamp',
    draw(doc) {
      indoor(doc, { wall: ['#8f8070', '#5e5246'], floor: ['#6a4a32', '#3e2a1c'], floorKind: 'wood', light: { x: 65, y: 50, r: 60, colour: '#ffd59a', strength: 0.45 }, skirting: '#cfc4b4' });
      ceiling(doc, 5);
      cord(doc, 65, 12);
      lightCone(doc, 65, 36, 30, 90, 80, '#ffe9b0', 0.35);
      litLamp(doc, 'mdiCeilingLight', { x: 65, top: 10, h: 32, glowAt: [0.5, 0.85], glowR: 32, fill: ['#f4f1ea', '#c9bca4'], floorShadow: false });
      tableFront(doc, 65, 74, 70, 16, ['#5a3a26', '#2e1e12']);
      doc.add(`<ellipse cx="65" cy="58" rx="30" ry="1.4" fill="#fff0c0" opacity="0.6" filter="${doc.blur(1)}"/>`);
    },
  },
  {
    subject: 'chandelier',
    draw(doc) {
      indoor(doc, { wall: ['#44506a', '#2a3142'], floor: ['#5a4030', '#33241a'], floorKind: 'wood', wallKind: 'panels', panelTop: 38, wallTone: '#0c1020', light: { x: 65, y: 30, r: 55, colour: '#ffd59a', strength: 0.5 }, skirting: '#c9bfae' });
      ceiling(doc, 4, ['#e9e4da', '#c9c2b4']);
      cord(doc, 65, 10, '#c9a45a');
      litLamp(doc, 'mdiChandelier', { x: 65, top: 8, h: 40, glowAt: [0.5, 0.55], glowR: 40, fill: BRASS, floorShadow: false });
    },
  },
  {
    subject: 'ceiling lamp with several shades',
    draw(doc) {
      indoor(doc, { wall: ['#9aa88e', '#66745a'], floor: ['#b3a58e', '#7e7260'], light: { x: 65, y: 50, r: 60, colour: '#ffe3a8', strength: 0.45 } });
      ceiling(doc, 5);
      lightCone(doc, 50, 40, 18, 60, 80, '#ffe9b0', 0.3);
      lightCone(doc, 80, 46, 18, 60, 80, '#ffe9b0', 0.3);
      litLamp(doc, 'mdiCeilingLightMultiple', { x: 65, top: 4, h: 44, glowAt: [0.55, 0.8], glowR: 36, fill: ['#f6f2e8', '#c9b68e'], floorShadow: false, core: false });
      glow(doc, 52, 40, 10, '#fff4d0', 0.8);
      glow(doc, 76, 47, 10, '#fff4d0', 0.8);
    },
  },
  {
    subject: 'flush ceiling lamp',
    draw(doc) {
      indoor(doc, { wall: ['#c9b8a4', '#9c8a74'], floor: ['#8a6a4e', '#5a4230'], floorKind: 'wood', light: { x: 65, y: 10, r: 70, colour: '#fff0c8', strength: 0.6 } });
      ceiling(doc, 10, ['#fbf7ef', '#e6dccb']);
      lightCone(doc, 65, 30, 40, 130, 80, '#fff0c0', 0.35);
      glow(doc, 65, 16, 40, '#ffe9b0', 0.7);
      rect(doc, 44, 9, 42, 2.5, doc.linear([[0, '#d8d0c0'], [1, '#a89e8a']]));
      doc.add(`<path d="M40,11.5 H90 Q90,26 65,26 Q40,26 40,11.5 Z" fill="${doc.radial([[0, '#fffdf4'], [0.7, '#fff0c8'], [1, '#f0d49a']], { cx: 0.5, cy: 0.2, r: 0.8 })}" stroke="#c9b48a" stroke-width="0.6"/>`);
      glow(doc, 65, 18, 16, '#fffbe9', 0.6);
      pottedPlant(doc, 110, 70, 24, { plant: 'mdiLeaf', leaves: ['#7fbf6a', '#2d6a2a'] });
    },
  },
  // 4-8 spotlights and recessed lights
  {
    subject: 'spotlight on a painting',
    draw(doc) {
      indoor(doc, { wall: ['#3f4346', '#2a2d30'], floor: ['#4a4440', '#2c2826'], light: { x: 82, y: 36, r: 40, colour: '#fff0c8', strength: 0.35 } });
      spotBeam(doc, 22, 14, 22, 76, 20);
      wash(doc, 84, 38, 34, 26, '#fff0c8', 0.45);
      require('./scenes').wallPicture(doc, { x: 68, y: 24, w: 34, h: 26, frame: '#c9a45a', colours: ['#f2c27a', '#6d9ac0', '#3f6a4a'] });
      icon(doc, 'mdiSpotlightBeam', { x: 20, top: 3, h: 28, fill: BLACK, rim: 'rgba(255,255,255,0.3)' });
      glow(doc, 25, 16, 8, '#fff6d8', 0.9);
    },
  },
  {
    subject: 'recessed ceiling lights',
    draw(doc) {
      indoor(doc, { wall: ['#9c9284', '#6a6054'], floor: ['#5a4a3c', '#362c22'], floorKind: 'wood', light: { x: 65, y: 0, r: 10, strength: 0.1 } });
      doc.add(`<path d="M0,0 H130 V10 L118,20 H12 L0,10 Z" fill="${doc.linear([[0, '#d8d2c8'], [1, '#f4f0e8']])}"/>`);
      doc.add('<path d="M0,10 L12,20 H118 L130,10" stroke="#000" stroke-opacity="0.2" fill="none"/>');
      for (const x of [24, 65, 106]) {
        wash(doc, x, 34, 22, 30, '#fff1c8', 0.6);
        lightCone(doc, x, 16, 14, 40, 62, '#fff4d8', 0.4);
        doc.add(`<ellipse cx="${x}" cy="13" rx="9" ry="3.2" fill="#b8b2a8"/><ellipse cx="${x}" cy="13.4" rx="6.5" ry="2.2" fill="#fffbe9"/>`);
        glow(doc, x, 14, 10, '#fff2c8', 0.8);
      }
    },
  },
  {
    subject: 'track lights',
    draw(doc) {
      indoor(doc, { wall: ['#e8e2d6', '#bfb6a6'], floor: ['#9a8a76', '#6a5e50'], floorKind: 'wood', floorTone: '#3a3026', light: { x: 65, y: 60, r: 10, strength: 0.1 } });
      ceiling(doc, 4);
      rect(doc, 6, 6, 118, 3, doc.linear([[0, '#5a5a5a'], [1, '#1a1a1a']]));
      for (const [x, pic] of [[26, 0], [65, 1], [104, 2]]) {
        spotBeam(doc, x + 4, 22, 70, 40, 12, '#fff3c8', 0.45);
        wash(doc, x + 12, 50, 18, 14, '#fff0c8', 0.5);
        icon(doc, 'mdiTrackLight', { x, top: 7, h: 19, clip: [0, 0, 0.74, 0.78], fill: BLACK, rim: 'rgba(255,255,255,0.3)' });
        void pic;
      }
      box(doc, 30, 40, 20, 16, ['#7a9ab8', '#3a5a78'], { stroke: '#f4f4f4', strokeWidth: 1.2 });
      box(doc, 72, 42, 16, 14, ['#d9a066', '#9a5a2a'], { stroke: '#f4f4f4', strokeWidth: 1.2 });
      box(doc, 110, 38, 14, 18, ['#8ab07a', '#3f6a3a'], { stroke: '#f4f4f4', strokeWidth: 1.2 });
    },
  },
  {
    subject: 'spot bulb',
    draw(doc) {
      indoor(doc, { wall: ['#5a4a5e', '#3a2e3e'], floor: ['#3a3034', '#221c1e'], light: { x: 65, y: 36, r: 60, colour: '#ffd98a', strength: 0.3 } });
      ceiling(doc, 4, ['#cfc6d0', '#a89eaa']);
      lightCone(doc, 65, 50, 32, 100, 80, '#fff2c0', 0.5);
      litLamp(doc, 'mdiLightbulbSpot', { x: 65, top: 4, h: 46, flipY: true, glowAt: [0.5, 0.95], glowR: 30, fill: ['#6a7078', '#c9ced4'], rim: 'rgba(0,0,0,0.5)', floorShadow: false, core: false });
      doc.add(`<ellipse cx="65" cy="49" rx="16" ry="3" fill="#fffbe9"/>`);
      glow(doc, 65, 50, 14, '#fffbe9', 0.9);
    },
  },
  {
    subject: 'spotlight',
    draw(doc) {
      indoor(doc, { wall: ['#2f4a52', '#1c2e34'], floor: ['#2a3234', '#151a1c'], light: { x: 65, y: 60, r: 10, strength: 0.1 } });
      ceiling(doc, 4, ['#c9d4d8', '#a0aeb4']);
      spotBeam(doc, 65, 36, 90, 48, 30, '#fff3c8', 0.5);
      doc.add(`<ellipse cx="65" cy="72" rx="30" ry="6" fill="#fff0c8" opacity="0.35" filter="${doc.blur(2)}"/>`);
      cord(doc, 65, 8, '#111');
      litLamp(doc, 'mdiSpotlight', { x: 65, top: 6, h: 36, glowAt: [0.5, 0.5], glowR: 24, fill: BLACK, rim: 'rgba(255,255,255,0.35)', floorShadow: false, core: false });
      glow(doc, 65, 24, 8, '#fffbe9', 1);
    },
  },
  // 9-10 pendant lamps
  {
    subject: 'pendant lamps over a table',
    draw(doc) {
      indoor(doc, { wall: ['#7a8a6a', '#4e5c42'], floor: ['#5a4434', '#35281e'], floorKind: 'wood', light: { x: 65, y: 56, r: 60, colour: '#ffd59a', strength: 0.45 } });
      ceiling(doc, 3);
      tableFront(doc, 65, 74, 84, 18, ['#d9c2a0', '#9a7a50']);
      for (const [x, y] of [[38, 30], [65, 34], [92, 30]]) {
        cord(doc, x, y);
        lightCone(doc, x, y + 8, 10, 34, 58, '#ffe9b0', 0.35);
        litLamp(doc, 'mdiCeilingLight', { x, top: y - 2, h: 14, glowAt: [0.5, 0.85], glowR: 14, fill: ['#2f4a3a', '#14251a'], rim: 'rgba(255,255,255,0.3)', floorShadow: false, core: false });
        glow(doc, x, y + 11, 5, '#fffbe9', 0.95);
      }
    },
  },
  {
    subject: 'globe pendant lamp',
    draw(doc) {
      indoor(doc, { wall: ['#c98a6a', '#8e5a42'], floor: ['#4a3a30', '#2a201a'], light: { x: 65, y: 44, r: 60, colour: '#ffd59a', strength: 0.45 } });
      ceiling(doc, 3);
      cord(doc, 65, 25, '#3a2a1a');
      glow(doc, 65, 40, 50, '#ffd98a', 0.75);
      doc.add(`<path d="M60,24 h10 l2,4 h-14 Z" fill="${doc.linear([[0, '#c9a45a'], [1, '#7a5a2a']])}"/>`);
      doc.add(`<circle cx="65" cy="41" r="14" fill="${doc.radial([[0, '#ffffff'], [0.55, '#fff4d4'], [1, '#f2c46a']], { cx: 0.45, cy: 0.4, r: 0.6 })}" filter="${doc.dropShadow(0, 0, 2, 0.5)}"/>`);
      glow(doc, 65, 41, 9, '#ffffff', 0.7);
    },
  },
  // 11-15 table and floor lamps
  {
    subject: 'table lamp',
    draw(doc) {
      indoor(doc, { wall: ['#7a3a40', '#4e2228'], floor: ['#4a3026', '#2a1a14'], light: { x: 65, y: 30, r: 55, colour: '#ffd59a', strength: 0.5 } });
      box(doc, 30, 52, 70, 12, ['#3a2a20', '#201610']);
      litLamp(doc, 'mdiLamp', { x: 65, base: 52, h: 44, glowAt: [0.5, 0.25], glowR: 32, floorShadow: false });
      stand(doc, 'mdiBookOpenPageVariant', { x: 91, base: 52, h: 6, fill: ['#f4efe4', '#c9bea8'], floorShadow: false });
    },
  },
  {
    subject: 'desk lamp',
    draw(doc) {
      indoor(doc, { wall: ['#3e5a6a', '#243642'], floor: ['#3a3632', '#201e1c'], light: { x: 80, y: 50, r: 50, colour: '#ffe3a8', strength: 0.4 } });
      box(doc, 8, 56, 114, 4, ['#c9a77a', '#8a6440']);
      box(doc, 14, 60, 4, 20, ['#4a4a4a', '#222'], { shadow: false });
      box(doc, 112, 60, 4, 20, ['#4a4a4a', '#222'], { shadow: false });
      doc.add(`<ellipse cx="82" cy="55.5" rx="26" ry="3" fill="#fff0c0" opacity="0.6" filter="${doc.blur(1.6)}"/>`);
      spotBeam(doc, 84, 22, 95, 34, 16, '#fff2c0', 0.45);
      const p = iconPlacement('mdiDeskLamp', { x: 60, base: 56, h: 46 });
      glow(doc, p.left + p.width * 0.78, p.top + p.height * 0.3, 22, '#ffd98a', 0.7);
      icon(doc, 'mdiDeskLamp', { x: 60, base: 56, h: 46, fill: ['#d94a3a', '#8a2418'] });
      stand(doc, 'mdiNotebook', { x: 100, base: 56, h: 5, fill: ['#f4f0e6', '#c9c0ae'], floorShadow: false });
    },
  },
  {
    subject: 'floor lamp',
    draw(doc) {
      indoor(doc, { wall: ['#8a7a5a', '#5a4e38'], floor: ['#6a5038', '#3e2e20'], floorKind: 'wood', light: { x: 80, y: 24, r: 50, colour: '#ffd98a', strength: 0.55 } });
      stand(doc, 'mdiSofaSingle', { x: 40, base: 72, h: 32, fill: ['#4a6a8a', '#233a52'] });
      litLamp(doc, 'mdiFloorLamp', { x: 84, base: 72, h: 64, glowAt: [0.5, 0.12], glowR: 28 });
    },
  },
  {
    subject: 'uplighter floor lamp',
    draw(doc) {
      indoor(doc, { wall: ['#6a6a72', '#3e3e46'], floor: ['#4a4440', '#2a2624'], light: { x: 65, y: 0, r: 60, colour: '#ffe3a8', strength: 0.7 } });
      ceiling(doc, 4, ['#fff2d0', '#e6cf9a']);
      wash(doc, 65, 4, 50, 22, '#ffe6a8', 0.7);
      litLamp(doc, 'mdiFloorLampTorchiere', { x: 65, base: 72, h: 64, glowAt: [0.5, 0.05], glowR: 26, fill: ['#d9dde2', '#6a727a'], core: false });
      glow(doc, 65, 9, 12, '#fffbe9', 0.9);
    },
  },
  {
    subject: 'pair of table lamps',
    draw(doc) {
      indoor(doc, { wall: ['#5a6a5a', '#36423a'], floor: ['#4a3a2e', '#2a201a'], wallKind: 'stripes', wallTone: '#000', light: { x: 65, y: 30, r: 60, colour: '#ffd59a', strength: 0.45 } });
      box(doc, 14, 50, 102, 14, ['#f0e8da', '#c8bca8']);
      doc.add('<path d="M14,57 h102 M48,50 v14 M82,50 v14" stroke="#000" stroke-opacity="0.18" stroke-width="0.6"/>');
      litLamp(doc, 'mdiLamps', { x: 65, base: 50, h: 40, glowAt: [0.5, 0.2], glowR: 36, floorShadow: false });
    },
  },
  // 16-20 wall lamps
  {
    subject: 'wall lamp with shade',
    draw(doc) {
      indoor(doc, { wall: ['#a08a70', '#6e5c48'], floor: ['#5a4434', '#35281e'], floorKind: 'wood', light: { x: 65, y: 20, r: 10, strength: 0.1 } });
      wash(doc, 68, 26, 40, 34, '#ffd98a', 0.6);
      litLamp(doc, 'mdiWallSconce', { x: 65, top: 10, h: 40, glowAt: [0.65, 0.25], glowR: 28, floorShadow: false });
    },
  },
  {
    subject: 'flat wall lamp',
    draw(doc) {
      indoor(doc, { wall: ['#c2bdb4', '#8e8a82'], floor: ['#5a5a5a', '#333'], wallKind: 'brick', wallTone: '#eae4da', seed: 'flat', light: { x: 65, y: 20, r: 10, strength: 0.1 } });
      for (const x of [34, 96]) {
        spotBeam(doc, x, 18, -90, 20, 11, '#fff0c0', 0.7);
        spotBeam(doc, x, 42, 90, 20, 11, '#fff0c0', 0.7);
        wash(doc, x, 30, 20, 32, '#ffe3a8', 0.45);
        box(doc, x - 7, 17, 14, 26, ['#4a4e52', '#1a1c1e'], { r: 1.2 });
        doc.add(`<rect x="${x - 6}" y="16.3" width="12" height="1.4" fill="#fffbe9"/><rect x="${x - 6}" y="42.3" width="12" height="1.4" fill="#fffbe9"/>`);
      }
    },
  },
  {
    subject: 'round wall lamp',
    draw(doc) {
      indoor(doc, { wall: ['#4a5a6a', '#2c3844'], floor: ['#3a3430', '#1e1a18'], wallKind: 'panels', panelTop: 40, wallTone: '#0a1018', light: { x: 65, y: 20, r: 10, strength: 0.1 } });
      wash(doc, 65, 44, 42, 22, '#ffe3a8', 0.55);
      litLamp(doc, 'mdiWallSconceRound', { x: 65, cy: 34, h: 40, clip: [0, 0, 1, 0.56], glowAt: [0.5, 0.5], glowR: 28, fill: ['#fbe6a8', '#b8862e'], floorShadow: false, core: false });
      glow(doc, 65, 36, 10, '#fffbe9', 0.8);
    },
  },
  {
    subject: 'bulkhead wall lamps',
    draw(doc) {
      indoor(doc, { wall: ['#d9c9a9', '#a8987a'], floor: ['#7a6450', '#4e3e30'], floorKind: 'wood', wallKind: 'panels', panelTop: 8, wallTone: '#5a4a30', light: { x: 65, y: 20, r: 10, strength: 0.1 } });
      for (const x of [36, 94]) {
        wash(doc, x, 30, 24, 30, '#ffe3a8', 0.6);
        const b = iconPlacement('mdiBulkheadLight', { x, cy: 30, h: 34 });
        doc.add(`<ellipse cx="${fmt(x)}" cy="30" rx="${fmt(b.width * 0.38)}" ry="${fmt(b.height * 0.42)}" fill="${doc.radial([[0, '#fffdf0'], [0.7, '#ffe6a8'], [1, '#f0c060']])}"/>`);
        icon(doc, 'mdiBulkheadLight', { x, cy: 30, h: 34, fill: ['#6a6e72', '#2a2e32'], rim: 'rgba(0,0,0,0.5)' });
        glow(doc, x, 30, 14, '#ffd98a', 0.5);
      }
    },
  },
  {
    subject: 'wall lights over a mirror',
    draw(doc) {
      indoor(doc, { wall: ['#e6ecef', '#b8c4ca'], floor: ['#d8dcdf', '#a4abb0'], floorKind: 'tiles', floorTone: '#6a7a84', tiles: [0, 60], tileTone: '#fff', tileSize: 10, light: { x: 65, y: 20, r: 10, strength: 0.1 } });
      wash(doc, 65, 16, 56, 20, '#ffe9b8', 0.6);
      box(doc, 38, 26, 54, 32, ['#c9d3da', '#8a969e'], { r: 2 });
      rect(doc, 40, 28, 50, 28, doc.linear([[0, '#f4fbff'], [0.5, '#b9d4e4'], [1, '#dfeef8']], { x1: 0, y1: 0, x2: 1, y2: 1 }), ' rx="1.2"');
      doc.add('<path d="M48,56 L62,28 H68 L54,56 Z M58,56 L72,28 H74 L60,56 Z" fill="#fff" opacity="0.5"/>');
      box(doc, 30, 58, 70, 4, ['#ffffff', '#cfd6dc']);
      const v = litLamp(doc, 'mdiVanityLight', { x: 65, top: 4, h: 20, glowAt: [0.5, 0.75], glowR: 24, fill: CHROME, floorShadow: false, core: false });
      for (const f of [0.09, 0.5, 0.91]) glow(doc, v.left + v.width * f, v.top + v.height * 0.9, 5, '#fffbe9', 0.95);
    },
  },
  // 21 television
  {
    subject: 'television',
    draw(doc) {
      indoor(doc, { wall: ['#3a3f48', '#22262c'], floor: ['#3a3430', '#1e1a18'], floorKind: 'wood', floorTone: '#000', light: { x: 65, y: 30, r: 60, colour: '#8ac0ff', strength: 0.3 } });
      box(doc, 20, 58, 90, 10, ['#f0ece4', '#bcb4a6']);
      const p = icon(doc, 'mdiTelevision', { x: 65, top: 5, h: 52, fill: ['#2a2e34', '#0a0c0e'], rim: 'rgba(255,255,255,0.25)' });
      const sx = p.left + p.width * 0.0938;
      const sy = p.top + p.height * 0.098;
      const sw = p.width * 0.8125;
      const sh = p.height * 0.667;
      const clip = doc.clip(`<rect x="${fmt(sx)}" y="${fmt(sy)}" width="${fmt(sw)}" height="${fmt(sh)}"/>`);
      doc.add(`<g clip-path="${clip}">`);
      skyRect(doc, sx, sy, sw, sh, 'dusk', 'tv');
      doc.add(`<circle cx="${fmt(sx + sw * 0.68)}" cy="${fmt(sy + sh * 0.62)}" r="${fmt(sh * 0.2)}" fill="#ffe0a0"/>`);
      doc.add(`<path d="M${fmt(sx)},${fmt(sy + sh * 0.78)} Q${fmt(sx + sw * 0.3)},${fmt(sy + sh * 0.55)} ${fmt(sx + sw * 0.55)},${fmt(sy + sh * 0.75)} T${fmt(sx + sw)},${fmt(sy + sh * 0.7)} V${fmt(sy + sh)} H${fmt(sx)} Z" fill="#2a3a4a"/>`);
      doc.add(`<path d="M${fmt(sx)},${fmt(sy + sh * 0.88)} Q${fmt(sx + sw * 0.5)},${fmt(sy + sh * 0.8)} ${fmt(sx + sw)},${fmt(sy + sh * 0.9)} V${fmt(sy + sh)} H${fmt(sx)} Z" fill="#15202a"/>`);
      doc.add(`<path d="M${fmt(sx)},${fmt(sy + sh * 0.6)} L${fmt(sx + sw * 0.4)},${fmt(sy)} L${fmt(sx + sw * 0.55)},${fmt(sy)} L${fmt(sx + sw * 0.1)},${fmt(sy + sh)} L${fmt(sx)},${fmt(sy + sh)} Z" fill="#fff" opacity="0.08"/>`);
      doc.add('</g>');
    },
  },
  // 22 ceiling fan
  {
    subject: 'ceiling fan with light',
    draw(doc) {
      indoor(doc, { wall: ['#e4dccb', '#b8ac96'], floor: ['#9a7a58', '#6a523a'], floorKind: 'wood', horizon: 66, light: { x: 65, y: 30, r: 60, colour: '#fff0c8', strength: 0.4 } });
      ceiling(doc, 8, ['#f6f2ea', '#e0d8c8']);
      windowPane(doc, { x: 104, y: 30, w: 20, h: 28, sky: 'bright', cols: 1, rows: 2, seed: 'fan' });
      doc.add(`<ellipse cx="65" cy="28" rx="58" ry="5" fill="#000" opacity="0.06" filter="${doc.blur(2)}"/>`);
      const f = litLamp(doc, 'mdiCeilingFanLight', { x: 62, top: 7, h: 62, clip: [0, 0, 1, 0.68], glowAt: [0.5, 0.6], glowR: 20, fill: ['#8a6440', '#4a3420'], rim: 'rgba(0,0,0,0.5)', floorShadow: false, core: false });
      glow(doc, 62, f.top + f.height * 0.6, 7, '#fffbe9', 0.9);
    },
  },
  // 23 awning
  {
    subject: 'awning over a terrace',
    draw(doc) {
      facade(doc, { wall: ['#f2e8d6', '#d8c8aa'], sun: { x: 8, y: 8, r: 5 }, x0: 0 });
      windowPane(doc, { x: 18, y: 30, w: 28, h: 30, sky: 'day', cols: 2, rows: 1, spill: false, frame: '#ffffff', seed: 'awn1' });
      windowPane(doc, { x: 84, y: 30, w: 28, h: 30, sky: 'day', cols: 2, rows: 1, spill: false, frame: '#ffffff', seed: 'awn2' });
      // Shade cast by the awning.
      doc.add(`<path d="M4,22 H126 L130,58 H0 Z" fill="#000" opacity="0.18" filter="${doc.blur(3)}"/>`);
      // Striped canopy in perspective.
      let stripes = '';
      const n = 12;
      for (let i = 0; i < n; i++) {
        const xa = 6 + (118 * i) / n;
        const xb = 6 + (118 * (i + 1)) / n;
        const fa = -6 + (142 * i) / n;
        const fb = -6 + (142 * (i + 1)) / n;
        stripes += `<path d="M${fmt(xa)},14 L${fmt(xb)},14 L${fmt(fb)},34 L${fmt(fa)},34 Z" fill="${i % 2 ? '#f6f2ea' : '#2f7a6a'}"/>`;
        stripes += `<path d="M${fmt(fa)},34 L${fmt(fb)},34 L${fmt(fb)},37 Q${fmt((fa + fb) / 2)},41 ${fmt(fa)},37 Z" fill="${i % 2 ? '#e4ded2' : '#256052'}"/>`;
      }
      doc.add(`<g filter="${doc.dropShadow(0, 2, 1.5, 0.4)}">${stripes}</g>`);
      doc.add(`<rect x="0" y="14" width="130" height="34" fill="${doc.linear([[0, '#000', 0.15], [0.45, '#fff', 0.06], [1, '#000', 0]])}" clip-path="${doc.clip('<path d="M6,14 L124,14 L136,41 L-6,41 Z"/>')}"/>`);
      rect(doc, 4, 12, 122, 3, doc.linear([[0, '#f4f4f4'], [1, '#a8a8a8']]));
      stand(doc, 'mdiTablePicnic', { x: 65, base: 76, h: 14, fill: ['#f4f0e6', '#b8ae9a'] });
    },
  },
  // 24 outdoor screens
  {
    subject: 'outdoor sun screen',
    draw(doc) {
      facade(doc, { wall: ['#e8e6e0', '#c2beb4'], sun: { x: 6, y: 10, r: 5 }, x0: 18 });
      windowPane(doc, { x: 34, y: 14, w: 62, h: 44, sky: 'day', cols: 2, rows: 1, spill: false, frame: '#3a3e44', seed: 'scr' });
      // Fabric screen lowered two thirds, seen as a fine translucent mesh.
      const mesh = doc.linear([[0, '#3e4248', 0.92], [1, '#2a2e34', 0.88]]);
      doc.add(`<rect x="32" y="12" width="66" height="32" fill="${mesh}"/>`);
      let weave = '';
      for (let y = 14; y < 44; y += 2) weave += `M32,${y} h66 `;
      doc.add(`<path d="${weave}" stroke="#fff" stroke-opacity="0.06" stroke-width="0.5"/>`);
      rect(doc, 31, 42.5, 68, 2, doc.linear([[0, '#9aa0a6'], [1, '#50565c']]));
      rect(doc, 29, 7, 72, 6, doc.linear([[0, '#8a9096'], [1, '#4a5056']]), ` rx="1.5" filter="${doc.dropShadow(0, 1, 0.8, 0.4)}"`);
      rect(doc, 30, 12, 2, 48, '#5a6066');
      rect(doc, 98, 12, 2, 48, '#5a6066');
      pottedPlant(doc, 114, 72, 26, { plant: 'mdiPalmTree', leaves: ['#7fbf6a', '#2d6a2a'], pot: ['#e8e4dc', '#a8a49a'] });
    },
  },
  // 25 roller shutters
  {
    subject: 'roller shutters',
    draw(doc) {
      facade(doc, { wall: ['#d87a58', '#a8523a'], brick: '#f0d8c8', sun: { x: 8, y: 8, r: 5 }, x0: 0, seed: 'shutter' });
      for (const [x, down] of [[14, 0.75], [74, 0.4]]) {
        const w = 42;
        const h = 42;
        windowPane(doc, { x, y: 12, w, h, sky: 'day', cols: 2, rows: 2, spill: false, frame: '#ffffff', seed: `sh${x}` });
        const sh = h * down;
        let slats = '';
        for (let y = 12; y < 12 + sh; y += 2.4) slats += `<rect x="${x}" y="${fmt(y)}" width="${w}" height="2.4" fill="${doc.linear([[0, '#f0f0ee'], [1, '#a8aaa8']])}"/>`;
        doc.add(`<g filter="${doc.dropShadow(0, 1, 0.8, 0.4)}">${slats}</g>`);
        rect(doc, x - 3, 6, w + 6, 6, doc.linear([[0, '#f4f4f2'], [1, '#b8bab8']]), ` filter="${doc.dropShadow(0, 1, 0.8, 0.35)}"`);
        rect(doc, x - 2, 12, 2, h, '#c8cac8');
        rect(doc, x + w, 12, 2, h, '#c8cac8');
      }
    },
  },
  // 26 outdoor wall lantern
  {
    subject: 'outdoor wall lantern',
    draw(doc) {
      facade(doc, { sky: 'evening', wall: ['#7a4a3a', '#4a2a20'], brick: '#a89080', x0: 0, seed: 'lantern' });
      rect(doc, 0, 0, 130, 80, '#0a1030', ' opacity="0.35"');
      box(doc, 78, 12, 34, 50, ['#3a4a3a', '#1e2a1e'], { stroke: '#d8d0c0', strokeWidth: 2 });
      doc.add('<circle cx="106" cy="40" r="1.4" fill="#c9a45a"/>');
      wash(doc, 44, 36, 40, 34, '#ffc870', 0.7);
      litLamp(doc, 'mdiCoachLamp', { x: 44, top: 14, h: 40, glowAt: [0.62, 0.5], glowR: 26, fill: BLACK, rim: 'rgba(255,220,150,0.4)', floorShadow: false, core: false });
      glow(doc, 47.5, 34, 8, '#fff2c8', 0.95);
    },
  },
  // 27-29 garden and path lights
  {
    subject: 'path lights',
    draw(doc) {
      outdoor(doc, { sky: 'evening', horizon: 36, ground: ['#2f4a2a', '#1a2c18'], groundKind: 'grass', grassTone: '#0e1a0c', treeline: '#0e1810', treeHeight: 10, seed: 'bollard' });
      pathway(doc, { x0: 70, x1: 60, topW: 8, bottomW: 60, y0: 36, colour: ['#6a6458', '#4a443a'], stones: '#2a2620' });
      for (const [x, base, h] of [[78, 42, 6], [58, 45, 8], [88, 52, 11], [40, 58, 14], [110, 68, 18], [14, 76, 22]]) {
        doc.add(`<ellipse cx="${x}" cy="${base}" rx="${fmt(h * 1.4)}" ry="${fmt(h * 0.35)}" fill="#ffd98a" opacity="0.5" filter="${doc.blur(h * 0.15 + 0.5)}"/>`);
        const w = h * 0.32;
        doc.add(`<rect x="${fmt(x - w / 2)}" y="${fmt(base - h)}" width="${fmt(w)}" height="${fmt(h)}" fill="${doc.linear([[0, '#5a5a5a'], [1, '#1a1a1a']], { x1: 0, y1: 0, x2: 1, y2: 0 })}"/>`);
        doc.add(`<rect x="${fmt(x - w / 2)}" y="${fmt(base - h * 0.82)}" width="${fmt(w)}" height="${fmt(h * 0.18)}" fill="#fff2c8"/>`);
        glow(doc, x, base - h * 0.73, h * 0.9, '#ffd98a', 0.7);
      }
    },
  },
  {
    subject: 'garden spotlight on a tree',
    draw(doc) {
      outdoor(doc, { sky: 'night', horizon: 56, ground: ['#1e3018', '#101a0c'], groundKind: 'grass', grassTone: '#050a04', treeline: '#0a140c', moon: { x: 108, y: 14, r: 4 }, seed: 'uplight' });
      spotBeam(doc, 36, 66, -66, 58, 24, '#fff3c8', 0.4);
      stand(doc, 'mdiTree', { x: 58, base: 62, h: 56, fill: ['#a8d890', '#2f5a2a'], floorShadow: false });
      doc.add(`<ellipse cx="48" cy="70" rx="16" ry="3" fill="#ffe0a0" opacity="0.35" filter="${doc.blur(1.5)}"/>`);
      // Ground spot: a short cylinder on a spike, tilted up towards the tree.
      doc.add(`<path d="M32,74 L34,66" stroke="#1a1a1a" stroke-width="1.6"/>`);
      doc.add(`<g transform="rotate(-66 34 66)" filter="${doc.dropShadow(0.5, 0.8, 0.6, 0.5)}"><rect x="27" y="61.5" width="11" height="9" rx="1.5" fill="${doc.linear([[0, '#5a5e62'], [1, '#1a1c1e']])}"/><rect x="37" y="62" width="2.2" height="8" fill="#fff8e0"/></g>`);
      glow(doc, 37, 60, 7, '#fff2c8', 0.9);
    },
  },
  {
    subject: 'garden lantern',
    draw(doc) {
      outdoor(doc, { sky: 'evening', horizon: 50, ground: ['#3a5a30', '#1e3018'], groundKind: 'grass', grassTone: '#0e1a0c', treeline: '#14201a', treeHeight: 12, seed: 'lantern2' });
      doc.add(`<ellipse cx="62" cy="74" rx="34" ry="6" fill="#ffd98a" opacity="0.35" filter="${doc.blur(2)}"/>`);
      litLamp(doc, 'mdiPostLamp', { x: 62, base: 75, h: 68, glowAt: [0.5, 0.2], glowR: 30, fill: BLACK, rim: 'rgba(255,220,150,0.45)', core: false });
      glow(doc, 62, 21, 9, '#fff2c8', 0.95);
      for (const [x, c] of [[20, '#ff8fa8'], [30, '#ffd23f'], [100, '#ffffff'], [112, '#ff8fa8']]) icon(doc, 'mdiFlower', { x, base: 78, h: 10, fill: [c, '#2f5a23'], shadow: false, rim: 'rgba(0,0,0,0.3)' });
    },
  },
  // 30 floodlight with motion sensor
  {
    subject: 'floodlight with motion sensor',
    draw(doc) {
      facade(doc, { sky: 'night', wall: ['#6a6e72', '#3a3e42'], x0: 0, seed: 'flood' });
      rect(doc, 0, 0, 130, 80, '#050a20', ' opacity="0.3"');
      spotBeam(doc, 56, 26, 62, 70, 34, '#f4f8ff', 0.5);
      doc.add(`<ellipse cx="84" cy="72" rx="40" ry="8" fill="#f4f8ff" opacity="0.35" filter="${doc.blur(2)}"/>`);
      // Floodlight housing on an arm, tilted down towards the drive.
      doc.add(`<rect x="30" y="14" width="8" height="12" fill="#2a2e32"/><path d="M36,20 L46,22" stroke="#2a2e32" stroke-width="3"/>`);
      glow(doc, 56, 30, 22, '#eef4ff', 0.6);
      doc.add(`<g transform="rotate(32 50 24)" filter="${doc.dropShadow(0.8, 1, 0.8, 0.5)}"><rect x="42" y="15" width="20" height="16" rx="1.5" fill="${doc.linear([[0, '#6a6e72'], [1, '#2a2e32']])}"/><rect x="60" y="16" width="3.2" height="14" fill="#f8fbff"/></g>`);
      glow(doc, 58, 32, 9, '#ffffff', 0.9);
      // Sensor dome under the lamp.
      doc.add(`<rect x="36" y="40" width="6" height="4" fill="#2a2e32"/><path d="M34,44 h10 a5,5 0 0 1 -10,0 Z" fill="${doc.radial([[0, '#f4f4f4'], [1, '#8a8e92']], { cx: 0.4, cy: 0.3, r: 0.8 })}"/>`);
      for (const r of [7, 11, 15]) doc.add(`<path d="M${fmt(39 - r * 0.7)},${fmt(47 + r * 0.7)} A${r},${r} 0 0 0 ${fmt(39 + r * 0.7)},${fmt(47 + r * 0.7)}" stroke="#8ad0ff" stroke-width="1.1" fill="none" opacity="${fmt(0.9 - r * 0.04)}"/>`);
    },
  },
  // 31 pond pump
  {
    subject: 'pond pump with fountain',
    draw(doc) {
      outdoor(doc, { sky: 'day', horizon: 34, ground: ['#6a9a50', '#3f6a30'], groundKind: 'grass', treeline: '#3f6a34', clouds: [{ x: 100, y: 10, w: 26 }], seed: 'pond' });
      // Pond with stone rim.
      doc.add(`<ellipse cx="65" cy="62" rx="60" ry="16" fill="${doc.linear([[0, '#b8b0a0'], [1, '#7a7264']])}"/>`);
      doc.add(`<ellipse cx="65" cy="62" rx="55" ry="13" fill="${doc.linear([[0, '#3a7a9a'], [1, '#1a4a62']])}"/>`);
      doc.add(`<ellipse cx="50" cy="58" rx="30" ry="4" fill="#fff" opacity="0.18" filter="${doc.blur(1.5)}"/>`);
      // Pump under water, seen through it.
      icon(doc, 'mdiPump', { x: 92, cy: 66, h: 16, fill: ['#5a6066', '#1e2226'], shadow: false, opacity: 0.85, rim: 'rgba(255,255,255,0.25)' });
      doc.add('<path d="M84,66 Q74,68 66,61" stroke="#1e2226" stroke-width="1.6" fill="none" opacity="0.7"/>');
      // Fountain jet and ripples.
      for (const [dx, h] of [[-1, 40], [1, 40], [0, 46]]) doc.add(`<path d="M65,60 Q${65 + dx * 10},${60 - h} ${65 + dx * 22},${58}" stroke="#e8f6ff" stroke-width="1.4" fill="none" opacity="0.75"/>`);
      doc.add('<path d="M65,60 V16" stroke="#f4fbff" stroke-width="2" opacity="0.8"/>');
      glow(doc, 65, 18, 6, '#ffffff', 0.6);
      for (const r of [6, 11, 16]) doc.add(`<ellipse cx="65" cy="61" rx="${r}" ry="${fmt(r * 0.25)}" stroke="#e8f6ff" stroke-width="0.7" fill="none" opacity="${fmt(0.8 - r * 0.03)}"/>`);
      for (const [x, y] of [[30, 64], [38, 68], [100, 60]]) doc.add(`<ellipse cx="${x}" cy="${y}" rx="4" ry="1.6" fill="#4f8a3a"/>`);
      icon(doc, 'mdiFish', { x: 42, cy: 62, h: 4, fill: ['#ff9a3a', '#e0601a'], shadow: false, rim: null, opacity: 0.8 });
    },
  },
];

module.exports = devices;
