'use strict';
// The generated demo shop checked with axe-core (WCAG 2.0 A and AA, WCAG 2.1 AA) in Chromium: every
// frame of the frameset on a wide screen and the frameless pages on a phone, over the pages a buyer
// passes; then an order placed with the keyboard alone. The shop gets a product without a name's
// worth of text in its picture, a category name that is HTML, and a product name with markup.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ShopSite, sql } = require('./lib/shopsite');

const ARTEFACTS = path.join(process.env.LADORA_E2E_ARTEFACTS ||
    path.join(process.env.LADORA_BUILD_DIR || os.tmpdir(), 'e2e-artefacts'), 'a11y');
const AXE = require.resolve('axe-core/axe.min.js');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21aa'];

let site;
let page;
let base;

before(async () => {
    site = new ShopSite(ARTEFACTS);
    base = await site.useDemoShop();
    const db = (t) => path.join(site.shop, 'db', t + '.db');
    // bad input: markup in names, a name that is nothing but markup
    sql(db('produkt'), "update produkt set produktbezeichnung='<b>Rosmarin</b> <i>aufrecht</i>' where id=2", []);
    sql(db('produkt'), "update produkt set produktbezeichnung='<br>' where id=4", []);
    const tree = path.join(site.shop, 'Tree.dat');
    fs.writeFileSync(tree, fs.readFileSync(tree, 'latin1').replace('\t3\tStauden\t', '\t3\t<em>Stauden</em>\t'),
        'latin1');
    await site.generateAndServe();
    page = await site.launchBrowser();
});

after(async () => {
    if (site) await site.close();
});

// axe over one document (a frame or a page); the violations as readable lines.
async function axeFindings(frame, where) {
    if (!(await frame.evaluate(() => typeof window.axe !== 'undefined')))
        await frame.addScriptTag({ path: AXE });
    const result = await frame.evaluate(async (tags) => {
        const r = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, iframes: false });
        return r.violations.map((v) => v.id + ' (' + v.impact + '): ' + v.nodes.map((n) => n.target.join(' ') +
            (v.id === 'color-contrast' ? ' ' + (n.any[0] && n.any[0].message || '') : '')).join(' | '));
    }, TAGS);
    return result.map((line) => where + ' [' + (frame.name() || frame.url()) + '] ' + line);
}

async function allFrames(where) {
    await page.waitForLoadState('load');
    const out = [];
    for (const f of page.frames()) {
        await f.waitForLoadState('load');
        out.push(...await axeFindings(f, where));
    }
    return out;
}

const frame = (name) => page.frame({ name: name + '1' });
const main = () => frame('index_home');

async function showInMain(address) {
    await main().goto(base + '/' + address);
    await main().waitForLoadState('load');
}

async function fillCart(doc) {
    await doc.goto(base + '/s10.html');
    const form = doc.locator('form:has(input[name=bestellnr][value="GW-3003"])').first();
    await form.locator('select[name=eigenschaft1]').selectOption('L');
    await form.locator('input[name=menge]').fill('3');
    await form.locator('button.towarenkorb').click();
    await doc.locator('#wk_toast').waitFor();
}

const PAGES = [['home', 'index_home.html'], ['category', 's3.html'], ['category with markup', 's4.html'],
    ['product with properties and graduated prices', 'a20.html'], ['info page', 's_1.html'],
    ['search result', 'searchengine.html?q=Stulpe'], ['site map', 'l_6.html']];

test('no violations in any frame of the frameset', async () => {
    await page.goto(base + '/index.html');
    await main().waitForURL(/index_home\.html/);
    const findings = await allFrames('frameset');
    for (const [what, address] of PAGES) {
        await showInMain(address);
        if (/searchengine/.test(address)) await main().locator('a.suchtreffer').first().waitFor();
        findings.push(...await axeFindings(main(), what));
    }
    await fillCart(main());
    findings.push(...await allFrames('after the cart was filled'));
    await showInMain('shopbasket.html');
    await main().locator('#wk_einzel_0').waitFor();
    findings.push(...await axeFindings(main(), 'cart'));
    await main().locator('#wk_weiter').click();
    await main().locator('#bestellform').waitFor();
    findings.push(...await axeFindings(main(), 'order form'));
    await main().locator('#wk_senden').click();
    await main().locator('#wk_meldung').waitFor();
    findings.push(...await axeFindings(main(), 'order form with a message'));
    assert.deepEqual(findings, []);
});

test('no violations on the pages of the phone presentation', async () => {
    const phone = site.watch(await site.browser.newPage());
    await phone.setViewportSize({ width: 390, height: 844 });
    const findings = [];
    for (const [what, address] of PAGES) {
        await phone.goto(base + '/' + address);
        await phone.waitForLoadState('load');
        assert.ok(await phone.evaluate(() => document.documentElement.classList.contains('mobil')), what);
        if (/searchengine/.test(address)) await phone.locator('a.suchtreffer').first().waitFor();
        findings.push(...await axeFindings(phone.mainFrame(), 'phone ' + what));
    }
    await phone.locator('#mmenu').click();
    findings.push(...await axeFindings(phone.mainFrame(), 'phone drawer'));
    await phone.goto(base + '/shopbasket.html');
    await phone.locator('#wk_einzel_0').waitFor();
    findings.push(...await axeFindings(phone.mainFrame(), 'phone cart'));
    await phone.locator('#wk_weiter').click();
    await phone.locator('#bestellform').waitFor();
    findings.push(...await axeFindings(phone.mainFrame(), 'phone order form'));
    await phone.close();
    assert.deepEqual(findings, []);
});

