// Makes report.html in a balance folder from its summary.json and levels.jsonl: Vega-Lite charts
// rendered to inline SVG here, so the page opens offline in any browser with no script at all.
//
//   node scripts/balance/report.mjs DIR
// The charting packages come from build/balance-tools (scripts/install-deps --balance), or from
// the folder KORVANE_BALANCE_TOOLS names.

import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const ROOT = resolve(new URL('../..', import.meta.url).pathname);
const TOOLS = process.env.KORVANE_BALANCE_TOOLS || join(ROOT, 'build', 'balance-tools');

async function load(name) {
    const dir = join(TOOLS, 'node_modules', name);
    let manifest;
    try {
        manifest = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
    } catch {
        throw new Error(`${name} is not installed in ${TOOLS} (run scripts/install-deps --balance)`);
    }
    const entry = manifest.exports?.['.']?.default ?? manifest.module ?? manifest.main;
    return import(pathToFileURL(join(dir, entry)).href);
}

const folder = process.argv[2];
if (!folder) {
    console.error('usage: node scripts/balance/report.mjs DIR');
    process.exit(2);
}
const vega = await load('vega');
const vl = await load('vega-lite');

const summary = JSON.parse(readFileSync(join(folder, 'summary.json'), 'utf8'));
const levels = summary.levels;
const band = summary.targets.win_rate;

const WIDTH = 700;
const HEIGHT = 220;
const base = { $schema: 'https://vega.github.io/schema/vega-lite/v6.json', width: WIDTH, height: HEIGHT };
const levelAxis = { field: 'level', type: 'quantitative', title: 'level' };

// Rows of one series per key of an object field, for charts with a colour per key.
function perKey(field, valueName) {
    const out = [];
    for (const l of levels)
        for (const [key, value] of Object.entries(l[field] ?? {}))
            out.push({ level: l.level, series: key, [valueName]: value });
    return out;
}

function quartileChart(field, title, priceField, priceTitle, logScale) {
    const values = levels.map((l) => ({
        level: l.level, q1: l[field].q1, median: l[field].median, q3: l[field].q3,
        price: priceField ? l[priceField] : null,
    }));
    const y = { type: 'quantitative', title, ...(logScale ? { scale: { type: 'symlog' } } : {}) };
    const layers = [
        { mark: { type: 'area', opacity: 0.25, color: '#4c78a8' },
          encoding: { x: levelAxis, y: { field: 'q1', ...y }, y2: { field: 'q3' } } },
        { mark: { type: 'line', color: '#4c78a8' },
          encoding: { x: levelAxis, y: { field: 'median', ...y } } },
    ];
    if (priceField)
        layers.push({ mark: { type: 'line', color: '#e45756', strokeDash: [4, 3] },
                      transform: [{ filter: 'datum.price > 0' }],
                      encoding: { x: levelAxis, y: { field: 'price', ...y } } });
    return { ...base, title: `${title}: median and quartiles across seeds` +
                 (priceField ? ` (dashed: ${priceTitle})` : ''),
             data: { values }, layer: layers };
}

