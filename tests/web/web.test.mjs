// The game in headless Chromium (WebGL2 on SwiftShader): the page, the README's posing walkthrough
// against the desktop program, touch and mouse, a whole level by autoplay with the store kept across
// reloads and browser restarts, and the store under SIGKILL of the browser.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {
    colourCount, dataFolder, decodePng, desktopBinary, dist, openGame, pageFiles, psnr, runDesktop, scratchFolder,
    startBrowser, startServer, storeValues, waitFor,
} from "./browser.mjs";

for (const file of ["index.html", "posedrop.js", "posedrop.wasm", "posedrop.data"])
    assert.ok(fs.existsSync(path.join(dist, file)), `${dist}/${file} is missing: build with scripts/web.sh --build-only`);
assert.ok(fs.existsSync(desktopBinary), `${desktopBinary} is missing: the tests compare with the desktop program`);

// The README's posing walkthrough: level 1's left hand onto its target, then done.
const posingScript = `0.5  click @StartGame
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
5.8  click @DoneBtn
`;
const fixedRun = { dt: "0.02", clock: "2027-01-04 09:00:00", seed: "3", screen: "540x1200" };

let server;
let browser;
before(async () => {
    server = await startServer({ "posing.script": posingScript });
    browser = await startBrowser(scratchFolder("profile"));
});
after(async () => {
    await browser?.close();
    await server?.close();
});

async function freshContext(options = {}) {
    return browser.browser.newContext({ viewport: { width: 540, height: 1200 }, ...options });
}

describe("the page", () => {
    test("loads with no error and draws its first frame", async () => {
        const context = await freshContext();
        try {
            const game = await openGame(context, server.url, { ...fixedRun, seconds: "30" });
            await game.waitForLine("初始化成功!");
            const picture = decodePng(await game.page.locator("canvas").screenshot());
            assert.deepEqual([picture.width, picture.height], [540, 1200]);
            assert.ok(colourCount(picture) > 1000, `the canvas shows ${colourCount(picture)} colours`);
            assert.deepEqual(game.pageErrors, []);
            assert.deepEqual(game.errors, []);
            assert.equal(await game.page.locator("#loading").isVisible(), false);
        } finally {
            await context.close();
        }
    });

    test("fills a phone's viewport in portrait at its pixel ratio, capped", async () => {
        for (const [scale, ratio] of [[1, 1], [2, 2], [3, 2]]) {
            const context = await freshContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
            try {
                const game = await openGame(context, server.url, { seconds: "30" }, { viewport: null });
                await game.waitForLine("初始化成功!");
                const size = await game.page.evaluate(() => {
                    const canvas = document.querySelector("canvas");
                    const box = canvas.getBoundingClientRect();
                    const screen = Module.arguments.find((word) => word.startsWith("--screen="));
                    return [canvas.width, canvas.height, Math.round(box.width), Math.round(box.height), screen];
                });
                // The game is laid out for the pixels it draws in, not for the page's points.
                assert.deepEqual(size, [390 * ratio, 844 * ratio, 390, 844, `--screen=${390 * ratio}x${844 * ratio}`],
                                 `device pixel ratio ${scale}`);
            } finally {
                await context.close();
            }
        }
    });

    test("a refused parameter is one error line on the page and in the console", async () => {
        for (const [query, message] of [
            [{ seed: "seven" }, /seed/],
            [{ screen: "0x0" }, /screen/],
            [{ "no-such-option": "1" }, /no-such-option/],
            [{ clock: "2027-02-31 09:00:00" }, /clock/],
            [{ input: "no-such.script" }, /cannot fetch the input script no-such.script: HTTP 404/],
            [{ input: "http://127.0.0.2:9/posing.script" }, /served beside the page/],
            [{ "data-dir": "/tmp" }, /data-dir/],
        ]) {
            const context = await freshContext();
            try {
                const game = await openGame(context, server.url, query);
                const line = game.page.locator("#error");
                await line.waitFor({ state: "visible", timeout: 30_000 });
                const text = await line.textContent();
                assert.match(text, message);
                assert.ok(text.startsWith("posedrop: ") && !text.includes("\n"), text);
                await waitFor(() => game.errors.length > 0, 5_000, "nothing in the console");
                assert.deepEqual(game.errors, [text], JSON.stringify(query));
                assert.deepEqual(game.pageErrors, []);
            } finally {
                await context.close();
            }
        }
    });
});

