// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The live page in headless Chromium: the demo's own web build on its
// canvas. A manual pass stepped by key presses shows, at every hold, the
// pixels `kavreel png` draws for that hold and its rows as the text
// alternative; at the usual device-pixel ratios every pixel on screen is a
// VGA colour; a rolling pass shows its holds at the recording's times; a
// #hold-N address opens at hold N, from file:// and from a static server;
// q ends on the page's own end screen. The page's clock is its virtual one
// (?clock=virtual), so nothing here depends on the machine's speed.
//
// node live.test.cjs --chromium PATH --page kavtor.html --sheet SHEET.png --frames FRAMES.jsonl --cast PASS.cast
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const name of ["chromium", "page", "sheet", "frames", "cast"]) {
    if (!args[name]) {
        console.error(`usage: node ${path.basename(__filename)} --chromium PATH --page FILE --sheet FILE --frames FILE --cast FILE`);
        process.exit(2);
    }
}

const vga = [
    [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
    [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];
const vgaSet = new Set(vga.map(([r, g, b]) => (r << 16) | (g << 8) | b));

// An 8-bit RGB or RGBA PNG (as libpng and Chromium write them) as RGBA.
function decodePng(buffer) {
    let at = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (at < buffer.length) {
        const size = buffer.readUInt32BE(at);
        const type = buffer.toString("latin1", at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + size);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            assert.equal(body[8], 8, "8 bits a sample");
            assert.equal(body[12], 0, "not interlaced");
            channels = { 2: 3, 6: 4 }[body[9]];
            assert.ok(channels, `colour type ${body[9]}`);
        } else if (type === "IDAT") {
            data.push(body);
        }
        at += 12 + size;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const out = Buffer.alloc(width * height * 4);
    let prev = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = prev[i];
            const c = i >= channels ? prev[i - channels] : 0;
            const p = a + b - c;
            const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            line[i] = (line[i] + predictor) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
            out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        prev = line;
    }
    return { width, height, rgba: out };
}

const holds = fs.readFileSync(args.frames, "utf8").split("\n").filter(Boolean).map(JSON.parse)
    .filter((f) => f.kind === "hold");
// The contact sheet's tiles, as kavreel draws them: four to a row, each
// 720 x 400 with a caption row under it and a 16-pixel gap.
const sheet = decodePng(fs.readFileSync(args.sheet));
function still(n) {
    const k = n - 1;
    const left = (k % 4) * (720 + 16);
    const top = Math.floor(k / 4) * (400 + 16 + 16);
    const rgba = Buffer.alloc(720 * 400 * 4);
    for (let y = 0; y < 400; ++y)
        sheet.rgba.copy(rgba, y * 720 * 4, ((top + y) * sheet.width + left) * 4, ((top + y) * sheet.width + left + 720) * 4);
    return rgba;
}
// The recording's hold markers: when each hold's screen is complete.
const castEvents = fs.readFileSync(args.cast, "utf8").split("\n").filter((l) => l.startsWith("[")).map(JSON.parse);
const markerTimes = castEvents.filter((e) => e[1] === "m").map((e) => e[0] * 1000);
const passLength = castEvents[castEvents.length - 1][0] * 1000;

const chromiumFlags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];

async function step(name, fn) {
    await fn();
    console.log(`ok - ${name}`);
}

function watchErrors(page) {
    const errors = [];
    page.on("console", (msg) => { if (msg.type() === "error") errors.push(msg.text()); });
    page.on("pageerror", (err) => errors.push(String(err)));
    return errors;
}

const fileUrl = pathToFileURL(path.resolve(args.page)).href;

async function open(context, query, hash = "", base = fileUrl) {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(`${base}${query}${hash}`);
    await page.waitForFunction(() => window.kavtor);
    return { page, errors };
}

// Waits until hold n is on screen and the demo waits there (for a key, or for
// time the check's clock does not give it).
async function atHold(page, n) {
    await page.waitForFunction((k) => window.kavtor.hold === k && window.kavtor.waiting, n, { timeout: 10000 });
}

