'use strict';
// The 32 room pictures, in library order. Indoor rooms share one lighting model
// (daylight from the left, soft vignette); each kind of room has its own palette.

const { icon, glow, fmt } = require('./draw');
const { indoor, outdoor, pathway, rect, windowPane, brickWall } = require('./scenes');
const { stand, box, kitchenRun, wallCabinets, shelf, pottedPlant, cord, litLamp, bedFront, chairSide, tableFront, carton } = require('./furniture');

const WOOD = ['#b2875a', '#7d5434'];
const DARK_WOOD = ['#7a5236', '#4a2f1c'];
const OAK = ['#c9a77a', '#987048'];
const BOOKS = ['#8c2f2f', '#2f4f7c', '#c9a13b', '#3d6b4a', '#6b4c7c', '#b35d2c'];

const rooms = [
  // 0-5 living rooms
  {
    subject: 'living room with sofa and window',
    draw(doc) {
      indoor(doc, {
        wall: ['#efe4d2', '#d9c6ab'], floor: WOOD, floorKind: 'wood',
        window: { x: 10, y: 12, w: 26, h: 34, sky: 'day', curtains: ['#c9a46c', '#a07a44'], cols: 2, rows: 2 },
        pictures: [{ x: 64, y: 10, w: 24, h: 15 }],
      });
      stand(doc, 'mdiSofa', { x: 76, base: 70, h: 34, fill: ['#4a9d9a', '#1f5a5a'] });
      litLamp(doc, 'mdiFloorLamp', { x: 115, base: 66, h: 50, glowAt: [0.5, 0.12], glowR: 16, fill: ['#fbf0d4', '#6b5a40'] });
    },
  },
  {
    subject: 'living room with television corner',
    draw(doc) {
      indoor(doc, { wall: ['#d3dcc6', '#b3c0a2'], floor: ['#8f8b84', '#6c6862'], light: { x: 65, y: 5, r: 60 } });
      box(doc, 34, 49, 62, 13, ['#f1ece2', '#cfc6b5']);
      doc.add('<path d="M34,55.5 h62 M65,49 v13" stroke="#000" stroke-opacity="0.2" stroke-width="0.6"/>');
      icon(doc, 'mdiTelevision', { x: 65, top: 8, h: 38, fill: ['#3a3f46', '#15181c'], rim: 'rgba(0,0,0,0.6)' });
      rect(doc, 46.2, 11.4, 37.6, 24.2, doc.linear([[0, '#3d6f9e'], [0.6, '#7fb6d6'], [1, '#2c4f6e']], { x1: 0, y1: 0, x2: 1, y2: 1 }));
      stand(doc, 'mdiSofaSingle', { x: 16, base: 70, h: 30, fill: ['#c76b4a', '#7e3a24'] });
      stand(doc, 'mdiSofaSingle', { x: 114, base: 70, h: 30, fill: ['#c76b4a', '#7e3a24'], flip: true });
      pottedPlant(doc, 89, 49, 14);
    },
  },
  {
    subject: 'living room with fireplace',
    draw(doc) {
      indoor(doc, { wall: ['#e0b49a', '#c38c6e'], floor: DARK_WOOD, floorKind: 'wood', light: { x: 65, y: 40, r: 55, colour: '#ffd7a8', strength: 0.5 } });
      const p = stand(doc, 'mdiFireplace', { x: 65, base: 61, h: 46, fill: ['#f2ece4', '#cbbfae'], floorShadow: false });
      glow(doc, 65, p.top + p.height * 0.64, 16, '#ffb347', 0.9);
      wallPictureless(doc);
      stand(doc, 'mdiSofaSingle', { x: 18, base: 72, h: 30, fill: ['#f3ead8', '#bfae8c'] });
      stand(doc, 'mdiSofaSingle', { x: 112, base: 72, h: 30, fill: ['#f3ead8', '#bfae8c'], flip: true });
      icon(doc, 'mdiCandle', { x: 52, base: p.top + 1.2, h: 7, fill: ['#fff8e0', '#d9c7a0'], shadow: false });
      icon(doc, 'mdiCandle', { x: 78, base: p.top + 1.2, h: 8, fill: ['#fff8e0', '#d9c7a0'], shadow: false });
    },
  },
  {
    subject: 'living room in the evening',
    draw(doc) {
      indoor(doc, {
        wall: ['#b6c3d2', '#8e9eb2'], floor: ['#7d6a5a', '#54463a'],
        window: { x: 8, y: 10, w: 46, h: 38, sky: 'dusk', cols: 3, rows: 1, spill: false },
        light: { x: 112, y: 36, r: 40, colour: '#ffd98a', strength: 0.55 },
        rug: { x: 70, w: 90, colour: ['#d7c9b0', '#b9a786'] },
      });
      stand(doc, 'mdiSofa', { x: 70, base: 70, h: 34, fill: ['#e0b43a', '#9a7416'] });
      box(doc, 106, 50, 17, 14, ['#5a4536', '#3a2b20']);
      litLamp(doc, 'mdiLamp', { x: 114.5, base: 50, h: 19, glowAt: [0.5, 0.3], glowR: 18, floorShadow: false });
    },
  },
  {
    subject: 'living room with bookcase and reading chair',
    draw(doc) {
      indoor(doc, { wall: ['#ece8df', '#d2cbbd'], floor: OAK, floorKind: 'wood', rug: { x: 80, w: 80, colour: ['#9a4a3a', '#6e2e24'] } });
      box(doc, 6, 8, 40, 54, ['#6b4a31', '#4a311f']);
      box(doc, 8, 10, 36, 50, ['#3b281a', '#2d1e13'], { shadow: false });
      for (const y of [22, 35, 48, 60]) shelf(doc, 8, y - 1.6, 36, { books: BOOKS, board: ['#6b4a31', '#4a311f'] });
      stand(doc, 'mdiSofaSingle', { x: 82, base: 72, h: 34, fill: ['#b5563a', '#6e2c1a'] });
      glow(doc, 116, 12, 24, '#ffe6b0', 0.6);
      stand(doc, 'mdiFloorLampTorchiere', { x: 116, base: 68, h: 54, fill: ['#3b3b3b', '#121212'] });
    },
  },
  {
    subject: 'living room with panelled wall',
    draw(doc) {
      indoor(doc, {
        wall: ['#5d7a62', '#3e5644'], floor: DARK_WOOD, floorKind: 'wood', wallKind: 'panels', panelTop: 32, wallTone: '#1c2a1f',
        light: { x: 65, y: 10, r: 55, colour: '#fff3d6', strength: 0.3 },
        pictures: [{ x: 34, y: 10, w: 18, h: 13, frame: '#c9a45a', colours: ['#e8c98a', '#9ab6c8', '#5a6e4a'] }, { x: 78, y: 8, w: 18, h: 16, frame: '#c9a45a', colours: ['#d9b0a0', '#b5c4d4', '#7a5a4a'] }],
      });
      stand(doc, 'mdiSofa', { x: 64, base: 71, h: 34, fill: ['#f0e6d2', '#bba98a'] });
      litLamp(doc, 'mdiFloorLampDual', { x: 109, base: 68, h: 42, glowAt: [0.5, 0.15], glowR: 20 });
      pottedPlant(doc, 15, 70, 32, { plant: 'mdiLeaf', leaves: ['#7fbf6a', '#2d6a2a'] });
    },
  },
  // 6-8 bedrooms
  {
    subject: 'bedroom with double bed and bedside lamps',
    draw(doc) {
      indoor(doc, { wall: ['#dcd3ea', '#bfb2d4'], floor: ['#b9ada0', '#8e8175'], light: { x: 65, y: 20, r: 60 }, pictures: [{ x: 50, y: 4, w: 30, h: 13, frame: '#f4f0ea', colours: ['#c9c1e0', '#8fa6c9', '#6c7aa6'] }] });
      bedFront(doc, 65, 74, 70, { headboard: ['#8c7bb0', '#5e4e85'], duvet: ['#ffffff', '#d9d2ea'], throw: '#7a6aa6' });
      for (const x of [14, 116]) {
        box(doc, x - 9, 48, 18, 16, ['#f1ece4', '#cbc2b4']);
        litLamp(doc, 'mdiLamp', { x, base: 48, h: 16, glowAt: [0.5, 0.3], glowR: 14, floorShadow: false });
      }
    },
  },
  {
    subject: 'child\'s bedroom',
    draw(doc) {
      indoor(doc, {
        wall: ['#cfe4f2', '#a9cbe2'], wallKind: 'stripes', wallTone: '#ffffff', floor: ['#d8c7a6', '#ae9a77'], floorKind: 'wood', floorTone: '#7a6440',
        window: { x: 92, y: 12, w: 26, h: 26, sky: 'bright', curtains: ['#f6d36b', '#e0a93a'] },
      });
      stand(doc, 'mdiBedEmpty', { x: 46, base: 72, h: 30, fill: ['#ffffff', '#5b8fc0'] });
      stand(doc, 'mdiTeddyBear', { x: 100, base: 70, h: 20, fill: ['#d19a5e', '#8c5a2c'] });
      stand(doc, 'mdiCube', { x: 118, base: 74, h: 9, fill: ['#e85a4f', '#a8332b'] });
    },
  },
  {
    subject: 'bedroom at night',
    draw(doc) {
      indoor(doc, {
        wall: ['#d9b3b8', '#a97d86'], floor: ['#6e5048', '#4a3530'],
        window: { x: 12, y: 10, w: 26, h: 32, sky: 'night', moon: true, curtains: ['#7a4a5a', '#54303e'] },
        light: { x: 112, y: 40, r: 40, colour: '#ffcf8a', strength: 0.5 },
      });
      bedFront(doc, 68, 75, 62, { headboard: ['#5a3a48', '#3a2230'], duvet: ['#f8eef0', '#d8b8c2'], throw: '#9a5a6a' });
      box(doc, 106, 48, 18, 16, ['#5a3f38', '#3b2824']);
      litLamp(doc, 'mdiLamp', { x: 115, base: 48, h: 16, glowAt: [0.7, 0.35], glowR: 16, floorShadow: false });
    },
  },
  // 9-10 attic rooms
  {
    subject: 'attic bedroom',
    draw(doc) {
      indoor(doc, {
        wall: ['#efe2cc', '#d8c4a2'], floor: OAK, floorKind: 'wood',
        attic: { leftX: 56, leftY: 50, rightX: 48, rightY: 44, tone: ['#c79a68', '#9b6f45'], skylight: 'left' },
        light: { x: 22, y: 30, r: 50, strength: 0.5 },
      });
      bedFront(doc, 80, 75, 58, { headboard: ['#a87a4e', '#7a5230'], duvet: ['#ffffff', '#b9cde0'], throw: '#5a7fa6', headH: 18 });
      pottedPlant(doc, 122, 70, 20);
    },
  },
  {
    subject: 'attic lounge',
    draw(doc) {
      indoor(doc, {
        wall: ['#f4f1ea', '#dcd6c9'], floor: ['#a89f93', '#7d746a'], floorKind: 'wood', floorTone: '#4a423a',
        attic: { leftX: 40, leftY: 42, rightX: 62, rightY: 52, tone: ['#ece6da', '#c7bda9'], beam: '#8a7a62', skylight: 'right', skylightSky: 'dusk' },
        light: { x: 110, y: 30, r: 45, strength: 0.5 },
        rug: { x: 60, w: 76, colour: ['#4f7a8c', '#365a6a'] },
      });
      stand(doc, 'mdiSofa', { x: 56, base: 71, h: 32, fill: ['#7a8c99', '#46555f'] });
      stand(doc, 'mdiGuitarAcoustic', { x: 108, base: 72, h: 28, fill: ['#d79b52', '#8a5220'] });
    },
  },
  // 11-14 kitchens
  {
    subject: 'kitchen with cooker',
    draw(doc) {
      indoor(doc, { wall: ['#e7f2ea', '#c8dccd'], floor: ['#c9c3b8', '#9d968a'], floorKind: 'tiles', floorTone: '#6d675e', tiles: [24, 42], tileTone: '#ffffff', skirting: '#9fb8a6' });
      wallCabinets(doc, { x0: 0, x1: 130, y: 2, h: 18, colour: ['#9cc3a8', '#7aa88a'] });
      kitchenRun(doc, { top: 40, floor: 62, cabinet: ['#9cc3a8', '#6f9a7e'], worktop: ['#f2efe8', '#cfcabe'] });
      cooker(doc, 65, 62, 30, 23);
      stand(doc, 'mdiPotSteam', { x: 59, base: 38.5, h: 13, fill: ['#d65a3a', '#8e2f1c'], floorShadow: { ry: 1 } });
      stand(doc, 'mdiKettle', { x: 24, base: 42, h: 14, fill: ['#f2f2f2', '#9aa0a6'], floorShadow: { ry: 1 } });
      pottedPlant(doc, 108, 40, 14, { plant: 'mdiSprout' });
    },
  },
  {
    subject: 'kitchen with fridge and microwave',
    draw(doc) {
      indoor(doc, { wall: ['#dfe6ee', '#bcc8d6'], floor: ['#8d949c', '#5f666e'], floorKind: 'tiles', floorTone: '#3d434a', tiles: [26, 42], tileSize: 5, tileTone: '#f4f7fa', skirting: '#7d8996' });
      wallCabinets(doc, { x0: 38, x1: 130, y: 2, h: 18, colour: ['#eef1f4', '#cdd3da'], door: 18 });
      kitchenRun(doc, { x0: 38, top: 42, floor: 62, cabinet: ['#eef1f4', '#c3cbd4'], worktop: ['#4a4f55', '#2b2f33'], door: 18 });
      stand(doc, 'mdiFridge', { x: 19, base: 64, h: 56, fill: ['#f2f5f7', '#aab3bc'] });
      stand(doc, 'mdiMicrowave', { x: 68, base: 42, h: 15, fill: ['#4a4f55', '#1e2124'], floorShadow: { ry: 1 } });
      stand(doc, 'mdiCoffeeMaker', { x: 106, base: 42, h: 16, fill: ['#c93c3c', '#7e1f1f'], floorShadow: { ry: 1 } });
    },
  },
  {
    subject: 'kitchen sink under a window',
    draw(doc) {
      indoor(doc, {
        wall: ['#f6ecc9', '#e3d39f'], floor: ['#b9805a', '#87553a'], floorKind: 'tiles', floorTone: '#5e3823', tiles: [28, 42], tileTone: '#fffaf0', skirting: '#c9b37a',
        window: { x: 48, y: 6, w: 34, h: 26, sky: 'bright', cols: 2, rows: 1, spill: false, sun: true },
      });
      kitchenRun(doc, { top: 42, floor: 62, cabinet: ['#f4f1e6', '#d6cfb8'], worktop: OAK });
      rect(doc, 50, 41.2, 30, 1.6, '#8a9096');
      stand(doc, 'mdiFaucet', { x: 66, base: 42, h: 17, fill: ['#e8ecef', '#8a9096'], floorShadow: false, flip: true });
      stand(doc, 'mdiPot', { x: 22, base: 42, h: 12, fill: ['#3a6ea5', '#1f4266'], floorShadow: { ry: 1 } });
      pottedPlant(doc, 110, 42, 16, { plant: 'mdiFlowerTulip', leaves: ['#ef6f6c', '#b43b3b'] });
    },
  },
  {
    subject: 'modern kitchen with island',
    draw(doc) {
      indoor(doc, { wall: ['#5b5f63', '#3b3e42'], floor: ['#b8a48a', '#8a7860'], floorKind: 'wood', floorTone: '#5a4a38', tiles: [26, 38], tileTone: '#8a8e92', tileSize: 4, horizon: 54, skirting: '#2e3134', light: { x: 65, y: 30, r: 60, colour: '#ffe9c0', strength: 0.35 } });
      wallCabinets(doc, { x0: 0, x1: 130, y: 2, h: 15, colour: ['#2f3336', '#1f2224'], door: 22, handle: '#b58a4a' });
      kitchenRun(doc, { top: 38, floor: 54, cabinet: ['#2f3336', '#1f2224'], worktop: ['#d9c7a6', '#b59d76'], door: 22, handle: '#b58a4a' });
      // Island in front.
      kitchenRun(doc, { x0: 28, x1: 102, top: 60, floor: 78, cabinet: ['#f0ece4', '#cfc8ba'], worktop: ['#d9c7a6', '#b59d76'], door: 24, handle: '#b58a4a' });
      stand(doc, 'mdiPotSteam', { x: 52, base: 60, h: 10, fill: ['#c9ccd0', '#80868c'], floorShadow: { ry: 1 } });
      stand(doc, 'mdiGlassWine', { x: 82, base: 60, h: 9, fill: ['#f0d8e0', '#8a2040'], floorShadow: { ry: 0.8 } });
      stand(doc, 'mdiGlassWine', { x: 88, base: 60, h: 9, fill: ['#f0d8e0', '#8a2040'], floorShadow: { ry: 0.8 } });
      for (const x of [40, 65, 90]) {
        cord(doc, x, 22);
        litLamp(doc, 'mdiCeilingLight', { x, top: 20, h: 9, glowAt: [0.5, 0.8], glowR: 10, floorShadow: false, shadow: false });
      }
    },
  },
  // 15 utility room
  {
    subject: 'utility room with washing machine',
    draw(doc) {
      indoor(doc, {
        wall: ['#dde4ea', '#bcc7d1'], floor: ['#a3a7ab', '#777b80'], floorKind: 'tiles', floorTone: '#55595e', tiles: [20, 58], tileTone: '#ffffff', tileSize: 9, skirting: '#c7cfd6',
        window: { x: 96, y: 6, w: 22, h: 12, sky: 'day', cols: 1, rows: 1, spill: false },
      });
      shelf(doc, 18, 18, 76, { books: ['#f2f2f2', '#6aa0c8', '#f0c14b', '#e07a5f'], board: ['#e8e8e8', '#b8bcc0'] });
      stand(doc, 'mdiWashingMachine', { x: 36, base: 70, h: 42, fill: ['#ffffff', '#b7c0c9'] });
      stand(doc, 'mdiTumbleDryer', { x: 76, base: 70, h: 42, fill: ['#ffffff', '#b7c0c9'] });
      stand(doc, 'mdiBasket', { x: 113, base: 72, h: 18, fill: ['#d9b27a', '#8f6a3a'] });
    },
  },
  // 16-17 bathrooms
  {
    subject: 'bathroom with bathtub',
    draw(doc) {
      indoor(doc, { wall: ['#cfeeee', '#9fd4d6'], floor: ['#e8eef0', '#b5c2c6'], floorKind: 'tiles', floorTone: '#7c9a9e', tiles: [6, 60], tileTone: '#ffffff', tileSize: 8, skirting: '#e8f4f4' });
      stand(doc, 'mdiBathtub', { x: 56, base: 71, h: 46, fill: ['#ffffff', '#a9c3c8'] });
      pottedPlant(doc, 114, 70, 28, { plant: 'mdiLeaf', leaves: ['#7fbf6a', '#2d6a2a'], pot: ['#f4f4f4', '#c0c6c8'] });
      rect(doc, 88, 20, 18, 1.6, '#c9a45a');
      box(doc, 91, 21, 12, 18, ['#f08a6a', '#c05a3c'], { shadow: undefined });
    },
  },
  {
    subject: 'bathroom with shower and washbasin',
    draw(doc) {
      indoor(doc, { wall: ['#e9eef5', '#c3cfdd'], floor: ['#4f5d6e', '#303a46'], floorKind: 'tiles', floorTone: '#9aa8b8', tiles: [4, 60], tileTone: '#9fb0c4', tileSize: 10, skirting: '#dfe6ee' });
      showerCabin(doc, 8, 4, 50, 64);
      box(doc, 82, 40, 36, 6, ['#ffffff', '#cfd8e2']);
      box(doc, 86, 46, 28, 16, ['#7a5a40', '#4f3826']);
      stand(doc, 'mdiFaucet', { x: 100, base: 40, h: 8, fill: ['#f2f4f6', '#8a96a4'], floorShadow: false, flip: true });
      icon(doc, 'mdiMirror', { x: 100, top: 8, h: 26, fill: ['#e8f2fb', '#9db6cf'], rim: 'rgba(80,60,30,0.7)', rimWidth: 0.9 });
    },
  },
  // 18 dining area by a window
  {
    subject: 'dining area by a window',
    draw(doc) {
      indoor(doc, {
        wall: ['#f3efe7', '#dcd4c6'], floor: OAK, floorKind: 'wood',
        window: { x: 22, y: 6, w: 86, h: 46, sky: 'bright', cols: 3, rows: 1, sun: true },
        light: { x: 65, y: 30, r: 70, strength: 0.5 },
      });
      diningSet(doc, 62, 72, 30, ['#6b4a31', '#3f2a1a'], ['#a8784a', '#6b4a2c', '#e9dcc0']);
      pottedPlant(doc, 119, 72, 28, { plant: 'mdiLeaf', leaves: ['#7fbf6a', '#2d6a2a'] });
    },
  },
  // 19 kitchen with bar
  {
    subject: 'kitchen with bar and stools',
    draw(doc) {
      indoor(doc, { wall: ['#efe6da', '#d6c6b0'], floor: ['#6f6a66', '#4a4643'], floorKind: 'tiles', floorTone: '#2e2b29', tiles: [18, 36], tileTone: '#fff', tileSize: 6, horizon: 52 });
      wallCabinets(doc, { x0: 0, x1: 130, y: 0, h: 14, colour: ['#7d5a3c', '#5a3e28'], door: 20 });
      kitchenRun(doc, { top: 36, floor: 52, cabinet: ['#7d5a3c', '#5a3e28'], worktop: ['#f4f4f2', '#cfcfcb'], door: 20 });
      // Bar counter across the front.
      box(doc, 10, 50, 110, 3, ['#2b2b2b', '#111'], { shadow: undefined });
      box(doc, 12, 53, 106, 14, ['#c9a77a', '#8a6440'], { shadow: false });
      doc.add('<rect x="12" y="53" width="106" height="1" fill="#000" opacity="0.35"/>');
      for (const x of [32, 65, 98]) stand(doc, 'mdiStool', { x, base: 79, h: 20, fill: ['#3a3a3a', '#111'] });
      stand(doc, 'mdiGlassCocktail', { x: 50, base: 50, h: 8, fill: ['#ffd1a8', '#e06a3a'], floorShadow: false });
      stand(doc, 'mdiGlassWine', { x: 82, base: 50, h: 8, fill: ['#f0d8e0', '#8a2040'], floorShadow: false });
      for (const x of [40, 90]) {
        cord(doc, x, 16);
        litLamp(doc, 'mdiCeilingLight', { x, top: 15, h: 8, glowAt: [0.5, 0.8], glowR: 10, floorShadow: false, shadow: false });
      }
    },
  },
  // 20-21 dining rooms
  {
    subject: 'dining room with chandelier',
    draw(doc) {
      indoor(doc, { wall: ['#9a3b44', '#6e2830'], floor: DARK_WOOD, floorKind: 'wood', wallKind: 'panels', panelTop: 36, wallTone: '#3a1217', light: { x: 65, y: 20, r: 55, colour: '#ffd59a', strength: 0.45 }, skirting: '#e9dcc8' });
      cord(doc, 65, 6, '#c9a45a');
      litLamp(doc, 'mdiChandelier', { x: 65, top: 4, h: 24, glowAt: [0.5, 0.6], glowR: 24, fill: ['#fbe6a8', '#c8963c'], floorShadow: false });
      diningSet(doc, 65, 74, 32, ['#3f2a1a', '#24170d'], ['#e9dcc8', '#b8a07a', '#c94a4a'], '#f4efe4');
      icon(doc, 'mdiCandle', { x: 58, base: 54.5, h: 8, fill: ['#fff8e0', '#d9c7a0'], shadow: false });
      icon(doc, 'mdiCandle', { x: 72, base: 54.5, h: 8, fill: ['#fff8e0', '#d9c7a0'], shadow: false });
    },
  },
  {
    subject: 'bright dining room',
    draw(doc) {
      indoor(doc, {
        wall: ['#d8dfc6', '#b8c3a0'], floor: ['#d2c6b2', '#a99a82'], floorKind: 'tiles', floorTone: '#7a6e5c', floorTileSize: 22,
        pictures: [{ x: 16, y: 12, w: 20, h: 24, frame: '#f4f0e8', colours: ['#f2d5a0', '#9ac0d0', '#6a8a5a'] }, { x: 98, y: 12, w: 18, h: 24, frame: '#f4f0e8', colours: ['#f0c0b0', '#c0d0e0', '#8a6a5a'] }],
      });
      cord(doc, 65, 12);
      litLamp(doc, 'mdiCeilingLight', { x: 65, top: 10, h: 12, glowAt: [0.5, 0.8], glowR: 14, fill: ['#ffffff', '#c9d4b4'], floorShadow: false });
      diningSet(doc, 65, 74, 32, ['#f4f1ea', '#c7bfb0'], ['#5a7a4a', '#34502a']);
      stand(doc, 'mdiFlowerTulip', { x: 65, base: 54.2, h: 9, fill: ['#ff7a6a', '#c0392b'], floorShadow: false });
    },
  },
  // 22 storage room with a bicycle
  {
    subject: 'storage room with a bicycle',
    draw(doc) {
      indoor(doc, { wall: ['#c9c6c0', '#a4a09a'], wallKind: 'brick', wallTone: '#8f8a82', floor: ['#8c8984', '#65625e'], seed: 'storage', light: { x: 90, y: 0, r: 50, strength: 0.45 } });
      cord(doc, 96, 6);
      litLamp(doc, 'mdiLightbulb', { x: 96, top: 5, h: 8, glowR: 14, floorShadow: false, shadow: false });
      shelf(doc, 82, 26, 46);
      carton(doc, 94, 26, 12, 10);
      carton(doc, 112, 26, 10, 8);
      stand(doc, 'mdiBicycle', { x: 46, base: 72, h: 38, fill: ['#2f6fb0', '#17406a'], floorShadow: { k: 0.9 } });
      carton(doc, 100, 72, 20, 20);
      carton(doc, 120, 72, 14, 13, { colour: ['#c9a06a', '#8a643a'] });
    },
  },
  // 23 dressing room
  {
    subject: 'dressing room',
    draw(doc) {
      indoor(doc, { wall: ['#f2dfd6', '#dcc0b2'], floor: ['#e6d9cc', '#bcaa98'], light: { x: 65, y: 10, r: 60 } });
      stand(doc, 'mdiWardrobe', { x: 22, base: 64, h: 52, fill: ['#f7f2ec', '#cdbfae'] });
      doc.add('<path d="M44,14 H100" stroke="#b8925a" stroke-width="1.4"/>');
      const shirts = [['#6f8fb8', '#3f5f88'], ['#e8e0d0', '#b8ab94'], ['#b85a5a', '#7e2e2e'], ['#4d6b4d', '#2d4a2d']];
      shirts.forEach((c, i) => {
        const x = 52 + i * 13;
        icon(doc, 'mdiHanger', { x, top: 12, h: 6, fill: ['#8a6a3a', '#5a4020'], shadow: false, rim: null });
        icon(doc, 'mdiTshirtCrew', { x, top: 17, h: 16, fill: c });
      });
      icon(doc, 'mdiMirrorRectangle', { x: 114, top: 12, h: 48, fill: ['#eef4fa', '#a9bdd0'], rim: 'rgba(120,90,50,0.8)', rimWidth: 0.9 });
      stand(doc, 'mdiShoeHeel', { x: 66, base: 66, h: 9, fill: ['#b0303a', '#6e1a20'] });
      stand(doc, 'mdiShoeFormal', { x: 86, base: 66, h: 7, fill: ['#5a3a22', '#2e1c10'] });
    },
  },
  // 24-26 studies
  {
    subject: 'study with desk and lamp',
    draw(doc) {
      indoor(doc, { wall: ['#cfe0cf', '#a9c4aa'], floor: WOOD, floorKind: 'wood', window: { x: 96, y: 10, w: 24, h: 30, sky: 'day', cols: 1, rows: 2 } });
      shelf(doc, 14, 18, 40, { books: BOOKS });
      stand(doc, 'mdiDesk', { x: 50, base: 66, h: 26, fill: ['#9a6a42', '#5e3d22'] });
      stand(doc, 'mdiLaptop', { x: 44, base: 41.5, h: 8, fill: ['#c9ccd0', '#6e747a'], floorShadow: false });
      litLamp(doc, 'mdiDeskLamp', { x: 28, base: 41.5, h: 14, glowAt: [0.75, 0.3], glowR: 12, fill: ['#3a7a5a', '#1d4a34'], floorShadow: false, core: false });
      stand(doc, 'mdiChairRolling', { x: 96, base: 68, h: 24, fill: ['#3a3a3a', '#111'] });
    },
  },
  {
    subject: 'study with computer',
    draw(doc) {
      indoor(doc, { wall: ['#c9d3e0', '#a3b2c6'], floor: ['#5d6673', '#3c434d'], light: { x: 40, y: 20, r: 60 } });
      box(doc, 86, 6, 38, 54, ['#f2f2f0', '#cfcfcb']);
      for (const y of [19, 32, 45, 58]) shelf(doc, 88, y - 1.4, 34, { books: BOOKS, board: ['#e8e8e6', '#c0c0bc'] });
      box(doc, 10, 40, 66, 3, ['#f4f4f2', '#d0d0cc']);
      box(doc, 14, 43, 3, 19, ['#4a4a4a', '#222'], { shadow: false });
      box(doc, 69, 43, 3, 19, ['#4a4a4a', '#222'], { shadow: false });
      stand(doc, 'mdiMonitor', { x: 40, base: 40.5, h: 20, fill: ['#2e3338', '#101214'], floorShadow: false });
      rect(doc, 31.5, 22.4, 17, 10.5, doc.linear([[0, '#5a9ad0'], [1, '#2a5a8a']], { x1: 0, y1: 0, x2: 1, y2: 1 }));
      stand(doc, 'mdiChairRolling', { x: 56, base: 70, h: 25, fill: ['#c0392b', '#7a1f16'] });
    },
  },
  {
    subject: 'library study',
    draw(doc) {
      indoor(doc, { wall: ['#7a5236', '#52351f'], floor: ['#6e2e24', '#4a1d16'], wallKind: 'panels', panelTop: 34, wallTone: '#2a180c', light: { x: 96, y: 30, r: 45, colour: '#ffd59a', strength: 0.5 }, skirting: '#3a2414' });
      box(doc, 6, 4, 56, 58, ['#4a311f', '#2d1e13']);
      for (const y of [16, 28, 40, 52]) shelf(doc, 8, y - 1.6, 52, { books: BOOKS, board: ['#6b4a31', '#4a311f'] });
      stand(doc, 'mdiSofaSingle', { x: 90, base: 70, h: 26, fill: ['#2f5a3a', '#163220'] });
      litLamp(doc, 'mdiFloorLamp', { x: 118, base: 68, h: 44, glowAt: [0.5, 0.1], glowR: 18, fill: ['#f6e2b0', '#8a6a3a'] });
    },
  },
  // 27 conservatory
  {
    subject: 'conservatory',
    draw(doc) {
      outdoor(doc, { sky: 'bright', horizon: 56, ground: ['#c47a52', '#8d4f31'], groundKind: 'paving', pavingTone: '#6d3a22', treeline: '#4f7d3c', treeHeight: 14, clouds: [{ x: 30, y: 12, w: 30 }, { x: 100, y: 8, w: 24 }] });
      // Glass walls and roof frame.
      let frame = '';
      for (let x = 0; x <= 130; x += 26) frame += `M${x},0 V56 `;
      frame += 'M0,30 H130 M0,56 H130 M0,6 L130,14';
      doc.add(`<path d="${frame}" stroke="#f6f6f2" stroke-width="2" fill="none" filter="${doc.dropShadow(0.5, 0.5, 0.6, 0.3)}"/>`);
      rect(doc, 0, 0, 130, 56, '#e8f6ff', ' opacity="0.12"');
      stand(doc, 'mdiSofaSingle', { x: 58, base: 70, h: 24, fill: ['#e9d8b0', '#a88a50'] });
      stand(doc, 'mdiSofaSingle', { x: 88, base: 70, h: 24, fill: ['#e9d8b0', '#a88a50'], flip: true });
      pottedPlant(doc, 18, 72, 34, { plant: 'mdiPalmTree', leaves: ['#7fbf6a', '#2d6a2a'] });
      pottedPlant(doc, 118, 72, 22, { plant: 'mdiFlower', leaves: ['#f58fb0', '#c2406e'] });
    },
  },
  // 28 drive with garage
  {
    subject: 'drive with garage',
    draw(doc) {
      outdoor(doc, { sky: 'day', horizon: 52, ground: ['#74a85a', '#4d7e3a'], groundKind: 'grass', clouds: [{ x: 110, y: 10, w: 26 }], treeline: '#5a8a48', seed: 'drive' });
      // House with garage.
      box(doc, 22, 20, 88, 34, ['#c96e4f', '#9a4a32'], { shadow: false });
      brickWallPart(doc, 22, 20, 88, 34);
      doc.add(`<path d="M16,22 L66,4 L116,22 Z" fill="${doc.linear([[0, '#5a5f66'], [1, '#33373c']])}" filter="${doc.dropShadow(0, 1, 0.8, 0.4)}"/>`);
      box(doc, 34, 30, 44, 24, ['#f2f2f0', '#c8c8c4'], { shadow: false });
      let slats = '';
      for (let y = 33; y < 54; y += 3.4) slats += `M34,${fmt(y)} h44 `;
      doc.add(`<path d="${slats}" stroke="#8a8a86" stroke-width="0.6"/>`);
      windowPane(doc, { x: 88, y: 30, w: 14, h: 12, sky: 'day', cols: 2, rows: 1, frame: '#f4f2ec', seed: 'g' });
      pathway(doc, { x0: 56, x1: 52, topW: 44, bottomW: 100, y0: 54, colour: ['#a9a39a', '#7d776e'], stones: '#5e5850' });
      stand(doc, 'mdiCarHatchback', { x: 60, base: 74, h: 18, fill: ['#d64a3a', '#8a2218'], floorShadow: { k: 0.9, ry: 2.6 } });
    },
  },
  // 29 garden path
  {
    subject: 'garden path',
    draw(doc) {
      outdoor(doc, { sky: 'day', horizon: 40, ground: ['#6fa456', '#3f7030'], groundKind: 'grass', treeline: '#3f6e34', treeHeight: 12, clouds: [{ x: 28, y: 10, w: 30 }], seed: 'path' });
      pathway(doc, { x0: 70, x1: 58, topW: 8, bottomW: 56, y0: 40, colour: ['#d6c8ae', '#b09c7a'], stones: '#8a7a5c', edge: '#7a6a4a' });
      stand(doc, 'mdiPineTree', { x: 16, base: 50, h: 34, fill: ['#4f8a44', '#24502a'] });
      stand(doc, 'mdiTree', { x: 112, base: 46, h: 30, fill: ['#6fa85a', '#2f6030'] });
      stand(doc, 'mdiPostLamp', { x: 30, base: 74, h: 26, fill: ['#3a3a3a', '#111'] });
      stand(doc, 'mdiPostLamp', { x: 96, base: 62, h: 17, fill: ['#3a3a3a', '#111'] });
      const tulips = [[12, 78, '#e84a5f'], [22, 79, '#f7b32b'], [108, 78, '#e84a5f'], [118, 77, '#ffffff'], [124, 79, '#f7b32b']];
      for (const [x, b, c] of tulips) icon(doc, 'mdiFlowerTulip', { x, base: b, h: 8, fill: [c, '#3f7030'], shadow: false });
    },
  },
  // 30 terrace with light objects
  {
    subject: 'terrace with garden lights at dusk',
    draw(doc) {
      outdoor(doc, { sky: 'dusk', horizon: 46, ground: ['#8a6040', '#5a3a22'], groundKind: 'deck', deckTone: '#2a1a0e', treeline: '#1f2a2a', treeHeight: 12, seed: 'terrace' });
      doc.add('<path d="M0,8 Q32,22 65,12 Q98,2 130,16" stroke="#222" stroke-width="0.7" fill="none"/>');
      const bulbs = [[8, 11.5], [20, 15.6], [32, 16.5], [44, 15.2], [56, 13], [76, 10.6], [88, 9.2], [100, 9.6], [112, 11.4], [124, 14.2]];
      for (const [x, y] of bulbs) {
        glow(doc, x, y + 2.5, 5, '#ffd27a', 0.8);
        doc.add(`<circle cx="${x}" cy="${fmt(y + 2.2)}" r="1.2" fill="#fff6d8"/>`);
      }
      for (const [x, base, r] of [[24, 70, 9], [44, 64, 6], [106, 72, 10]]) {
        glow(doc, x, base - r, r * 2.4, '#ffe0a0', 0.55);
        doc.add(`<ellipse cx="${x}" cy="${base}" rx="${fmt(r * 1.1)}" ry="2" fill="#ffd27a" opacity="0.5" filter="${doc.blur(1.2)}"/>`);
        doc.add(`<circle cx="${x}" cy="${fmt(base - r)}" r="${r}" fill="${doc.radial([[0, '#fffbea'], [0.6, '#ffe6a8'], [1, '#f0b85a']], { cx: 0.4, cy: 0.35, r: 0.7 })}"/>`);
      }
      stand(doc, 'mdiTablePicnic', { x: 72, base: 66, h: 16, fill: ['#8a6a4a', '#4a3420'] });
      icon(doc, 'mdiCandle', { x: 72, base: 52, h: 6, fill: ['#fff8e0', '#d9c7a0'], shadow: false });
      glow(doc, 72, 47, 5, '#ffd27a', 0.7);
    },
  },
  // 31 garden
  {
    subject: 'garden',
    draw(doc) {
      outdoor(doc, { sky: 'bright', horizon: 44, ground: ['#7cb35e', '#4a8034'], groundKind: 'grass', treeline: '#4a7a3c', sun: { x: 110, y: 12, r: 5 }, clouds: [{ x: 40, y: 14, w: 34 }], seed: 'garden' });
      stand(doc, 'mdiFence', { x: 65, base: 50, h: 10, w: undefined, fill: ['#f4efe4', '#c8bea8'], floorShadow: false, shadow: false });
      stand(doc, 'mdiFence', { x: 25, base: 50, h: 10, fill: ['#f4efe4', '#c8bea8'], floorShadow: false, shadow: false });
      stand(doc, 'mdiFence', { x: 105, base: 50, h: 10, fill: ['#f4efe4', '#c8bea8'], floorShadow: false, shadow: false });
      stand(doc, 'mdiTree', { x: 30, base: 66, h: 44, fill: ['#7cbf5a', '#2f6a2a'], floorShadow: { k: 1.3, ry: 3 } });
      stand(doc, 'mdiWheelBarrow', { x: 88, base: 70, h: 14, fill: ['#3f8fd0', '#1f5a8a'] });
      const flowers = [[56, 76, '#ff6b8a'], [66, 78, '#ffd23f'], [74, 75, '#ffffff'], [112, 78, '#ff6b8a'], [122, 76, '#b48aff'], [8, 78, '#ffd23f']];
      for (const [x, b, c] of flowers) icon(doc, 'mdiFlower', { x, base: b, h: 8, fill: [c, '#3f7030'], shadow: false, rim: 'rgba(0,0,0,0.2)' });
    },
  },
];

