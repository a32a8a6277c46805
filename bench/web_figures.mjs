// The browser build's figures, side by side in one run (headless Chromium, SwiftShader's WebGL2):
// - the transfer size: posedrop.wasm, .js and .data gzipped (-9), as a static host sends them;
// - the first frame from the navigation, the game's page (`?frames=1&stats`) against the bare SDL +
//   WebGL2 page built the same way (bare/), the median of RUNS loads each (default 5), alternating;
//   twice: when each page logs its line (the game's "frames: " comes after its run has ended and its
//   window is gone, the bare page's "first frame" at its first swap), and when the first animation
//   frame that drew anything returned to the browser (the same moment on both pages);
// - a whole level at 540 x 1200 (the README's walkthrough to the box, 30 s in real time): the frames
//   drawn and the median frame in the browser against the desktop's window on SDL's offscreen driver.
//
//   node bench/web_figures.mjs [BUILD_DIR] [DESKTOP_BINARY]   (build/web, build/release/app/posedrop)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { openGame, scratchFolder, startBrowser, startServer, waitFor } from "../tests/web/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const build = path.resolve(process.argv[2] ?? path.join(root, "build/web"));
const desktop = path.resolve(process.argv[3] ?? path.join(root, "build/release/app/posedrop"));
const runs = Number(process.env.RUNS ?? 5);
const levelScript = `0.5  click @StartGame
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
5.8  click @DoneBtn
10.5 press 117 197
10.6 move 177 197
12.2 release
12.7 click DropBtn
`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let total = 0;
for (const name of ["posedrop.wasm", "posedrop.js", "posedrop.data"]) {
    const data = fs.readFileSync(path.join(build, "dist", name));
    const gzipped = zlib.gzipSync(data, { level: 9 }).length;
    total += gzipped;
    console.log(`${name.padEnd(16)} ${(data.length / 1e6).toFixed(2).padStart(6)} MB, gzipped ${(gzipped / 1e6).toFixed(2)} MB`);
}
console.log(`transfer size gzipped: ${(total / 1e6).toFixed(2)} MB`);

const game = await startServer({ "level.script": levelScript }, path.join(build, "dist"));
const bare = await startServer({}, path.join(build, "bare"));
const browser = await startBrowser(scratchFolder("figures"));
// When each console line came, in the page's time (from the navigation).
const stamp = () => {
    window.logTimes = [];
    const log = console.log;
    console.log = function (...args) {
        window.logTimes.push([performance.now(), String(args[0])]);
        return log.apply(this, args);
    };
    // The end of the first animation frame in which the page drew (cleared or drew anything).
    window.presentedAt = null;
    let drew = false;
    const gl = WebGL2RenderingContext.prototype;
    for (const name of ["clear", "drawArrays", "drawElements"]) {
        const call = gl[name];
        gl[name] = function (...args) {
            drew = true;
            return call.apply(this, args);
        };
    }
    const request = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
        return request.call(window, (time) => {
            callback(time);
            if (drew && window.presentedAt === null) window.presentedAt = performance.now();
        });
    };
};
async function firstFrame(url, line) {
    const context = await browser.browser.newContext({ viewport: { width: 540, height: 1200 } });
    await context.addInitScript(stamp);
    const page = await context.newPage();
    await page.goto(url);
    await waitFor(() => page.evaluate((text) => window.logTimes.some(([, l]) => l.startsWith(text)), line), 60_000, `no "${line}" at ${url}`);
    const time = await page.evaluate((text) => window.logTimes.find(([, l]) => l.startsWith(text))[0], line);
    const presented = await page.evaluate(() => window.presentedAt);
    await context.close();
    return { time, presented };
}
const gameTimes = [], bareTimes = [];
for (let i = 0; i < runs; ++i) {
    gameTimes.push(await firstFrame(`${game.url}?frames=1&stats&screen=540x1200`, "frames: "));
    bareTimes.push(await firstFrame(bare.url, "first frame"));
}
for (const [what, key] of [["logged", "time"], ["drawn", "presented"]]) {
    const g = median(gameTimes.map((t) => t[key])), b = median(bareTimes.map((t) => t[key]));
    console.log(`first frame from the navigation, ${what} (median of ${runs}): game ${g.toFixed(0)} ms, bare SDL + WebGL2 page ${b.toFixed(0)} ms, ${(g / b).toFixed(2)}x`);
}

const context = await browser.browser.newContext({ viewport: { width: 540, height: 1200 } });
const level = await openGame(context, game.url, { input: "level.script", seconds: "30", stats: "", screen: "540x1200" });
await level.waitForLine("peak memory: ", 120_000).catch(() => {});
const webStats = level.lines.slice(level.lines.findIndex((line) => line.startsWith("frames: ")));
await context.close();
await browser.close();
await game.close();
await bare.close();

const scratch = scratchFolder("desktop");
fs.writeFileSync(path.join(scratch, "level.script"), levelScript);
const desktopStats = execFileSync(desktop, ["--input", path.join(scratch, "level.script"), "--seconds", "30", "--stats",
    "--screen", "540x1200", "--data-dir", path.join(scratch, "data")],
    { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } }).split("\n");
fs.rmSync(scratch, { recursive: true, force: true });
const figures = (lines) => ({
    frames: Number(/^frames: (\d+)/.exec(lines.find((l) => l.startsWith("frames: ")))[1]),
    median: Number(lines.find((l) => l.trim().startsWith("total")).trim().split(/\s+/)[1]),
});
const web = figures(webStats), native = figures(desktopStats.slice(desktopStats.findIndex((l) => l.startsWith("frames: "))));
console.log(`a whole level, 30 s at 540 x 1200: browser ${web.frames} frames, median ${web.median.toFixed(2)} ms; desktop ${native.frames} frames, median ${native.median.toFixed(2)} ms; frames ${(web.frames / native.frames).toFixed(2)}x, median ${(web.median / native.median).toFixed(2)}x`);
