// The game's icon drawn by code: a blue shield with a white sword on the green battlefield under
// an evening sky, as an RGBA PNG of any size. A maskable icon keeps its drawing inside the middle
// 80 %, the part every launcher's mask leaves visible.

import { deflateSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'ascii');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

export function encodePng(width, height, rgba) {
    const rows = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; y++) {
        rows[y * (width * 4 + 1)] = 0;  // no filter
        rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('IDAT', deflateSync(rows, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const SKY_TOP = [38, 52, 92], SKY_LOW = [226, 140, 92], GROUND = [76, 160, 72];
const SHIELD = [52, 104, 214], RIM = [236, 240, 248], SWORD = [250, 250, 250];

// Colour of a point in the unit square (y down), or null outside a rounded icon's corner.
function shade(x, y, maskable) {
    const s = maskable ? 0.8 : 1.0;  // the drawing's share of the icon
    const u = (x - 0.5) / s + 0.5, v = (y - 0.5) / s + 0.5;
    if (!maskable) {
        const r = 0.18, dx = Math.max(Math.abs(x - 0.5) - (0.5 - r), 0), dy = Math.max(Math.abs(y - 0.5) - (0.5 - r), 0);
        if (dx * dx + dy * dy > r * r) return null;
    }
    let colour = y < 0.68 ? mix(SKY_TOP, SKY_LOW, Math.max(0, y / 0.68) ** 1.6) : GROUND;
    // Shield: a rectangle whose lower half narrows to a point.
    const cx = u - 0.5, top = 0.2, bottom = 0.86;
    if (v >= top && v <= bottom) {
        const t = (v - top) / (bottom - top);
        const half = t < 0.45 ? 0.3 : 0.3 * Math.cos(((t - 0.45) / 0.55) * Math.PI / 2);
        const edge = half - Math.abs(cx);
        if (edge > 0) colour = edge < 0.035 || t < 0.03 ? RIM : SHIELD;
    }
    // Sword: blade, guard and grip along the middle.
    const blade = Math.abs(cx) < 0.035 && v > 0.28 && v < 0.66;
    const tip = v >= 0.22 && v <= 0.28 && Math.abs(cx) < 0.035 * (v - 0.22) / 0.06;
    const guard = Math.abs(cx) < 0.13 && v >= 0.66 && v < 0.7;
    const grip = Math.abs(cx) < 0.022 && v >= 0.7 && v < 0.78;
    if (blade || tip || guard || grip) colour = SWORD;
    return colour;
}

export function drawIcon(size, maskable) {
    const rgba = Buffer.alloc(size * size * 4);
    const samples = 4;  // per axis, for smooth edges
    for (let py = 0; py < size; py++) {
        for (let px = 0; px < size; px++) {
            const sum = [0, 0, 0, 0];
            for (let sy = 0; sy < samples; sy++) {
                for (let sx = 0; sx < samples; sx++) {
                    const c = shade((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size, maskable);
                    if (!c) continue;
                    sum[0] += c[0]; sum[1] += c[1]; sum[2] += c[2]; sum[3] += 255;
                }
            }
            const n = samples * samples, covered = sum[3] / 255;
            const o = (py * size + px) * 4;
            rgba[o] = covered ? Math.round(sum[0] / covered) : 0;
            rgba[o + 1] = covered ? Math.round(sum[1] / covered) : 0;
            rgba[o + 2] = covered ? Math.round(sum[2] / covered) : 0;
            rgba[o + 3] = Math.round(sum[3] / n);
        }
    }
    return encodePng(size, size, rgba);
}
