// The browser tests of the web build (./test --web): the site in headless Chromium, a 360 x 640
// portrait phone with touch, played through real taps. The cases run in order on one profile,
// as a player would: load, open a second tab, start, place where the tutorial points, look, hide,
// play the level out, reload, restart, start offline, turn sideways. Then the phones and tablets
// of today: the main menu, the shop, a battle and the victory screen (each opened by the page's
// ?panel=NAME) at every shape of SHAPES, a battle at a pixel ratio of 3 and a battle turned
// sideways and back.
//
//   node tests/web/run.mjs [--pictures DIR] [--shapes]
// Pictures of the loading page, the game's loading screen, the main menu, the battle, the sideways
// phone and each screen at each shape (menu-412x915.png, ...) go to DIR (build/web-test unless
// given). With --shapes, only the cases of the shapes run.

import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
    boxContrast, decodePng, distinctColours, freshProfile, hide, hueFraction, launch, openPhonePage, PHONE,
    pressAt, removeProfile, serveSite, SITE, status, tapAt, toPage, waitFor,
} from './harness.mjs';

const args = process.argv.slice(2);
const pictureAt = args.indexOf('--pictures');
const pictures = pictureAt >= 0 && args[pictureAt + 1] ? args[pictureAt + 1] : join(SITE, '..', 'web-test');
// Only the cases that open their own page (the shapes), on a fresh profile.
const shapesOnly = args.includes('--shapes');
mkdirSync(pictures, { recursive: true });

const { server, url } = await serveSite();
const profile = freshProfile();
let browser = await launch(profile);
let page = await openPhonePage(browser);
const figures = {};
const results = [];
let failed = false;
let reported = 0;
let progress = null;  // the saved counters once a level has been played