const charts = [
    {
        id: 'win-rate',
        plot: {
            ...base,
            title: `Win rate per attempt, 95 % band (target ${band[0] * 100}-${band[1] * 100} % past level ${summary.targets.past_level})`,
            data: { values: levels },
            layer: [
                { mark: { type: 'area', opacity: 0.25, color: '#54a24b' },
                  encoding: { x: levelAxis, y: { field: 'win_rate_low', type: 'quantitative', title: 'win rate', scale: { domain: [0, 1] } }, y2: { field: 'win_rate_high' } } },
                { mark: { type: 'line', point: true, color: '#54a24b' },
                  encoding: { x: levelAxis, y: { field: 'win_rate', type: 'quantitative' } } },
                { data: { values: band.map((y) => ({ y })) },
                  mark: { type: 'rule', strokeDash: [4, 3], color: '#888' },
                  encoding: { y: { field: 'y', type: 'quantitative' } } },
            ],
        },
    },
    {
        id: 'attempts',
        plot: {
            ...base, height: 140,
            title: 'Attempts a level takes: median seed (bars) and upper quartile of retries (line)',
            data: { values: levels },
            layer: [
                { mark: { type: 'bar', color: '#f58518' },
                  encoding: { x: levelAxis, y: { field: 'attempts_median', type: 'quantitative', title: 'attempts' } } },
                { mark: { type: 'line', color: '#72b7b2' },
                  encoding: { x: levelAxis, y: { field: 'retries_q3', type: 'quantitative' } } },
            ],
        },
    },
    { id: 'seconds', plot: quartileChart('game_seconds', 'game seconds per level') },
    { id: 'money', plot: quartileChart('money_after', 'money after the level', 'next_upgrade_price', 'next upgrade', true) },
    { id: 'crystals', plot: quartileChart('crystals_after', 'crystals after the level', 'next_unlock_price', 'next unlock', false) },
    {
        id: 'type-levels',
        plot: { ...base, title: 'Type levels (median seed)', data: { values: perKey('type_levels', 'value') },
                mark: 'line', encoding: { x: levelAxis, y: { field: 'value', type: 'quantitative', title: 'type level' }, color: { field: 'series', type: 'nominal', title: 'type' } } },
    },
    {
        id: 'unit-levels',
        plot: { ...base, title: 'Unit levels (median seed; 0 while locked)', data: { values: perKey('unit_levels', 'value') },
                mark: 'line', encoding: { x: levelAxis, y: { field: 'value', type: 'quantitative', title: 'unit level' }, color: { field: 'series', type: 'nominal', title: 'unit' } } },
    },
    {
        id: 'purchases',
        plot: {
            ...base, title: 'Purchases per seed after each level, by kind',
            data: { values: levels.flatMap((l) => [
                { level: l.level, kind: 'upgrade', value: l.upgrades / l.seeds },
                { level: l.level, kind: 'unlock', value: l.unlocks / l.seeds },
                { level: l.level, kind: 'bomb', value: l.bombs / l.seeds }]) },
            mark: 'bar',
            encoding: { x: levelAxis, y: { field: 'value', type: 'quantitative', stack: 'zero', title: 'per seed' }, color: { field: 'kind', type: 'nominal' } },
        },
    },
    {
        id: 'energy',
        plot: {
            ...base, title: 'Energy placed (median) against the enemies that came (median)',
            data: { values: levels.flatMap((l) => [
                { level: l.level, series: 'energy spent', value: l.energy_spent },
                { level: l.level, series: 'enemies', value: l.enemies }]) },
            mark: 'line',
            encoding: { x: levelAxis, y: { field: 'value', type: 'quantitative', scale: { type: 'symlog' } }, color: { field: 'series', type: 'nominal' } },
        },
    },
];

async function svg(plot) {
    // Vega-Lite compiles to a Vega description, which a headless view renders to SVG.
    const view = new vega.View(vega.parse(vl.compile(plot).spec), { renderer: 'none' });
    return view.toSVG();
}

const escape = (s) => String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const rendered = [];
for (const chart of charts) rendered.push(`<figure id="${chart.id}">${await svg(chart.plot)}</figure>`);

const run = summary.run ?? {};
const facts = [
    `${summary.seeds} seeds`, `${summary.rows} level rows`, `${summary.attempts} attempts`,
    run.wall_seconds ? `${run.wall_seconds.toFixed(0)} s on ${run.jobs} workers` : null,
    run.merged ? `merged from ${run.merged.length} folders` : null,
].filter(Boolean).join(' · ');
const flagRows = summary.flags.map((f) =>
    `<tr><td>${f.level ?? '–'}</td><td>${escape(f.reason)}</td></tr>`).join('\n');
const bought = Object.entries(summary.units_bought).map(([unit, share]) =>
    `<tr><td>${escape(unit)}</td><td>${Math.round(share * 100)} %</td></tr>`).join('\n');

const page = `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Korvane balance report</title>
<style>
body { font: 15px/1.4 system-ui, sans-serif; margin: 24px auto; max-width: 900px; color: #222; }
h1 { font-size: 22px; margin-bottom: 4px; } h2 { font-size: 17px; margin-top: 28px; }
figure { margin: 16px 0; } table { border-collapse: collapse; }
td, th { border-bottom: 1px solid #ddd; padding: 3px 10px; text-align: left; }
.facts { color: #555; }
</style></head><body>
<h1>Korvane balance report</h1>
<p class="facts">${escape(facts)}</p>
${rendered.join('\n')}
<h2>Flagged (${summary.flags.length})</h2>
<table><tr><th>level</th><th>why</th></tr>
${flagRows || '<tr><td colspan="2">nothing flagged</td></tr>'}
</table>
<h2>Units bought by level ${summary.targets.every_unit_by} (share of seeds)</h2>
<table><tr><th>unit</th><th>seeds</th></tr>
${bought}
</table>
</body></html>
`;
writeFileSync(join(folder, 'report.html'), page);
console.error(`report: ${charts.length} charts, ${summary.flags.length} flags`);