// The canvas's own pixels, 720 x 400 at a scale of one.
async function canvasPixels(page) {
    const b64 = await page.evaluate(() => {
        const c = document.querySelector("#screen canvas");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, "base64");
}

function expectStill(pixels, n) {
    const want = still(n);
    assert.equal(pixels.length, want.length, `hold ${n}: the canvas is 720 x 400`);
    if (pixels.equals(want)) return;
    let first = 0;
    while (pixels[first] === want[first]) ++first;
    const px = first >> 2;
    assert.fail(`hold ${n}: the canvas differs from kavreel's still, first at x ${px % 720}, y ${Math.floor(px / 720)}`);
}

async function checkManualPass(browser) {
    const context = await browser.newContext({ viewport: { width: 900, height: 700 }, reducedMotion: "reduce" });
    const { page, errors } = await open(context, "?mode=manual&clock=virtual");
    await page.evaluate(() => window.kavtor.runTo(Infinity));
    await step(`a manual pass stepped by keys shows kavreel's still and the rows as text at each of ${holds.length} holds`, async () => {
        for (let n = 1; n <= holds.length; ++n) {
            await atHold(page, n);
            expectStill(await canvasPixels(page), n);
            assert.equal(await page.textContent("#screen-text"), holds[n - 1].text.join("\n"), `hold ${n}: text`);
            assert.equal(await page.evaluate(() => location.hash), `#hold-${n}`, `hold ${n}: address`);
            assert.equal(await page.getAttribute("#chapters a[aria-current]", "href"), `#hold-${n}`, `hold ${n}: index`);
            // The on-screen button now and then, the key otherwise.
            if (n % 10 === 5) await page.click("button[data-key='32']");
            else await page.keyboard.press("Space");
        }
        await page.waitForFunction(() => window.kavtor.ended);
        assert.equal(await page.evaluate(() => window.kavtor.status), 0, "a whole manual pass ends with status 0");
    });
    assert.deepEqual(errors, []);
    await context.close();
}

async function checkRatios(browser) {
    for (const ratio of [1, 1.25, 1.5, 2, 3]) {
        await step(`at a device-pixel ratio of ${ratio} every pixel of the screen is a VGA colour`, async () => {
            const context = await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: ratio,
                reducedMotion: "reduce" });
            const { page, errors } = await open(context, "?clock=virtual", "#hold-40");
            await atHold(page, 40);
            // The canvas where the page shows it, in device pixels: whole ones
            // to within the layout's own unit (1/64 of a CSS pixel), which
            // Chromium snaps to the pixel when it paints.
            const box = await page.evaluate((r) => {
                const b = document.querySelector("#screen canvas").getBoundingClientRect();
                return [b.left * r, b.top * r, b.width * r, b.height * r];
            }, ratio);
            for (const v of box) assert.ok(Math.abs(v - Math.round(v)) <= ratio / 64, `the canvas at ${box} device pixels`);
            const [left, top, width, height] = box.map(Math.round);
            const shot = decodePng(await page.screenshot());
            let off = 0;
            for (let y = top; y < top + height; ++y) {
                for (let x = left; x < left + width; ++x) {
                    const i = (y * shot.width + x) * 4;
                    if (!vgaSet.has((shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2])) ++off;
                }
            }
            assert.equal(off, 0, `${off} of ${width * height} pixels are not VGA colours`);
            assert.equal(width % 720, 0, `${width} device pixels wide: a whole number of 720`);
            assert.ok(width >= 720 * Math.floor(ratio), `${width} device pixels wide`);
            assert.equal(height, (width / 720) * 400);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }
    await step("on a 390-pixel phone the whole screen fits the width", async () => {
        const context = await browser.newContext({ viewport: { width: 390, height: 800 }, deviceScaleFactor: 3 });
        const { page } = await open(context, "?clock=virtual", "#hold-40");
        await atHold(page, 40);
        const box = await page.locator("#screen canvas").boundingBox();
        assert.ok(box.x >= 0 && box.x + box.width <= 390, `the canvas spans ${box.x} to ${box.x + box.width}`);
        await context.close();
    });
}

// The cursor's underline (scan lines 13 and 14 of its cell) in each phase
// seen by polling the canvas for `ms` of the page's real time.
async function cursorStates(page, ms) {
    return page.evaluate(async (span) => {
        const c = document.querySelector("#screen canvas");
        const scale = c.width / 720;
        const { cx, cy } = window.kavtor.frame;
        const seen = new Set();
        for (const end = performance.now() + span; performance.now() < end;) {
            const under = c.getContext("2d").getImageData(((cx - 1) * 9 + 1) * scale, ((cy - 1) * 16 + 13) * scale, 1, 1).data;
            const above = c.getContext("2d").getImageData(((cx - 1) * 9 + 1) * scale, ((cy - 1) * 16 + 12) * scale, 1, 1).data;
            seen.add(under.slice(0, 3).join() === above.slice(0, 3).join() ? "off" : "on");
            await new Promise((resolve) => setTimeout(resolve, 15));
        }
        return [...seen].sort();
    }, ms);
}

async function checkBlink(browser) {
    const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
    const { page, errors } = await open(context, "?mode=manual", "#hold-2");
    await page.waitForFunction(() => window.kavtor.hold === 2 && window.kavtor.waiting);
    await step("live, the cursor blinks as an underline; with reduced motion it stays", async () => {
        // Four of the cursor's changes at the least.
        assert.deepEqual(await cursorStates(page, 600), ["off", "on"]);
        await page.emulateMedia({ reducedMotion: "reduce" });
        assert.deepEqual(await cursorStates(page, 400), ["on"]);
    });
    assert.deepEqual(errors, []);
    await context.close();
}

async function checkRolling(browser) {
    const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
    const { page, errors } = await open(context, "?clock=virtual");
    await step("a rolling pass shows each hold within 50 ms of its time in the recording", async () => {
        await page.evaluate((t) => window.kavtor.runTo(t), passLength);
        await page.waitForFunction((n) => window.kavtor.hold >= n && window.kavtor.waiting, markerTimes.length);
        // The pass ends where the next begins: a hold shown then is the next pass's.
        const shown = (await page.evaluate(() => window.kavtor.shown)).filter((s) => s.time < passLength);
        assert.equal(shown.length, markerTimes.length, "one hold a marker");
        shown.forEach((s, k) => assert.ok(Math.abs(s.time - markerTimes[k]) <= 50,
            `hold ${k + 1} at ${s.time} ms, the recording has it at ${markerTimes[k]} ms`));
    });
    await step("q ends the rolling demo on the page's own end screen", async () => {
        await page.keyboard.press("q");
        await page.waitForFunction(() => window.kavtor.ended);
        assert.equal(await page.isVisible("#ended"), true);
        assert.equal(await page.isVisible("#screen canvas"), false);
        assert.match(await page.textContent("#ended"), /The demo has ended/);
    });
    assert.deepEqual(errors, []);
    await context.close();
}

async function checkHolds(browser) {
    // A static server of the page's folder on 127.0.0.1, for one of them.
    const server = http.createServer((req, res) => {
        const html = fs.readFileSync(args.page);
        res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
        res.end(html);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const served = `http://127.0.0.1:${server.address().port}/kavtor.html`;
    const context = await browser.newContext({ viewport: { width: 900, height: 700 }, reducedMotion: "reduce" });
    for (const [n, mode, base] of [[1, "", fileUrl], [14, "mode=manual&", fileUrl], [58, "", served],
        [79, "mode=manual&", served], [holds.length, "", fileUrl]]) {
        await step(`#hold-${n} ${mode ? "in manual mode " : ""}from ${base === served ? "a static server" : "file://"} opens at hold ${n}`, async () => {
            const { page, errors } = await open(context, `?${mode}clock=virtual`, `#hold-${n}`, base);
            await atHold(page, n);
            expectStill(await canvasPixels(page), n);
            assert.equal(await page.evaluate(() => location.hash), `#hold-${n}`);
            assert.match(await page.textContent("#status"), new RegExp(`^hold ${n} of ${holds.length}: `));
            assert.equal(await page.$$eval("#chapters .current", (e) => e.length), 1, "one chapter marked");
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
    await step("choosing a hold in the chapter index starts the demo there", async () => {
        const { page, errors } = await open(context, "?clock=virtual", "#hold-5");
        await atHold(page, 5);
        await page.click("#chapters a[href='#hold-20']");
        await atHold(page, 20);
        expectStill(await canvasPixels(page), 20);
        assert.equal(await page.getAttribute("#chapters a[aria-current]", "href"), "#hold-20");
        assert.deepEqual(errors, []);
        await page.close();
    });
    await step("s stops the rolling demo at its hold until Enter, by key and by button", async () => {
        const { page, errors } = await open(context, "?clock=virtual", "#hold-5");
        await atHold(page, 5);
        const at = await page.evaluate(() => window.kavtor.clock.now());
        await page.keyboard.press("s");
        await page.evaluate((t) => window.kavtor.runTo(t), at + 60000);
        await page.waitForFunction(() => window.kavtor.waiting);
        assert.equal(await page.evaluate(() => window.kavtor.hold), 5, "still at hold 5 a minute on");
        await page.click("button[data-key='13']");
        await page.waitForFunction(() => window.kavtor.hold > 5);
        assert.deepEqual(errors, []);
        await page.close();
    });
    await step("q at a manual hold, focus on a button, ends with the demo's words on the page's end screen", async () => {
        const { page } = await open(context, "?mode=manual&clock=virtual", "#hold-3");
        await atHold(page, 3);
        await page.click("button[data-key='32']");
        await atHold(page, 4);
        await page.keyboard.press("q");
        await page.waitForFunction(() => window.kavtor.ended);
        assert.match(await page.textContent("#ended"), /Program terminated by user!/);
        assert.equal(await page.evaluate(() => window.kavtor.status), 1);
        await page.close();
    });
    await context.close();
    server.close();
}

(async () => {
    const browser = await chromium.launch({
        executablePath: args.chromium,
        args: process.getuid && process.getuid() === 0 ? [...chromiumFlags, "--no-sandbox"] : chromiumFlags,
    });
    try {
        await checkManualPass(browser);
        await checkRatios(browser);
        await checkBlink(browser);
        await checkRolling(browser);
        await checkHolds(browser);
    } finally {
        await browser.close();
    }
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