// Nothing to add: the fireplace wall stays plain so the chimney breast reads.
function wallPictureless() {}

function brickWallPart(doc, x, y, w, h) {
  const clip = doc.clip(`<rect x="${x}" y="${y}" width="${w}" height="${h}"/>`);
  doc.add(`<g clip-path="${clip}">`);
  brickWall(doc, y, y + h, '#e8d8c8', 'garage');
  doc.add('</g>');
}

// A dining table seen from the front with chairs behind it, their backs
// rising above the table top, and one chair at each end in profile.
function diningSet(doc, x, base, h, tableColours, chairColours, cloth) {
  const w = h * 1.7;
  const topY = base - h * 0.62;
  const col = doc.linear([[0, chairColours[0]], [1, chairColours[1]]]);
  const seat = chairColours[2] || chairColours[0];
  doc.add(`<g filter="${doc.dropShadow(0.6, 0.8, 0.8, 0.4)}">`);
  for (const cx of [x - w * 0.24, x + w * 0.24]) {
    const bw = h * 0.34;
    const bt = topY - h * 0.42;
    doc.add(`<rect x="${fmt(cx - bw / 2)}" y="${fmt(bt)}" width="${fmt(bw)}" height="${fmt(topY - bt + 2)}" rx="${fmt(bw * 0.25)}" fill="${col}"/>`);
    doc.add(`<rect x="${fmt(cx - bw / 2 + bw * 0.22)}" y="${fmt(bt + bw * 0.22)}" width="${fmt(bw * 0.56)}" height="${fmt((topY - bt) * 0.6)}" rx="${fmt(bw * 0.12)}" fill="${seat}" opacity="${chairColours[2] ? 1 : 0.35}"/>`);
    doc.add(`<path d="M${fmt(cx - bw / 2 + 1)},${fmt(topY)} V${fmt(base - 2)} M${fmt(cx + bw / 2 - 1)},${fmt(topY)} V${fmt(base - 2)}" stroke="${chairColours[1]}" stroke-width="1.3"/>`);
  }
  doc.add('</g>');
  chairSide(doc, x - w * 0.62, base + 1, h * 0.95, chairColours, 1);
  chairSide(doc, x + w * 0.62, base + 1, h * 0.95, chairColours, -1);
  tableFront(doc, x, base + 0.5, w, h * 0.62, tableColours, { cloth });
}

