// The player page and the contact sheet in headless Chromium, as a visitor
// would open them: no console errors; the player reaches a later hold in
// rolling play and stops at the holds when asked to; the sheet shows cells
// in the VGA colours. The expected screens come from kavframes, the demo's
// own frame dump, not from the pages under test.
//
// node reel.test.cjs --chromium PATH --page PLAYER.html --sheet SHEET.html --frames FRAMES.jsonl
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const name of ["chromium", "page", "sheet", "frames"]) {
    if (!args[name]) {
        console.error(`usage: node ${path.basename(__filename)} --chromium PATH --page FILE --sheet FILE --frames FILE`);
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

async function checkPlayer(context) {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(pathToFileURL(path.resolve(args.page)).href);
    await page.waitForFunction(() => window.kavreel && window.kavreel.player && window.kavreel.player.getDuration());

    const markers = await page.evaluate(() =>
        document.getElementById("recording").textContent.split("\n")
            .filter((l) => l.startsWith("[")).map(JSON.parse).filter((e) => e[1] === "m").map((e) => e[0]));
    assert.equal(markers.length, holds.length, "one marker a hold");
    const time = () => page.evaluate(() => window.kavreel.player.getCurrentTime());
    const seek = (t) => page.evaluate((at) => window.kavreel.player.seek(at), t);

    await step("rolling play goes through a later hold without stopping and shows it", async () => {
        const k = holds.findIndex((h, i) => i > holds.length / 3 && h.value >= 3);
        await seek(markers[k] - 0.5);
        await page.evaluate(() => window.kavreel.player.play());
        await page.waitForFunction((t) => window.kavreel.player.getCurrentTime() > t, markers[k] + 1,
            { timeout: 15000 });
        assert.equal(await page.evaluate(() => window.kavreel.playing), true, "still playing past the hold");
        await page.evaluate(() => window.kavreel.player.pause());
        assert.ok(await time() < markers[k] + holds[k].value, "paused within the hold");
        assert.equal(await playerText(page), screenText(holds[k]));
        assert.match(await page.textContent("#status"), new RegExp(`^hold ${k + 1} of ${holds.length}:`));
    });

    await step("stepping play stops at each hold it reaches and goes on with next hold", async () => {
        await page.check("input[value=stepping]");
        await page.waitForFunction(() => window.kavreel.stepping && !document.getElementById("next").disabled);
        // Two holds close together, late in the pass, so the wait between them stays short.
        let k = holds.length - 2;
        while (k > 0 && markers[k + 1] - markers[k] > 4) --k;
        await seek(markers[k] - 0.5);
        for (const target of [k, k + 1]) {
            await page.click("#next");
            await page.waitForFunction((n) => document.getElementById("status").textContent.startsWith(`hold ${n} of`),
                target + 1, { timeout: 15000 });
            await page.waitForFunction(() => !window.kavreel.playing);
            const stoppedAt = await time();
            assert.ok(Math.abs(stoppedAt - markers[target]) < 0.05, `stopped at ${stoppedAt}, hold at ${markers[target]}`);
            await page.waitForTimeout(700);
            assert.equal(await time(), stoppedAt, "stays at the hold");
            assert.equal(await playerText(page), screenText(holds[target]));
        }
    });

    assert.deepEqual(errors, [], "console errors on the player page");
    await page.close();
}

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

async function checkSheet(context) {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(pathToFileURL(path.resolve(args.sheet)).href);

    await step("the sheet shows every hold with its number, seconds and routine", async () => {
        const captions = await page.$$eval("figure figcaption", (els) => els.map((e) => e.textContent));
        assert.equal(captions.length, holds.length);
        captions.forEach((c, i) => assert.match(c, new RegExp(`^${i + 1} · ${holds[i].value} s · [a-z_]+$`)));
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

(async () => {
    const browser = await chromium.launch({
        executablePath: args.chromium,
        args: chromiumFlags,
        chromiumSandbox: !(process.getuid && process.getuid() === 0),
    });
    try {
        const context = await browser.newContext({ viewport: { width: 1200, height: 900 }, deviceScaleFactor: 1 });
        await checkPlayer(context);
        await checkSheet(context);
    } finally {
        await browser.close();
    }
})().catch((err) => {
    console.error(`FAIL: ${err.stack || err}`);
    process.exit(1);
});
