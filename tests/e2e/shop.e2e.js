'use strict';
// The generated demo shop in a real browser: the demo shop of the installation tree is generated
// into a temporary installation, served on 127.0.0.1 and driven in Debian's Chromium. The order
// form posts to a capture server on loopback that stands in for the form-mail script.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ShopSite, sql, money, readCart, changeQuantity } = require('./lib/shopsite');

const ARTEFACTS = process.env.LADORA_E2E_ARTEFACTS ||
    path.join(process.env.LADORA_BUILD_DIR || os.tmpdir(), 'e2e-artefacts');

let site;
let browser;
let page;
let base;
let exportDir;

before(async () => {
    site = new ShopSite(ARTEFACTS);
    fs.cpSync(path.join(process.env.LADORA_TREE, 'global', 'db', 'demoshop'), site.shop, { recursive: true });
    exportDir = site.exportDir;
    base = await site.reserveBase();
    const formmail = await site.startCaptureServer();
    // The order and contact forms post to the capture server; confirmation pages live on the shop server.
    sql(path.join(site.shop, 'db', 'shop.db'), 'update shop set bestellung_action=?, shop_url=?', [formmail, base]);
    sql(path.join(site.shop, 'db', 'link.db'), 'update link set name=? where kennung=1', [formmail]);
    await site.generateAndServe();
    page = await site.launchBrowser();
    browser = site.browser;
});

after(async () => {
    if (site) await site.close();
});

const frame = (name) => page.frame({ name: name + '1' });
const main = () => frame('index_home');

async function shot(name, keepScroll) {
    if (!keepScroll) await main().evaluate(() => window.scrollTo(0, 0));
    await page.waitForTimeout(150);
    await page.screenshot({ path: path.join(ARTEFACTS, name + '.png') });
}

const cartFigures = () => readCart(main());
const setQuantity = (row, value) => changeQuantity(main(), row, value);

// The navigation builders (tree, menu, link pages, quick search) write these files; until a
// generator writes them, the cases that need them are reported as skipped, not passed.
function missing(...files) {
    const gone = files.filter((f) => !fs.existsSync(path.join(exportDir, f)));
    return gone.length ? 'not generated: ' + gone.join(', ') : '';
}

test('home page in the frameset', async () => {
    await page.goto(base + '/index.html');
    await page.waitForLoadState('load');
    await main().waitForLoadState('load');
    assert.match(main().url(), /index_home\.html$/);
    await main().locator('h2.bezeichnung').first().waitFor();
    if (!missing('index_left.html', 'js/js_tree_nodes.js'))
        await frame('index_left').locator('#tree a', { hasText: 'Pflanzen' }).first().waitFor();
    await shot('home');
    // The design's preview picture (600 x 400 at most, JPEG quality 80) from this screenshot.
    const png = fs.readFileSync(path.join(ARTEFACTS, 'home.png')).toString('base64');
    const scratch = await browser.newPage();
    const jpeg = await scratch.evaluate(async (data) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const scale = Math.min(600 / img.width, 400 / img.height);
        const c = document.createElement('canvas');
        c.width = Math.round(img.width * scale);
        c.height = Math.round(img.height * scale);
        const g = c.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(img, 0, 0, c.width, c.height);
        return c.toDataURL('image/jpeg', 0.8).split(',')[1];
    }, png);
    await scratch.close();
    fs.writeFileSync(path.join(ARTEFACTS, 'preview.jpg'), Buffer.from(jpeg, 'base64'));
});

test('tree opens a category and its subcategory', async (t) => {
    const why = missing('index_left.html', 'js/js_tree_nodes.js');
    if (why) return t.skip(why);
    await frame('index_left').locator('#tree a', { hasText: /^Pflanzen$/ }).click();
    await main().waitForURL(/s2\.html/);
    await frame('index_left').locator('#tree a', { hasText: /^Kräuter$/ }).click();
    await main().waitForURL(/s3\.html/);
    await main().locator('h2.bezeichnung', { hasText: 'Basilikum' }).first().waitFor();
    await shot('category');
});

