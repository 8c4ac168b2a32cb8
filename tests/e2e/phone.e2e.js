'use strict';
// The generated demo shop on a phone (390 x 844, touch, device scale 3): the pages show themselves
// without frames with the compact head, the drawer, the quick search and the cart button. The shop
// gets what phones make hard: a product name with a 60-letter word and no picture, a category chain
// seven levels deep and 500 more categories; a cart of 30 lines. No page may scroll sideways.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ShopSite, sql, money } = require('./lib/shopsite');

const ARTEFACTS = path.join(process.env.LADORA_E2E_ARTEFACTS ||
    path.join(process.env.LADORA_BUILD_DIR || os.tmpdir(), 'e2e-artefacts'), 'phone');
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const LONG_WORD = 'Rosmarinzweigbündelerntefrischeaufbewahrungsbeutelgroßpackung'.padEnd(60, 'x');

let site;
let page;
let base;

// Category nodes of Tree.dat: level, icon, caption and the 20 cells (0 shown, 1 subtitle, 4 id).
function treeLine(level, caption, id, subtitle) {
    const cells = new Array(20).fill('');
    cells[0] = 'Y';
    cells[1] = subtitle || '';
    cells[4] = String(id);
    return [String(level), '10', caption, ...cells].join('\t');
}

function addCategories(treeFile) {
    const lines = fs.readFileSync(treeFile, 'latin1').split('\r\n');
    const at = lines.findIndex((l) => l.split('\t')[2] === 'Produkte');
    const added = [];
    for (let level = 2; level <= 8; level++)
        added.push(treeLine(level, 'Ebene ' + (level - 1), 900 + level, 'Tiefe ' + (level - 1)));
    added.push(treeLine(2, 'Kategorie' + 'mitsehrlangemnamenohneleerzeichen'.repeat(2), 950, 'Lang'));
    for (let i = 0; i < 500; i++)
        added.push(treeLine(2, 'Sortiment ' + (i + 1), 1000 + i, i % 50 ? '' : 'Sortiment'));
    lines.splice(at, 0, ...added);
    const head = lines[0].split('\t');
    head[2] = String(Number(head[2]) + added.length);
    lines[0] = head.join('\t');
    fs.writeFileSync(treeFile, lines.join('\r\n'), 'latin1');
}

before(async () => {
    site = new ShopSite(ARTEFACTS);
    base = await site.useDemoShop();
    const db = (t) => path.join(site.shop, 'db', t + '.db');
    sql(db('produkt'), "update produkt set produktbezeichnung=?, abbildung='', abbildung_detail='' where id=2",
        ['Rosmarin ' + LONG_WORD]);
    addCategories(path.join(site.shop, 'Tree.dat'));
    await site.generateAndServe();
    page = await site.launchBrowser(PHONE);
});

after(async () => {
    if (site) await site.close();
});

async function shot(name) {
    await page.waitForTimeout(150);
    await page.screenshot({ path: path.join(ARTEFACTS, name + '.png') });
}

// The page shows itself without frames and nothing on it scrolls sideways.
async function framelessAndNarrow(where) {
    await page.waitForLoadState('load');
    const m = await page.evaluate(() => ({
        mobil: document.documentElement.classList.contains('mobil'),
        frames: window.frames.length,
        scroll: document.documentElement.scrollWidth,
        inner: window.innerWidth,
    }));
    assert.ok(m.mobil, where + ': the narrow-screen presentation');
    assert.equal(m.frames, 0, where + ': no frames');
    assert.ok(m.scroll <= m.inner, where + ': scrollWidth ' + m.scroll + ' > innerWidth ' + m.inner);
}

// Every visible control of the head and the drawer can be hit with a finger.
async function tapTargets(selector) {
    const small = await page.$$eval(selector, (els) => els.filter((e) => e.offsetParent !== null).map((e) => {
        const r = e.getBoundingClientRect();
        return { text: (e.textContent || e.getAttribute('aria-label') || e.tagName).trim().slice(0, 40),
            w: Math.round(r.width), h: Math.round(r.height) };
    }).filter((r) => r.w < 44 || r.h < 44));
    assert.deepEqual(small, [], 'tap targets smaller than 44 px');
}

