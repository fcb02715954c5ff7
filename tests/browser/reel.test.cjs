// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The player page, a still and the contact sheet in headless Chromium, as a
// visitor would open them: no console errors; the player reaches a later
// hold in rolling play, steps from hold to hold as the manual mode does, and
// names the hold on screen after any way of moving; a #hold-N address opens
// at hold N; the page's and the still's own font draws unbroken lines and
// whole descenders whatever fonts the system has; the sheet shows cells in
// the VGA colours. The expected screens come from kavframes, the demo's own
// frame dump, not from the pages under test.
//
// node reel.test.cjs --chromium PATH --page PLAYER.html --sheet SHEET.html --frames FRAMES.jsonl
//                    --kavreel PATH (which makes the still)
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { execFileSync } = require("node:child_process");
const os = require("node:os");
const { chromium } = require("playwright-core");

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const name of ["chromium", "page", "sheet", "frames", "kavreel"]) {
    if (!args[name]) {
        console.error(`usage: node ${path.basename(__filename)} --chromium PATH --page FILE --sheet FILE --frames FILE --kavreel PATH`);
        process.exit(2);
    }
}

// The 16 PC colours as a VGA shows them.
const vga = [
    [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
    [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

const holds = fs.readFileSync(args.frames, "utf8").split("\n").filter(Boolean).map(JSON.parse)
    .filter((f) => f.kind === "hold");
const attrAt = (hold, x, y) => parseInt(hold.attr[y - 1].substr(2 * (x - 1), 2), 16);
const glyphAt = (hold, x, y) => [...hold.text[y - 1]][x - 1];
// As the player's text layer holds it: the player paints the block elements
// and the black square on its canvas instead, so its text has blanks there.
const screenText = (hold) =>
    hold.text.map((row) => row.replace(/[\u2580-\u259f\u25a0]/g, " ").trimEnd()).join("\n");

// Launch flags that keep a headless Chromium off the network and out of the
// user's profile; its sandbox stays on unless we run as root, where it cannot.
const chromiumFlags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];

function watchErrors(page) {
    const errors = [];
    page.on("console", (msg) => { if (msg.type() === "error") errors.push(msg.text()); });
    page.on("pageerror", (err) => errors.push(String(err)));
    return errors;
}

async function step(name, fn) {
    await fn();
    console.log(`ok - ${name}`);
}

// The player's terminal as text, one trimmed line a row.
async function playerText(page) {
    return page.$$eval(".ap-term .ap-line", (lines) =>
        lines.map((l) => l.textContent.replace(/\u00a0/g, " ").trimEnd()).join("\n"));
}

// The player shows the hold's screen. The player reports its new time before
// it has painted the screen of that time, so the screen is waited for (a
// moment), then compared, so that a wrong one shows as a difference.
async function expectScreen(page, hold) {
    const want = screenText(hold);
    await page.waitForFunction(
        (text) => [...document.querySelectorAll(".ap-term .ap-line")]
            .map((l) => l.textContent.replace(/\u00a0/g, " ").trimEnd()).join("\n") === text,
        want, { timeout: 2000, polling: 20 }).catch(() => {});
    assert.equal(await playerText(page), want);
}

// The recording's holds: when each screen is complete, when the animation
// after it starts (its first output after the hold), and its label.
async function recordingHolds(page) {
    return page.evaluate(() => {
        const events = document.getElementById("recording").textContent.split("\n")
            .filter((l) => l.startsWith("[")).map(JSON.parse);
        const out = [];
        // shows: the hold's last output, where a pause came between it and the hold.
        let output = 0;
        events.forEach(([time, code, data], i) => {
            if (code === "o") output = time;
            if (code !== "m") return;
            const next = events.slice(i + 1).find((e) => e[1] === "o" || e[1] === "m");
            const previous = out.length > 0 ? out[out.length - 1].time : -1;
            out.push({ time, shows: output > previous ? output : time, ends: next ? next[0] : time, label: data });
        });
        return out;
    });
}

async function openPlayer(context, hash = "") {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(pathToFileURL(path.resolve(args.page)).href + hash);
    await page.waitForFunction(() => window.kavreel && window.kavreel.player && window.kavreel.player.getDuration());
    return { page, errors };
}

// The hold whose screen shows at time t, by the recording's markers.
const holdAt = (marks, t) => {
    let k = 0;
    while (k + 1 < marks.length && marks[k + 1].time <= t + 0.0005) ++k;
    return k;
};

async function checkPlayer(context) {
    const { page, errors } = await openPlayer(context);
    const marks = await recordingHolds(page);
    assert.equal(marks.length, holds.length, "one marker a hold");
    const markers = marks.map((m) => m.time);
    const time = () => page.evaluate(() => window.kavreel.player.getCurrentTime());
    const seek = (t) => page.evaluate((at) => window.kavreel.player.seek(at), t);
    const label = () => page.textContent("#status");

    await step("the page opens on the first hold's screen, labelled", async () => {
        assert.match(await label(), new RegExp(`^hold 1 of ${holds.length}: ${escape(marks[0].label)}`));
        await expectScreen(page, holds[0]);
    });

    await step("played from the page as it opens, the slides draw on the first hold's screen", async () => {
        await page.click(".ap-player");
        await page.waitForFunction((t) => window.kavreel.player.getCurrentTime() >= t, markers[1] + 0.1,
            { timeout: 10000 });
        await page.evaluate(() => window.kavreel.player.pause());
        const t = await time();
        assert.ok(t < marks[1].ends, `played on to ${t}, past hold 2`);
        await expectScreen(page, holds[1]);
        assert.match(await label(), /^hold 2 of /);
    });

    await step("rolling play goes through a later hold without stopping and shows it", async () => {
        const k = holds.findIndex((h, i) => i > holds.length / 3 && h.value >= 3);
        await seek(markers[k] - 0.5);
        await page.evaluate(() => window.kavreel.player.play());
        await page.waitForFunction((t) => window.kavreel.player.getCurrentTime() > t, markers[k] + 1,
            { timeout: 15000 });
        assert.equal(await page.evaluate(() => window.kavreel.playing), true, "still playing past the hold");
        await page.evaluate(() => window.kavreel.player.pause());
        assert.ok(await time() < markers[k] + holds[k].value, "paused within the hold");
        await expectScreen(page, holds[k]);
        assert.match(await label(), new RegExp(`^hold ${k + 1} of ${holds.length}: ${escape(marks[k].label)}`));
    });

    // A change of mode makes the player anew, and a seek asked for while it
    // loads the recording must stand, not be undone by the new player's
    // placing itself where the old one stood once the recording is in.
    await step("a seek right after the change to stepping stands", async () => {
        const k = 30;
        await page.evaluate((t) => {
            document.getElementById("stepping").click();
            return window.kavreel.player.seek(t);
        }, markers[k]);
        assert.equal(await page.evaluate(() => window.kavreel.stepping), true);
        await page.waitForTimeout(500);
        assert.ok(Math.abs(await time() - markers[k]) < 0.01, `at ${await time()}, not at hold ${k + 1}`);
    });

    // As kavtor -m: the next hold's screen comes once the animation to it has
    // played, however long the hold it leaves; so does Space, and → .
    const animation = (k) => markers[k + 1] - marks[k].ends;
    const nextCases = [
        { what: "a 9 s hold", k: holds.findIndex((h, i) => h.value === 9 && i + 1 < holds.length), press: "#next" },
        { what: "a 1 s hold", k: holds.findIndex((h, i) => h.value === 1 && i + 1 < holds.length), press: "Space" },
        { what: "a hold before a 7 s animation", k: markers.findIndex((m, i) => i + 1 < markers.length && animation(i) >= 7),
            press: "ArrowRight" },
        // A second Space while the animation plays neither rewinds it nor holds it up.
        { what: "a hold before a 7 s animation, Space again", k: markers.findIndex((m, i) => i + 1 < markers.length &&
            animation(i) >= 7), press: "Space", again: 2000 },
    ];
    for (const c of nextCases) {
        await step(`next from ${c.what} (hold ${c.k + 1}, by ${c.press}) shows hold ${c.k + 2} in time`, async () => {
            assert.ok(c.k >= 0, `no ${c.what} in the pass`);
            await seek(markers[c.k]);
            await page.waitForFunction((n) => document.getElementById("status").textContent.startsWith(`hold ${n} of`),
                c.k + 1);
            if (!c.press.startsWith("#")) await page.focus(".ap-wrapper");
            const started = Date.now();
            if (c.press.startsWith("#")) await page.click(c.press);
            else await page.keyboard.press(c.press);
            if (c.again) {
                await page.waitForTimeout(c.again);
                await page.keyboard.press(c.press);
            }
            // Slack for the browser's and the test's own delays under load; a next
            // that first played out the rest of the hold (a second at the least)
            // would still come too late.
            const slack = 700;
            const limit = animation(c.k) * 1000 + slack;
            const want = screenText(holds[c.k + 1]);
            await page.waitForFunction(
                (text) => [...document.querySelectorAll(".ap-term .ap-line")]
                    .map((l) => l.textContent.replace(/\u00a0/g, " ").trimEnd()).join("\n") === text,
                want, { timeout: limit + 2000, polling: 20 });
            const took = Date.now() - started;
            assert.ok(took <= limit, `hold ${c.k + 2} came after ${took} ms, the animation lasts ${limit - slack} ms`);
            await page.waitForFunction(() => !window.kavreel.playing);
            const stoppedAt = await time();
            assert.ok(Math.abs(stoppedAt - markers[c.k + 1]) < 0.05, `stopped at ${stoppedAt}, hold at ${markers[c.k + 1]}`);
            await page.waitForTimeout(500);
            assert.equal(await time(), stoppedAt, "stays at the hold");
            assert.match(await label(), new RegExp(`^hold ${c.k + 2} of`));
        });
    }

    await step("previous goes back one hold", async () => {
        const k = 40;
        await seek(markers[k] + 0.2);
        await page.click("#previous");
        await page.waitForFunction((t) => Math.abs(window.kavreel.player.getCurrentTime() - t) < 0.01, markers[k - 1]);
        await expectScreen(page, holds[k - 1]);
    });

    // However the time moves, the line under the player names the hold that
    // contains it.
    const labelCases = [
        { what: "a seek into a hold", act: () => seek(markers[60] + 0.4) },
        { what: "a seek between holds", act: () => seek((marks[80].ends + markers[81]) / 2) },
        { what: "the player's ]", act: async () => { await page.focus(".ap-wrapper"); await page.keyboard.press("]"); } },
        { what: "the player's [", act: async () => { await page.focus(".ap-wrapper"); await page.keyboard.press("["); } },
        { what: "a click on the progress bar", act: async () => {
            const bar = await page.locator(".ap-progressbar .ap-bar").boundingBox();
            await page.mouse.click(bar.x + bar.width * 0.37, bar.y + bar.height / 2);
        } },
        { what: "play to the end", act: async () => {
            await seek(markers[markers.length - 1] + 0.1);
            await page.evaluate(() => window.kavreel.player.play());
            await page.waitForFunction(() => !window.kavreel.playing &&
                window.kavreel.player.getCurrentTime() > window.kavreel.player.getDuration() - 0.5, null,
                { timeout: 15000 });
        } },
    ];
    await seek(markers[20]);
    for (const c of labelCases) {
        await step(`after ${c.what} the label names the hold at the current time`, async () => {
            const before = await time();
            await c.act();
            await page.waitForTimeout(300);
            const t = await time();
            const k = holdAt(marks, t);
            assert.ok(c.what.startsWith("a seek") || t !== before, `${c.what} did not move the time from ${before}`);
            assert.equal(await label(), `hold ${k + 1} of ${holds.length}: ${marks[k].label}` +
                " (next hold, Space or \u2192 goes on)", `at ${t}`);
        });
    }

    await step("at the holds a pause leads to, the label names the hold as soon as its screen shows", async () => {
        const paused = marks.map((m, k) => ({ ...m, k })).filter((m) => m.time - m.shows >= 0.05);
        assert.ok(paused.length > 0, "no hold follows a pause");
        for (const m of paused) {
            await seek((m.shows + m.time) / 2);
            await expectScreen(page, holds[m.k]);
            await page.waitForTimeout(200);  // the label's own refresh
            assert.match(await label(), new RegExp(`^hold ${m.k + 1} of`), `at ${await time()}, between ${m.shows} and ${m.time}`);
        }
        console.log(`  ${paused.length} such holds`);
    });

    assert.deepEqual(errors, [], "console errors on the player page");
    await page.close();

    await step("by keyboard alone: stepping chosen, → steps on, focus shows, the help names the hold keys", async () => {
        const opened = await openPlayer(context);
        const p = opened.page;
        for (let tabs = 0; tabs < 10 && await p.evaluate(() => document.activeElement.id) !== "stepping"; ++tabs)
            await p.keyboard.press("Tab");
        const outline = await p.evaluate(() => {
            const style = getComputedStyle(document.activeElement);
            return { id: document.activeElement.id, style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
        });
        assert.equal(outline.id, "stepping", "Tab reaches the stepping control");
        assert.ok(outline.style !== "none" && outline.width >= 2, `focus drawn as ${JSON.stringify(outline)}`);
        await p.keyboard.press("Enter");
        await p.waitForFunction(() => window.kavreel.stepping);
        await p.keyboard.press("ArrowRight");
        await p.waitForFunction(() => document.getElementById("status").textContent.startsWith("hold 2 of"), null,
            { timeout: 10000 });
        assert.equal(await p.evaluate(() => window.kavreel.stepping), true, "still stepping after →");
        assert.equal(await p.getAttribute("#stepping", "aria-pressed"), "true");
        await p.focus(".ap-wrapper");
        await p.keyboard.press("?");
        await p.waitForSelector(".ap-overlay-help");
        const help = await p.textContent(".ap-overlay-help");
        assert.match(help, /← \/ → - previous \/ next hold/);
        assert.doesNotMatch(help, /5 seconds/);
        assert.deepEqual(opened.errors, [], "console errors on the player page");
        await p.close();
    });

    await step("a #hold-N address opens the page at hold N", async () => {
        const n = 41;
        const opened = await openPlayer(context, `#hold-${n}`);
        await opened.page.waitForFunction((t) => Math.abs(window.kavreel.player.getCurrentTime() - t) < 0.01,
            markers[n - 1]);
        await expectScreen(opened.page, holds[n - 1]);
        assert.match(await opened.page.textContent("#status"), new RegExp(`^hold ${n} of`));
        const link = await opened.page.getAttribute(`#chapters li:nth-child(${n}) a`, "href");
        assert.equal(link, `#hold-${n}`);
        assert.equal(await opened.page.textContent(`#chapters li:nth-child(${n}) a`), marks[n - 1].label);
        assert.deepEqual(opened.errors, [], "console errors on the player page");
        await opened.page.close();
    });
    return marks.map((m) => m.label);
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// Blank, steady cells whose background differs from their blank left
// neighbour's, one a colour, so the sample shows both the colour and that
// the grid lines up.
function sampleCells(hold) {
    const picked = [];
    const seen = new Set();
    for (let y = 1; y <= 25; ++y) {
        for (let x = 2; x <= 80; ++x) {
            const a = attrAt(hold, x, y);
            const bg = (a >> 4) & 7;
            if ((a & 0x80) || glyphAt(hold, x, y) !== " " || glyphAt(hold, x - 1, y) !== " ") continue;
            if (bg === ((attrAt(hold, x - 1, y) >> 4) & 7)) continue;
            if (x === hold.cursor[0] && y === hold.cursor[1]) continue;
            if (seen.has(bg)) continue;
            seen.add(bg);
            picked.push({ x, y, colour: vga[bg], left: vga[(attrAt(hold, x - 1, y) >> 4) & 7] });
        }
    }
    return picked;
}

async function pixelsOf(context, png, points) {
    const page = await context.newPage();
    return page.evaluate(async ({ data, points }) => {
        const img = new Image();
        img.src = `data:image/png;base64,${data}`;
        await img.decode();
        const canvas = document.createElement("canvas");
        canvas.width = img.width;
        canvas.height = img.height;
        const g = canvas.getContext("2d");
        g.drawImage(img, 0, 0);
        return points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
    }, { data: png.toString("base64"), points }).finally(() => page.close());
}

// A hold with a column of at least six '│' one above the other and a 'g',
// both steady: where a seam between rows or a clipped descender would show.
function fontHold() {
    for (let k = 0; k < holds.length; ++k) {
        const h = holds[k];
        let column = null;
        for (let x = 1; x <= 80 && !column; ++x) {
            for (let y = 1; y + 5 <= 25 && !column; ++y) {
                let n = 0;
                while (y + n <= 25 && glyphAt(h, x, y + n) === "\u2502" && !(attrAt(h, x, y + n) & 0x80)) ++n;
                if (n >= 6) column = { x, y, rows: n };
            }
        }
        let g = null;
        for (let y = 1; y <= 25 && !g; ++y)
            for (let x = 1; x <= 80 && !g; ++x)
                if (glyphAt(h, x, y) === "g" && !(attrAt(h, x, y) & 0x80)) g = { x, y };
        if (column && g) return { k, column, g };
    }
    return null;
}

const brightness = ([r, g, b]) => r + g + b;

// On a picture of the 80 x 25 screen in box: the '│' column's stroke (the
// glyph's pixels 3 and 4 of 9) is as bright all the way down as the VGA
// colour of its cells, and the 'g' has foreground pixels in its tail (scan
// lines 12-14 of 16).
async function checkGlyphs(context, png, box, hold, where) {
    const cw = box.width / 80;
    const ch = box.height / 25;
    const { column, g } = hold.font;
    const x = Math.floor((column.x - 1) * cw + 4 * cw / 9);
    const points = [];
    for (let y = Math.ceil((column.y - 1) * ch); y < Math.floor((column.y - 1 + column.rows) * ch); ++y) points.push([x, y]);
    const tail = [];
    for (let y = Math.ceil((g.y - 1) * ch + 12 * ch / 16); y < Math.floor((g.y - 1) * ch + 15 * ch / 16); ++y)
        for (let px = Math.ceil((g.x - 1) * cw); px < Math.floor(g.x * cw); ++px) tail.push([px, y]);
    const got = await pixelsOf(context, png, [...points, ...tail]);
    const stroke = vga[attrAt(hold.frame, column.x, column.y) & 15];
    const darkest = Math.min(...got.slice(0, points.length).map(brightness));
    assert.ok(darkest >= 0.9 * brightness(stroke),
        `${where}: the '│' column at (${column.x},${column.y}) dips to ${darkest}, its colour is ${stroke}`);
    const ink = vga[attrAt(hold.frame, g.x, g.y) & 15];
    assert.ok(got.slice(points.length).some((p) => p.every((v, i) => Math.abs(v - ink[i]) < 48)),
        `${where}: the 'g' at (${g.x},${g.y}) has no tail`);
}

// Fontconfig restricted to one family's files: the page's own font is all
// that should matter.
function fontconfigFor(files) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kavreel-fonts-"));
    for (const f of files) fs.symlinkSync(f, path.join(dir, path.basename(f)));
    fs.writeFileSync(path.join(dir, "fonts.conf"), `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>${dir}</dir><cachedir>${dir}/cache</cachedir></fontconfig>
`);
    return { conf: path.join(dir, "fonts.conf"), dir };
}

const systemFonts = [
    { family: "DejaVu Sans Mono", files: ["/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"] },
    { family: "Liberation Mono", files: ["/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"] },
    { family: "Noto Sans Mono", files: ["/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf"] },
];

async function checkFonts() {
    const found = fontHold();
    assert.ok(found, "no hold with a '│' column and a 'g'");
    const hold = { frame: holds[found.k], font: found };
    const still = path.join(os.tmpdir(), `kavreel-still-${process.pid}.svg`);
    execFileSync(args.kavreel, ["svg", "--hold", String(found.k + 1), "-o", still]);
    try {
        for (const font of systemFonts) {
            if (!font.files.every((f) => fs.existsSync(f))) {
                console.log(`  ${font.family} is not installed: not checked`);
                continue;
            }
            const fc = fontconfigFor(font.files);
            const browser = await launch({ ...process.env, FONTCONFIG_FILE: fc.conf });
            try {
                const context = await browser.newContext({ viewport: { width: 1200, height: 900 }, deviceScaleFactor: 1 });
                await step(`with only ${font.family} installed the page draws hold ${found.k + 1}'s lines and descenders whole`,
                    async () => {
                        const { page, errors } = await openPlayer(context, `#hold-${found.k + 1}`);
                        await page.waitForFunction((t) => Math.abs(window.kavreel.player.getCurrentTime() - t) < 0.01,
                            found.k === 0 ? 0.001 : (await recordingHolds(page))[found.k].time);
                        await page.waitForTimeout(100);  // the page puts the player on whole pixels
                        const box = await page.locator(".ap-term-text").boundingBox();
                        await checkGlyphs(context, await page.screenshot({ clip: box }), box, hold, "page");
                        assert.deepEqual(errors, [], "console errors on the player page");
                        await page.close();
                    });
                await step(`with only ${font.family} installed the still does too`, async () => {
                    const page = await context.newPage();
                    await page.goto(pathToFileURL(still).href);
                    const svg = page.locator("svg");
                    await checkGlyphs(context, await svg.screenshot({ animations: "disabled" }), await svg.boundingBox(),
                        hold, "still");
                    await page.close();
                });
            } finally {
                await browser.close();
                fs.rmSync(fc.dir, { recursive: true, force: true });
            }
        }
    } finally {
        fs.rmSync(still, { force: true });
    }
}

async function checkSheet(context, labels) {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(pathToFileURL(path.resolve(args.sheet)).href);

    await step("the sheet shows every hold with its number, seconds and the recording's label", async () => {
        const captions = await page.$$eval("figure figcaption", (els) => els.map((e) => e.textContent));
        assert.equal(captions.length, holds.length);
        captions.forEach((c, i) => assert.equal(c, `${i + 1} · ${holds[i].value} s · ${labels[i]}`));
    });

    await step("sampled cells on a screenshot have the VGA colours of their frames", async () => {
        let sampled = 0;
        // Holds from the start, middle and end of the pass: each the first
        // from there on that has such cells.
        for (const from of [0, Math.floor(holds.length / 2), Math.floor(holds.length * 0.9)]) {
            let k = from;
            while (k < holds.length && sampleCells(holds[k]).length === 0) ++k;
            assert.ok(k < holds.length, `no hold from ${from + 1} on has cells to sample`);
            const cells = sampleCells(holds[k]);
            const svg = page.locator(`#hold-${k + 1} svg`);
            const png = await svg.screenshot({ animations: "disabled" });
            const box = await svg.boundingBox();
            const cw = box.width / 80;
            const ch = box.height / 25;
            // The middle of the cell and of its left neighbour.
            const points = cells.flatMap(({ x, y }) => [
                [Math.floor((x - 0.5) * cw), Math.floor((y - 0.5) * ch)],
                [Math.floor((x - 1.5) * cw), Math.floor((y - 0.5) * ch)],
            ]);
            const got = await pixelsOf(context, png, points);
            cells.forEach((c, i) => {
                const where = `hold ${k + 1} cell (${c.x},${c.y})`;
                assert.deepEqual(got[2 * i], c.colour, where);
                assert.deepEqual(got[2 * i + 1], c.left, `${where}, left neighbour`);
                sampled += 1;
            });
        }
        assert.ok(sampled >= 6, `only ${sampled} cells sampled`);
        console.log(`  ${sampled} cells sampled`);
    });

    assert.deepEqual(errors, [], "console errors on the contact sheet");
    await page.close();
}

function launch(env) {
    return chromium.launch({
        executablePath: args.chromium,
        args: chromiumFlags,
        chromiumSandbox: !(process.getuid && process.getuid() === 0),
        env,
    });
}

(async () => {
    const browser = await launch(process.env);
    try {
        const context = await browser.newContext({ viewport: { width: 1200, height: 900 }, deviceScaleFactor: 1 });
        const labels = await checkPlayer(context);
        await checkSheet(context, labels);
    } finally {
        await browser.close();
    }
    await checkFonts();
})().catch((err) => {
    console.error(`FAIL: ${err.stack || err}`);
    process.exit(1);
});
