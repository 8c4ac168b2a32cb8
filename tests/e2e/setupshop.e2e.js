'use strict';
// A shop made from the empty template and set up only through the program's dialogs (the setup
// GUI test does it and hands the shop folder over), generated, served on 127.0.0.1 and ordered from
// in Debian's Chromium: the shipping methods, the free-shipping threshold, the cash-on-delivery fee,
// the VAT per rate, the totals and the mandatory fields are the ones entered in the dialogs.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { ShopSite, sql, readCart, changeQuantity } = require('./lib/shopsite');

const SETUP_TEST = process.env.LADORA_SETUP_TEST;
const ARTEFACTS = path.join(process.env.LADORA_E2E_ARTEFACTS ||
    path.join(process.env.LADORA_BUILD_DIR || os.tmpdir(), 'e2e-artefacts'), 'setupshop');

let site;
let page;

before(async () => {
    assert.ok(SETUP_TEST && fs.existsSync(SETUP_TEST), 'LADORA_SETUP_TEST names the setup GUI test');
    site = new ShopSite(ARTEFACTS);
    const home = path.join(site.tmp, 'home');
    const setup = spawnSync(SETUP_TEST, ['emptyShopSetUpAndGenerated'], {
        encoding: 'utf8',
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LADORA_SETUP_SHOP_OUT: site.shop,
            XDG_CONFIG_HOME: path.join(home, 'config'), XDG_DATA_HOME: path.join(home, 'data'),
            XDG_CACHE_HOME: path.join(home, 'cache') },
    });
    fs.writeFileSync(path.join(ARTEFACTS, 'setup.log'), (setup.stdout || '') + (setup.stderr || ''));
    assert.equal(setup.status, 0, 'the setup through the dialogs failed:\n' + setup.stdout + setup.stderr);
    assert.ok(fs.existsSync(path.join(site.shop, 'db', 'shop.db')), 'the set-up shop was handed over');

    const base = await site.reserveBase();
    const formmail = await site.startCaptureServer();
    // The script address entered in the dialog is the web space's; here the capture server takes its place.
    sql(path.join(site.shop, 'db', 'shop.db'), 'update shop set bestellung_action=?, shop_url=?', [formmail, base]);
    await site.generateAndServe();
    page = await site.launchBrowser();
});

after(async () => {
    if (site) await site.close();
});

const main = () => page.frame({ name: 'index_home1' });
const header = () => page.frame({ name: 'index_header1' });

async function toCart(nr, quantity) {
    const form = main().locator('form:has(input[name=bestellnr][value="' + nr + '"])').first();
    await form.locator('input[name=menge]').fill(quantity);
    await form.locator('button.towarenkorb').click();
    await main().locator('#wk_toast').waitFor();
}

async function shot(name) {
    await page.waitForTimeout(150);
    await page.screenshot({ path: path.join(ARTEFACTS, name + '.png') });
}

test('the category made in the explorer sells both products at their rates', async () => {
    await page.goto(site.base + '/index.html');
    await main().waitForLoadState('load');
    assert.match(await page.title(), /Gärtnerei Müller/);
    await page.frame({ name: 'index_left1' }).locator('#tree a', { hasText: /^Werkzeug$/ }).click();
    await main().waitForURL(/s\d+\.html/);
    await toCart('RS-1', '1');
    await toCart('SA-7', '4');
    assert.equal(await header().locator('#wk_anzahl').innerText(), '5');
    await shot('category');
});

