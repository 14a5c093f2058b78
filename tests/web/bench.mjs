// The web build's figures (not a test: nothing here passes or fails on speed):
//   node tests/web/bench.mjs [--json]
// sizes of the program's files (raw and gzip), the time from navigation to the first frame of the
// battle scene in headless Chromium, and the frame cost with 10 and 200 units (?bench=N), in a
// 540 x 960 page at ratio 1 (the desktop bench_render's window) and a 360 x 640 phone at ratio 2.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { freshProfile, launch, removeProfile, serveSite, SITE, waitFor } from './harness.mjs';

const json = process.argv.includes('--json');
const report = { sizes: {}, firstFrameMs: [], frames: [], startup: [] };

let rawTotal = 0, gzipTotal = 0;
for (const name of ['korvane.js', 'korvane.wasm', 'korvane.data']) {
    const bytes = readFileSync(join(SITE, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    report.sizes[name] = { raw: bytes.length, gzip };
    rawTotal += bytes.length;
    gzipTotal += gzip;
}
report.sizes.total = { raw: rawTotal, gzip: gzipTotal };

const { server, url } = await serveSite();
const profile = freshProfile();
const browser = await launch(profile);
const open = async (viewport, address) => {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport(viewport);
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    return page;
};
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktopSized = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

report.battleFrameMs = [];
for (let run = 0; run < 3; run++) {
    const page = await open(phone, url);
    // The first frame is the game's own loading screen; the battle's comes once it is assembled.
    await page.waitForFunction(() => {
        const s = window.Module && Module.korvane && Module.korvane.status && Module.korvane.status();
        if (s && s.game && s.game.mainMenu !== undefined && !Module.korvane.battleAtMs)
            Module.korvane.battleAtMs = performance.now();
        return !!(s && Module.korvane.battleAtMs);
    }, { polling: 'raf', timeout: 60000 });
    report.firstFrameMs.push(await page.evaluate(() => Module.korvane.firstFrameMs));
    report.battleFrameMs.push(await page.evaluate(() => Module.korvane.battleAtMs));
    report.startup.push(await page.evaluate(() => Module.korvane.status().startup));
    await page.close();
}
for (const [label, viewport] of [['540x960@1', desktopSized], ['360x640@2', phone]]) {
    for (const units of [10, 200]) {
        const page = await open(viewport, `${url}?bench=${units}`);
        const s = await waitFor(page, `bench ${units}`, (t) => t.game && t.game.bench && t.game.bench.done, 180000);
        report.frames.push({ page: label, canvas: `${s.canvas.width}x${s.canvas.height}`, units,
                             workMs: s.game.bench.workMs, intervalMs: s.game.bench.intervalMs,
                             drawCalls: s.game.bench.drawCalls });
        await page.close();
    }
}
await browser.close();
server.close();
removeProfile(profile);

if (json) {
    console.log(JSON.stringify(report));
} else {
    const kb = (n) => (n / 1024).toFixed(0).padStart(6) + ' KB';
    for (const [name, s] of Object.entries(report.sizes))
        console.log(`${name.padEnd(14)} raw ${kb(s.raw)}   gzip ${kb(s.gzip)}`);
    const sorted = [...report.firstFrameMs].sort((a, b) => a - b);
    console.log(`navigation to first frame (loading screen): ${sorted.map((v) => v.toFixed(0)).join(', ')} ms (median ${sorted[1].toFixed(0)})`);
    const battle = [...report.battleFrameMs].sort((a, b) => a - b);
    console.log(`navigation to first battle frame: ${battle.map((v) => v.toFixed(0)).join(', ')} ms (median ${battle[1].toFixed(0)})`);
    // The program's own start-up moments, in ms since the navigation (median of the runs).
    console.log('start-up phase (ms since navigation, median)');
    const phases = [...new Set(report.startup.flat().map((m) => m.phase))];
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const rows = phases.map((phase) => [phase, median(report.startup.map(
        (run) => (run.find((m) => m.phase === phase) || { ms: NaN }).ms))]);
    rows.sort((a, b) => a[1] - b[1]);
    for (const [phase, ms] of rows) console.log(`  ${phase.padEnd(40)} ${ms.toFixed(0).padStart(6)}`);
    console.log('page        canvas     units  work ms  frame interval ms  draw calls');
    for (const f of report.frames)
        console.log(`${f.page.padEnd(11)} ${f.canvas.padEnd(10)} ${String(f.units).padStart(5)}  ${f.workMs.toFixed(2).padStart(7)}  ${f.intervalMs.toFixed(2).padStart(17)}  ${f.drawCalls.toFixed(1).padStart(10)}`);
}