async function openDrawer() {
    await page.locator('#mmenu').tap();
    await page.locator('#mschublade').waitFor();
    assert.equal(await page.locator('#mmenu').getAttribute('aria-expanded'), 'true');
}

test('index.html on a phone is the home page itself with head and drawer', async () => {
    await page.goto(base + '/index.html');
    await page.waitForURL(/index_home\.html$/);
    await framelessAndNarrow('home');
    await page.locator('h2.bezeichnung').first().waitFor();
    assert.equal(await page.getByRole('link', { name: 'Gartenwelt Sonnenhof' }).getAttribute('href'), 'index_home.html');
    await tapTargets('.mkopf a, .mkopf button');
    await shot('home');
    await openDrawer();
    await tapTargets('#mschublade a.clsNodeFirst, #mschublade a.clsNode, #mschublade .minfo a, #mschublade button');
    // the drawer holds the whole tree and scrolls on its own
    const d = await page.locator('#mschublade').evaluate((e) => ({ sh: e.scrollHeight, ch: e.clientHeight,
        sw: e.scrollWidth, cw: e.clientWidth, oy: getComputedStyle(e).overflowY }));
    assert.ok(d.sh > d.ch && d.oy === 'auto', 'the drawer scrolls');
    assert.ok(d.sw <= d.cw, 'the drawer does not scroll sideways');
    assert.ok(await page.locator('#mschublade .minfo a', { hasText: 'Impressum' }).count() > 0, 'info links');
    await shot('drawer');
});

test('a category opened through the drawer, its branch opened there', async () => {
    await page.locator('#mschublade #tree a', { hasText: /^Pflanzen$/ }).tap();
    await page.waitForURL(/s2\.html/);
    await framelessAndNarrow('category');
    await openDrawer();
    await page.locator('#mschublade #tree a', { hasText: /^Kräuter$/ }).tap();
    await page.waitForURL(/s3\.html/);
    await framelessAndNarrow('subcategory');
    await page.locator('h2.bezeichnung', { hasText: 'Basilikum' }).first().waitFor();
    // the long word wraps, the product without picture keeps its place
    await page.locator('h2.bezeichnung', { hasText: 'Rosmarinzweig' }).first().waitFor();
    await openDrawer();
    const current = page.locator('#mschublade #tree [aria-selected=true] a.clsNode');
    assert.equal(await current.innerText(), 'Kräuter');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#mschublade').isHidden(), true);
    await shot('category');
});

test('seven levels deep and the long category name stay on the screen', async () => {
    await openDrawer();
    for (let level = 1; level <= 7; level++) {
        await page.locator('#mschublade #tree a', { hasText: new RegExp('^Ebene ' + level + '$') }).tap();
        await page.waitForURL(new RegExp('s' + (901 + level) + '\\.html'));
        await framelessAndNarrow('level ' + level);
        await openDrawer();
    }
    const deepest = await page.locator('#mschublade #tree [aria-selected=true]').boundingBox();
    assert.ok(deepest.x + deepest.width <= 390, 'the deepest entry stays inside the drawer');
    const d = await page.locator('#mschublade').evaluate((e) => e.scrollWidth <= e.clientWidth);
    assert.ok(d, 'the drawer does not scroll sideways with a long name and seven levels');
    await shot('deep');
    await page.keyboard.press('Escape');
});

