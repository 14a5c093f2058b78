// The balance lab end to end: a 2-seed x 3-level run, the same seeds as two shards merged into
// one folder (the rows must be the same), and its report page opened in headless Chromium.
//
//   node tests/balance/balance.mjs KORVANE [PICTURES]
// The page's picture goes to PICTURES (build/balance-test unless given).

import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const ROOT = resolve(new URL('../..', import.meta.url).pathname);
const korvane = process.argv[2];
const pictures = process.argv[3] || join(ROOT, 'build', 'balance-test');
const work = mkdtempSync(join(tmpdir(), 'korvane-balance-'));
let failures = 0;
let passes = 0;

function check(condition, message) {
    if (condition) {
        ++passes;
    } else {
        ++failures;
        console.log(`FAIL  ${message}`);
    }
}

function balance(...args) {
    const run = spawnSync(korvane, ['--balance', '--jobs', '2', ...args], { encoding: 'utf8' });
    return { status: run.status, stderr: run.stderr };
}

const rows = (dir) => readFileSync(join(dir, 'levels.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));

try {
    // The runner: every seed x level once, in order, with its attempts and balances.
    const whole = join(work, 'whole');
    const played = balance('--seeds', '2', '--levels', '3', '--out', whole);
    check(played.status === 0, `--balance exits 0 (got ${played.status}): ${played.stderr}`);
    const all = rows(whole);
    check(JSON.stringify(all.map((r) => [r.seed, r.level])) === '[[1,1],[1,2],[1,3],[2,1],[2,2],[2,3]]',
          `one row per seed x level: ${JSON.stringify(all.map((r) => [r.seed, r.level]))}`);
    for (const r of all) {
        check(r.outcome === 'victory' && r.attempts === r.retries + 1 && r.attempts >= 1,
              `seed ${r.seed} level ${r.level}: won, attempts = retries + 1`);
        check(r.placed.Barricade + r.placed.Melee + r.placed.Ranged > 0 && r.energy_spent > 0,
              `seed ${r.seed} level ${r.level}: units placed by kind and energy spent`);
        check(r.enemies > 0 && r.killed > 0 && Object.keys(r.type_levels).length === 3,
              `seed ${r.seed} level ${r.level}: enemies, kills and the three type levels`);
    }
    for (const seed of [1, 2]) {
        const own = all.filter((r) => r.seed === seed);
        check(own[1].money_before === own[0].money_after && own[2].money_before === own[1].money_after,
              `seed ${seed}: a level starts with the money the one before ended with`);
    }
    const summary = JSON.parse(readFileSync(join(whole, 'summary.json'), 'utf8'));
    check(summary.seeds === 2 && summary.rows === 6 && summary.levels.length === 3,
          `summary: 2 seeds, 6 rows, 3 levels (got ${summary.seeds}, ${summary.rows}, ${summary.levels.length})`);
    check(summary.levels.every((l) => l.seeds === 2 && l.wins === 2 && l.attempts >= 2),
          'summary: both seeds won every level');
    check(summary.attempts === summary.run.attempts, 'summary: attempts agree with the run');

    // Shards of the same sweep merge into the same rows.
    const a = join(work, 'a');
    const b = join(work, 'b');
    check(balance('--seed-range', '1..1', '--levels', '3', '--out', a).status === 0, 'shard 1..1');
    check(balance('--seed-range', '2..2', '--levels', '3', '--out', b).status === 0, 'shard 2..2');
    const merged = join(work, 'merged');
    const merging = balance('--merge', a, b, '--out', merged);
    check(merging.status === 0, `--merge exits 0: ${merging.stderr}`);
    check(JSON.stringify(rows(merged)) === JSON.stringify(all), 'merged shards give the rows of one run');
    const twice = balance('--merge', a, whole, '--out', join(work, 'twice'));
    check(twice.status === 1 && /seed 1 is in both/.test(twice.stderr),
          `a seed in two folders is refused: ${twice.status} ${twice.stderr}`);

    // The page: every chart drawn, nothing missing, a picture to look at.
    const page = join(whole, 'report.html');
    if (!existsSync(page)) throw new Error(`no report page: ${played.stderr}`);
    const chromiumArgs = ['--headless', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run',
        `--user-data-dir=${join(work, 'chromium')}`];
    if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');
    const chromium = process.env.CHROMIUM || 'chromium';
    const dom = execFileSync(chromium, [...chromiumArgs, '--dump-dom', `file://${page}`],
                             { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const figures = [...dom.matchAll(/<figure id="([a-z-]+)"><svg/g)].map((m) => m[1]);
    check(figures.length === 9, `the page draws 9 charts as SVG (got ${figures.join(', ')})`);
    check(/<h2>Flagged \(\d+\)<\/h2>/.test(dom), 'the page lists the flagged levels');
    mkdirSync(pictures, { recursive: true });
    execFileSync(chromium, [...chromiumArgs, `--screenshot=${join(pictures, 'report.png')}`,
        '--window-size=760,3200', `file://${page}`], { stdio: 'ignore' });
    check(readFileSync(join(pictures, 'report.png')).length > 10000, 'a picture of the page');
} catch (e) {
    check(false, e.message);
} finally {
    rmSync(work, { recursive: true, force: true });
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
