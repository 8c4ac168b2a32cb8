'use strict';
// The cart and order arithmetic of the design's scripts, run without a browser.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCart } = require('./lib/cartsandbox');

// Herb pot: 2.49, from 5 pieces 2.29, from 10 pieces 1.99, 7 % VAT.
function herb(m) {
    return { a: 'GW-1001', b: 'GW-1001', n: 'Basilikum', i: '', s: 's3.html#i1', o: '', u: 7, m,
        p: [2.49, 2.29, 1.99], q: [0, 5, 10] };
}
// Scissors: 24.90 flat, 19 % VAT.
function scissors(m) {
    return { a: 'GW-3001', b: 'GW-3001', n: 'Gartenschere', i: '', s: '', o: 'Ausf\u00fchrung: Linkshänder', u: 19, m,
        p: [24.9, 0, 0], q: [0, 0, 0] };
}

test('graduated unit price applies from its threshold quantity on', () => {
    const c = loadCart();
    const cases = [[1, 249], [4, 249], [5, 229], [9, 229], [10, 199], [250, 199]];
    for (const [m, cent] of cases) assert.equal(c.wkEinzelpreis(herb(m), m), cent, 'quantity ' + m);
    // A second step without price (0.00) is ignored.
    const item = { ...herb(3), p: [5, 0, 4], q: [0, 2, 3] };
    assert.equal(c.wkEinzelpreis(item, 2), 500);
    assert.equal(c.wkEinzelpreis(item, 3), 400);
});

test('bill: goods, shipping free from threshold, VAT per rate included, total', () => {
    const c = loadCart();
    // 4 x 2.49 = 9.96 (7 %), shipping 4.90 (19 %): total 14.86
    let r = c.wkRechnung([herb(4)], { ausland: false, versand: 0, zahlart: 3 });
    assert.equal(r.warenwert, 996);
    assert.equal(r.versand, 490);
    assert.equal(r.nachnahme, 0);
    assert.equal(r.gesamt, 1486);
    const vat = Object.fromEntries(r.mwst.map((m) => [m.satz, m.betrag]));
    assert.equal(vat[7], Math.round(996 * 7 / 107)); // 0.65
    assert.equal(vat[19], Math.round(490 * 19 / 119)); // 0.78

    // 10 x 1.99 + 24.90 = 44.80: still below 50, shipping charged
    r = c.wkRechnung([herb(10), scissors(1)], { ausland: false, versand: 0, zahlart: 3 });
    assert.equal(r.warenwert, 1990 + 2490);
    assert.equal(r.versand, 490);
    // 2 scissors: 49.80 + 19.90 = 69.70 >= 50: free shipping
    r = c.wkRechnung([herb(10), scissors(2)], { ausland: false, versand: 0, zahlart: 3 });
    assert.equal(r.warenwert, 6970);
    assert.equal(r.versand, 0);
    assert.equal(r.versandFrei, true);
    assert.equal(r.gesamt, 6970);
    // Exactly at the threshold counts as free.
    const fifty = { ...scissors(2), p: [25, 0, 0] };
    assert.equal(c.wkRechnung([fifty], { ausland: false, versand: 0, zahlart: 3 }).versand, 0);
    // Express is never free.
    assert.equal(c.wkRechnung([herb(10), scissors(2)], { ausland: false, versand: 1, zahlart: 3 }).versand, 1290);
    // Foreign shipping has its own threshold.
    r = c.wkRechnung([herb(10), scissors(2)], { ausland: true, versand: 0, zahlart: 3 });
    assert.equal(r.versand, 1490);
    assert.equal(r.versandName, 'Paket EU');
});

test('cash on delivery fee only with that payment, free from its own threshold', () => {
    const c = loadCart();
    let r = c.wkRechnung([scissors(1)], { ausland: false, versand: 0, zahlart: 1 });
    assert.equal(r.nachnahme, 690);
    assert.equal(r.gesamt, 2490 + 490 + 690);
    const vat19 = r.mwst.find((m) => m.satz === 19).betrag;
    assert.equal(vat19, Math.round((2490 + 490 + 690) * 19 / 119));
    r = c.wkRechnung([scissors(11)], { ausland: false, versand: 0, zahlart: 1 }); // 273.90
    assert.equal(r.nachnahme, 0);
    assert.equal(r.nachnahmeFrei, true);
    assert.equal(r.versand, 0);
    assert.equal(r.gesamt, 27390);
    assert.equal(c.wkRechnung([scissors(1)], { ausland: false, versand: 0, zahlart: 0 }).nachnahme, 0);
});

test('empty cart costs nothing, no shipping', () => {
    const c = loadCart();
    const r = c.wkRechnung([], { ausland: false, versand: 0, zahlart: 1 });
    assert.equal(r.gesamt, 0);
    assert.equal(r.mwst.length, 0);
});

test('bad quantities are refused, never NaN or negative', () => {
    const c = loadCart();
    for (const bad of ['', ' ', '0', '-1', '-5', 'abc', '2,5', '1.5', '1e3', '10000', 'NaN', null, undefined])
        assert.equal(c.wkMenge(bad), null, JSON.stringify(bad));
    assert.equal(c.wkMenge(' 7 '), 7);
    assert.equal(c.wkMenge('9999'), 9999);
    const items = [herb(3), scissors(2)];
    const errors = c.wkMengenSetzen(items, ['abc', '5']);
    assert.deepEqual(Array.from(errors), [0]);
    assert.equal(items[0].m, 3);
    assert.equal(items[1].m, 5);
    const r = c.wkRechnung(items, { ausland: false, versand: 0, zahlart: 3 });
    assert.ok(Number.isFinite(r.gesamt) && r.gesamt > 0);
});

