// What the browser tests share: the static server on 127.0.0.1, headless Chromium (Debian's, with
// SwiftShader's WebGL2) started as a process of our own and driven through playwright-core, a page of
// the game with its log, the desktop program for the same runs, and PNG pictures to compare.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
export const dist = process.env.POSEDROP_WEB_DIST ?? path.join(root, "build/web/dist");
export const desktopBinary = process.env.POSEDROP_BINARY ?? path.join(root, "build/test/app/posedrop");
const chromiumBinary = process.env.POSEDROP_CHROMIUM ?? "/usr/bin/chromium";

export function scratchFolder(name) {
    return fs.mkdtempSync(path.join(os.tmpdir(), `posedrop-web-${name}-`));
}

// The built page and the files a test puts beside it (input scripts), on a port of its own.
export async function startServer(extraFiles = {}, folder = dist) {
    const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
        if (name in extraFiles) {
            response.writeHead(200, { "content-type": "text/plain" });
            response.end(extraFiles[name]);
            return;
        }
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// Chromium as a child process of ours (so that a test can kill it), its profile in `profile`.
export async function startBrowser(profile) {
    // Chromium refuses to start as root with its sandbox on; any other user keeps the sandbox.
    const asRoot = process.getuid?.() === 0;
    const child = spawn(chromiumBinary, [
        "--headless=new", ...(asRoot ? ["--no-sandbox"] : []), "--no-first-run", "--no-default-browser-check",
        "--remote-debugging-port=0", `--user-data-dir=${profile}`,
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
        // The game's sound starts at the first touch; a test that never touches still opens it.
        "--autoplay-policy=no-user-gesture-required", "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe"], detached: true });  // a process group: the browser whole
    const endpoint = await new Promise((resolve, reject) => {
        let text = "";
        const timer = setTimeout(() => reject(new Error(`chromium did not start: ${text}`)), 30_000);
        child.stderr.on("data", (chunk) => {
            text += chunk;
            const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
            if (found) {
                clearTimeout(timer);
                resolve(found[1]);
            }
        });
        child.on("exit", (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    });
    child.stderr.resume();
    const browser = await chromium.connectOverCDP(endpoint);
    return {
        browser,
        child,
        // The profile's own context: what it stores outlives the browser.
        context: browser.contexts()[0],
        // SIGKILL to the browser and every process of it (renderers, GPU), as a phone's system kills it.
        kill() {
            const exited = new Promise((resolve) => (child.exitCode !== null || child.signalCode !== null ? resolve() : child.once("exit", resolve)));
            try {
                process.kill(-child.pid, "SIGKILL");
            } catch {
                // already gone
            }
            return exited;
        },
        async close() {
            await browser.close().catch(() => {});
            await this.kill();
        },
    };
}

// A page of the game at `query`: its log lines (console.log), its errors (console.error, page errors).
export async function openGame(context, baseUrl, query, { viewport = { width: 540, height: 1200 }, page } = {}) {
    page = page ?? (await context.newPage());
    if (viewport) await page.setViewportSize(viewport);
    const game = { page, lines: [], errors: [], pageErrors: [] };
    page.on("console", (message) => {
        if (message.type() === "log") game.lines.push(message.text());
        else if (message.type() === "error" && !message.text().startsWith("Failed to load resource"))
            game.errors.push(message.text());
    });
    page.on("pageerror", (error) => game.pageErrors.push(error.message));
    // A page that has crashed or stopped says so at once.
    const stopped = () => game.pageErrors.length > 0 || game.errors.some((text) => text.startsWith("Aborted") || text.startsWith("posedrop: "));
    game.waitForLine = (line, timeout = 60_000) => waitFor(() => {
        if (game.lines.indexOf(line) >= 0) return true;
        if (stopped()) throw new Error(`the page stopped before "${line}": ${JSON.stringify([...game.errors, ...game.pageErrors])}; the log: ${JSON.stringify(game.lines.slice(-20))}`);
        return false;
    }, timeout,
        () => `no log line "${line}"; the log: ${JSON.stringify(game.lines.slice(-20))}, errors: ${JSON.stringify([...game.errors, ...game.pageErrors])}`);
    game.reload = async (nextQuery) => {
        game.lines.length = 0;
        await page.goto(baseUrl + "?" + new URLSearchParams(nextQuery ?? query).toString());
    };
    await page.goto(baseUrl + "?" + new URLSearchParams(query).toString());
    return game;
}

export async function waitFor(condition, timeout, why) {
    const end = Date.now() + timeout;
    while (!(await condition())) {
        if (Date.now() > end) throw new Error(typeof why === "function" ? why() : why);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// The files in `folder` of the page's file system, as { name: Buffer }.
export async function pageFiles(page, folder) {
    const files = await page.evaluate((folder) => {
        const out = {};
        if (!Module.FS.analyzePath(folder).exists) return out;
        for (const name of Module.FS.readdir(folder)) {
            if (name === "." || name === "..") continue;
            const data = Module.FS.readFile(folder + "/" + name);
            let text = "";
            for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            out[name] = btoa(text);
        }
        return out;
    }, folder);
    return Object.fromEntries(Object.entries(files).map(([name, data]) => [name, Buffer.from(data, "base64")]));
}

// The files of the game's data folder (the store), as { name: Buffer }.
export function dataFolder(page) {
    return pageFiles(page, "/store/posedrop");
}

// The store the page holds, read by the desktop program: { KEY: "VALUE" }.
export function storeValues(files) {
    const folder = scratchFolder("store");
    try {
        for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), data);
        const dump = execFileSync(desktopBinary, ["prefs", "--data-dir", folder, "dump"], { encoding: "utf8" });
        return Object.fromEntries(dump.trim().split("\n").filter(Boolean).map((line) => {
            const [key, , ...value] = line.split(" ");
            return [key, value.join(" ")];
        }));
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// Runs the desktop program; its standard output as lines.
export function runDesktop(args, env = {}) {
    const out = execFileSync(desktopBinary, args, {
        encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0", ...env }, maxBuffer: 64 << 20,
    });
    return out.split("\n").filter((line, i, all) => line !== "" || i < all.length - 1);
}

// A PNG file's pixels: { width, height, rgba } (8-bit RGB or RGBA, not interlaced: what Chromium and
// the game write).
export function decodePng(buffer) {
    let offset = 8, width = 0, height = 0, channels = 0;
    const idat = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString("latin1", offset + 4, offset + 8);
        const data = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || data[12] !== 0) throw new Error("an 8-bit, non-interlaced PNG is expected");
            channels = { 2: 3, 6: 4 }[data[9]];
            if (!channels) throw new Error(`PNG colour type ${data[9]} is not handled`);
        } else if (type === "IDAT") {
            idat.push(data);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            pixels[y * stride + x] = (line[x] + predicted) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
        for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
        rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
    }
    return { width, height, rgba };
}

// Peak signal-to-noise ratio of two pictures of one size over their colour channels, in dB.
export function psnr(a, b) {
    if (a.width !== b.width || a.height !== b.height) throw new Error(`${a.width}x${a.height} against ${b.width}x${b.height}`);
    let sum = 0;
    for (let i = 0; i < a.rgba.length; i += 4)
        for (let k = 0; k < 3; ++k) sum += (a.rgba[i + k] - b.rgba[i + k]) ** 2;
    const mse = sum / (a.width * a.height * 3);
    return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
}

// The number of different colours in a picture (a blank canvas has one).
export function colourCount(picture) {
    const seen = new Set();
    for (let i = 0; i < picture.rgba.length; i += 4) seen.add(picture.rgba.readUInt32BE(i));
    return seen.size;
}
