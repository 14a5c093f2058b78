// The web build's figures (not a test: nothing here passes or fails on speed):
//   node tests/web/bench.mjs [--json] [--cpu-throttle N] [--frames-only] [--phone-only] [--site DIR]
// sizes of the program's files (raw and gzip), the time from navigation to the first frame of the
// battle scene in headless Chromium, and the frame cost with 10 and 200 units (?bench=N), in a
// 540 x 960 page at ratio 1 (the desktop bench_render's window) and a 360 x 640 phone at ratio 2:
// the frame's own work (workMs, the mean and median frame's) and, from as many frames again with
// the frame profile on, where it goes by part (simulation, animation, interface layout and drawing, scene submission, GL
// calls, the page's own work, and the rest).
//
// --cpu-throttle N slows the page's processor N times (Chromium's CPU throttling, standing in for
// a phone: 4 a mid-range one, 6 a low-end one); --frames-only skips the start-up runs,
// --phone-only the 540 x 960 page;
// --site DIR measures another build's site folder (default build/web).

import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer } from '../../web/tools/serve.mjs';
import { freshProfile, launch, removeProfile, SITE, waitFor } from './harness.mjs';

const args = process.argv.slice(2);
const option = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : undefined;
};
const json = args.includes('--json');
const framesOnly = args.includes('--frames-only');
const phoneOnly = args.includes('--phone-only');
const cpuThrottle = Number(option('--cpu-throttle') || 1);
if (!(cpuThrottle >= 1)) {
    console.error('bench.mjs: --cpu-throttle needs a rate of 1 or more');
    process.exit(2);
}
const site = option('--site') ? resolve(option('--site')) : SITE;
const report = { cpuThrottle, sizes: {}, firstFrameMs: [], frames: [], startup: [] };

let rawTotal = 0, gzipTotal = 0;
for (const name of ['korvane.js', 'korvane.wasm', 'korvane.data']) {
    const bytes = readFileSync(join(site, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    report.sizes[name] = { raw: bytes.length, gzip };
    rawTotal += bytes.length;
    gzipTotal += gzip;
}
report.sizes.total = { raw: rawTotal, gzip: gzipTotal };

const server = await startServer(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = freshProfile();
const browser = await launch(profile);
const open = async (viewport, address) => {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport(viewport);
    if (cpuThrottle > 1) {
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuThrottle });
    }
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    return page;
};
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktopSized = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

report.battleFrameMs = [];
for (let run = 0; run < (framesOnly ? 0 : 3); run++) {
    const page = await open(phone, url);
    // The first frame is the game's own loading screen; the battle's comes once it is assembled.
    await page.waitForFunction(() => {
        const s = window.Module && Module.korvane && Module.korvane.status && Module.korvane.status();
        if (s && s.game && s.game.mainMenu !== undefined && !Module.korvane.battleAtMs)
            Module.korvane.battleAtMs = performance.now();
        return !!(s && Module.korvane.battleAtMs);
    }, { polling: 'raf', timeout: 60000 * cpuThrottle });
    report.firstFrameMs.push(await page.evaluate(() => Module.korvane.firstFrameMs));
    report.battleFrameMs.push(await page.evaluate(() => Module.korvane.battleAtMs));
    report.startup.push(await page.evaluate(() => Module.korvane.status().startup));
    await page.close();
}
const pages = [['540x960@1', desktopSized], ['360x640@2', phone]].slice(phoneOnly ? 1 : 0);
for (const [label, viewport] of pages) {
    for (const units of [10, 200]) {
        const page = await open(viewport, `${url}?bench=${units}`);
        const s = await waitFor(page, `bench ${units}`, (t) => t.game && t.game.bench && t.game.bench.done,
                                180000 * cpuThrottle);
        const b = s.game.bench;
        const frame = { page: label, canvas: `${s.canvas.width}x${s.canvas.height}`, units,
                        workMs: b.workMs, workMsMedian: b.workMsMedian, intervalMs: b.intervalMs,
                        drawCalls: b.drawCalls };
        if (b.profile) {  // a build without the profile measures only the plain frames
            const named = Object.values(b.profile).reduce((sum, ms) => sum + ms, 0);
            frame.profile = { ...b.profile, rest: Math.max(0, b.profiledWorkMs - named) };
            frame.profiledWorkMs = b.profiledWorkMs;
        }
        report.frames.push(frame);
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
    if (!framesOnly) {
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
    }
    console.log(`CPU throttling x${cpuThrottle}`);
    // workMs is the mean frame's work, "median" the median frame's (steadier on a busy machine).
    console.log('page        canvas     units  work ms   median  frame interval ms  draw calls');
    const fixed = (v, width) => (v === undefined ? '-' : v.toFixed(2)).padStart(width);
    for (const f of report.frames)
        console.log(`${f.page.padEnd(11)} ${f.canvas.padEnd(10)} ${String(f.units).padStart(5)}  ${fixed(f.workMs, 7)}  ${fixed(f.workMsMedian, 7)}  ${f.intervalMs.toFixed(2).padStart(17)}  ${f.drawCalls.toFixed(1).padStart(10)}`);
    // Where the work goes (ms a frame, means of the profiled frames; "rest" is what no part claims).
    const parts = Object.keys(report.frames[0].profile || {});
    if (parts.length > 0) console.log(`${'profile (ms)'.padEnd(22)} ${report.frames.map((f) => `${f.page}/${f.units}`.padStart(13)).join(' ')}`);
    for (const part of parts)
        console.log(`  ${part.padEnd(20)} ${report.frames.map((f) => f.profile[part].toFixed(3).padStart(13)).join(' ')}`);
    if (parts.length > 0) console.log(`  ${'(profiled work)'.padEnd(20)} ${report.frames.map((f) => f.profiledWorkMs.toFixed(3).padStart(13)).join(' ')}`);
}
