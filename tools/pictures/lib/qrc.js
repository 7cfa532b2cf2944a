'use strict';
// resources/pictures.qrc: every generated PNG under prefix "/", aliased by its
// path below resources/ so the program loads ":/pictures/rooms/room00.png".

const fs = require('fs');
const path = require('path');

function write(root, files) {
  const lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">'];
  for (const f of files) lines.push(`    <file alias="${f}">${f}</file>`);
  lines.push('</qresource>', '</RCC>', '');
  fs.writeFileSync(path.join(root, 'resources', 'pictures.qrc'), lines.join('\n'));
}

module.exports = { write };