// A case `alone` opens its own page: it runs whatever failed before it and stops none after it.
async function test(name, body, { alone = false } = {}) {
    if (shapesOnly && !alone) return;
    if (failed && !alone) {
        results.push(`SKIP  ${name} (an earlier case failed)`);
        return;
    }
    const started = Date.now();
    try {
        await body();
        results.push(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
        failed = failed || !alone;
        results.push(`FAIL  ${name}\n      ${e.message}`);
        const tail = page.log.slice(-15).join('\n        ');
        if (tail) results.push(`      last page log lines:\n        ${tail}`);
    }
    for (const line of results.slice(reported)) console.log(line);
    reported = results.length;
}

function check(condition, message) {
    if (!condition) throw new Error(message);
}

async function picture(name) {
    const png = await page.screenshot({ type: 'png' });
    writeFileSync(join(pictures, name), png);
    return decodePng(png);
}

// Picture pixels of an engine screen point (the screenshot is CSS pixels times the ratio).
function inPicture(s, point, ratio = 2) {
    const p = toPage(s, point);
    return { x: p.x * ratio, y: p.y * ratio };
}

const onCanvas = (s, p) => p && p.x >= 0 && p.y >= 0 && p.x < s.canvas.width && p.y < s.canvas.height;

await test('the loading page shows its progress bar, then the game its loading screen and its main menu', async () => {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const loading = await page.evaluate(() => ({
        shown: !document.getElementById('loading').hidden,
        bar: !!document.querySelector('#loading .bar #bar-fill'),
    }));
    check(loading.shown && loading.bar, 'no loading page with a progress bar');
    await picture('loading.png');
    // Then the game's own loading screen, as on the desktop, over the battle it brings in.
    await waitFor(page, "the game's loading screen", (t) => t.game && t.game.loading === true);
    await page.evaluate(() => Module.korvane.hold(true));
    await waitFor(page, 'held', (t) => t.held);
    await picture('loader.png');
    await page.evaluate(() => Module.korvane.hold(false));
    const s = await waitFor(page, 'main menu', (s) => s.game && s.game.mainMenu && s.game.startButton &&
                                                   s.game.loading === false);
    check(s.storage.loaded, 'saved data was not loaded from IndexedDB');
    check(s.canvas.width === 720 && s.canvas.height === 1280,
          `canvas ${s.canvas.width}x${s.canvas.height}, expected 720x1280 at ratio 2`);
    const hidden = await page.evaluate(() => document.getElementById('loading').hidden);
    check(hidden, 'the loading page stays over the game');
    figures.firstFrameMs = await page.evaluate(() => Module.korvane.firstFrameMs);
    // The main menu slides in: picture it once it has settled.
    await waitFor(page, 'menu settled', (t) => t.time > s.time + 0.5);
    await page.evaluate(() => Module.korvane.hold(true));
    await waitFor(page, 'held', (t) => t.held);
    await picture('menu.png');
    await page.evaluate(() => Module.korvane.hold(false));
});

await test('a second tab of the game says the game is open in another tab', async () => {
    const second = await browser.newPage();
    try {
        await second.goto(url, { waitUntil: 'domcontentloaded' });
        await second.waitForSelector('#failure:not([hidden])', { timeout: 10000 });
        const title = await second.$eval('#failure-title', (e) => e.textContent);
        check(title === 'Korvane is open in another tab', `the second tab says "${title}"`);
        check(!(await second.evaluate(() => !!window.Module)), 'the second tab started the game too');
    } finally {
        await second.close();
    }
    await page.bringToFront();
    await waitFor(page, 'the first tab plays on', (t) => t.game && t.game.mainMenu && !t.paused, 5000);
});

await test('a tap on Start begins the battle', async () => {
    // A fresh profile's first start offers the day's gift over Start: claim it as a player would.
    const offered = await status(page);
    const claim = offered.game.labels.find((l) => l.screen === 'DailyGiftPanel' && l.path === 'ClaimButton/Label');
    if (claim) {
        await tapAt(page, offered, { x: (claim.x0 + claim.x1) / 2, y: (claim.y0 + claim.y1) / 2 });
        await waitFor(page, 'the gift claimed', (t) => !t.game.labels.some((l) => l.screen === 'DailyGiftPanel'));
    }
    const s = await status(page);
    await tapAt(page, s, s.game.startButton);
    await waitFor(page, 'battle', (t) => t.game.mainMenu === false && !t.game.levelFinished);
});

// Plays as a player of a fresh profile does: taps wherever the game's guide (the tutorial's hand
// and dashed marker, a popup's button) asks, until `until(status)` holds. `onTap(status)` sees the
// status each tap was made from.
async function follow(what, until, timeoutMs = 60000, onTap = () => {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const s = await status(page);
        if (s && until(s)) return s;
        if (page.errors.length) throw new Error(`${what}: page error: ${page.errors.join('; ')}`);
        if (Date.now() > end)
            throw new Error(`${what}: not reached in ${timeoutMs} ms; last status ${JSON.stringify(s)}`);
        const tap = s && s.game && s.game.guide && s.game.guide.tap;
        if (tap && s.game.guide.hold) {
            // A guided placement: the finger stays down (one unit a frame) until it is done.
            onTap(s);
            const lift = await pressAt(page, s, tap);
            await waitFor(page, `${what}: placed`, (t) => !(t.game && t.game.guide && t.game.guide.hold),
                          30000);
            await lift();
            const lifted = await status(page);
            await waitFor(page, `${what}: lift seen`, (t) => t.frames > lifted.frames + 3, 5000);
        } else if (tap) {
            onTap(s);
            await tapAt(page, s, tap);
            // The game sees the tap in its next frames; ask again only after them and a moment a
            // player would take, so one request gets one tap.
            await waitFor(page, `${what}: tap seen`, (t) => t.frames > s.frames + 3, 5000);
            await new Promise((r) => setTimeout(r, 800));
        } else {
            await new Promise((r) => setTimeout(r, 100));
        }
    }
}

await test('a touch on placeable ground places a unit and the energy falls', async () => {
    // A fresh profile starts in the guided first level: the touch goes where the tutorial points.
    await waitFor(page, 'selection bar', (t) => t.game.unitButtons && t.game.unitButtons.length === 3);
    let before = null;
    const after = await follow('a guided placement', (t) => t.game.playerUnits >= 1, 60000,
                               (s) => { before = s; });
    check(before && before.game.playerUnits === 0, 'units on the field before any touch');
    check(after.game.energy < before.game.energy,
          `energy ${before.game.energy} before the touch, ${after.game.energy} after`);
});

await test('the canvas shows the field and both teams', async () => {
    // Through the rest of the guided placements, then the first wave walks up to the fighters.
    await follow('the guided placements', (t) => t.game.playerUnits >= 3 && !t.game.guide.tap &&
                                               !t.game.guide.wait, 90000);
    await waitFor(page, 'both teams on screen',
                  (t) => onCanvas(t, t.game.playerAt) && onCanvas(t, t.game.enemyAt) &&
                         t.game.enemyAt.y < t.canvas.height * 0.8, 60000);
    await page.evaluate(() => Module.korvane.hold(true));
    const s = await waitFor(page, 'held', (t) => t.held);
    const shot = await picture('battle.png');
    await page.evaluate(() => Module.korvane.hold(false));
    check(shot.width === 720 && shot.height === 1280, `picture ${shot.width}x${shot.height}`);
    check(distinctColours(shot) > 200, 'a blank picture');
    const ground = hueFraction(shot, inPicture(s, s.game.groundEdge), 12, 70, 160);
    // The best of several fighters: the wave's mark or a shot may lie over any one of them.
    const fighters = s.game.fightersAt.length ? s.game.fightersAt : [s.game.playerAt];
    const blue = Math.max(...fighters.filter((p) => onCanvas(s, p))
                                     .map((p) => hueFraction(shot, inPicture(s, p), 8, 195, 250)));
    const red = hueFraction(shot, inPicture(s, s.game.enemyAt), 8, 340, 20);
    figures.pixels = { ground, blue, red };
    check(ground > 0.8, `placeable ground: ${(ground * 100).toFixed(0)} % green`);
    check(blue > 0.15, `a player unit: ${(blue * 100).toFixed(0)} % blue`);
    check(red > 0.15, `an enemy unit: ${(red * 100).toFixed(0)} % red`);
});

await test('hiding the page pauses the game and tells it of the focus loss', async () => {
    const before = await status(page);
    check(!before.paused && before.focused, 'paused or unfocused before hiding');
    const other = await hide(browser);
    const hiddenAt = await waitFor(page, 'hidden', (t) => t.hidden && t.paused && !t.focused, 5000);
    await new Promise((r) => setTimeout(r, 1500));
    const later = await status(page);
    check(later.time === hiddenAt.time && later.frames === hiddenAt.frames,
          `the game ran while hidden: ${hiddenAt.time} s -> ${later.time} s`);
    await other.close();
    await page.bringToFront();
    const back = await waitFor(page, 'visible', (t) => !t.hidden && t.frames > later.frames + 2, 5000);
    check(back.focused, 'focus not given back');
    // The hidden time does not count as game time.
    check(back.time - later.time < 1.0, `the battle jumped ${back.time - later.time} s ahead`);
});

await test('progress survives a reload and a browser restart', async () => {
    // The guided level plays out (won or lost, its end is saved progress).
    const played = (t) => t.game.saved.TotalLevelsCompleted + t.game.saved.TotalLevelsLost;
    const lost = await follow('the level ends', (t) => played(t) >= 1, 120000);
    // Leaving the page saves, and every save reaches IndexedDB.
    const other = await hide(browser);
    const flushed = await waitFor(page, 'saved', (t) => !t.focused && t.storage.flushed > lost.storage.flushed &&
                                                      !t.storage.unflushed, 10000);
    const saved = JSON.stringify(flushed.game.saved);
    await other.close();
    await page.bringToFront();
    await page.reload({ waitUntil: 'domcontentloaded' });
    let s = await waitFor(page, 'reloaded', (t) => t.game && t.game.mainMenu && t.game.saved);
    check(JSON.stringify(s.game.saved) === saved, `after a reload ${JSON.stringify(s.game.saved)}, before ${saved}`);
    await browser.close();
    browser = await launch(profile);
    page = await openPhonePage(browser);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    s = await waitFor(page, 'restarted', (t) => t.game && t.game.mainMenu);
    check(JSON.stringify(s.game.saved) === saved, `after a restart ${JSON.stringify(s.game.saved)}, before ${saved}`);
    progress = saved;
    const warnings = page.log.filter((line) => line.includes('[Storage] could not'));
    check(warnings.length === 0, `storage warnings: ${warnings.join('; ')}`);
});

await test('once loaded, the game starts without a network', async () => {
    // The service worker has cached the whole site by the time it controls the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    await page.setOfflineMode(true);
    try {
        await page.reload({ waitUntil: 'domcontentloaded' });
        const s = await waitFor(page, 'offline start', (t) => t.game && t.game.mainMenu && t.frames > 0);
        check(JSON.stringify(s.game.saved) === progress, 'offline, the saved progress is missing');
    } finally {
        await page.setOfflineMode(false);
    }
});

await test('a phone turned sideways shows the whole game letterboxed', async () => {
    await page.setViewport({ ...PHONE, width: 640, height: 360 });
    const s = await waitFor(page, 'refitted', (t) => t.canvas.cssHeight === 360, 5000);
    check(Math.abs(s.canvas.cssWidth - 270) < 0.5 && Math.abs(s.canvas.left - 185) < 0.5 && s.canvas.top === 0,
          `canvas ${s.canvas.cssWidth}x${s.canvas.cssHeight} at ${s.canvas.left},${s.canvas.top}`);
    check(s.canvas.width === 540 && s.canvas.height === 720, `buffer ${s.canvas.width}x${s.canvas.height}`);
    await waitFor(page, 'drawn at the new size', (t) => t.frames > s.frames + 2, 5000);
    await picture('landscape.png');
    await page.setViewport(PHONE);
    await waitFor(page, 'portrait again', (t) => t.canvas.cssWidth === 360 && t.canvas.left === 0, 5000);
});

// Phones and tablets people carry, portrait and one turned sideways (CSS pixels).
const SHAPES = [[390, 844], [412, 915], [430, 932], [768, 1024], [915, 412]];

// Opens `panel` on a fresh page load in a portrait phone, once the loading screen has gone.
async function openPanel(panel) {
    await page.setViewport({ ...PHONE, width: 412, height: 915 });
    await page.goto(`${url}?panel=${panel}`, { waitUntil: 'domcontentloaded' });
    const s = await waitFor(page, `${panel} opened`, (t) => t.game && t.game.panel === panel &&
                                                         t.game.loading === false);
    return waitFor(page, `${panel} settled`, (t) => t.time > s.time + 1.2);
}

// Turns the page to `width` x `height` at `ratio`; waits until the canvas has refitted and the
// screen has settled at the new shape.
async function reshape(width, height, ratio = 2) {
    await page.setViewport({ ...PHONE, width, height, deviceScaleFactor: ratio,
                             isLandscape: width > height });
    const fits = (c) => c.left + c.cssWidth <= width + 0.5 && c.top + c.cssHeight <= height + 0.5 &&
                        (Math.abs(c.cssWidth - width) < 1 || Math.abs(c.cssHeight - height) < 1);
    const s = await waitFor(page, `refitted to ${width}x${height}`, (t) => fits(t.canvas), 5000);
    return waitFor(page, `settled at ${width}x${height}`, (t) => t.time > s.time + 0.6, 10000);
}

// What is wrong at this shape: the canvas off the page, labels (of `screens`, the canvas's
// children, or all) off the canvas, and of `named`
// (each a function of the status giving a label box or null) one missing or not standing out in
// the picture. Each problem is one line naming the shape and the label.
function problemsAt(shape, s, shot, ratio, named, screens = null) {
    const c = s.canvas, problems = [];
    const [width, height] = shape;
    if (c.left < -0.5 || c.top < -0.5 || c.left + c.cssWidth > width + 0.5 || c.top + c.cssHeight > height + 0.5)
        problems.push(`canvas ${c.cssWidth}x${c.cssHeight} at ${c.left},${c.top} leaves the page`);
    const longCss = Math.max(c.cssWidth, c.cssHeight) * ratio;
    const longBuffer = Math.max(c.width, c.height);
    if (Math.abs(longBuffer - Math.min(longCss, 2560)) > 2)
        problems.push(`buffer ${c.width}x${c.height} for ${c.cssWidth}x${c.cssHeight} CSS px at ratio ${ratio}`);
    const inside = (b) => b.x0 >= -0.5 && b.y0 >= -0.5 && b.x1 <= c.width + 0.5 && b.y1 <= c.height + 0.5;
    for (const label of s.game.labels)
        if ((!screens || screens.includes(label.screen)) && !inside(label))
            problems.push(`${label.path} "${label.text}" leaves the canvas ` +
                          `(${label.x0.toFixed(0)}..${label.x1.toFixed(0)} x ${label.y0.toFixed(0)}..${label.y1.toFixed(0)} ` +
                          `of ${c.width}x${c.height})`);
    for (const [what, pick] of Object.entries(named)) {
        const box = pick(s);
        if (!box) {
            problems.push(`${what}: not shown`);
            continue;
        }
        const a = inPicture(s, { x: box.x0, y: box.y1 }, ratio), b = inPicture(s, { x: box.x1, y: box.y0 }, ratio);
        const contrast = boxContrast(shot, { x0: a.x, y0: a.y, x1: b.x, y1: b.y });
        if (contrast < 3) problems.push(`${what} "${box.text}" does not stand out (${contrast.toFixed(2)}:1)`);
    }
    return problems.map((p) => `${shape[0]}x${shape[1]}${ratio === 2 ? '' : '@' + ratio}: ${p}`);
}

const labelAt = (suffix, screen) => (s) =>
    s.game.labels.find((l) => l.path.endsWith(suffix) && (!screen || l.screen === screen)) || null;
const HUD = {
    'energy count': (s) => s.game.hud.energy,
    'level number': (s) => s.game.hud.level,
    'Barricade cost': (s) => s.game.hud.costs && s.game.hud.costs[0],
    'Melee cost': (s) => s.game.hud.costs && s.game.hud.costs[1],
    'Ranged cost': (s) => s.game.hud.costs && s.game.hud.costs[2],
};
const SCREENS = [
    { panel: 'main-menu', file: 'menu', named: { 'Start label': labelAt('StartButton/Label') } },
    { panel: 'shop', file: 'shop', screens: ['Shop'], named: { 'title': labelAt('SafeArea/Title', 'Shop') } },
    { panel: 'battle', file: 'battle', screens: ['InGameMenu'], named: HUD },
    { panel: 'victory', file: 'victory', screens: ['VictoryPanel'],
      named: { 'title': labelAt('SafeArea/Title', 'VictoryPanel'),
               'Claim label': labelAt('ClaimButton/Label', 'VictoryPanel') } },
];

for (const screen of SCREENS) {
    await test(`${screen.file}: whole and readable at ${SHAPES.map((s) => s.join('x')).join(', ')}`, async () => {
        await openPanel(screen.panel);
        const problems = [];
        for (const shape of SHAPES) {
            await reshape(...shape);
            await page.evaluate(() => Module.korvane.hold(true));
            const s = await waitFor(page, 'held', (t) => t.held);
            const shot = await picture(`${screen.file}-${shape[0]}x${shape[1]}.png`);
            await page.evaluate(() => Module.korvane.hold(false));
            problems.push(...problemsAt(shape, s, shot, 2, screen.named, screen.screens));
        }
        check(problems.length === 0, problems.join('\n      '));
    }, { alone: true });
}

await test('a battle at a pixel ratio of 3, turned sideways and back, goes on with nothing cut', async () => {
    await openPanel('battle');
    const problems = [];
    const look = async (shape, ratio, file) => {
        await reshape(...shape, ratio);
        await page.evaluate(() => Module.korvane.hold(true));
        const s = await waitFor(page, 'held', (t) => t.held);
        const shot = await picture(file);
        await page.evaluate(() => Module.korvane.hold(false));
        problems.push(...problemsAt(shape, s, shot, ratio, HUD, ['InGameMenu']));
        return s;
    };
    const dense = await look([412, 915], 3, 'battle-412x915@3.png');
    const sideways = await look([915, 412], 3, 'battle-turned-sideways.png');
    const back = await look([412, 915], 3, 'battle-turned-back.png');
    for (const [what, s] of [['sideways', sideways], ['back', back]])
        if (s.game.mainMenu !== false || s.game.levelFinished || s.game.result)
            problems.push(`${what}: the battle did not go on (${JSON.stringify({ menu: s.game.mainMenu, finished: s.game.levelFinished })})`);
    if (!(back.time > dense.time + 1)) problems.push(`the game stood still while turning: ${dense.time} s -> ${back.time} s`);
    check(problems.length === 0, problems.join('\n      '));
}, { alone: true });

await browser.close();
server.close();
removeProfile(profile);
console.log(`\nfirst frame (the loading screen) ${figures.firstFrameMs ? figures.firstFrameMs.toFixed(0) : '?'} ms after navigation;` +
            ` pictures in ${pictures}`);
if (figures.pixels)
    console.log(`pixels: ground ${(figures.pixels.ground * 100).toFixed(0)} % green, player ` +
                `${(figures.pixels.blue * 100).toFixed(0)} % blue, enemy ${(figures.pixels.red * 100).toFixed(0)} % red`);
// One line per case (a failure's reason and log lines are further entries).
const cases = results.filter((r) => /^(ok|FAIL|SKIP) /.test(r));
const failures = cases.filter((r) => !r.startsWith('ok')).length;
console.log(failures ? `web tests: ${failures} of ${cases.length} did not pass` : `web tests: all ${cases.length} passed`);
process.exit(failures ? 1 : 0);