// A free-standing cooker: hob with burners, knobs, dark glass oven door.
function cooker(doc, x, base, w, h) {
  const left = x - w / 2;
  const top = base - h;
  box(doc, left, top, w, h, ['#f4f5f6', '#b9bdc2'], { r: 0.8 });
  rect(doc, left - 0.5, top - 1.5, w + 1, 2, '#2a2c2e');
  for (let i = 0; i < 5; i++) doc.add(`<circle cx="${fmt(left + 4 + i * ((w - 8) / 4))}" cy="${fmt(top + 3)}" r="1.1" fill="#3a3c3e"/>`);
  rect(doc, left + 3, top + 6, w - 6, h - 9, doc.linear([[0, '#3a3e44'], [1, '#14161a']]), ' rx="1"');
  rect(doc, left + 5, top + 7.5, w - 10, 1.2, '#d8dadc');
  doc.add(`<path d="M${fmt(left + 5)},${fmt(top + 16)} L${fmt(left + 11)},${fmt(top + 10)} M${fmt(left + 9)},${fmt(top + 17)} L${fmt(left + 14)},${fmt(top + 12)}" stroke="#fff" stroke-opacity="0.18" stroke-width="1"/>`);
  doc.add(`<rect x="${fmt(left + 8)}" y="${fmt(top + 11)}" width="${fmt(w - 16)}" height="${fmt(h - 17)}" fill="#ff9a3a" opacity="0.12"/>`);
}