describe("the posing walkthrough", () => {
    test("logs what the desktop logs, line for line, and draws what it draws", async () => {
        const scratch = scratchFolder("walkthrough");
        const script = path.join(scratch, "posing.script");
        fs.writeFileSync(script, posingScript);
        const desktopCapture = path.join(scratch, "posing.png");
        const desktop = runDesktop(["--input", script, "--seconds", "11", "--log-android", "--dt", fixedRun.dt,
            "--clock", fixedRun.clock, "--seed", fixedRun.seed, "--screen", fixedRun.screen,
            "--data-dir", path.join(scratch, "data"), "--capture", desktopCapture], { SDL_VIDEODRIVER: "offscreen" });

        const context = await freshContext();
        try {
            const webCapture = "/captures/posing.png";
            const game = await openGame(context, server.url,
                { input: "posing.script", seconds: "11", "log-android": "", ...fixedRun, capture: webCapture });
            await game.waitForLine(`capture written to ${webCapture}`, 120_000);
            // The desktop's lines about its own sound device (this machine has none) are not the game's.
            const same = (lines, capture) =>
                lines.filter((line) => !line.startsWith("audio: ")).map((line) => line.replace(capture, "CAPTURE"));
            assert.deepEqual(same(game.lines, webCapture), same(desktop, desktopCapture));
            assert.ok(game.lines.includes("[VibratorManager]:Trigger1"));

            const picture = (await pageFiles(game.page, "/captures"))["posing.png"];
            const ratio = psnr(decodePng(picture), decodePng(fs.readFileSync(desktopCapture)));
            assert.ok(ratio >= 40, `the browser's capture is ${ratio.toFixed(1)} dB from the desktop's`);
            assert.deepEqual(game.pageErrors, []);
        } finally {
            await context.close();
            fs.rmSync(scratch, { recursive: true, force: true });
        }
    });
});

describe("the pointer", () => {
    // Where level 1's posing view shows the left hand's handle and its target, in page pixels (origin
    // top left) on the 540 x 1200 screen: the walkthrough's points.
    const start = [270, 775], handle = [340, 720], way = [380, 580], target = [405, 501];

    const gestures = {
        async touch(page) {
            const cdp = await page.context().newCDPSession(page);
            const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
            return {
                tap: async ([x, y]) => { await touch("touchStart", [[x, y]]); await touch("touchEnd", []); },
                drag: async (points) => {
                    await touch("touchStart", [points[0]]);
                    for (const point of points.slice(1)) {
                        await page.waitForTimeout(150);
                        await touch("touchMove", [point]);
                    }
                    await page.waitForTimeout(150);
                    await touch("touchEnd", []);
                },
            };
        },
        async mouse(page) {
            return {
                tap: async ([x, y]) => page.mouse.click(x, y),
                drag: async (points) => {
                    await page.mouse.move(...points[0]);
                    await page.mouse.down();
                    for (const point of points.slice(1)) {
                        await page.waitForTimeout(150);
                        await page.mouse.move(...point, { steps: 4 });
                    }
                    await page.waitForTimeout(150);
                    await page.mouse.up();
                },
            };
        },
    };

    for (const [kind, gesture] of Object.entries(gestures)) {
        test(`${kind} poses the left hand: its marker turns green and the phone buzzes`, async () => {
            const context = await freshContext({ hasTouch: kind === "touch" });
            try {
                // The phone's motor, as the page sees it.
                await context.addInitScript(() => {
                    window.buzzes = [];
                    navigator.vibrate = (milliseconds) => { window.buzzes.push(milliseconds); return true; };
                });
                const game = await openGame(context, server.url, { seconds: "60", "log-android": "", ...fixedRun });
                await game.waitForLine("初始化成功!");
                const hand = await gesture(game.page);
                await hand.tap(start);
                await game.waitForLine("3333333333333");
                await game.page.waitForTimeout(500);
                await hand.drag([handle, way, target]);
                await game.waitForLine("[VibratorManager]:Trigger1", 20_000);
                assert.deepEqual(await game.page.evaluate(() => window.buzzes), [20]);
                assert.deepEqual(game.pageErrors, []);
            } finally {
                await context.close();
            }
        });
    }
});

// "MM/DD/YYYY HH:MM:SS" (the stored time) plus `minutes`, as --clock's "YYYY-MM-DD HH:MM:SS".
function clockAfter(stored, minutes) {
    const [, month, day, year, hour, minute, second] = /^(\d\d)\/(\d\d)\/(\d{4}) (\d\d):(\d\d):(\d\d)$/.exec(stored).map(Number);
    const time = new Date(Date.UTC(year, month - 1, day, hour, minute + minutes, second));
    return time.toISOString().replace("T", " ").slice(0, 19);
}

