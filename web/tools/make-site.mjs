// Writes the page around the web build's program into the site folder:
//   node make-site.mjs SHELL_DIR SITE_DIR
// copies the page, its script and the manifest, draws the icons, and stamps the service worker
// and loader with the program's version (a hash of its files) and sizes.

import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { drawIcon } from './icon.mjs';

const [shell, site] = process.argv.slice(2);
if (!shell || !site) {
    console.error('usage: node make-site.mjs SHELL_DIR SITE_DIR');
    process.exit(2);
}

const program = ['korvane.js', 'korvane.wasm', 'korvane.data'];
const hash = createHash('sha256');
const sizes = {};
for (const name of program) {
    const bytes = readFileSync(join(site, name));
    hash.update(bytes);
    sizes[name] = bytes.length;
}
const version = hash.digest('hex').slice(0, 16);

const icons = [
    ['icon-192.png', 192, false],
    ['icon-512.png', 512, false],
    ['icon-maskable-512.png', 512, true],
    ['apple-touch-icon.png', 180, true],
];
for (const [name, size, maskable] of icons) writeFileSync(join(site, name), drawIcon(size, maskable));

for (const name of ['index.html', 'style.css', 'manifest.webmanifest'])
    copyFileSync(join(shell, name), join(site, name));

const stamp = (text) =>
    text.replaceAll('@VERSION@', version).replaceAll('@SIZES@', JSON.stringify(sizes));
writeFileSync(join(site, 'loader.js'), stamp(readFileSync(join(shell, 'loader.js'), 'utf8')));
writeFileSync(join(site, 'sw.js'), stamp(readFileSync(join(shell, 'sw.js'), 'utf8')));

const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log(`site ${site}: version ${version}, program ${(total / 1048576).toFixed(2)} MB`);
