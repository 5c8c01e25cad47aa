// The web view in a real browser: Debian's chromium, driven headless by puppeteer-core, on a
// station run headless with --web.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {
  startStation, runToFailure, launchBrowser, openStation, waitForScreen, waitForRole,
  canvasPixels, pngPixels, differingPixels, settle, keepScreenshot, until, sleep, output,
} from './station.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const request = http.request({ host: u.hostname, port: u.port, path: u.pathname, headers },
      (response) => {
        let body = '';
        response.on('data', (chunk) => { body += chunk; });
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body }));
      });
    request.on('error', reject);
    request.end();
  });
}

describe('a station without a password, on this machine', () => {
  let station, browser;
  before(async () => {
    station = await startStation('open', { shots: [6, 8, 10, 12] });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await station?.stop();
  });

  test('the page shows the same pixels as the program\'s own screenshot', async () => {
    const page = await openStation(browser, station.url);
    await waitForScreen(page);
    // The program takes a screenshot every two seconds; where two in a row are the same, the
    // screen stood still between them, and the page must show exactly that.
    let compared = false;
    for (let i = 0; i < 3 && !compared; i++) {
      await until(() => fs.existsSync(station.shot(i)), 30000, `screenshot ${i}`);
      await sleep(700);
      const shown = await canvasPixels(page);
      await until(() => fs.existsSync(station.shot(i + 1)), 30000, `screenshot ${i + 1}`);
      await sleep(100);
      if (!fs.readFileSync(station.shot(i)).equals(fs.readFileSync(station.shot(i + 1)))) continue;
      const own = await pngPixels(page, station.shot(i));
      assert.equal(own.width, 640);
      assert.equal(own.height, 350);
      assert.equal(differingPixels(shown, own), 0, 'every pixel as the program drew it');
      compared = true;
    }
    assert.ok(compared, 'the screen never stood still for two seconds');
    await keepScreenshot(page, 'map');
    await page.close();
  });

  test('keys typed in the page act, and a second browser sees the change', async () => {
    const first = await openStation(browser, station.url);
    await waitForRole(first, 'driving');
    const second = await openStation(browser, station.url);
    await waitForRole(second, 'watching');
    await waitForScreen(second);
    await settle(second);
    await until(() => /Rng {2}32 Miles/.test(station.screenText()), 30000, 'the map');
    const before = await canvasPixels(second);

    await first.keyboard.press('PageDown');  // zoom in: half the range
    await until(() => /Rng {2}16 Miles/.test(station.screenText()), 20000, 'the zoom');
    await settle(first);
    await settle(second);
    const zoomed = await canvasPixels(second);
    assert.ok(differingPixels(before, zoomed) > 1000, 'the second browser shows the new map');
    assert.equal(differingPixels(await canvasPixels(first), zoomed), 0, 'both show the same');

    // The watching browser's keys do nothing until it takes the keyboard.
    await second.keyboard.press('PageUp');
    await sleep(1500);
    assert.match(station.screenText(), /Rng {2}16 Miles/);
    await second.click('#take');
    await waitForRole(second, 'driving');
    await waitForRole(first, 'watching');
    await second.keyboard.press('PageUp');
    await until(() => /Rng {2}32 Miles/.test(station.screenText()), 20000, 'the zoom back');
    await second.close();
    await waitForRole(first, 'driving');
    await first.close();
  });

  test('a menu opens and a message is composed and sent from the page', async () => {
    const page = await openStation(browser, station.url);
    await waitForRole(page, 'driving');
    await page.keyboard.type('F');
    await until(() => /FILE/.test(station.screenText().split('\n').slice(-2).join('')), 20000,
                'the FILE menu');
    await settle(page);
    await keepScreenshot(page, 'file-menu');
    await page.keyboard.press('Escape');
    await until(() => !/FILE/.test(station.screenText().split('\n').slice(-2).join('')), 20000,
                'the menu to close');

    await page.keyboard.type('S');
    await until(() => /To:/.test(station.screenText()), 20000, 'the addressee prompt');
    await page.keyboard.type('N0CALL-7');
    await page.keyboard.press('Enter');
    await until(() => /MsgText/.test(station.screenText()), 20000, 'the text prompt');
    await page.keyboard.type('hello from the web');
    await page.keyboard.press('Enter');
    await until(() => /N0CALL-7 *:hello from the web\{/i.test(station.tncText()), 30000,
                'the message at the TNC');
    await settle(page);
    await keepScreenshot(page, 'message-sent');
    await page.close();
  });

  test('another site cannot reach the station through a name of its own', async () => {
    const u = new URL(station.url);
    const own = await get(station.url);
    assert.equal(own.status, 200);
    assert.match(own.headers['content-security-policy'], /frame-ancestors 'none'/);
    const rebound = await get(station.url, { Host: `attacker.example:${u.port}` });
    assert.equal(rebound.status, 403);
  });
});

describe('a station with passwords', () => {
  let station, browser;
  const ports = 'WEB_PASSWORD=drive the station\nWEB_VIEW_PASSWORD=just looking\n' +
                'APRSIS_PASSCODE=12345\n';
  before(async () => {
    const feed = 'K1ABC-9>APRS,WIDE1-1:!4903.50N/07201.75W>088/036 going home\n';
    station = await startStation('passwords', {
      portsCfg: ports, web: '0.0.0.0:0', tnc: `replay:${await writeFeed(feed)}`,
    });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await station?.stop();
  });

  async function writeFeed(text) {
    fs.mkdirSync(output, { recursive: true });
    const file = path.join(output, 'passwords-feed.txt');
    fs.writeFileSync(file, text);
    return file;
  }

  const local = () => station.url.replace('0.0.0.0', '127.0.0.1');

  test('without the password a browser gets the login page and nothing else', async () => {
    const page = await openStation(browser, local());
    assert.equal(await page.$('canvas'), null);
    assert.ok(await page.$('input[type=password]'));
    const html = await page.content();
    for (const secret of ['drive the station', 'just looking', '12345'])
      assert.ok(!html.includes(secret), 'no secret on the page');
    assert.equal((await get(`${local()}app.js`)).status, 403);
    const list = await get(`${local()}stations.geojson`);
    assert.equal(list.status, 403);
    assert.ok(!list.body.includes('K1ABC'));
    const opened = await page.evaluate((url) => new Promise((resolve) => {
      const ws = new WebSocket(url);
      ws.onopen = () => resolve('open');
      ws.onerror = () => resolve('refused');
    }), local().replace('http', 'ws') + 'ws');
    assert.equal(opened, 'refused');
    await keepScreenshot(page, 'login');
    await page.close();
  });

  test('a wrong password is refused after a delay', async () => {
    const page = await openStation(browser, local());
    await page.type('#password', 'drive the statio');
    const started = Date.now();
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    const waited = Date.now() - started;
    assert.ok(waited >= 900, `the answer waits (${waited} ms)`);
    assert.match(await page.content(), /Wrong password/);
    assert.equal(await page.$('canvas'), null);
  });

  test('a read-only viewer sees the screen but its keys do nothing', async () => {
    const page = await openStation(browser, local());
    await page.type('#password', 'just looking');
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    await waitForRole(page, 'viewing');
    await waitForScreen(page);
    await until(() => /Rng {2}32 Miles/.test(station.screenText()), 20000, 'the map');
    await page.keyboard.press('PageDown');
    // Straight over the socket too, as a page that ignores its role would.
    await page.evaluate((url) => new Promise((resolve) => {
      const ws = new WebSocket(url);
      ws.onopen = () => { ws.send('k - PageDown'); ws.send('d'); ws.send('k - F'); setTimeout(resolve, 300); };
    }), local().replace('http', 'ws') + 'ws');
    await sleep(2000);
    assert.match(station.screenText(), /Rng {2}32 Miles/);
    assert.doesNotMatch(station.screenText().split('\n').slice(-2).join(''), /FILE/);
    const list = await page.evaluate(async () => (await fetch('/stations.geojson')).json());
    const call = list.features.find((f) => f.properties.call === 'K1ABC-9');
    assert.ok(call, JSON.stringify(list));
    assert.deepEqual(call.geometry.coordinates, [-72.02917, 49.05833]);
    assert.equal(call.properties.via, 'rf');
    assert.equal(call.properties.course, 88);
  });

  test('the driving password drives', async () => {
    const page = await openStation(browser, local());
    await page.type('#password', 'drive the station');
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    await waitForRole(page, 'driving');
    await waitForScreen(page);
    await page.keyboard.press('PageDown');
    await until(() => /Rng {2}16 Miles/.test(station.screenText()), 20000, 'the zoom');
  });
});

test('listening beyond this machine without a password is refused, saying why', () => {
  const r = runToFailure('refused', ['--web', '0.0.0.0:0', '--keys', '/dev/null']);
  assert.equal(r.status, 2);
  assert.match(r.errors, /not starting the web view: .*WEB_PASSWORD/);
});