describe("the store", () => {
    const autoplay = { autoplay: "", levels: "1", ...fixedRun, dt: "0.05", seconds: "200" };

    test("keeps a level played by autoplay across a reload, a browser restart and an offline visit", async () => {
        const profile = scratchFolder("keep");
        let own = await startBrowser(profile);
        try {
            const game = await openGame(own.context, server.url, autoplay);
            await game.waitForLine("比较金额", 180_000);
            await waitFor(() => game.lines.some((line) => line.startsWith("autoplay: level 1 ")), 60_000, "no level line");
            const total = /, total (\d+),/.exec(game.lines.find((line) => line.startsWith("autoplay: level 1 ")))[1];
            await game.page.waitForTimeout(1000);  // the last write's copy reaches the browser's storage

            await game.reload({ ...fixedRun, seconds: "30" });
            await game.waitForLine("初始化成功!");
            const reloaded = storeValues(await dataFolder(game.page));
            assert.equal(reloaded.NowLevel, "2");
            assert.equal(reloaded.TotalMoney ?? "0", total, JSON.stringify(reloaded));

            await own.close();
            own = await startBrowser(profile);
            const restarted = await openGame(own.context, server.url, { ...fixedRun, seconds: "30" });
            await restarted.waitForLine("初始化成功!");
            const kept = storeValues(await dataFolder(restarted.page));
            assert.equal(kept.NowLevel, "2");
            assert.equal(kept.TotalMoney, reloaded.TotalMoney);

            // Three hours after the last time the game saved (it counts the minute begun): the offline panel pays.
            await restarted.reload({ ...fixedRun, clock: clockAfter(kept.TheLastRunTime, 180), seconds: "30" });
            await restarted.waitForLine("待机总时间差(分钟)：181（3小时1分钟），待机奖励：2388");
            assert.deepEqual(restarted.pageErrors, []);
        } finally {
            await own.close();
            fs.rmSync(profile, { recursive: true, force: true });
        }
    });

    test("a browser killed in the middle of levels leaves every purchase and settlement whole", async () => {
        const profile = scratchFolder("kill");
        // A rich store, so that the player buys upgrades at every level.
        const seed = scratchFolder("seed");
        runDesktop(["prefs", "--data-dir", seed, "set", "TotalMoney", "int", "200000"]);
        const seedFiles = Object.fromEntries(fs.readdirSync(seed).map((name) => [name, fs.readFileSync(path.join(seed, name)).toString("base64")]));
        fs.rmSync(seed, { recursive: true, force: true });

        let own = await startBrowser(profile);
        try {
            // A first visit's run ends (its store closed, `stats` says when); the rich store takes its place.
            const first = await openGame(own.context, server.url, { ...fixedRun, seconds: "1", stats: "" });
            await waitFor(() => first.lines.some((line) => line.startsWith("peak memory: ")), 60_000, "the first run did not end");
            await first.page.evaluate((files) => new Promise((resolve) => {
                Module.FS.mkdirTree("/store/posedrop");
                for (const [name, data] of Object.entries(files))
                    Module.FS.writeFile("/store/posedrop/" + name, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
                Module.onStorePersisted = resolve;
                Module.persistStore();
            }), seedFiles);

            // Each upgrade level has one cost and one effect: a purchase half saved would pair a level
            // with the cost or the effect of another.
            const upgrades = { PriceLv: ["PriceMoney", "PropPriceRatio"], ValueLv: ["ValueMoney", "OnePropValue"], OfflineLv: ["OfflineMoney"] };
            const seen = {};
            let level = 1, purchases = 0;
            const random = (() => { let s = 20270103; return () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648; })();
            for (let kill = 0; kill < 20; ++kill) {
                // Game time runs some six times as fast as the clock: a level takes a few seconds.
                const game = await openGame(own.context, server.url, { ...autoplay, dt: "0.1", levels: "50", "autoplay-policy": "cheapest" });
                await game.waitForLine("初始化成功!");
                await game.page.waitForTimeout(500 + random() * 12_000);
                await own.kill();

                own = await startBrowser(profile);
                const after = await openGame(own.context, server.url, { ...fixedRun, seconds: "60" });
                await after.waitForLine("初始化成功!");
                assert.ok(!after.lines.some((line) => line.includes("corrupt")), after.lines.join("\n"));
                const values = storeValues(await dataFolder(after.page));
                assert.ok(Number(values.NowLevel ?? 1) >= level, `level ${values.NowLevel} after ${level}`);
                level = Number(values.NowLevel ?? 1);
                for (const [key, companions] of Object.entries(upgrades)) {
                    const state = companions.map((companion) => values[companion] ?? "default").join(" ");
                    const at = values[key] ?? "1";
                    if (at !== "1") purchases += seen[key + at] === undefined ? 1 : 0;
                    assert.equal(seen[key + at] ?? state, state, `${key} ${at} with ${state} and ${seen[key + at]}`);
                    seen[key + at] = state;
                }
                await after.page.close();
            }
            assert.ok(purchases > 0 && level > 1, `the runs bought ${purchases} upgrades and reached level ${level}`);
        } finally {
            await own.close();
            fs.rmSync(profile, { recursive: true, force: true });
        }
    });
});

describe("two tabs", () => {
    test("the second tab on one store plays from it and saves nothing, as a second desktop game", async () => {
        const context = await freshContext();
        try {
            const first = await openGame(context, server.url, { ...fixedRun, seconds: "60" });
            await first.waitForLine("初始化成功!");
            const second = await openGame(context, server.url, { ...fixedRun, seconds: "60" });
            await second.waitForLine("初始化成功!");
            assert.ok(second.lines.some((line) => line.includes("is held by another tab of this game")), second.lines.join("\n"));
            assert.ok(!first.lines.some((line) => line.includes("is held by")), first.lines.join("\n"));
            // Once the first tab has gone, the folder is free for the next visit.
            await first.page.close();
            await second.reload();
            await second.waitForLine("初始化成功!");
            assert.ok(!second.lines.some((line) => line.includes("is held by")), second.lines.join("\n"));
        } finally {
            await context.close();
        }
    });
});
