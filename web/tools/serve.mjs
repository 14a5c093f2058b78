// Serves a folder as a static site:
//   node serve.mjs DIR [--host 127.0.0.1] [--port 8080]
// Only files inside DIR are served (no listing, no path out of it); prints the address once
// listening.

import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
};

export function startServer(root, { host = '127.0.0.1', port = 8080 } = {}) {
    const base = resolve(root);
    const server = createServer((request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        } catch {
            response.writeHead(400).end('bad request');
            return;
        }
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        let file = resolve(base, '.' + normalize('/' + path));
        if (file !== base && !file.startsWith(base + sep)) {
            response.writeHead(403).end('forbidden');
            return;
        }
        try {
            if (statSync(file).isDirectory()) file = join(file, 'index.html');
            const size = statSync(file).size;
            response.writeHead(200, {
                'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                'Content-Length': size,
                'Cache-Control': 'no-cache',
            });
            if (request.method === 'HEAD') response.end();
            else createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404).end('not found');
        }
    });
    return new Promise((done, failed) => {
        server.once('error', failed);
        server.listen(port, host, () => done(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [root, ...rest] = process.argv.slice(2);
    let host = '127.0.0.1', port = 8080, bad = !root;
    for (let i = 0; i < rest.length; i += 2) {
        if (rest[i] === '--host' && i + 1 < rest.length) host = rest[i + 1];
        else if (rest[i] === '--port' && i + 1 < rest.length) port = Number(rest[i + 1]);
        else bad = true;
    }
    if (bad || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: ./play --web [--port N] [--host ADDRESS]   (port 0..65535)');
        process.exit(2);
    }
    startServer(root, { host, port }).then((server) => {
        const { port: bound } = server.address();
        console.log(`Korvane is served at http://${host.includes(':') ? `[${host}]` : host}:${bound}/ (Ctrl+C stops)`);
    }, (e) => {
        console.error(`cannot serve on ${host}:${port}: ${e.message}`);
        process.exit(1);
    });
}