// A glass shower enclosure with a rain head.
function showerCabin(doc, x, y, w, h) {
  doc.add(`<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${doc.linear([[0, '#dff1fb', 0.55], [1, '#a9d2ea', 0.35]], { x1: 0, y1: 0, x2: 1, y2: 1 })}" stroke="#c9d3dc" stroke-width="1.4"/>`);
  doc.add(`<path d="M${x + w * 0.55},${y} V${y + h}" stroke="#c9d3dc" stroke-width="1.2"/>`);
  doc.add(`<path d="M${x + 4},${y + h * 0.75} L${x + w * 0.35},${y + 2} M${x + w * 0.62},${y + h * 0.6} L${x + w * 0.85},${y + 2}" stroke="#fff" stroke-width="2" opacity="0.35"/>`);
  doc.add(`<path d="M${x + w * 0.3},${y + 2} V${y + 9} H${x + w * 0.4}" stroke="#b8c2cc" stroke-width="1.2" fill="none"/>`);
  icon(doc, 'mdiShowerHead', { x: x + w * 0.42, top: y + 8, h: 16, fill: ['#f4f6f8', '#8a96a4'], shadow: false });
  doc.add(`<rect x="${x}" y="${y + h - 3}" width="${w}" height="3" fill="#f4f6f8"/>`);
}

module.exports = rooms;
