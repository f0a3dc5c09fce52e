// The catalogue page in a real browser: headless Chromium driven through
// playwright-core. Builds its photos with the browser's own canvas, a
// catalogue with hostile names through tarsenio-dat import, then checks the
// page after its scripts ran.
// usage: node report_browser_test.cjs TOOL PLAYWRIGHT_DIR SCREENSHOT.png [en]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tool, playwrightDir, screenshotPath, english] = process.argv.slice(2);
const { chromium } = require(path.join(playwrightDir, 'node_modules', 'playwright-core'));

let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.log('FAIL: ' + what);
  }
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarsenio-report-'));
const photo = (name) => path.join(dir, name);

function csvField(s) {
  return /[",\n;]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}

async function makePhotos(page) {
  // Light, shapes and noise, as the browser's canvas encodes them.
  const encode = (w, h, type) => page.evaluate(([w, h, type]) => {
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    const grad = g.createLinearGradient(0, 0, w, h);
    grad.addColorStop(0, '#1d5e2a'); grad.addColorStop(1, '#d8c24a');
    g.fillStyle = grad; g.fillRect(0, 0, w, h);
    g.fillStyle = '#b0262b';
    g.beginPath(); g.arc(w * 0.35, h * 0.5, Math.min(w, h) * 0.25, 0, 7); g.fill();
    g.fillStyle = '#ffffff'; g.fillRect(w * 0.6, h * 0.2, w * 0.25, h * 0.15);
    return c.toDataURL(type, 0.9).split(',')[1];
  }, [w, h, type]);
  const write = async (name, w, h, type) =>
    fs.writeFileSync(photo(name), Buffer.from(await encode(w, h, type), 'base64'));
  await write('landscape.jpg', 1600, 1200, 'image/jpeg');
  await write('portrait.jpg', 600, 1200, 'image/jpeg');
  await write('small.jpg', 120, 90, 'image/jpeg');
  await write('picture.png', 640, 480, 'image/png');
  fs.writeFileSync(photo('text.jpg'), 'not a picture');
}

const plants = [
  // name, genus, condition, purchase date, photo
  ['Zeta', 'Drosera', 'Buona', '2009-04-15', photo('landscape.jpg')],
  ['<script>window.__pwned = 1</script>', 'Nepenthes', 'Ottima', '2012-01-31', photo('portrait.jpg')],
  ['"virgolette" & \'apici\' <b>grassetto</b>', 'Drosera & Co', '<i>Buona</i>', '2001-07-04', photo('small.jpg')],
  ['<img src=x onerror="window.__pwned = 2">', 'Sarracenia', 'Buona', '2030-12-31', photo('picture.png')],
  ['alfa', 'Pinguicula', 'Scarsa', '1999-05-06', photo('gone.jpg')],
  ['Mu', 'Dionaea', 'Buona', '2015-02-28', photo('text.jpg')],
  ['beta', 'Drosera', 'Discreta', '2005-10-10', 'pi.jpg'],
];
const withPhoto = 4, missing = 2;
const title = '<Collezione & "amici">';

function buildCatalogue() {
  const rows = ['Nome,Genere,Condizione,DataAcq,DataAgg,PathFoto1'];
  for (const p of plants)
    rows.push([p[0], p[1], p[2], p[3], '2020-01-02', p[4]].map(csvField).join(','));
  fs.writeFileSync(photo('in.csv'), rows.join('\r\n') + '\r\n');
  execFileSync(tool, ['import', photo('in.csv'), '-o', photo('piante.dat')]);
}

function report(out, lang) {
  const env = Object.assign({}, process.env, { LANG: lang });
  for (const k of ['LC_ALL', 'LC_MESSAGES', 'LANGUAGE']) delete env[k];
  const r = require('child_process').spawnSync(
    tool, ['report', photo('piante.dat'), '--title', title, '-o', out], { env, encoding: 'utf8' });
  check(r.status === 0, 'report exited ' + r.status + ': ' + r.stderr);
  check(r.stderr === '', 'report wrote to a standard error that is no terminal: ' + r.stderr);
}

// Share of pixels unlike the top-left one, and how many colours there are.
async function inkOf(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth; c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let differing = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 30) differing++;
      if (colours.size < 5000) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    }
    return { share: differing / (d.length / 4), colours: colours.size };
  }, png.toString('base64'));
}

const columnTexts = (page, col) => page.$$eval('#plants tbody tr',
  (rows, col) => rows.map((r) => r.cells[col].textContent), col);