test('pictures of products and categories are named after them, without markup', async () => {
    await showInMain('s3.html');
    const alts = await main().$$eval('.produktbild img', (imgs) => imgs.map((i) => i.getAttribute('alt')));
    assert.ok(alts.includes("Basilikum 'Genoveser'"), alts.join(', '));
    assert.ok(alts.includes('Rosmarin aufrecht'), alts.join(', '));
    await showInMain('s4.html');
    const lang = await page.evaluate(() => document.documentElement.lang);
    assert.equal(lang, 'de');
});

// The element that has the keyboard focus, across the frames: its frame's name and a description.
async function focused() {
    for (const f of page.frames()) {
        const d = await f.evaluate(() => {
            const e = document.activeElement;
            if (!e || e === document.body || !document.hasFocus() || /^i?frame$/i.test(e.tagName)) return null;
            const nr = e.form && e.form.elements.bestellnr ? e.form.elements.bestellnr.value : '';
            return { tag: e.tagName.toLowerCase(), id: e.id, name: e.getAttribute('name') || '', nr,
                text: (e.innerText || e.value || '').trim().slice(0, 60),
                ring: getComputedStyle(e).outlineStyle !== 'none' && parseFloat(getComputedStyle(e).outlineWidth) >= 2 };
        }).catch(() => null);
        if (d) return { frame: f.name(), ...d };
    }
    return null;
}

// Tab (or Shift+Tab) until the focus is on what matches; every stop must show its focus ring.
async function tabTo(match, back) {
    for (let i = 0; i < 400; i++) {
        await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
        const f = await focused();
        if (!f) continue;
        assert.ok(f.ring, 'no focus ring on ' + JSON.stringify(f));
        if (match(f)) return f;
    }
    throw new Error('not reached by the keyboard');
}

test('an order placed with the keyboard alone', async () => {
    await page.goto(base + '/index.html');
    await main().waitForURL(/index_home\.html/);
    await page.evaluate(() => window.focus());
    await tabTo((f) => f.frame === 'index_left1' && f.text === 'Gartenwerkzeug');
    await page.keyboard.press('Enter');
    await main().waitForURL(/s9\.html/);
    await tabTo((f) => f.frame === 'index_left1' && f.text === 'Handwerkzeug');
    await page.keyboard.press('Enter');
    await main().waitForURL(/s10\.html/);
    // the gloves: size by the keyboard, three pieces, into the cart with Space
    await tabTo((x) => x.name === 'eigenschaft1' && x.nr === 'GW-3003');
    await page.keyboard.press('ArrowDown');
    await tabTo((x) => x.name === 'menge');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('3');
    await tabTo((x) => x.tag === 'button' && /warenkorb/i.test(x.text));
    await page.keyboard.press('Space');
    await main().locator('#wk_toast').waitFor();
    // to the cart through the toast's link
    await tabTo((x) => x.frame === 'index_home1' && x.tag === 'a' && /Zum Warenkorb/.test(x.text));
    await page.keyboard.press('Enter');
    await main().waitForURL(/shopbasket\.html/);
    await main().locator('#wk_weiter').waitFor();
    // cash on delivery: the arrow keys move through the payment methods, the focus stays there
    await tabTo((x) => x.name === 'wk_zahlart');
    await page.keyboard.press('ArrowDown');
    await main().locator('#wk_nachnahme').waitFor();
    assert.equal((await focused()).name, 'wk_zahlart');
    await tabTo((x) => x.id === 'wk_weiter');
    await page.keyboard.press('Enter');
    await main().locator('#bestellform').waitFor();
    for (const [name, value] of [['vorname', 'Erika'], ['nachname', 'Mustermann'], ['strasse', 'Musterweg 1'],
        ['plz', '12345'], ['ort', 'Musterstadt'], ['email', 'erika@example.com']]) {
        await tabTo((x) => x.name === name);
        await page.keyboard.type(value);
    }
    await tabTo((x) => x.id === 'wk_f_agreement');
    await page.keyboard.press('Space');
    await tabTo((x) => x.id === 'wk_senden');
    await page.keyboard.press('Enter');
    await main().waitForURL(/bestellung_io\.html/);
    assert.equal(site.posts.length, 1);
    const got = Object.fromEntries(site.posts[0].fields.entries());
    assert.equal(got.pos1_bestellnr, 'GW-3003');
    assert.equal(got.pos1_menge, '3');
    assert.equal(got.nachname, 'Mustermann');
    assert.equal(got.agreement, 'ja');
    assert.equal(got.zahlungsweise, 'Nachnahme');
});

test('no script errors and no request to any outside address', () => {
    assert.deepEqual(site.errors, []);
    assert.deepEqual(site.outside, []);
});
