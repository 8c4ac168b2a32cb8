'use strict';
// Loads the design's cookie and cart scripts into a sandbox the way the generator fills them:
// the shop's arrays and check lines go in, block markers go out, design texts become their names.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const designDir = path.join(__dirname, '..', '..', '..', 'install', 'shopvorlagen', '!Standard', 'js');

function fillTemplate(text, values) {
    return text.replace(/\{[A-Z][A-Z0-9_]*\}/g, (token) => {
        const name = token.slice(1, -1);
        if (Object.prototype.hasOwnProperty.call(values, name)) return values[name];
        if (/_(START|ENDE)\d?(_OPT)?$/.test(name) || /^ARRAY_/.test(name) || /_MUST_GRAFIK$/.test(name)) return '';
        if (name === 'SHOW_ARTIKELNR' || name === 'SHOW_BESTELLNR' || /_CHECK$/.test(name)) return '';
        return name.toLowerCase();
    });
}

// A minimal cookie jar with the browser's assignment semantics (one cookie per assignment).
function cookieDocument() {
    const jar = new Map();
    return {
        jar,
        get cookie() {
            return [...jar.entries()].map(([k, v]) => k + '=' + v).join('; ');
        },
        set cookie(s) {
            const first = String(s).split(';')[0];
            const eq = first.indexOf('=');
            const name = first.slice(0, eq).trim();
            const value = first.slice(eq + 1);
            if (/expires=Thu, 01 Jan 1970/i.test(s)) jar.delete(name);
            else jar.set(name, value);
        },
    };
}

// The demo shop's choices: 19 % and 7 % VAT, DHL 4.90 free from 50, express never free,
// foreign 14.90 free from 150, cash on delivery 6.90 (19 %) free from 250.
const demoArrays = {
    ARRAY_VERSANDART_INLAND:
        "bestellung.versandart_inland[0]=new zE();zElement(bestellung.versandart_inland[0],'DHL Paket',4.90,19.00,50.00);\r\n" +
        "bestellung.versandart_inland[1]=new zE();zElement(bestellung.versandart_inland[1],'Express',12.90,19.00,0.00);\r\n",
    ARRAY_VERSANDART_AUSLAND:
        "bestellung.versandart_ausland[0]=new zE();zElement(bestellung.versandart_ausland[0],'Paket EU',14.90,19.00,150.00);\r\n",
    ARRAY_ZAHLUNGSWEISE_NACHNAHME:
        "bestellung.zahlungsweise_nachnahme[0]=new zE();zElement(bestellung.zahlungsweise_nachnahme[0],'',6.90,19.00,250.00);\r\n",
    ARRAY_ZAHLUNGSWEISE_KREDITKARTE:
        "bestellung.zahlungsweise_kreditkarte[0]=new zE();zElement(bestellung.zahlungsweise_kreditkarte[0],'Visa',0.00,0.00,0.00);\r\n",
    ARRAY_MWST_SAETZE:
        "bestellung.mwst[0]=new zE();zElement(bestellung.mwst[0],'MwSt. 19 %',0.00,19.00,0.00);\r\n" +
        "bestellung.mwst[1]=new zE();zElement(bestellung.mwst[1],'MwSt. 7 %',0.00,7.00,0.00);\r\n",
    DEFAULT_ZAHLUNGSWEISE: '3',
    WAEHRUNG: '\u20ac',
    SHOP_NR: '1',
    INTEGER_CHECKTEXT: 'Bitte geben Sie eine ganze Zahl ein.',
};

function loadCart(extra = {}) {
    const values = { ...demoArrays, ...extra };
    const document = cookieDocument();
    const context = {
        document,
        window: { location: { pathname: '/shop/index.html' }, frames: {} },
        console,
    };
    vm.createContext(context);
    for (const file of ['js_cookie.js', 'js_basket.js']) {
        const text = fillTemplate(fs.readFileSync(path.join(designDir, file), 'latin1'), values);
        vm.runInContext(text, context, { filename: file });
    }
    return context;
}

module.exports = { loadCart, fillTemplate, designDir };