test('cart survives in its cookie; same product and options raise the quantity', () => {
    const c = loadCart();
    assert.deepEqual(Array.from(c.wkLaden()), []);
    let items = c.wkHinzu(c.wkLaden(), herb(2));
    items = c.wkHinzu(items, herb(3));
    items = c.wkHinzu(items, scissors(1));
    items = c.wkHinzu(items, { ...scissors(1), o: 'Ausf\u00fchrung: Rechtshänder' });
    assert.ok(c.wkSichern(items));
    c.wkSpeicher = null;
    const back = c.wkLaden();
    assert.equal(back.length, 3);
    assert.equal(back[0].m, 5);
    assert.equal(back[1].o, 'Ausf\u00fchrung: Linkshänder');
    assert.equal(c.wkRechnung(back, { ausland: false, versand: 0, zahlart: 3 }).zeilen[0].einzel, 229);
    c.clearWarenkorb();
    assert.equal(c.document.jar.has('ladora_wk_1'), false);
    assert.equal(c.wkLaden().length, 0);
});

test('a cart too big for its cookie refuses the new article and keeps the stored ones', () => {
    const c = loadCart();
    let items = [];
    let refused = false;
    for (let n = 0; n < 60 && !refused; n++) {
        const next = c.wkHinzu(c.wkLaden(), { ...scissors(1), b: 'GW-' + n, n: 'Gartenschere Nummer ' + n });
        if (c.wkSichern(next)) items = next;
        else refused = true;
    }
    assert.ok(refused, 'a limit exists');
    assert.ok(items.length >= 30, 'room for ' + items.length + ' articles');
    c.wkSpeicher = null;
    assert.equal(c.wkLaden().length, items.length);
});

test('a damaged or foreign cookie empties the cart', () => {
    const enc = loadCart().wkKodieren;
    const good = enc([herb(1)]);
    const damaged = [
        'garbage',
        encodeURIComponent('WK1:' + JSON.stringify([herb(1)])), // an older version
        'WK2x',
        'WK2*a!b!c',
        good.replace('!1!2.49', '!-3!2.49'),
        good.replace('!2.49!', '!x!'),
        good.replace('!1!2.49', '!1.5!2.49'),
        good.replace('!7!', '!150!'),
        good + '*',
        good.replace('Basilikum', '%E0%A4%A'),
    ];
    for (const raw of damaged) {
        const c = loadCart();
        c.document.jar.set('ladora_wk_1', raw);
        assert.deepEqual(Array.from(c.wkLaden()), [], raw);
        assert.equal(c.document.jar.has('ladora_wk_1'), false, 'cookie removed: ' + raw);
    }
    // The untouched text reads back.
    const c = loadCart();
    c.document.jar.set('ladora_wk_1', good);
    assert.equal(c.wkLaden()[0].n, 'Basilikum');
});

test('a damaged choice cookie falls back to the defaults', () => {
    const c = loadCart();
    c.document.jar.set('ladora_wkwahl_1', '%7Bbroken');
    const w = c.wkWahl();
    assert.equal(w.ausland, false);
    assert.equal(w.versand, 0);
    assert.equal(w.zahlart, 3);
    c.document.jar.set('ladora_wkwahl_1', encodeURIComponent(JSON.stringify({ ausland: true, versand: 7, zahlart: 99 })));
    const w2 = c.wkWahl();
    assert.equal(w2.versand, 0);
    assert.equal(w2.zahlart, 3);
});

test('money is written the German way', () => {
    const c = loadCart();
    assert.equal(c.wkGeld(0), '0,00');
    assert.equal(c.wkGeld(5), '0,05');
    assert.equal(c.wkGeld(123456), '1.234,56');
});

test('every script of the design is valid JavaScript once filled', () => {
    const fs = require('node:fs');
    const path = require('node:path');
    const vm = require('node:vm');
    const { fillTemplate, designDir } = require('./lib/cartsandbox');
    const values = {
        MENU_ITEMS: '{code:"Service",url:"s_1.html","target":"index_home1","format":{"arrow":null,"image":null,"style":M_FIRST}},',
        MENU_DEFS: '', SEARCH_DATA: "_En[1]=new _El('s3.html#i1','Basilikum','','Frisch','Topf','Kr\u00e4uter');",
        TREE_IDENT: '0,16,32', TREE_BRANCH: 'false', MARGIN_TREE_LEFT: '4', MARGIN_TREE_TOP: '4', TREE_SPACING: '1',
        WIDTH_MENU_BORDER: '1', WIDTH_MENU_SHADOW: '0', WIDTH_MENU_ITEM: '118', HEIGHT_MENU: '30',
        DEFAULT_ZAHLUNGSWEISE: '3',
    };
    const files = fs.readdirSync(designDir).filter((f) => f.endsWith('.js'));
    assert.ok(files.length >= 10);
    for (const f of files) {
        const text = fillTemplate(fs.readFileSync(path.join(designDir, f), 'latin1'), values);
        assert.doesNotThrow(() => new vm.Script(text, { filename: f }), f);
    }
    // The generator reads the tree picture mode from the 16th line of the filled format script.
    const format = fs.readFileSync(path.join(designDir, 'js_tree_format.js'), 'latin1').split(/\r?\n/);
    assert.equal(format[15].trim(), 'false,');
});
