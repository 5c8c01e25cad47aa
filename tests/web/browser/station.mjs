// Test helpers: a station of the small fixture maps run headless with its web view, and
// Debian's chromium driven by puppeteer-core.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);
const source = path.resolve(here, '../../..');
export const fixtures = path.join(source, 'tests', 'fixtures');
export const binary = process.env.VANTRO_BINARY || path.join(source, 'build-test', 'vantro');
export const output = process.env.VANTRO_TEST_OUTPUT || fs.mkdtempSync(path.join(os.tmpdir(), 'web-'));

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `check` returns something truthy, or fails after `ms`.
export async function until(check, ms = 20000, what = 'a condition') {
  const give_up = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > give_up) throw new Error(`gave up waiting for ${what}`);
    await sleep(100);
  }
}

// A working directory with a configuration, the fixture maps and RESTORE.TNC, as the
// program's own run tests make it.
function prepareStation(dir, portsCfg) {
  fs.cpSync(path.join(fixtures, 'maps'), dir, { recursive: true });
  fs.mkdirSync(path.join(dir, 'BAKS'), { recursive: true });
  const lines = fs.readFileSync(path.join(fixtures, 'config', 'CFIG65D.VNT'), 'latin1').split('\n');
  lines[2] = 'MAPLIST.VNT\r';  // the fixture maps
  lines[17] = ' 0 \r';         // no GPS
  lines[20] = ' 0 \r';         // no shared port
  fs.writeFileSync(path.join(dir, 'CFIG65D.VNT'), lines.join('\n'), 'latin1');
  fs.writeFileSync(path.join(dir, 'RESTORE.TNC'), 'note\r\nECHO ON\r\n');
  if (portsCfg) fs.writeFileSync(path.join(dir, 'ports.cfg'), portsCfg);
}

// Starts the program headless with its web view on a port the system picks.  A key script
// writes the text grid to `now.txt` twice a second (and, when `shots` is given, PNGs of the
// page at those seconds), so the tests can read what the station shows.
export async function startStation(name, { portsCfg = '', web = '0', tnc = null, shots = [] } = {}) {
  const dir = path.join(output, name);
  fs.rmSync(dir, { recursive: true, force: true });
  const work = path.join(dir, 'station');
  fs.mkdirSync(work, { recursive: true });
  prepareStation(work, portsCfg);
  const dump = path.join(dir, 'now.txt');
  const script = [];
  let at = 0;
  for (const [i, second] of shots.entries()) {
    script.push(`<wait ${second - at}>`, `<shot ${path.join(dir, `shot${i}.png`)}>`);
    at = second;
  }
  for (let i = 0; i < 600; i++) script.push('<wait 0.5>', `<dump ${dump}>`);
  fs.writeFileSync(path.join(dir, 'run.keys'), script.join('\n') + '\n');
  const tncSpec = tnc || `exec:cat > ${path.join(dir, 'tnc.txt')}`;
  const args = ['--headless', '--dir', work, '--keys', path.join(dir, 'run.keys'),
                '--port', 'COM1=exec:sleep 600', '--port', `COM2=${tncSpec}`];
  if (web !== null) args.push('--web', web);
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const url = await Promise.race([
    until(() => (errors.match(/web view at (http:\S+)/) || [])[1], 30000, 'the web view'),
    exited.then((code) => { throw new Error(`the program ended (${code}): ${errors}`); }),
  ]);
  return {
    url, dir, work, child, exited,
    errors: () => errors,
    screenText: () => { try { return fs.readFileSync(dump, 'latin1'); } catch { return ''; } },
    tncText: () => { try { return fs.readFileSync(path.join(dir, 'tnc.txt'), 'latin1'); } catch { return ''; } },
    shot: (i) => path.join(dir, `shot${i}.png`),
    async stop() {
      child.kill('SIGTERM');
      await Promise.race([exited, sleep(20000).then(() => child.kill('SIGKILL'))]);
    },
  };
}

// Runs the program to its start-up failure: its exit status and what it said.
export function runToFailure(name, args, portsCfg = '') {
  const dir = path.join(output, name, 'station');
  fs.rmSync(path.dirname(dir), { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  prepareStation(dir, portsCfg);
  try {
    execFileSync(binary, ['--headless', '--dir', dir, ...args], { stdio: 'pipe', timeout: 30000 });
    return { status: 0, errors: '' };
  } catch (e) {
    return { status: e.status, errors: String(e.stderr) };
  }
}

// Debian's chromium (or CHROMIUM), found on PATH as a user's machine has it.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not on PATH: scripts/install-deps installs it');
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'vantro-chromium-')),
    defaultViewport: { width: 1000, height: 800 },
  });
}

// A page of the station in a browser window of its own (no shared cookies).
export async function openStation(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

export async function waitForScreen(page) {
  await page.waitForFunction(() => window.vantro && window.vantro.frames > 0, { timeout: 20000 });
}

export async function waitForRole(page, role) {
  await page.waitForFunction((r) => window.vantro && window.vantro.role === r, { timeout: 20000 }, role);
}

// The canvas's pixels as RGB, 3 bytes a pixel, base64 (the page's own drawing, at its own
// 640 x 350 resolution, not the scaled picture).
export async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let out = '';
    for (let i = 0; i < rgba.length; i += 4) out += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(out) };
  });
}

// A PNG decoded by the browser into the same form.
export async function pngPixels(page, file) {
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const rgba = g.getImageData(0, 0, c.width, c.height).data;
    let out = '';
    for (let i = 0; i < rgba.length; i += 4) out += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(out) };
  }, data);
}

export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  const x = Buffer.from(a.rgb, 'base64'), y = Buffer.from(b.rgb, 'base64');
  let n = 0;
  for (let i = 0; i < x.length; i += 3) if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2]) n++;
  return n;
}

// Waits until the page has had no new frame for a while (the program sends at most five a
// second, so half a second without one means it is up to date).
export async function settle(page) {
  let last = await page.evaluate(() => window.vantro.frames);
  for (let tries = 0; tries < 40; tries++) {
    await sleep(600);
    const frames = await page.evaluate(() => window.vantro.frames);
    if (frames === last) return;
    last = frames;
  }
  throw new Error('the page never settled');
}

export async function keepScreenshot(page, name) {
  fs.mkdirSync(path.join(output, 'screenshots'), { recursive: true });
  await page.screenshot({ path: path.join(output, 'screenshots', `${name}.png`) });
}
