// The site's icon (favicon.ico), made from the project's own picture of
// Brightfold (docs/brightfold.png): the middle of the wall, scaled down by
// averaging, as PNG images of 16 and 32 pixels inside an ICO file.
import fs from 'node:fs';
import zlib from 'node:zlib';

import { decodePng } from '../../testkit/web/png.mjs';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGB PNG of pixel(x, y) -> [r, g, b].
export function encodePng(width, height, pixel) {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const [r, g, b] = pixel(x, y);
      rows.set([r, g, b], y * (width * 3 + 1) + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The square [left, top, side] of the picture averaged down to size pixels.
function scaled(image, [left, top, side], size) {
  const cell = side / size;
  return (x, y) => {
    const sum = [0, 0, 0];
    let n = 0;
    for (let v = Math.floor(top + y * cell); v < Math.floor(top + (y + 1) * cell); v++) {
      for (let u = Math.floor(left + x * cell); u < Math.floor(left + (x + 1) * cell); u++) {
        const p = image.pixel(u, v);
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
        n++;
      }
    }
    return sum.map((s) => Math.round(s / n));
  };
}

export function makeIcon(picture) {
  const image = decodePng(fs.readFileSync(picture));
  // A few bricks from the middle of the wall.
  const side = Math.floor(Math.min(image.width, image.height) / 4);
  const square = [Math.floor(image.width / 2 - side / 2), Math.floor(image.height / 2 - side / 2), side];
  const images = [16, 32].map((size) => ({ size, png: encodePng(size, size, scaled(image, square, size)) }));
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);  // an icon
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, png }, i) => {
    const entry = 6 + 16 * i;
    header.writeUInt8(size, entry);
    header.writeUInt8(size, entry + 1);
    header.writeUInt16LE(1, entry + 4);   // planes
    header.writeUInt16LE(24, entry + 6);  // bits per pixel
    header.writeUInt32LE(png.length, entry + 8);
    header.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...images.map((i) => i.png)]);
}
