// The loading page: checks for WebGL 2, downloads the program and its data with a progress bar,
// starts it, and steps aside once the game has drawn its first frame.
(function () {
    'use strict';
    const VERSION = '@VERSION@';
    const SIZES = @SIZES@;  // bytes of each program file, written by the build

    const loading = document.getElementById('loading');
    const barFill = document.getElementById('bar-fill');
    const bar = barFill.parentElement;
    const loadingText = document.getElementById('loading-text');

    function fail(title, text) {
        loading.hidden = true;
        document.getElementById('failure-title').textContent = title;
        document.getElementById('failure-text').textContent = text;
        document.getElementById('failure').hidden = false;
    }
    document.getElementById('failure-reload').addEventListener('click', () => location.reload());

    function hasWebGl2() {
        try {
            return !!document.createElement('canvas').getContext('webgl2');
        } catch (e) {
            return false;
        }
    }

    if (!hasWebGl2()) {
        fail('WebGL 2 is needed',
             'Korvane draws its battles with WebGL 2, which this browser does not offer or has ' +
             'turned off. Try a current Chrome, Firefox, Safari or Edge, and check that hardware ' +
             'acceleration is on.');
        return;
    }

    // Offline start needs a secure page (https or this computer); elsewhere the game simply runs.
    if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy:', e));
    }

    const total = Object.values(SIZES).reduce((a, b) => a + b, 0);
    const received = {};
    function showProgress() {
        const got = Object.values(received).reduce((a, b) => a + b, 0);
        const percent = Math.min(100, Math.round((got / total) * 100));
        barFill.style.width = percent + '%';
        bar.setAttribute('aria-valuenow', String(percent));
        loadingText.textContent = 'Loading… ' + percent + ' %';
    }

    // Reads a file as it arrives, so the bar moves with the bytes (sizes are known in advance:
    // a compressing server's Content-Length would not tell them).
    async function download(name) {
        const response = await fetch(name + '?v=' + VERSION);
        if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        const expected = SIZES[name];
        const buffer = new Uint8Array(expected);
        const parts = [];
        let got = 0;
        const reader = response.body.getReader();
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            if (got + value.length <= expected) buffer.set(value, got);
            else parts.push(value);
            got += value.length;
            received[name] = Math.min(got, expected);
            showProgress();
        }
        if (got !== expected) {
            // Another build than the page expects: use what came.
            const whole = new Uint8Array(got);
            whole.set(buffer.subarray(0, Math.min(got, expected)));
            let at = Math.min(got, expected);
            for (const part of parts) {
                whole.set(part, at);
                at += part.length;
            }
            return whole.buffer;
        }
        return buffer.buffer;
    }

    // One tab plays at a time: two would save over each other's progress in the same storage.
    const OPEN_ELSEWHERE = 'open in another tab';
    function claimTab() {
        const name = 'korvane-game';
        if (navigator.locks) {  // secure pages: held until the tab goes, however it goes
            return new Promise((resolve) => navigator.locks.request(name, { ifAvailable: true }, (lock) => {
                resolve(lock !== null);
                return lock ? new Promise(() => {}) : undefined;
            }));
        }
        if (!('BroadcastChannel' in window)) return Promise.resolve(true);
        // Elsewhere the tabs ask each other; the one playing answers.
        const channel = new BroadcastChannel(name);
        return new Promise((resolve) => {
            channel.onmessage = (event) => {
                if (event.data === 'here') resolve(false);
            };
            channel.postMessage('who');
            setTimeout(() => resolve(true), 300);
        }).then((ours) => {
            channel.onmessage = ours ? (event) => event.data === 'who' && channel.postMessage('here') : null;
            if (!ours) channel.close();
            return ours;
        });
    }

    const startedAt = performance.now();
    claimTab()
        .then((ours) => {
            if (!ours) throw new Error(OPEN_ELSEWHERE);
            return Promise.all([download('korvane.js'), download('korvane.wasm'), download('korvane.data')]);
        })
        .then(([script, wasm, data]) => {
            loadingText.textContent = 'Starting…';
            window.Module = {
                canvas: document.getElementById('canvas'),
                wasmBinary: wasm,
                getPreloadedPackage: () => data,
                print: (text) => console.log(text),
                printErr: (text) => console.warn(text),
                onAbort: (what) => fail('The game stopped', 'Something went wrong (' + what +
                                        '). Reloading the page starts it again.'),
                korvane: {
                    downloadMs: performance.now() - startedAt,
                    onFirstFrame: () => {
                        loading.hidden = true;
                        window.Module.korvane.firstFrameMs = performance.now();
                    },
                    onFailure: (reason, text) => fail(reason === 'webgl2' ? 'WebGL 2 is needed'
                                                                         : 'The game could not go on', text),
                },
            };
            const tag = document.createElement('script');
            tag.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
            tag.onerror = () => fail('The game could not start', 'Its program could not be run.');
            document.body.appendChild(tag);
        })
        .catch((e) => e.message === OPEN_ELSEWHERE
            ? fail('Korvane is open in another tab', 'Play on in that tab, or close it and reload ' +
                   'this one: two tabs of the game would save over each other\'s progress.')
            : fail('The game could not be downloaded',
                           'Check the connection and reload the page. (' + e.message + ')'));
})();