async function main() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: false, // root in a container
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    const page = await context.newPage();
    await makePhotos(page);
    buildCatalogue();
    const html = photo('collezione.html');
    report(html, english ? 'en_US.UTF-8' : 'it_IT.UTF-8');

    const outside = [];
    page.on('request', (r) => { if (!/^(file|data):/.test(r.url())) outside.push(r.url()); });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto('file://' + html, { waitUntil: 'load' });

    const names = plants.map((p) => p[0]);
    check((await page.$$('#plants tbody tr')).length === plants.length, 'rows in the table');
    check(JSON.stringify(await columnTexts(page, 0)) === JSON.stringify(names),
      'names shown as text, in catalogue order: ' + JSON.stringify(await columnTexts(page, 0)));
    const images = await page.$$eval('#plants img', (imgs) =>
      imgs.map((i) => ({ complete: i.complete, w: i.naturalWidth, h: i.naturalHeight })));
    check(images.length === withPhoto, 'pictures: ' + images.length);
    check(images.every((i) => i.complete && i.w > 0), 'every picture decoded: ' + JSON.stringify(images));
    check(JSON.stringify(images.map((i) => [i.w, i.h])) === '[[160,120],[80,160],[120,90],[160,120]]',
      'thumbnail sizes: ' + JSON.stringify(images));
    check(await page.evaluate(() => window.__pwned === undefined), 'a name ran as script');
    check(await page.$$eval('script', (s) => s.length) === 1, 'scripts in the page');
    check(await page.$$eval('#plants tbody b, #plants tbody i, img[src="x"]', (e) => e.length) === 0,
      'a name became markup');
    check(await page.title() === title, 'title: ' + await page.title());
    check(await page.$eval('h1', (h) => h.textContent) === title, 'heading');
    const charts = await page.$$eval('svg.chart', (svgs) => svgs.map((s) =>
      Array.from(s.querySelectorAll('g')).map((g) => g.querySelector('text').textContent + '=' +
        g.querySelector('text.n').textContent)));
    // By genus and by condition first; the years of purchase and of
    // repotting follow, as every plant here has those dates.
    const chartTitles = await page.$$eval('svg.chart > title', (t) => t.map((x) => x.textContent));
    check(charts.length === 4 && chartTitles.length === 4, 'charts: ' + JSON.stringify(chartTitles));
    check(charts[0] && charts[0][0] === 'Drosera=2' && charts[0].includes('Drosera & Co=1'),
      'genus chart: ' + JSON.stringify(charts[0]));
    check(charts[1] && charts[1][0] === 'Buona=3' && charts[1].includes('<i>Buona</i>=1'),
      'condition chart: ' + JSON.stringify(charts[1]));
    // Dates read as the window shows them: the order of the language's own
    // short date, two year digits.
    const shown = (iso) => {
      const [y, m, d] = iso.split('-');
      return english ? `${m}/${d}/${y.slice(2)}` : `${d}/${m}/${y.slice(2)}`;
    };
    const backToIso = (text) => plants.map((p) => p[3]).find((iso) => shown(iso) === text) || text;
    check(JSON.stringify(await columnTexts(page, 6)) === JSON.stringify(plants.map((p) => shown(p[3]))),
      'dates as on screen: ' + JSON.stringify(await columnTexts(page, 6)));

    const lang = await page.evaluate(() => document.documentElement.lang);
    const body = await page.textContent('body');
    if (english) {
      check(lang === 'en', 'language of the page: ' + lang);
      check(body.includes('7 plants') && body.includes('Missing photos: ' + missing) &&
            (await page.textContent('#plants th')) === 'Name', 'English texts');
    } else {
      check(lang === 'it', 'language of the page: ' + lang);
      check(body.includes('7 piante') && body.includes('Foto mancanti: ' + missing) &&
            (await page.textContent('#plants th')) === 'Nome', 'Italian texts');
    }

    // A click on a heading sorts; a second one reverses.
    const collator = new Intl.Collator(lang, { numeric: true, sensitivity: 'base' });
    const sorted = names.slice().sort(collator.compare);
    await page.click('#plants th >> nth=0');
    check(JSON.stringify(await columnTexts(page, 0)) === JSON.stringify(sorted),
      'sorted by name: ' + JSON.stringify(await columnTexts(page, 0)));
    check(await page.getAttribute('#plants th >> nth=0', 'aria-sort') === 'ascending', 'sort shown');
    await page.click('#plants th >> nth=0');
    check(JSON.stringify(await columnTexts(page, 0)) === JSON.stringify(sorted.slice().reverse()),
      'second click reverses: ' + JSON.stringify(await columnTexts(page, 0)));
    await page.click('#plants th >> nth=6');
    const dates = (await columnTexts(page, 6)).map(backToIso);
    check(JSON.stringify(dates) === JSON.stringify(dates.slice().sort()), 'sorted by date: ' + dates);
    await page.click('#plants th >> nth=0');

    const shot = await page.screenshot({ fullPage: true });
    fs.writeFileSync(screenshotPath, shot);
    const ink = await inkOf(page, shot);
    check(ink.share > 0.05 && ink.colours > 200, 'blank screenshot: ' + JSON.stringify(ink));

    // Printed: rows never split, headings repeat, A4.
    await page.emulateMedia({ media: 'print' });
    const print = await page.evaluate(() => ({
      row: getComputedStyle(document.querySelector('#plants tbody tr')).breakInside,
      head: getComputedStyle(document.querySelector('#plants thead')).display,
    }));
    check(print.row === 'avoid' && print.head === 'table-header-group', 'print style: ' + JSON.stringify(print));
    const pdf = await page.pdf({ preferCSSPageSize: true });
    check(pdf.length > 10000, 'printed page: ' + pdf.length + ' bytes');

    check(outside.length === 0, 'requests outside the file: ' + outside.join(' '));
    check(errors.length === 0, 'script errors: ' + errors.join(' '));

    // Without scripts the page still reads.
    const plain = await browser.newContext({ javaScriptEnabled: false });
    const still = await plain.newPage();
    await still.goto('file://' + html, { waitUntil: 'load' });
    check((await still.$$('#plants tbody tr')).length === plants.length, 'rows without scripts');
    check(await still.$$eval('#plants img', (i) => i.every((x) => x.naturalWidth > 0)),
      'pictures without scripts');
    check(JSON.stringify(await columnTexts(still, 0)) === JSON.stringify(names), 'names without scripts');
    await plain.close();
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(failures ? failures + ' checks failed' : 'catalogue page in Chromium: all checks passed' +
    (english ? ' (English)' : ''));
  process.exit(failures ? 1 : 0);
}, (e) => {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