test('cart: domestic shipping below the threshold, free from it, VAT per rate', async () => {
    await header().locator('a.cartinhalt').click();
    await main().waitForURL(/shopbasket\.html/);
    await main().locator('#wk_einzel_1').waitFor();
    // exactly the payment methods switched on: cash on delivery and payment in advance
    const offered = await main().locator('input[name=wk_zahlart]').evaluateAll((l) => l.map((e) => e.value));
    assert.deepEqual(offered.sort(), ['1', '3']);
    // the first one offered is preselected; payment in advance carries no fee
    assert.ok(await main().locator('input[name=wk_zahlart][value="1"]').isChecked());
    await main().locator('input[name=wk_zahlart][value="3"]').check();
    await main().locator('#wk_nachnahme').waitFor({ state: 'detached' });
    // 30,00 (19 %) + 4 x 2,50 (7 %), parcel 4,90 (19 %) below 50,00
    assert.deepEqual(await readCart(main()), { warenwert: '40,00 €', versand: '4,90 €', gesamt: '44,90 €',
        nachnahme: null, mwst19: '5,57 €', mwst7: '0,65 €' });
    await changeQuantity(main(), 0, '2');
    assert.deepEqual(await readCart(main()), { warenwert: '70,00 €', versand: '0,00 €', gesamt: '70,00 €',
        nachnahme: null, mwst19: '9,58 €', mwst7: '0,65 €' });
    // abroad the EU parcel has no threshold
    await main().locator('input[name=wk_land][value="ausland"]').check();
    await main().locator('#wk_versandart').waitFor();
    const abroad = await readCart(main());
    assert.equal(abroad.versand, '14,90 €');
    assert.equal(abroad.gesamt, '84,90 €');
    await main().locator('input[name=wk_land][value="inland"]').check();
    await main().locator('#wk_versandart').waitFor();
});

test('cash on delivery adds its fee at its rate', async () => {
    await main().locator('input[name=wk_zahlart][value="1"]').check();
    await main().locator('#wk_nachnahme').waitFor();
    assert.deepEqual(await readCart(main()), { warenwert: '70,00 €', versand: '0,00 €', gesamt: '76,90 €',
        nachnahme: '6,90 €', mwst19: '10,68 €', mwst7: '0,65 €' });
    await shot('cart');
});

test('order form: the telephone made mandatory in the setup is asked for, then the order posts', async () => {
    await main().locator('#wk_weiter').click();
    const f = main().locator('#bestellform');
    await f.waitFor();
    assert.equal(await f.locator('#wk_f_agreement').count(), 0, 'the agreement was left hidden');
    for (const [name, value] of [['vorname', 'Erika'], ['nachname', 'Mustermann'], ['strasse', 'Musterweg 1'],
        ['plz', '12345'], ['ort', 'Musterstadt'], ['email', 'erika@example.com']])
        await f.locator('[name=' + name + ']').fill(value);
    await f.locator('#wk_senden').click();
    await main().locator('#wk_meldung').waitFor();
    assert.equal(await main().locator('#wk_meldung').innerText(),
        'Bitte geben Sie Ihre Telefonnummer an (mindestens 5 Zeichen).');
    assert.equal(site.posts.length, 0);

    await f.locator('[name=telefon]').fill('0123 456789');
    await shot('order');
    await f.locator('#wk_senden').click();
    await main().waitForURL(/bestellung_io\.html|formmail/);
    assert.equal(site.posts.length, 1);
    const got = Object.fromEntries(site.posts[0].fields.entries());
    const expected = {
        recipient: 'bestellung@example.com', telefon: '0123 456789', positionen: '2',
        pos1_artikelnr: 'RS-1', pos1_menge: '2', pos1_einzelpreis: '30,00', pos1_gesamtpreis: '60,00', pos1_mwst: '19',
        pos2_artikelnr: 'SA-7', pos2_menge: '4', pos2_einzelpreis: '2,50', pos2_gesamtpreis: '10,00', pos2_mwst: '7',
        warenwert: '70,00', lieferung: 'Inland', versandkosten: '0,00', zahlungsweise: 'Nachnahme',
        nachnahmegebuehr: '6,90', gesamtbetrag: '76,90', mwst_19: '10,68', mwst_7: '0,65',
    };
    for (const [k, v] of Object.entries(expected)) assert.equal(got[k], v, 'field ' + k);
    assert.match(got.versandart, /Paket Inland/);
});

test('no script errors and no request to any outside address', () => {
    assert.deepEqual(site.errors, []);
    assert.deepEqual(site.outside, []);
});
