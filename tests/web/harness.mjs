// What the browser tests share: the site served on 127.0.0.1, the system's Chromium driven by
// puppeteer-core in a phone's portrait viewport with touch, the game's status, waits on
// conditions, taps in engine pixels and decoded screenshots.

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import { startServer } from '../../web/tools/serve.mjs';

const ROOT = resolve(new URL('../..', import.meta.url).pathname);
const require = createRequire(join(ROOT, 'build/web-tools/package.json'));
const puppeteer = require('puppeteer-core');

export const SITE = join(ROOT, 'build/web');
export const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function serveSite() {
    const server = await startServer(SITE, { port: 0 });
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function freshProfile() {
    return mkdtempSync(join(tmpdir(), 'korvane-web-test-'));
}

export function removeProfile(dir) {
    rmSync(dir, { recursive: true, force: true });
}

export async function launch(profile) {
    const args = [`--user-data-dir=${profile}`, '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run',
                  '--enable-unsafe-swiftshader'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                              headless: true, args });
}

/// A page in the phone viewport that records the game's log and any page error.
export async function openPhonePage(browser) {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    page.log = [];
    page.errors = [];
    page.on('console', (m) => page.log.push(m.text()));
    page.on('pageerror', (e) => page.errors.push(e.message));
    return page;
}

export function status(page) {
    return page.evaluate(() => (window.Module && Module.korvane && Module.korvane.status)
                                   ? Module.korvane.status() : null);
}

/// Waits until `test(status)` holds, polling the page; fails with the last status seen.
export async function waitFor(page, what, test, timeoutMs = 60000) {
    const until = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
        last = await status(page);
        if (last && test(last)) return last;
        if (page.errors.length) throw new Error(`${what}: page error: ${page.errors.join('; ')}`);
        if (Date.now() > until)
            throw new Error(`${what}: not reached in ${timeoutMs} ms; last status ${JSON.stringify(last)}`);
        await new Promise((r) => setTimeout(r, 100));
    }
}

/// An engine screen point (pixels, origin bottom-left) in the page's CSS pixels.
export function toPage(s, point) {
    const c = s.canvas;
    return { x: c.left + (point.x * c.cssWidth) / c.width,
             y: c.top + ((c.height - point.y) * c.cssHeight) / c.height };
}

export async function tapAt(page, s, point) {
    const p = toPage(s, point);
    await page.touchscreen.tap(p.x, p.y);
}

/// Puts a finger down at an engine screen point and keeps it there; returns what lifts it.
export async function pressAt(page, s, point) {
    const p = toPage(s, point);
    await page.touchscreen.touchStart(p.x, p.y);
    return () => page.touchscreen.touchEnd();
}

// A PNG screenshot decoded to RGB(A) rows (8-bit, the only kind Chromium writes).
export function decodePng(buffer) {
    let at = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (at < buffer.length) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('ascii', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0) throw new Error('PNG: only 8-bit, non-interlaced');
            channels = { 2: 3, 6: 4 }[body[9]];
            if (!channels) throw new Error('PNG: colour type ' + body[9]);
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            pixels[y * stride + x] = (line[x] + predictor) & 0xff;
        }
    }
    return { width, height, channels, pixels };
}

function hueOf(r, g, b) {
    const max = Math.max(r, g, b), min = Math.min(r, g, b);
    if (max - min < 24 || max < 40) return null;  // grey or dark: no hue to speak of
    let h;
    if (max === r) h = ((g - b) / (max - min)) % 6;
    else if (max === g) h = (b - r) / (max - min) + 2;
    else h = (r - g) / (max - min) + 4;
    return (h * 60 + 360) % 360;
}

/// The share of pixels in a square of `half` picture pixels around `centre` (picture pixels,
/// top-left origin) whose hue lies in [from, to] degrees (wrapping past 360).
export function hueFraction(picture, centre, half, from, to) {
    let inside = 0, total = 0;
    for (let y = Math.round(centre.y - half); y <= Math.round(centre.y + half); y++) {
        for (let x = Math.round(centre.x - half); x <= Math.round(centre.x + half); x++) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const o = (y * picture.width + x) * picture.channels;
            const h = hueOf(picture.pixels[o], picture.pixels[o + 1], picture.pixels[o + 2]);
            total++;
            if (h !== null && (from <= to ? h >= from && h <= to : h >= from || h <= to)) inside++;
        }
    }
    return total ? inside / total : 0;
}

export function distinctColours(picture) {
    const seen = new Set();
    for (let o = 0; o < picture.pixels.length; o += picture.channels)
        seen.add((picture.pixels[o] << 16) | (picture.pixels[o + 1] << 8) | picture.pixels[o + 2]);
    return seen.size;
}

/// Hides the page for real (another tab in front: the browser stops its animation frames).
export async function hide(browser) {
    const other = await browser.newPage();
    await other.bringToFront();
    return other;
}

function luminance(r, g, b) {
    const channel = (v) => {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

/// How a box of the picture (picture pixels, top-left origin) stands out as text: the WCAG ratio of
/// its lightest fiftieth of pixels against its darkest fiftieth (1 for a plain patch; ink on its
/// outline, plate or card gives 4.5 and more).
export function boxContrast(picture, box) {
    const values = [];
    for (let y = Math.max(0, Math.round(box.y0)); y < Math.min(picture.height, Math.round(box.y1)); y++)
        for (let x = Math.max(0, Math.round(box.x0)); x < Math.min(picture.width, Math.round(box.x1)); x++) {
            const o = (y * picture.width + x) * picture.channels;
            values.push(luminance(picture.pixels[o], picture.pixels[o + 1], picture.pixels[o + 2]));
        }
    if (values.length < 16) return 1;
    values.sort((a, b) => a - b);
    const dark = values[Math.floor(values.length * 0.02)], light = values[Math.floor(values.length * 0.98)];
    return (light + 0.05) / (dark + 0.05);
}