test('quick search from the drawer', async () => {
    await openDrawer();
    await page.locator('#msuchfeld').fill('Stulpe');
    await page.locator('#msuchfeld').press('Enter');
    await page.waitForURL(/searchengine\.html\?q=Stulpe/);
    await framelessAndNarrow('search');
    const hit = page.locator('a.suchtreffer', { hasText: 'Gartenhandschuhe' });
    await hit.waitFor();
    await hit.tap();
    await page.waitForURL(/s10\.html#i\d+/);
    assert.equal(page.context().pages().length, 1, 'the hit opens in this window');
    await framelessAndNarrow('search hit');
});

test('graduated price into the cart; the same cart in the frameset on a wide screen', async () => {
    const form = page.locator('form:has(input[name=bestellnr][value="GW-3003"])').first();
    await form.locator('select[name=eigenschaft1]').selectOption('L');
    await form.locator('select[name=eigenschaft2]').selectOption('Lila');
    await form.locator('input[name=menge]').fill('3');
    await form.locator('button.towarenkorb').tap();
    await page.locator('#wk_toast').waitFor();
    assert.equal(await page.locator('.mkopf #wk_anzahl').innerText(), '3');
    assert.equal(await page.locator('.mkopf #wk_summe').innerText(), '34,50');
    await shot('toast');

    const wide = site.watch(await site.browser.newPage());
    await wide.setViewportSize({ width: 1366, height: 860 });
    await wide.goto(base + '/s3.html');
    await wide.waitForURL(/index\.html\?side=s3\.html/);
    const header = wide.frame({ name: 'index_header1' });
    await header.locator('#wk_anzahl').waitFor();
    await wide.waitForFunction(() => window.frames['index_header1'] &&
        window.frames['index_header1'].document.getElementById('wk_anzahl').textContent === '3');
    await wide.close();
});

test('cart and order with all mandatory fields', async () => {
    await page.locator('.mkopf a.mkorb').tap();
    await page.waitForURL(/shopbasket\.html/);
    await page.locator('#wk_einzel_0').waitFor();
    await framelessAndNarrow('cart');
    assert.equal(money(await page.locator('#wk_einzel_0').innerText()), '11,50 €');
    assert.equal(money(await page.locator('#wk_zeile_0').innerText()), '34,50 €');
    await page.locator('input[name=wk_zahlart][value="1"]').tap();
    await page.locator('#wk_nachnahme').waitFor();
    assert.equal(money(await page.locator('#wk_gesamt').innerText()), '46,30 €');
    await shot('cart');
    await page.locator('#wk_weiter').tap();
    const f = page.locator('#bestellform');
    await f.waitFor();
    await framelessAndNarrow('order form');
    for (const [name, value] of [['vorname', 'Erika'], ['nachname', 'Mustermann'], ['strasse', 'Musterweg 1'],
        ['plz', '12345'], ['ort', 'Musterstadt'], ['email', 'erika@example.com']])
        await f.locator('[name=' + name + ']').fill(value);
    await f.locator('#wk_senden').tap();
    assert.equal(await page.locator('#wk_meldung').innerText(),
        'Bitte bestätigen Sie, dass Sie mit den AGB einverstanden sind.');
    await f.locator('#wk_f_agreement').tap();
    await shot('order');
    await f.locator('#wk_senden').tap();
    await page.waitForURL(/bestellung_io\.html/);
    assert.equal(site.posts.length, 1);
    const got = Object.fromEntries(site.posts[0].fields.entries());
    for (const [k, v] of Object.entries({ vorname: 'Erika', nachname: 'Mustermann', plz: '12345',
        email: 'erika@example.com', agreement: 'ja', positionen: '1', pos1_bestellnr: 'GW-3003', pos1_menge: '3',
        pos1_einzelpreis: '11,50', zahlungsweise: 'Nachnahme', gesamtbetrag: '46,30' }))
        assert.equal(got[k], v, 'field ' + k);
    await framelessAndNarrow('order confirmation');
    await page.waitForFunction(() => document.getElementById('wk_anzahl').textContent === '0');
});

test('a cart of 30 lines with long names fits the screen', async () => {
    await page.goto(base + '/shopbasket.html');
    await page.evaluate((word) => {
        const items = [];
        for (let i = 0; i < 30; i++)
            items.push({ a: 'A' + i, b: 'B' + i, n: 'Posten ' + i + ' ' + word, v: '', s: 's3.html',
                p: [1.5, 0, 0], q: [0, 0, 0], u: 19, o: '', m: 1 });
        if (!wkSichern(items)) throw new Error('30 lines did not fit into the cart');
    }, LONG_WORD.slice(0, 24));
    await page.reload();
    await page.locator('#wk_einzel_29').waitFor();
    await framelessAndNarrow('cart of 30 lines');
    assert.equal(await page.locator('.mkopf #wk_anzahl').innerText(), '30');
    await shot('cart30');
    await page.evaluate(() => clearWarenkorb());
});

test('no script errors and no request to any outside address', () => {
    assert.deepEqual(site.errors, []);
    assert.deepEqual(site.outside, []);
});
