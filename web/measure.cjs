// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The live page's figures for docs/measurements.md, in Debian's Chromium:
// its size and the wasm's inside it, the time from the page's start to its
// first frame (median of five loads from file://), and Chromium's CPU time
// for the page over a minute of live rolling play, scaled to a pass; and the
// CPU time of a pass run at once on the page's virtual clock (the demo's
// own work and drawing, without the waiting or the blink).
//
// NODE_PATH=build/browser-test-live/node_modules node web/measure.cjs build/kavtor.html [seconds]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");

const page = process.argv[2];
const seconds = Number(process.argv[3] || 60);
const passMs = 535850;

(async () => {
    const html = fs.readFileSync(page, "latin1");
    const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(html);
    console.log(`page: ${html.length} bytes; wasm inside it: ${wasm ? Buffer.from(wasm[1], "base64").length : "?"} bytes`);
    const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
        args: ["--disable-gpu", ...(process.getuid() === 0 ? ["--no-sandbox"] : [])] });
    const url = pathToFileURL(path.resolve(page)).href;
    const firsts = [];
    for (let k = 0; k < 5; ++k) {
        const p = await browser.newPage({ viewport: { width: 900, height: 700 } });
        await p.goto(url);
        await p.waitForFunction(() => window.kavtor && window.kavtor.firstFrame !== null);
        firsts.push(await p.evaluate(() => window.kavtor.firstFrame));
        await p.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`first frame: ${firsts[2].toFixed(0)} ms (of ${firsts.map((t) => t.toFixed(0)).join(", ")})`);

    const cpu = async (p) => {
        const session = await p.context().newCDPSession(p);
        await session.send("Performance.enable");
        return async () => {
            const { metrics } = await session.send("Performance.getMetrics");
            return metrics.find((m) => m.name === "TaskDuration").value;
        };
    };
    let p = await browser.newPage({ viewport: { width: 900, height: 700 } });
    await p.goto(`${url}?clock=virtual`);
    await p.waitForFunction(() => window.kavtor && window.kavtor.hold >= 1);
    let task = await cpu(p);
    let before = await task();
    await p.evaluate((t) => window.kavtor.runTo(t), passMs);
    await p.waitForFunction(() => window.kavtor.hold >= 131 && window.kavtor.waiting, null, { timeout: 60000 });
    console.log(`a pass at once on the virtual clock: ${(await task() - before).toFixed(3)} s of CPU`);
    await p.close();

    p = await browser.newPage({ viewport: { width: 900, height: 700 } });
    await p.goto(url);
    await p.waitForFunction(() => window.kavtor && window.kavtor.hold >= 1);
    task = await cpu(p);
    before = await task();
    await p.waitForTimeout(seconds * 1000);
    const used = await task() - before;
    console.log(`live, ${seconds} s: ${used.toFixed(3)} s of CPU; per pass ${(used * passMs / 1000 / seconds).toFixed(2)} s` +
        ` (${(100 * used / seconds).toFixed(2)} % of one core)`);
    await browser.close();
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