test('menu opens a link page', async (t) => {
    const why = missing('js/js_menu_items.js');
    if (why) return t.skip(why);
    await frame('index_header').getByRole('menuitem', { name: 'Service' }).click();
    await main().waitForURL(/\.html/);
    await main().getByText('Service und Beratung').first().waitFor();
});

test('a page of the tree opens in an info window that closes again', async (t) => {
    const why = missing('index_left.html', 'l_10.html');
    if (why) return t.skip(why);
    const [popup] = await Promise.all([
        browser.waitForEvent('page'),
        frame('index_left').locator('#tree a', { hasText: /^Datenschutz$/ }).click(),
    ]);
    await popup.waitForLoadState('load');
    assert.match(popup.url(), /l_10\.html$/);
    await popup.getByText('Datenschutzerklärung').first().waitFor();
    assert.match(main().url(), /\.html/, 'the main frame stays');
    await Promise.all([popup.waitForEvent('close'), popup.locator('input[type=button], button').first().click()]);
});

test('quick search finds a product by a word of its description', async (t) => {
    const why = missing('index_left.html', 'searchengine.html', 'js/js_searchdata.js');
    if (why) return t.skip(why);
    const tree = frame('index_left');
    await tree.locator('#suchfeld').fill('Stulpe');
    await tree.locator('#suchfeld').press('Enter');
    await main().waitForURL(/searchengine\.html\?q=Stulpe/);
    const hit = main().locator('a.suchtreffer', { hasText: 'Gartenhandschuhe' });
    await hit.waitFor();
    await hit.click();
    await main().waitForURL(/s10\.html#i\d+/);
});

test('prices say "inkl. MwSt." and "zzgl. Versandkosten" with a link to the shipping costs', async () => {
    await main().goto(base + '/s10.html');
    const hint = main().locator('form:has(input[value="GW-3003"]) .mwsthinweis').first();
    assert.equal(money(await hint.innerText()), 'inkl. MwSt., zzgl. Versandkosten');
    // The graduated price is shown before the product goes into the cart.
    const steps = main().locator('form:has(input[value="GW-3003"]) .staffel');
    assert.equal(money(await steps.first().innerText()), 'ab 3 Stück: 11,50 € je Stück');
    // A voucher without VAT does not claim to include it.
    await main().goto(base + '/s18.html');
    const voucher = main().locator('form:has(input[value="GW-9001-025"]) .mwsthinweis').first();
    assert.equal(money(await voucher.innerText()), 'zzgl. Versandkosten');
    await voucher.locator('a').click();
    await main().waitForURL(/shopbasket\.html\?info=versand/);
    const info = money(await main().locator('#wk_inhalt').innerText());
    assert.match(info, /DHL Paket \(2-4 Werktage\) 4,90 € versandkostenfrei ab 50,00 €/);
    assert.match(info, /Nachnahme \(Nachnahmegebühr 6,90 €, entfällt ab 250,00 €\)/);
});

test('product with properties and graduated price into the cart', async () => {
    if (!/s10\.html/.test(main().url())) await main().goto(base + '/s10.html');
    const form = main().locator('form:has(input[name=bestellnr][value="GW-3003"])').first();
    await form.locator('select[name=eigenschaft1]').selectOption('L');
    await form.locator('select[name=eigenschaft2]').selectOption('Lila');
    await form.locator('input[name=menge]').fill('3');
    await form.locator('button.towarenkorb').click();
    await main().locator('#wk_toast').waitFor();
    // Herbs at 7 %: four pots of basil
    await main().goto(base + '/s3.html');
    const basil = main().locator('form:has(input[name=bestellnr][value="GW-1001"])').first();
    await basil.locator('input[name=menge]').fill('4');
    await basil.locator('button.towarenkorb').click();
    await main().locator('#wk_toast').waitFor();
    assert.equal(await frame('index_header').locator('#wk_anzahl').innerText(), '7');

    // Detail page of the gloves
    await main().goto(base + '/s10.html');
    const entry = main().locator('table.produkt:has(input[value="GW-3003"])').first();
    await entry.locator('a.more').first().click();
    await main().waitForURL(/a\d+\.html/);
    await main().locator('h1.bezeichnung').first().waitFor();
    await shot('detail');

    await frame('index_header').locator('a.cartinhalt').click();
    await main().waitForURL(/shopbasket\.html/);
    await main().locator('#wk_einzel_0').waitFor();
    const row0 = await main().locator('tr.basketartikel').nth(0).innerText();
    assert.match(row0, /Rosenfreund/);
    assert.match(row0, /Größe: L, Farbe: Lila \(Sonderfarbe\)/);
    assert.equal(money(await main().locator('#wk_einzel_0').innerText()), '11,50 €', 'graduated price from 3 pieces');
    assert.equal(money(await main().locator('#wk_zeile_0').innerText()), '34,50 €');
    assert.equal(money(await main().locator('#wk_einzel_1').innerText()), '2,49 €');
});

test('recalculation, included VAT per rate, shipping threshold, cash on delivery, total', async () => {
    let f = await cartFigures();
    // 34,50 (19 %) + 9,96 (7 %) = 44,46, DHL 4,90 (19 %)
    assert.deepEqual(f, { warenwert: '44,46 €', versand: '4,90 €', gesamt: '49,36 €', nachnahme: null,
        mwst19: '6,29 €', mwst7: '0,65 €' });

    // Two pairs only: back to the normal price
    await setQuantity(0, '2');
    assert.equal(money(await main().locator('#wk_einzel_0').innerText()), '12,50 €');
    // Five pairs: 57,50 and free shipping from 50,00
    await setQuantity(0, '5');
    f = await cartFigures();
    assert.deepEqual(f, { warenwert: '67,46 €', versand: '0,00 €', gesamt: '67,46 €', nachnahme: null,
        mwst19: '9,18 €', mwst7: '0,65 €' });

    // Bad quantities are refused with the check text; nothing turns into NaN
    for (const bad of ['abc', '0', '-2', '']) {
        await setQuantity(1, bad);
        await main().locator('#wk_meldung').waitFor();
        assert.match(await main().locator('#wk_meldung').innerText(), /ganze Zahl/);
        assert.equal(await main().locator('#wk_menge_1').inputValue(), '4');
        assert.equal((await cartFigures()).gesamt, '67,46 €');
    }

    // Cash on delivery: 6,90 (19 %), free from 250,00
    await main().locator('input[name=wk_zahlart][value="1"]').check();
    await main().locator('#wk_nachnahme').waitFor();
    f = await cartFigures();
    assert.deepEqual(f, { warenwert: '67,46 €', versand: '0,00 €', gesamt: '74,36 €', nachnahme: '6,90 €',
        mwst19: '10,28 €', mwst7: '0,65 €' });
    await setQuantity(0, '22'); // 253,00 + 9,96
    f = await cartFigures();
    assert.equal(f.nachnahme, '0,00 €');
    assert.equal(f.gesamt, '262,96 €');
    await setQuantity(0, '5');

    // Foreign shipping: EU parcel 14,90 below 150,00
    await main().locator('input[name=wk_land][value="ausland"]').check();
    await main().locator('#wk_versandart').waitFor();
    f = await cartFigures();
    assert.equal(f.versand, '14,90 €');
    assert.equal(f.gesamt, '89,26 €');
    await main().locator('input[name=wk_land][value="inland"]').check();
    await main().locator('#wk_versandart').waitFor();
    assert.equal((await cartFigures()).gesamt, '74,36 €');
    await shot('cart');
});

test('order form: mandatory field, agreement, complete order posts every field', async () => {
    await main().locator('#wk_weiter').click();
    await main().locator('#bestellform').waitFor();
    const f = main().locator('#bestellform');
    await f.locator('[name=vorname]').fill('Erika');
    await f.locator('[name=strasse]').fill('Musterweg 1');
    await f.locator('[name=plz]').fill('12345');
    await f.locator('[name=ort]').fill('Musterstadt');
    await f.locator('[name=email]').fill('erika@example.com');
    assert.equal(await f.locator('#wk_senden').innerText(), 'zahlungspflichtig bestellen');
    await shot('order');
    await f.locator('#wk_senden').scrollIntoViewIfNeeded();
    await shot('order_summary', true);

    await f.locator('#wk_senden').click();
    await main().locator('#wk_meldung').waitFor();
    assert.equal(await main().locator('#wk_meldung').innerText(),
        'Bitte geben Sie Ihren Nachnamen an (mindestens 2 Zeichen).');
    assert.equal(site.posts.length, 0);

    await f.locator('[name=nachname]').fill('Mustermann');
    await f.locator('#wk_senden').click();
    assert.equal(await main().locator('#wk_meldung').innerText(),
        'Bitte bestätigen Sie, dass Sie mit den AGB einverstanden sind.');
    assert.equal(site.posts.length, 0);

    await f.locator('[name=bemerkung]').fill('Bitte klingeln.');
    await f.locator('#wk_f_agreement').check();
    await f.locator('#wk_senden').click();
    await main().waitForURL(/bestellung_io\.html|formmail/);
    assert.equal(site.posts.length, 1);
    const post = site.posts[0];
    assert.equal(post.method, 'POST');
    const got = Object.fromEntries(post.fields.entries());
    const expected = {
        recipient: 'bestellung@example.com', vorname: 'Erika', nachname: 'Mustermann', strasse: 'Musterweg 1',
        plz: '12345', ort: 'Musterstadt', land: 'Deutschland', email: 'erika@example.com',
        bemerkung: 'Bitte klingeln.', agreement: 'ja', positionen: '2',
        pos1_artikelnr: 'GW-3003', pos1_bestellnr: 'GW-3003', pos1_menge: '5', pos1_einzelpreis: '11,50',
        pos1_gesamtpreis: '57,50', pos1_mwst: '19', pos2_artikelnr: 'GW-1001', pos2_menge: '4',
        pos2_einzelpreis: '2,49', pos2_gesamtpreis: '9,96', pos2_mwst: '7', warenwert: '67,46',
        lieferung: 'Inland', versandkosten: '0,00', zahlungsweise: 'Nachnahme', nachnahmegebuehr: '6,90',
        gesamtbetrag: '74,36', mwst_19: '10,28', mwst_7: '0,65',
    };
    for (const [k, v] of Object.entries(expected)) assert.equal(got[k], v, 'field ' + k);
    assert.match(got.subject, /^Bestellung: /);
    assert.match(got.pos1_optionen, /Farbe: Lila \(Sonderfarbe\)/);
    assert.match(got.versandart, /DHL/);
    assert.match(got.bestellung, /Gesamtbetrag: 74,36/);
});

test('the order confirmation page empties the cart', async (t) => {
    const why = missing('bestellung_io.html');
    if (why) return t.skip(why);
    await main().waitForURL(/bestellung_io\.html/);
    await page.waitForFunction(() => !/ladora_wk_1=/.test(document.cookie));
    assert.equal(await frame('index_header').locator('#wk_anzahl').innerText(), '0');
});

test('a damaged cart cookie empties the cart instead of breaking the page', async () => {
    const errorsBefore = site.errors.length;
    await browser.addCookies([{ name: 'ladora_wk_1', value: '%7Bkaputt', url: base + '/' }]);
    await main().goto(base + '/shopbasket.html');
    await main().locator('#wk_leer').waitFor();
    const cookies = await browser.cookies(base);
    assert.equal(cookies.filter((c) => c.name === 'ladora_wk_1').length, 0);
    assert.equal(site.errors.length, errorsBefore, site.errors.join('\n'));
});

test('price per unit and delivery time beside the price, variants told apart in cart and order', async () => {
    await main().goto(base + '/s15.html');
    const soil = main().locator('form:has(input[name=bestellnr][value="GW-5001"])').first();
    assert.equal(money(await soil.locator('.grundpreis').innerText()), 'Grundpreis: 0,20 € / 1 l');
    // the design's style for it reaches the style sheet
    assert.equal(await soil.locator('.grundpreis').evaluate((e) => getComputedStyle(e).color), 'rgb(91, 100, 112)');
    assert.equal(await soil.locator('.variante').innerText(), '40-Liter-Sack');
    assert.equal(await soil.locator('.lieferzeit').innerText(), 'Lieferzeit: 2–3 Werktage');
    const horn = main().locator('form:has(input[name=bestellnr][value="GW-5002"])').first();
    assert.equal(money(await horn.locator('.grundpreis').innerText()), 'Grundpreis: 3,56 € / 1 kg');
    // no content data, no price per unit
    await main().goto(base + '/s10.html');
    const gloves = main().locator('form:has(input[name=bestellnr][value="GW-3003"])').first();
    assert.equal(await gloves.locator('.grundpreis').count(), 0);
    assert.equal(await gloves.locator('.lieferzeit').count(), 1);

    await main().goto(base + '/s8.html');
    for (const [nr, label, unit] of [['GW-2102-050', 'Packung 50 g', '9,80 € / 100 g'],
        ['GW-2102-250', 'Packung 250 g', '79,60 € / 1 kg']]) {
        const form = main().locator('form:has(input[name=bestellnr][value="' + nr + '"])').first();
        assert.equal(await form.locator('.variante').innerText(), label);
        assert.equal(money(await form.locator('.grundpreis').innerText()), 'Grundpreis: ' + unit);
        await form.locator('button.towarenkorb').click();
        await main().locator('#wk_toast').waitFor();
    }
    await main().goto(base + '/shopbasket.html');
    await main().locator('#wk_einzel_1').waitFor();
    const rows = [await main().locator('tr.basketartikel').nth(0).innerText(),
        await main().locator('tr.basketartikel').nth(1).innerText()];
    assert.match(rows[0], /Bienenweide.*Packung 50 g/s);
    assert.match(rows[1], /Bienenweide.*Packung 250 g/s);
    await shot('variants_cart');
    await main().locator('input[name=wk_zahlart][value="1"]').check();

    await main().locator('#wk_weiter').click();
    const f = main().locator('#bestellform');
    await f.waitFor();
    const overview = await f.innerText();
    assert.match(overview, /Packung 50 g/);
    assert.match(overview, /Packung 250 g/);
    for (const [name, value] of [['vorname', 'Erika'], ['nachname', 'Mustermann'], ['strasse', 'Musterweg 1'],
        ['plz', '12345'], ['ort', 'Musterstadt'], ['email', 'erika@example.com']])
        await f.locator('[name=' + name + ']').fill(value);
    await f.locator('#wk_f_agreement').check();
    const before = site.posts.length;
    await f.locator('#wk_senden').click();
    // a refused form shows its message instead of leaving the page
    await Promise.race([main().waitForURL(/bestellung_io\.html|formmail/), main().locator('#wk_meldung').waitFor()]);
    const refused = await main().locator('#wk_meldung').count() ? await main().locator('#wk_meldung').innerText() : '';
    assert.equal(site.posts.length, before + 1, refused);
    const got = Object.fromEntries(site.posts[before].fields.entries());
    assert.equal(got.pos1_bestellnr, 'GW-2102-050');
    assert.equal(got.pos1_variante, 'Packung 50 g');
    assert.equal(got.pos2_variante, 'Packung 250 g');
    assert.match(got.bestellung, /Bienenweide' - Packung 50 g/);
});

test('no script errors and no request to any outside address', () => {
    // Pages the navigation builders have not written yet answer 404; nothing else may fail.
    const errors = missing('index_left.html', 'js/js_menu_items.js', 'bestellung_io.html')
        ? site.errors.filter((e) => !/status of 404/.test(e)) : site.errors;
    assert.deepEqual(errors, []);
    assert.deepEqual(site.outside, []);
});
