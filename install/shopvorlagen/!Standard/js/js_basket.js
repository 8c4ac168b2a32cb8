/* Cart and order form of the shop. Loaded once by the frameset (without frames, by the page shown);
   every page reaches it through shopTop(). The cart itself is kept in a cookie so that it survives
   reloads and is shared by all frames and both presentations; a cookie that cannot be read empties the
   cart instead of breaking the page. */

var bestellung = {
    versandart_inland: [], versandart_ausland: [], zahlungsweise_nachnahme: [],
    zahlungsweise_kreditkarte: [], mwst: []
};
function zE() { this.name = ''; this.wert = 0; this.ust = 0; this.frei = 0; }
function zElement(e, name, wert, ust, frei) {
    e.name = String(name);
    e.wert = wkZahl(wert);
    e.ust = wkZahl(ust);
    e.frei = wkZahl(frei);
}

{ARRAY_VERSANDART_INLAND}
var wkAuslandMoeglich = false;
{AUSLAND_START}
wkAuslandMoeglich = true;
{ARRAY_VERSANDART_AUSLAND}
{AUSLAND_ENDE}
{ARRAY_MWST_SAETZE}

var wkT = {
    waehrung: '{WAEHRUNG}', zurueck: '{ZURUECK}', senden: '{TEXT_BUTTON_SEND}',
    warenkorb: `{TEXT_WARENKORB}`, bestellung: `{TEXT_BESTELLUNG}`, schritt: `{TEXT_SCHRITT}`,
    artikel: `{TEXT_ARTIKEL}`, artikelnr: `{TEXT_ARTIKELNR}`, bestellnr: `{TEXT_BESTELLNR}`, preis: `{TEXT_PREIS}`,
    gesamtpreis: `{TEXT_GESAMTPREIS}`, steuersatz: `{TEXT_STEUERSATZ}`, menge: `{TEXT_MENGE}`, leer: `{TEXT_EMPTY}`,
    zwischensumme: `{TEXT_ZWISCHENSUMME}`, versandkosten: `{TEXT_VERSANDKOSTEN}`,
    nachnahmegebuehr: `{TEXT_NACHNAHMEGEBUEHR}`, gesamtbetrag: `{TEXT_GESAMTBETRAG}`, mwstinclude: `{TEXT_MWSTINCLUDE}`,
    konditionen: `{TEXT_KONDITIONEN}`, versandart: `{TEXT_VERSANDART}`, inland: `{TEXT_INLAND}`,
    ausland: `{TEXT_AUSLAND}`, zahlungsweise: `{TEXT_ZAHLUNGSWEISE}`, recalc: `{TEXT_RECALC}`,
    btnRecalc: `{TEXT_BUTTON_RECALC}`, btnKill: `{TEXT_BUTTON_KILL}`, btnBestellung: `{TEXT_BUTTON_BESTELLUNG}`,
    btnZurueck: `{TEXT_BUTTON_ZURUECK}`, btnPrint: `{TEXT_BUTTON_PRINT}`,
    btnLiefPlus: `{TEXT_BUTTON_LIEFERADRESSEPLUS}`, btnLiefMinus: `{TEXT_BUTTON_LIEFERADRESSEMINUS}`,
    adressHeader: `{TEXT_ADRESSHEADER}`, lieferHeader: `{TEXT_LIEFERADRESSHEADER}`, anrede: `{TEXT_ADRESSANREDE}`,
    name: `{TEXT_ADRESSNAME}`, vorname: `{TEXT_ADRESSVORNAME}`, nachname: `{TEXT_ADRESSNACHNAME}`,
    firmenname: `{TEXT_ADRESSFIRMENNAME}`, strasse: `{TEXT_ADRESSSTRASSE}`, plz: `{TEXT_ADRESSPLZ}`,
    ort: `{TEXT_ADRESSORT}`, land: `{TEXT_ADRESSLAND}`, telefon: `{TEXT_ADRESSTELEFON}`, fax: `{TEXT_ADRESSFAX}`,
    email: `{TEXT_ADRESSEMAIL}`, bemerkung: `{TEXT_ADRESSBEMERKUNG}`, mussfelder: `{TEXT_MUSSFELDER}`,
    bestelladresse: `{TEXT_BESTELLADRESSE}`, lieferadresse: `{TEXT_LIEFERADRESSE}`, herr: `{TEXT_HERR}`,
    frau: `{TEXT_FRAU}`, firma: `{TEXT_FIRMA}`, geldinstitut: `{TEXT_GELDINSTITUT}`,
    kontonummer: `{TEXT_KONTONUMMER}`, bankleitzahl: `{TEXT_BANKLEITZAHL}`, kontoinhaber: `{TEXT_KONTOINHABER}`,
    kartentyp: `{TEXT_KARTENTYP}`, kartennummer: `{TEXT_KARTENNUMMER}`, gueltig: `{TEXT_GUELTIGKEITSDATUM}`,
    karteninhaber: `{TEXT_KARTENINHABER}`, inlandText: '{TEXT_INLAND_ZUSATZTEXT}',
    auslandText: '{TEXT_AUSLAND_ZUSATZTEXT}', faxText: '{TEXT_FAX_ZUSATZTEXT}',
    obenText: '{TEXT_BESTELL_ZUSATZTEXT_OBEN}', untenText: '{TEXT_BESTELL_ZUSATZTEXT_UNTEN}',
    agreement: '{AGREEMENT_TEXT}'
};
var wkCheckText = {
    integer: '{INTEGER_CHECKTEXT}', liefer: '{LIEFERADRESS_CHECKTEXT}', geldinstitut: '{GELDINSTITUT_CHECKTEXT}',
    kontonummer: '{KONTONUMMER_CHECKTEXT}', bankleitzahl: '{BANKLEITZAHL_CHECKTEXT}',
    kontoinhaber: '{KONTOINHABER_CHECKTEXT}', discover: '{DISCOVER_CHECKTEXT}', eurocard: '{EUROCARD_CHECKTEXT}',
    mastercard: '{MASTERCARD_CHECKTEXT}', express: '{EXPRESSCARD_CHECKTEXT}', visa: '{VISACARD_CHECKTEXT}',
    carddate: '{CARDDATE_CHECKTEXT}', cardmonth: '{CARDMONTH_CHECKTEXT}', cardyear: '{CARDYEAR_CHECKTEXT}',
    expired: '{CARDDATEEXPIRED_CHECKTEXT}', karteninhaber: '{KARTENINHABER_CHECKTEXT}',
    kartennummer: '{KARTENNUMMER_CHECKTEXT}', agreement: '{AGREEMENT_CHECKTEXT}'
};
var wkMail = {
    action: `{BESTELLUNG_ACTION}`, to: `{BESTELLUNG_TO}`, subject: `{BESTELLUNG_SUBJECT}`,
    io: `{BESTELLUNG_IO}`, nio: `{BESTELLUNG_NIO}`
};
var wkCookieName = 'ladora_wk_{SHOP_NR}';
var wkWahlName = 'ladora_wkwahl_{SHOP_NR}';
var wkCartFrame = '{CART_INDEX}';

/* Payment methods shown by the shop: 0 Lastschrift, 1 Nachnahme, 2 Rechnung, 3 Vorkasse,
   4 Treuhand, 5 Kreditkarte. */
var wkZahlarten = [];
{LASTSCHRIFT_START}
wkZahlarten.push({ nr: 0, name: `{TEXT_LASTSCHRIFT}`, info: '{TEXT_LASTSCHRIFT_ZUSATZTEXT}' });
{LASTSCHRIFT_ENDE}
{NACHNAHME_START}
wkZahlarten.push({ nr: 1, name: `{TEXT_NACHNAHME}`, info: '{TEXT_NACHNAHME_ZUSATZTEXT}' });
{ARRAY_ZAHLUNGSWEISE_NACHNAHME}
{NACHNAHME_ENDE}
{RECHNUNG_START}
wkZahlarten.push({ nr: 2, name: `{TEXT_RECHNUNG}`, info: '{TEXT_RECHNUNG_ZUSATZTEXT}' });
{RECHNUNG_ENDE}
{VORKASSE_START}
wkZahlarten.push({ nr: 3, name: `{TEXT_VORKASSE}`, info: '{TEXT_VORKASSE_ZUSATZTEXT}' });
{VORKASSE_ENDE}
{TREUHAND_START}
wkZahlarten.push({ nr: 4, name: `{TEXT_TREUHAND}`, info: '{TEXT_TREUHAND_ZUSATZTEXT}' });
{TREUHAND_ENDE}
{KREDITKARTE_START}
wkZahlarten.push({ nr: 5, name: `{TEXT_KREDITKARTE}`, info: '{TEXT_KREDITKARTE_ZUSATZTEXT}' });
{ARRAY_ZAHLUNGSWEISE_KREDITKARTE}
{KREDITKARTE_ENDE}
var wkDefaultZahlart = {DEFAULT_ZAHLUNGSWEISE};
var wkMwstSichtbar = false;
{UMSATZSTEUER_WK_START}
wkMwstSichtbar = true;
{UMSATZSTEUER_WK_ENDE}

/* ---------- numbers ---------- */

function wkZahl(v) {
    var n = typeof v === 'number' ? v : parseFloat(String(v).replace(',', '.'));
    return isFinite(n) && n >= 0 ? n : 0;
}
function wkCent(v) { return Math.round(wkZahl(v) * 100); }
function wkGeld(cent) {
    var neg = cent < 0;
    var c = Math.abs(Math.round(cent));
    var euro = String(Math.floor(c / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
    var rest = String(c % 100);
    return (neg ? '-' : '') + euro + ',' + (rest.length < 2 ? '0' + rest : rest);
}
function wkGeldW(cent) { return wkGeld(cent) + '&nbsp;' + wkT.waehrung; }
function wkProzent(satz) { return String(Math.round(satz * 100) / 100).replace('.', ',') + '&nbsp;%'; }

/* A quantity as typed: whole numbers from 1 to 9999 only; anything else gives null. */
function wkMenge(text) {
    var s = String(text === undefined || text === null ? '' : text).trim();
    if (!/^\d{1,4}$/.test(s)) return null;
    var n = parseInt(s, 10);
    return n >= 1 ? n : null;
}

/* Unit price in cent for a quantity: the graduated prices apply from their quantities on. */
function wkEinzelpreis(item, menge) {
    var p = wkCent(item.p[0]);
    for (var i = 1; i < 3; i++) {
        var ab = Math.floor(wkZahl(item.q[i]));
        var pr = wkCent(item.p[i]);
        if (ab > 0 && pr > 0 && menge >= ab) p = pr;
    }
    return p;
}

/* The whole bill for cart items and the customer's choice {ausland, versand, zahlart}. */
function wkRechnung(items, wahl) {
    var r = { zeilen: [], warenwert: 0, versand: 0, versandName: '', versandFrei: false, nachnahme: 0,
        nachnahmeFrei: false, gesamt: 0, mwst: [] };
    var steuer = {};
    function addSteuer(satz, brutto) {
        var key = String(wkZahl(satz));
        steuer[key] = (steuer[key] || 0) + brutto;
    }
    for (var i = 0; i < items.length; i++) {
        var it = items[i];
        var einzel = wkEinzelpreis(it, it.m);
        var gesamt = einzel * it.m;
        r.zeilen.push({ item: it, einzel: einzel, gesamt: gesamt });
        r.warenwert += gesamt;
        addSteuer(it.u, gesamt);
    }
    var liste = wahl && wahl.ausland && wkAuslandMoeglich ? bestellung.versandart_ausland : bestellung.versandart_inland;
    var v = liste.length ? liste[Math.min(Math.max(0, (wahl && wahl.versand) | 0), liste.length - 1)] : null;
    if (v && items.length) {
        r.versandName = v.name;
        r.versand = wkCent(v.wert);
        if (v.frei > 0 && r.warenwert >= wkCent(v.frei)) { r.versand = 0; r.versandFrei = true; }
        addSteuer(v.ust, r.versand);
    }
    var nn = bestellung.zahlungsweise_nachnahme[0];
    if (wahl && wahl.zahlart === 1 && nn && items.length) {
        r.nachnahme = wkCent(nn.wert);
        if (nn.frei > 0 && r.warenwert >= wkCent(nn.frei)) { r.nachnahme = 0; r.nachnahmeFrei = true; }
        addSteuer(nn.ust, r.nachnahme);
    }
    r.gesamt = r.warenwert + r.versand + r.nachnahme;
    var saetze = Object.keys(steuer).map(Number).sort(function (a, b) { return b - a; });
    for (var k = 0; k < saetze.length; k++) {
        var satz = saetze[k];
        if (satz <= 0) continue;
        var brutto = steuer[String(satz)];
        var name = '';
        for (var j = 0; j < bestellung.mwst.length; j++)
            if (bestellung.mwst[j].ust === satz) name = bestellung.mwst[j].name;
        r.mwst.push({ satz: satz, name: name, betrag: Math.round(brutto * satz / (100 + satz)) });
    }
    return r;
}

/* ---------- the stored cart ---------- */

var wkSpeicher = null;

function wkGueltig(it) {
    return it && typeof it === 'object' && typeof it.n === 'string' && typeof it.b === 'string' &&
        typeof it.a === 'string' && typeof it.o === 'string' && (it.v === undefined || typeof it.v === 'string') &&
        Array.isArray(it.p) && it.p.length === 3 &&
        Array.isArray(it.q) && it.q.length === 3 && it.p.every(function (x) { return typeof x === 'number' && isFinite(x) && x >= 0; }) &&
        it.q.every(function (x) { return typeof x === 'number' && isFinite(x) && x >= 0; }) &&
        typeof it.u === 'number' && isFinite(it.u) && it.u >= 0 && it.u < 100 &&
        typeof it.m === 'number' && it.m === Math.floor(it.m) && it.m >= 1 && it.m <= 9999;
}

/* The cookie text of a cart: "WK2", then per article "*" and its thirteen fields (twelve in carts
   stored before variants had labels) separated by "!",
   each field URI-encoded (so that neither separator occurs inside). Far shorter than JSON, so the
   cookie holds more articles. */
function wkKodieren(items) {
    function f(v) { return encodeURIComponent(String(v)).replace(/!/g, '%21').replace(/\*/g, '%2A'); }
    var out = 'WK2';
    for (var i = 0; i < items.length; i++) {
        var it = items[i];
        out += '*' + [it.a, it.b, it.n, it.s || '', it.o, it.u, it.m, it.p[0], it.p[1], it.p[2], it.q[1], it.q[2],
            it.v || ''].map(f).join('!');
    }
    return out;
}

/* The cart of a cookie text, or null when the text is of another version or damaged. */
function wkDekodieren(raw) {
    if (typeof raw !== 'string' || raw.indexOf('WK2') !== 0) return null;
    var teile = raw.substring(3).split('*');
    if (teile.shift() !== '') return null;
    var items = [];
    for (var i = 0; i < teile.length; i++) {
        var f = teile[i].split('!');
        if (f.length !== 12 && f.length !== 13) return null;
        try { f = f.map(decodeURIComponent); } catch (e) { return null; }
        var zahl = function (x) { return /^\d+(\.\d+)?$/.test(x) ? Number(x) : NaN; };
        var it = { a: f[0], b: f[1], n: f[2], s: f[3], o: f[4], u: zahl(f[5]), m: zahl(f[6]),
            p: [zahl(f[7]), zahl(f[8]), zahl(f[9])], q: [0, zahl(f[10]), zahl(f[11])], v: f[12] || '' };
        if (!wkGueltig(it)) return null;
        items.push(it);
    }
    return items;
}

/* Reads the cart; a cookie of another version or a damaged one empties the cart. */
function wkLaden() {
    var raw = typeof getCookie === 'function' ? getCookie(wkCookieName) : null;
    if (raw === null || raw === '') return wkSpeicher ? wkSpeicher.slice() : [];
    var items = wkDekodieren(raw);
    if (!items) {
        delCookie(wkCookieName);
        wkSpeicher = [];
        return [];
    }
    wkSpeicher = items.slice();
    return items;
}

/* Stores the cart; a cart too big for its cookie is refused and the stored one stays. */
function wkSichern(items) {
    var text = wkKodieren(items);
    if (text.length > 3800) return false;
    wkSpeicher = items.slice();
    if (!items.length) { delCookie(wkCookieName); return true; }
    setCookie(wkCookieName, text, 30);
    return true;
}

function wkWahl() {
    var w = { ausland: false, versand: 0, zahlart: wkDefaultZahlart };
    try {
        var raw = getCookie(wkWahlName);
        if (raw) {
            var p = JSON.parse(decodeURIComponent(raw));
            if (p && typeof p === 'object') {
                w.ausland = p.ausland === true && wkAuslandMoeglich;
                var liste = w.ausland ? bestellung.versandart_ausland : bestellung.versandart_inland;
                if (typeof p.versand === 'number' && p.versand >= 0 && p.versand < liste.length) w.versand = p.versand | 0;
                if (wkZahlarten.some(function (z) { return z.nr === p.zahlart; })) w.zahlart = p.zahlart;
            }
        }
    } catch (e) { delCookie(wkWahlName); }
    return w;
}
function wkWahlSichern(w) { setCookie(wkWahlName, encodeURIComponent(JSON.stringify(w)), 30); }

/* The name of an article line with its variant, so two order numbers of one product never look alike. */
function wkName(it) {
    return '<b>' + wkEsc(it.n) + '</b>' + (it.v ? ' <span class="variante">' + wkEsc(it.v) + '</span>' : '');
}

/* Article and order number as the shop's settings show them behind the name. */
function wkNummern(it) {
    var anr = wkEsc(it.a);
    var bnr = wkEsc(it.b);
    var bez = '';
    {SHOW_ARTIKELNR}
    {SHOW_BESTELLNR}
    return bez.replace(/^, /, '');
}

/* Puts a product into the cart: the same order number with the same options raises the quantity. */
function wkHinzu(items, neu) {
    for (var i = 0; i < items.length; i++) {
        if (items[i].b === neu.b && items[i].o === neu.o && items[i].n === neu.n && (items[i].v || '') === (neu.v || '')) {
            items[i].m = Math.min(9999, items[i].m + neu.m);
            return items;
        }
    }
    items.push(neu);
    return items;
}

/* Sets the quantities typed into the cart; bad ones keep their old value and are reported. */
function wkMengenSetzen(items, eingaben) {
    var fehler = [];
    for (var i = 0; i < items.length && i < eingaben.length; i++) {
        var m = wkMenge(eingaben[i]);
        if (m === null) fehler.push(i); else items[i].m = m;
    }
    return fehler;
}

function clearWarenkorb() {
    wkSichern([]);
    delCookie(wkWahlName);
    wkBox();
}

/* ---------- pages ---------- */

function wkEsc(s) {
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/* The product form of a category or detail page: hidden fields, properties, quantity. */
function wkAdd(form, win) {
    function f(n) { var e = form.elements[n]; return e ? String(e.value) : ''; }
    var menge = wkMenge(f('menge') || '1');
    var hinweis = win && win.document ? win.document : null;
    if (menge === null) {
        wkMeldung(hinweis, wkCheckText.integer || 'Bitte geben Sie eine ganze Zahl ein.', form.elements['menge']);
        return false;
    }
    var opts = [];
    for (var i = 1; form.elements['eigenschaft' + i]; i++) {
        var sel = form.elements['eigenschaft' + i];
        var label = '';
        var prev = sel.previousSibling;
        if (prev && prev.nodeType === 3) label = prev.nodeValue.replace(/\u00a0/g, ' ').trim();
        var wert = sel.value;
        var extra = form.elements['eigenschaften' + (i - 1) + '_' + sel.selectedIndex];
        if (extra && String(extra.value).indexOf('|') === 0 && extra.value.length > 1) wert += ' (' + extra.value.substring(1) + ')';
        opts.push((label ? label + ': ' : '') + wert);
    }
    function txt(n) { return f(n).replace(/\u00b4/g, "'"); }
    var item = {
        a: txt('artikelnr'), b: txt('bestellnr'), n: txt('bezeichnung'), v: f('variante'), s: f('side'),
        p: [wkZahl(f('preis')), wkZahl(f('preis2')), wkZahl(f('preis3'))],
        q: [0, Math.floor(wkZahl(f('anzahl2'))), Math.floor(wkZahl(f('anzahl3')))],
        u: wkZahl(f('umsatzsteuersatz')), o: opts.join(', '), m: menge
    };
    if (!item.n) return false;
    var items = wkHinzu(wkLaden(), item);
    if (!wkSichern(items)) {
        wkMeldung(hinweis, 'Der Warenkorb ist voll. Bitte bestellen Sie zuerst die vorhandenen Artikel.');
        return false;
    }
    wkBox();
    if (hinweis) wkToast(hinweis, item);
    return true;
}

/* Shows a message: in the order form beside the field concerned, elsewhere at the top of the
   cart or of the product form. */
function wkMeldung(doc, text, feld, beimFeld) {
    if (!doc) return;
    var ort = doc.getElementById('wk_inhalt') || (feld && feld.form ? feld.form : doc.body);
    if (beimFeld && feld && feld.closest) ort = feld.closest('td, p, fieldset') || ort;
    if (beimFeld && ort.lastChild) {
        var alt = doc.getElementById('wk_meldung');
        if (alt && alt.parentNode) alt.parentNode.removeChild(alt);
    }
    var box = doc.getElementById('wk_meldung');
    if (!box) {
        box = doc.createElement('div');
        box.id = 'wk_meldung';
        box.className = 'wkmeldung';
        box.setAttribute('role', 'alert');
    }
    if (beimFeld) ort.appendChild(box);
    else if (box.parentNode !== ort || ort.firstChild !== box) ort.insertBefore(box, ort.firstChild);
    box.textContent = text;
    box.style.display = 'block';
    if (box.scrollIntoView) box.scrollIntoView({ block: 'nearest' });
    if (feld && feld.focus) {
        feld.focus();
        if (feld.classList) feld.classList.add('wkfehler');
    }
}

function wkToast(doc, item) {
    var box = doc.getElementById('wk_toast');
    if (!box) {
        box = doc.createElement('div');
        box.id = 'wk_toast';
        box.className = 'wktoast';
        box.setAttribute('role', 'status');
        doc.body.appendChild(box);
    }
    box.innerHTML = '<b>' + wkEsc(item.n) + '</b> (' + item.m + '&nbsp;St&uuml;ck) liegt jetzt im ' + wkT.warenkorb +
        '. <a href="shopbasket.html" target="_self">Zum ' + wkT.warenkorb + '</a>';
    box.style.display = 'block';
    if (box.wkTimer) clearTimeout(box.wkTimer);
    box.wkTimer = setTimeout(function () { box.style.display = 'none'; }, 6000);
}

/* The cart box of the header, footer or tree page; without frames, the head of the page itself. */
function wkBox() {
    try {
        var fr = window.frames[wkCartFrame];
        var doc = fr ? fr.document : (window.shopMobil ? document : null);
        if (!doc) return;
        var items = wkLaden();
        var anz = 0;
        for (var i = 0; i < items.length; i++) anz += items[i].m;
        var r = wkRechnung(items, { ausland: false, versand: 0, zahlart: -1 });
        var a = doc.getElementById('wk_anzahl');
        var s = doc.getElementById('wk_summe');
        if (a) a.textContent = String(anz);
        if (s) s.textContent = wkGeld(r.warenwert);
    } catch (e) { /* the cart box page is still loading */ }
}

function wkSchritteHtml(n) {
    return '<div class="wkschritte"><span class="' + (n === 1 ? 'aktiv' : '') + '">' + wkT.schritt + ' 1: ' +
        wkT.warenkorb + '</span><span class="' + (n === 2 ? 'aktiv' : '') + '">' + wkT.schritt + ' 2: ' +
        wkT.bestellung + '</span></div>';
}

function wkSummenHtml(r, wahl) {
    var h = '<table class="wksummen" id="tab2">';
    h += '<tr><td>' + wkT.zwischensumme + '</td><td class="betrag" id="wk_warenwert">' + wkGeldW(r.warenwert) + '</td></tr>';
    h += '<tr><td>' + wkT.versandkosten + ' (' + wkEsc(r.versandName) + ')' +
        (r.versandFrei ? ' <span class="wkfrei">versandkostenfrei</span>' : '') +
        '</td><td class="betrag" id="wk_versand">' + wkGeldW(r.versand) + '</td></tr>';
    if (wahl.zahlart === 1)
        h += '<tr><td>' + wkT.nachnahmegebuehr + (r.nachnahmeFrei ? ' <span class="wkfrei">entf&auml;llt</span>' : '') +
            '</td><td class="betrag" id="wk_nachnahme">' + wkGeldW(r.nachnahme) + '</td></tr>';
    h += '<tr class="basketsumme"><td>' + wkT.gesamtbetrag + '</td><td class="betrag" id="wk_gesamt">' +
        wkGeldW(r.gesamt) + '</td></tr>';
    if (wkMwstSichtbar)
        for (var i = 0; i < r.mwst.length; i++)
            h += '<tr class="wkmwst"><td>' + wkT.mwstinclude + ' ' + wkProzent(r.mwst[i].satz) +
                '</td><td class="betrag" id="wk_mwst_' + String(r.mwst[i].satz).replace('.', '_') + '">' +
                wkGeldW(r.mwst[i].betrag) + '</td></tr>';
    return h + '</table>';
}

function wkVersandHtml(wahl) {
    var h = '<fieldset class="wkkonditionen"><legend>' + wkT.versandart + '</legend>';
    if (wkAuslandMoeglich)
        h += '<label><input type="radio" name="wk_land" value="inland"' + (wahl.ausland ? '' : ' checked') + '> ' +
            wkT.inland + '</label> <label><input type="radio" name="wk_land" value="ausland"' +
            (wahl.ausland ? ' checked' : '') + '> ' + wkT.ausland + '</label><br>';
    var liste = wahl.ausland ? bestellung.versandart_ausland : bestellung.versandart_inland;
    h += '<select class="inputbasket" id="wk_versandart" name="wk_versandart" aria-label="' + wkT.versandart + '">';
    for (var i = 0; i < liste.length; i++) {
        var v = liste[i];
        var t = wkEsc(v.name) + ' - ' + wkGeld(wkCent(v.wert)) + ' ' + wkT.waehrung +
            (v.frei > 0 ? ' (frei ab ' + wkGeld(wkCent(v.frei)) + ' ' + wkT.waehrung + ')' : '');
        h += '<option value="' + i + '"' + (i === wahl.versand ? ' selected' : '') + '>' + t + '</option>';
    }
    h += '</select><div class="basketzusatztext">' + (wahl.ausland ? wkT.auslandText : wkT.inlandText) + '</div></fieldset>';
    h += '<fieldset class="wkkonditionen"><legend>' + wkT.zahlungsweise + '</legend>';
    for (var k = 0; k < wkZahlarten.length; k++) {
        var z = wkZahlarten[k];
        h += '<label class="wkzahlart"><input type="radio" name="wk_zahlart" value="' + z.nr + '"' +
            (z.nr === wahl.zahlart ? ' checked' : '') + '> ' + z.name + '</label>';
        if (z.nr === wahl.zahlart && z.info) h += '<div class="basketzusatztext">' + z.info + '</div>';
    }
    return h + '</fieldset>';
}

function wkMengenLesen(doc, items) {
    var werte = [];
    for (var i = 0; i < items.length; i++) {
        var e = doc.getElementById('wk_menge_' + i);
        werte.push(e ? e.value : String(items[i].m));
    }
    return werte;
}

/* Step 1: the cart with quantities, conditions and totals. */
function wkZeigen(doc) {
    var ziel = doc.getElementById('wk_inhalt');
    if (!ziel) return;
    var items = wkLaden();
    var wahl = wkWahl();
    if (doc.location && /[?&]info=versand/.test(doc.location.search)) { wkVersandInfo(doc, ziel); return; }
    if (!items.length) {
        ziel.innerHTML = wkSchritteHtml(1) + '<p class="baskethinweis" id="wk_leer">' + wkT.leer + '</p>';
        wkBox();
        return;
    }
    var r = wkRechnung(items, wahl);
    var h = wkSchritteHtml(1) + '<table class="wktab" id="tab1"><thead><tr class="baskethead"><th>' + wkT.artikel +
        '</th><th>' + wkT.menge + '</th><th class="betrag">' + wkT.preis + '</th>' +
        (wkMwstSichtbar ? '<th class="betrag">' + wkT.steuersatz + '</th>' : '') + '<th class="betrag">' +
        wkT.gesamtpreis + '</th><th></th></tr></thead><tbody>';
    for (var i = 0; i < r.zeilen.length; i++) {
        var z = r.zeilen[i];
        var it = z.item;
        var bez = wkName(it);
        var info = [];
        if (it.o) info.push(wkEsc(it.o));
        var extra = wkNummern(it);
        if (extra) info.push(extra);
        if (wkEinzelpreis(it, it.m) !== wkCent(it.p[0]))
            info.push('Staffelpreis ab ' + (it.m >= it.q[2] && it.q[2] > 0 ? it.q[2] : it.q[1]) + ' St&uuml;ck');
        if (it.s) bez = '<a href="' + wkEsc(it.s) + '" target="_self">' + bez + '</a>';
        var link = bez + (info.length ? '<br><span class="baskettext">' + info.join('<br>') + '</span>' : '');
        h += '<tr class="basketartikel"><td>' + link + '</td><td><input class="inputbasket wkmenge" id="wk_menge_' + i +
            '" value="' + it.m + '" size="4" maxlength="4" inputmode="numeric" aria-label="' + wkT.menge + '"></td>' +
            '<td class="betrag" id="wk_einzel_' + i + '">' + wkGeldW(z.einzel) + '</td>' +
            (wkMwstSichtbar ? '<td class="betrag">' + wkProzent(it.u) + '</td>' : '') +
            '<td class="betrag" id="wk_zeile_' + i + '">' + wkGeldW(z.gesamt) + '</td>' +
            '<td><button type="button" class="buttonbasket zweitrangig wkkill" data-nr="' + i + '">' + wkT.btnKill + '</button></td></tr>';
    }
    h += '</tbody></table><div class="wkrecalc"><span class="baskethinweis">' + wkT.recalc +
        '</span> <button type="button" class="buttonbasket" id="wk_recalc">' + wkT.btnRecalc + '</button></div>';
    h += '<div class="wkspalten"><div>' + wkVersandHtml(wahl) + '</div><div>' + wkSummenHtml(r, wahl) + '</div></div>';
    h += '<div class="wkknoepfe"><button type="button" class="buttonbasket wkweiter" id="wk_weiter">' +
        wkT.btnBestellung + '</button></div>';
    ziel.innerHTML = h;
    wkBox();

    /* The cart is drawn anew after every change; the keyboard focus stays on the control used. */
    function neu(fokus) {
        wkZeigen(doc);
        var e = fokus ? doc.querySelector(fokus) : null;
        if (e && e.focus) e.focus();
    }
    doc.getElementById('wk_recalc').addEventListener('click', function () {
        var items2 = wkLaden();
        var fehler = wkMengenSetzen(items2, wkMengenLesen(doc, items2));
        wkSichern(items2);
        neu('#wk_recalc');
        if (fehler.length)
            wkMeldung(doc, wkCheckText.integer || 'Bitte geben Sie eine ganze Zahl ein.', doc.getElementById('wk_menge_' + fehler[0]));
    });
    var kills = doc.querySelectorAll('.wkkill');
    for (var k = 0; k < kills.length; k++)
        kills[k].addEventListener('click', function (ev) {
            var items2 = wkLaden();
            items2.splice(parseInt(ev.currentTarget.getAttribute('data-nr'), 10), 1);
            wkSichern(items2);
            neu('#wk_recalc');
        });
    var lands = doc.querySelectorAll('input[name=wk_land]');
    for (var l = 0; l < lands.length; l++)
        lands[l].addEventListener('change', function (ev) {
            var w = wkWahl();
            w.ausland = ev.currentTarget.value === 'ausland';
            w.versand = 0;
            wkWahlSichern(w);
            neu('input[name=wk_land]:checked');
        });
    doc.getElementById('wk_versandart').addEventListener('change', function (ev) {
        var w = wkWahl();
        w.versand = parseInt(ev.currentTarget.value, 10) || 0;
        wkWahlSichern(w);
        neu('#wk_versandart');
    });
    var zs = doc.querySelectorAll('input[name=wk_zahlart]');
    for (var m = 0; m < zs.length; m++)
        zs[m].addEventListener('change', function (ev) {
            var w = wkWahl();
            w.zahlart = parseInt(ev.currentTarget.value, 10);
            wkWahlSichern(w);
            neu('input[name=wk_zahlart]:checked');
        });
    doc.getElementById('wk_weiter').addEventListener('click', function () {
        var items2 = wkLaden();
        var fehler = wkMengenSetzen(items2, wkMengenLesen(doc, items2));
        wkSichern(items2);
        if (fehler.length) {
            neu();
            wkMeldung(doc, wkCheckText.integer || 'Bitte geben Sie eine ganze Zahl ein.', doc.getElementById('wk_menge_' + fehler[0]));
            return;
        }
        wkFormular(doc);
    });
}

/* Shipping costs and payment methods as a page of their own ("zzgl. Versandkosten"). */
function wkVersandInfo(doc, ziel) {
    var h = '<h2 class="basketuntertitel">' + wkT.versandkosten + ' und ' + wkT.zahlungsweise + '</h2>';
    function tab(titel, liste, text) {
        var t = '<h3 class="basketbez">' + titel + '</h3><table class="wktab"><tbody>';
        for (var i = 0; i < liste.length; i++)
            t += '<tr><td>' + wkEsc(liste[i].name) + '</td><td class="betrag">' + wkGeldW(wkCent(liste[i].wert)) +
                '</td><td>' + (liste[i].frei > 0 ? 'versandkostenfrei ab ' + wkGeldW(wkCent(liste[i].frei)) : '') + '</td></tr>';
        return t + '</tbody></table><div class="basketzusatztext">' + text + '</div>';
    }
    h += tab(wkT.inland, bestellung.versandart_inland, wkT.inlandText);
    if (wkAuslandMoeglich) h += tab(wkT.ausland, bestellung.versandart_ausland, wkT.auslandText);
    h += '<h3 class="basketbez">' + wkT.zahlungsweise + '</h3><ul>';
    for (var k = 0; k < wkZahlarten.length; k++) {
        var z = wkZahlarten[k];
        var nn = z.nr === 1 && bestellung.zahlungsweise_nachnahme[0];
        h += '<li><b>' + z.name + '</b>' + (nn ? ' (' + wkT.nachnahmegebuehr + ' ' + wkGeldW(wkCent(nn.wert)) +
            (nn.frei > 0 ? ', entf&auml;llt ab ' + wkGeldW(wkCent(nn.frei)) : '') + ')' : '') +
            (z.info ? '<br><span class="basketzusatztext">' + z.info + '</span>' : '') + '</li>';
    }
    h += '</ul><p class="baskethinweis">Alle Preise inkl. MwSt.</p><p>' + wkT.zurueck + '</p>';
    ziel.innerHTML = h;
}

function wkFeld(name, breite, art) {
    return '<input class="inputbasket" type="' + (art || 'text') + '" name="' + name + '" id="wk_f_' + name +
        '" size="' + (breite || 30) + '">';
}

/* Step 2: the order form. The field rows are cut or kept by the shop's field settings. */
function wkFormular(doc) {
    var ziel = doc.getElementById('wk_inhalt');
    var items = wkLaden();
    if (!items.length) { wkZeigen(doc); return; }
    var wahl = wkWahl();
    var r = wkRechnung(items, wahl);
    var h = wkSchritteHtml(2);
    if (wkT.obenText) h += '<div class="basketzusatztext wkoben">' + wkT.obenText + '</div>';
    h += '<form name="bestellform" id="bestellform" method="post" action="' + wkEsc(wkMail.action) + '" target="_self" novalidate>';
    h += '<fieldset class="wkadresse"><legend>' + wkT.bestelladresse + '</legend><p class="baskethinweis">' +
        wkT.adressHeader + '</p><table class="wkform">';
    h += `{ADRESS_NAME_START}<tr><td class="baskettext"><label for="wk_f_anrede">${wkT.anrede}</label></td><td><select class="inputbasket" name="anrede" id="wk_f_anrede"><option>${wkT.herr}</option><option>${wkT.frau}</option><option>${wkT.firma}</option></select></td></tr>
<tr><td class="baskettext"><label for="wk_f_vorname">${wkT.vorname}</label> / <label for="wk_f_nachname">${wkT.nachname}</label>{ADRESS_NAME_MUST_GRAFIK}</td><td>${wkFeld('vorname', 16)} ${wkFeld('nachname', 20)}</td></tr>{ADRESS_NAME_ENDE}
{ADRESS_FIRMENNAME_START}<tr><td class="baskettext"><label for="wk_f_firmenname">${wkT.firmenname}</label>{ADRESS_FIRMENNAME_MUST_GRAFIK}</td><td>${wkFeld('firmenname', 40)}</td></tr>{ADRESS_FIRMENNAME_ENDE}
{ADRESS_STRASSE_START}<tr><td class="baskettext"><label for="wk_f_strasse">${wkT.strasse}</label>{ADRESS_STRASSE_MUST_GRAFIK}</td><td>${wkFeld('strasse', 40)}</td></tr>{ADRESS_STRASSE_ENDE}
{ADRESS_PLZORT_START}<tr><td class="baskettext"><label for="wk_f_plz">${wkT.plz}</label> / <label for="wk_f_ort">${wkT.ort}</label>{ADRESS_PLZORT_MUST_GRAFIK}</td><td>${wkFeld('plz', 6)} ${wkFeld('ort', 30)}</td></tr>{ADRESS_PLZORT_ENDE}
{ADRESS_LAND_START}<tr><td class="baskettext"><label for="wk_f_land">${wkT.land}</label>{ADRESS_LAND_MUST_GRAFIK}</td><td>${wkFeld('land', 30)}</td></tr>{ADRESS_LAND_ENDE}
{ADRESS_TELEFON_START}<tr><td class="baskettext"><label for="wk_f_telefon">${wkT.telefon}</label>{ADRESS_TELEFON_MUST_GRAFIK}</td><td>${wkFeld('telefon', 24, 'tel')}</td></tr>{ADRESS_TELEFON_ENDE}
{ADRESS_FAX_START}<tr><td class="baskettext"><label for="wk_f_fax">${wkT.fax}</label>{ADRESS_FAX_MUST_GRAFIK}</td><td>${wkFeld('fax', 24, 'tel')}</td></tr>{ADRESS_FAX_ENDE}
{ADRESS_EMAIL_START}<tr><td class="baskettext"><label for="wk_f_email">${wkT.email}</label>{ADRESS_EMAIL_MUST_GRAFIK}</td><td>${wkFeld('email', 40, 'email')}</td></tr>{ADRESS_EMAIL_ENDE}
{ADRESS_BEMERKUNG_START}<tr><td class="baskettext"><label for="wk_f_bemerkung">${wkT.bemerkung}</label>{ADRESS_BEMERKUNG_MUST_GRAFIK}</td><td><textarea class="inputbasket" name="bemerkung" id="wk_f_bemerkung" rows="3" cols="40"></textarea></td></tr>{ADRESS_BEMERKUNG_ENDE}`;
    h += '</table></fieldset>';
    h += '<p><button type="button" class="buttonbasket zweitrangig" id="wk_liefer_an">' + wkT.btnLiefPlus + '</button></p>';
    h += '<fieldset class="wkadresse" id="wk_liefer" style="display:none"><legend>' + wkT.lieferadresse +
        '</legend><p class="baskethinweis">' + wkT.lieferHeader + '</p><table class="wkform">';
    h += `{LIEFERADRESS_NAME_START}<tr><td class="baskettext"><label for="wk_f_liefervorname">${wkT.vorname}</label> / <label for="wk_f_liefernachname">${wkT.nachname}</label>{LIEFERADRESS_NAME_MUST_GRAFIK}</td><td>${wkFeld('liefervorname', 16)} ${wkFeld('liefernachname', 20)}</td></tr>{LIEFERADRESS_NAME_ENDE}
{LIEFERADRESS_FIRMENNAME_START}<tr><td class="baskettext"><label for="wk_f_lieferfirmenname">${wkT.firmenname}</label>{LIEFERADRESS_FIRMENNAME_MUST_GRAFIK}</td><td>${wkFeld('lieferfirmenname', 40)}</td></tr>{LIEFERADRESS_FIRMENNAME_ENDE}
{LIEFERADRESS_STRASSE_START}<tr><td class="baskettext"><label for="wk_f_lieferstrasse">${wkT.strasse}</label>{LIEFERADRESS_STRASSE_MUST_GRAFIK}</td><td>${wkFeld('lieferstrasse', 40)}</td></tr>{LIEFERADRESS_STRASSE_ENDE}
{LIEFERADRESS_PLZORT_START}<tr><td class="baskettext"><label for="wk_f_lieferplz">${wkT.plz}</label> / <label for="wk_f_lieferort">${wkT.ort}</label>{LIEFERADRESS_PLZORT_MUST_GRAFIK}</td><td>${wkFeld('lieferplz', 6)} ${wkFeld('lieferort', 30)}</td></tr>{LIEFERADRESS_PLZORT_ENDE}
{LIEFERADRESS_LAND_START}<tr><td class="baskettext"><label for="wk_f_lieferland">${wkT.land}</label>{LIEFERADRESS_LAND_MUST_GRAFIK}</td><td>${wkFeld('lieferland', 30)}</td></tr>{LIEFERADRESS_LAND_ENDE}
{LIEFERADRESS_TELEFON_START}<tr><td class="baskettext"><label for="wk_f_liefertelefon">${wkT.telefon}</label>{LIEFERADRESS_TELEFON_MUST_GRAFIK}</td><td>${wkFeld('liefertelefon', 24, 'tel')}</td></tr>{LIEFERADRESS_TELEFON_ENDE}
{LIEFERADRESS_FAX_START}<tr><td class="baskettext"><label for="wk_f_lieferfax">${wkT.fax}</label>{LIEFERADRESS_FAX_MUST_GRAFIK}</td><td>${wkFeld('lieferfax', 24, 'tel')}</td></tr>{LIEFERADRESS_FAX_ENDE}
{LIEFERADRESS_EMAIL_START}<tr><td class="baskettext"><label for="wk_f_lieferemail">${wkT.email}</label>{LIEFERADRESS_EMAIL_MUST_GRAFIK}</td><td>${wkFeld('lieferemail', 40, 'email')}</td></tr>{LIEFERADRESS_EMAIL_ENDE}
{LIEFERADRESS_BEMERKUNG_START}<tr><td class="baskettext"><label for="wk_f_lieferbemerkung">${wkT.bemerkung}</label>{LIEFERADRESS_BEMERKUNG_MUST_GRAFIK}</td><td><textarea class="inputbasket" name="lieferbemerkung" id="wk_f_lieferbemerkung" rows="2" cols="40"></textarea></td></tr>{LIEFERADRESS_BEMERKUNG_ENDE}`;
    h += '</table></fieldset>';
    var zahl = '';
    for (var k = 0; k < wkZahlarten.length; k++) if (wkZahlarten[k].nr === wahl.zahlart) zahl = wkZahlarten[k].name;
    h += '<fieldset class="wkadresse"><legend>' + wkT.zahlungsweise + ': ' + zahl + '</legend>';
    if (wahl.zahlart === 0) {
        h += `{LASTSCHRIFT_SWITCH_START}<table class="wkform"><tr><td class="baskettext"><label for="wk_f_kontoinhaber">${wkT.kontoinhaber}</label></td><td>${wkFeld('kontoinhaber', 30)}</td></tr>
<tr><td class="baskettext"><label for="wk_f_kontonummer">${wkT.kontonummer}</label></td><td>${wkFeld('kontonummer', 30)}</td></tr>
<tr><td class="baskettext"><label for="wk_f_bankleitzahl">${wkT.bankleitzahl}</label></td><td>${wkFeld('bankleitzahl', 14)}</td></tr>
<tr><td class="baskettext"><label for="wk_f_geldinstitut">${wkT.geldinstitut}</label></td><td>${wkFeld('geldinstitut', 30)}</td></tr></table>{LASTSCHRIFT_SWITCH_ENDE}`;
    }
    if (wahl.zahlart === 5) {
        h += `{KREDITKARTE_SWITCH_START}<table class="wkform"><tr><td class="baskettext"><label for="wk_f_kartentyp">${wkT.kartentyp}</label></td><td><select class="inputbasket" name="kartentyp" id="wk_f_kartentyp">${bestellung.zahlungsweise_kreditkarte.map(function (k) { return '<option>' + wkEsc(k.name) + '</option>'; }).join('')}</select></td></tr>
<tr><td class="baskettext"><label for="wk_f_kartennummer">${wkT.kartennummer}</label></td><td>${wkFeld('kartennummer', 24)}</td></tr>
<tr><td class="baskettext">${wkT.gueltig}</td><td>${wkMonatJahr()}</td></tr>
<tr><td class="baskettext"><label for="wk_f_karteninhaber">${wkT.karteninhaber}</label></td><td>${wkFeld('karteninhaber', 30)}</td></tr></table>{KREDITKARTE_SWITCH_ENDE}`;
    }
    h += '<div class="basketzusatztext">' + wkZahlInfo(wahl.zahlart) + '</div></fieldset>';
    h += '<h3 class="basketbez">' + wkT.warenkorb + '</h3>' + wkUebersichtHtml(r) + wkSummenHtml(r, wahl);
    h += '<p class="baskethinweis">' + wkT.mussfelder + '</p>';
    h += `{AGREEMENT_START}<p class="wkagb"><label><input type="checkbox" name="agreement" id="wk_f_agreement" value="ja"> ${wkT.agreement}</label></p>{AGREEMENT_ENDE}`;
    if (wkT.untenText) h += '<div class="basketzusatztext">' + wkT.untenText + '</div>';
    h += '<div class="wkknoepfe"><button type="button" class="buttonbasket zweitrangig" id="wk_zurueck">' + wkT.btnZurueck +
        '</button> <button type="button" class="buttonbasket zweitrangig" id="wk_drucken">' + wkT.btnPrint +
        '</button> <button type="submit" class="buttonbasket wksenden" id="wk_senden">' + wkEsc(wkT.senden) + '</button></div>';
    h += '<div id="wk_versteckt"></div></form>';
    ziel.innerHTML = h;
    var form = doc.getElementById('bestellform');
    if (form.elements['land'] && !form.elements['land'].value)
        form.elements['land'].value = wahl.ausland ? '' : 'Deutschland';
    doc.getElementById('wk_liefer_an').addEventListener('click', function (ev) {
        var box = doc.getElementById('wk_liefer');
        var an = box.style.display === 'none';
        box.style.display = an ? '' : 'none';
        ev.currentTarget.textContent = an ? wkT.btnLiefMinus : wkT.btnLiefPlus;
    });
    doc.getElementById('wk_zurueck').addEventListener('click', function () { wkZeigen(doc); });
    doc.getElementById('wk_drucken').addEventListener('click', function () {
        var w = doc.defaultView.open('bestellung_print.html', 'Bestelldruck', 'width=720,height=700,scrollbars=yes,resizable=yes');
        if (w) w.focus();
    });
    form.addEventListener('submit', function (ev) {
        var box = doc.getElementById('wk_meldung');
        if (box) box.style.display = 'none';
        var alte = form.querySelectorAll('.wkfehler');
        for (var i = 0; i < alte.length; i++) alte[i].classList.remove('wkfehler');
        var liefer = doc.getElementById('wk_liefer').style.display !== 'none';
        if (!checkOrder(form, liefer, wahl.zahlart)) { ev.preventDefault(); return; }
        wkVersteckt(doc, form, wkRechnung(wkLaden(), wahl), wahl, liefer);
    });
    if (doc.defaultView && doc.defaultView.scrollTo) doc.defaultView.scrollTo(0, 0);
}

function wkMonatJahr() {
    var m = '<select class="inputbasket" name="kartenmonat" id="wk_f_kartenmonat" aria-label="' + wkT.gueltig + ': Monat"><option value="">--</option>';
    for (var i = 1; i <= 12; i++) m += '<option>' + (i < 10 ? '0' + i : i) + '</option>';
    m += '</select> / <select class="inputbasket" name="kartenjahr" id="wk_f_kartenjahr" aria-label="' + wkT.gueltig + ': Jahr"><option value="">----</option>';
    var j = new Date().getFullYear();
    for (var k = j; k < j + 12; k++) m += '<option>' + k + '</option>';
    return m + '</select>';
}

function wkZahlInfo(nr) {
    for (var i = 0; i < wkZahlarten.length; i++) if (wkZahlarten[i].nr === nr) return wkZahlarten[i].info;
    return '';
}

function wkUebersichtHtml(r) {
    var h = '<table class="wktab"><tbody>';
    for (var i = 0; i < r.zeilen.length; i++) {
        var z = r.zeilen[i];
        var nummern = wkNummern(z.item);
        h += '<tr><td>' + z.item.m + ' x</td><td>' + wkName(z.item) + (z.item.o ? '<br><span class="baskettext">' +
            wkEsc(z.item.o) + '</span>' : '') + (nummern ? '<br><span class="baskettext">' + nummern + '</span>' : '') + '</td><td class="betrag">' + wkGeldW(z.einzel) + '</td><td class="betrag">' +
            wkGeldW(z.gesamt) + '</td></tr>';
    }
    return h + '</tbody></table>';
}

/* ---------- checks of the order form ---------- */

/* kind 0 text of a minimum length, 1 whole number, 2 e-mail address, 3 e-mail address when given,
   4 box that must be ticked */
function checkField(field, minLength, text, kind) {
    if (!field) return true;
    var v = field.type === 'checkbox' ? '' : String(field.value || '').trim();
    var ok;
    switch (kind) {
    case 1: ok = /^\d+$/.test(v) && v.length >= minLength; break;
    case 2: ok = /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(v) && v.length >= minLength; break;
    case 3: ok = v === '' || /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(v); break;
    case 4: ok = !!field.checked; break;
    default: ok = v.length >= Math.max(1, minLength);
    }
    if (!ok) wkMeldung(field.ownerDocument, text, field, true);
    return ok;
}

function wkLuhn(nr) {
    var s = 0;
    for (var i = 0; i < nr.length; i++) {
        var d = nr.charCodeAt(nr.length - 1 - i) - 48;
        if (i % 2) { d *= 2; if (d > 9) d -= 9; }
        s += d;
    }
    return nr.length >= 12 && s % 10 === 0;
}

{KREDITKARTE_CHECK_START}
function wkKarteOk(form) {
    var f = form.elements;
    if (!checkField(f['karteninhaber'], 3, wkCheckText.karteninhaber, 0)) return false;
    if (!checkField(f['kartennummer'], 12, wkCheckText.kartennummer, 0)) return false;
    var nr = String(f['kartennummer'].value).replace(/[\s-]/g, '');
    var typ = String(f['kartentyp'] ? f['kartentyp'].value : '').toLowerCase();
    var muster = { visa: [/^4/, wkCheckText.visa], master: [/^5[1-5]|^2[2-7]/, wkCheckText.mastercard],
        euro: [/^5[1-5]|^2[2-7]/, wkCheckText.eurocard], american: [/^3[47]/, wkCheckText.express],
        discover: [/^6/, wkCheckText.discover] };
    for (var k in muster)
        if (typ.indexOf(k) >= 0 && !(muster[k][0].test(nr) && wkLuhn(nr))) {
            wkMeldung(form.ownerDocument, muster[k][1], f['kartennummer'], true);
            return false;
        }
    if (!/^\d+$/.test(nr) || !wkLuhn(nr)) { wkMeldung(form.ownerDocument, wkCheckText.kartennummer, f['kartennummer'], true); return false; }
    if (!f['kartenmonat'].value) { wkMeldung(form.ownerDocument, wkCheckText.cardmonth || wkCheckText.carddate, f['kartenmonat'], true); return false; }
    if (!f['kartenjahr'].value) { wkMeldung(form.ownerDocument, wkCheckText.cardyear || wkCheckText.carddate, f['kartenjahr'], true); return false; }
    var jetzt = new Date();
    var j = parseInt(f['kartenjahr'].value, 10);
    var m = parseInt(f['kartenmonat'].value, 10);
    if (j < jetzt.getFullYear() || (j === jetzt.getFullYear() && m < jetzt.getMonth() + 1)) {
        wkMeldung(form.ownerDocument, wkCheckText.expired, f['kartenmonat'], true);
        return false;
    }
    return true;
}
{KREDITKARTE_CHECK_ENDE}

function checkOrder(form, liefer, zahlart) {
    var hs = ' (' + wkT.lieferadresse + ')';
    {ADRESS_CHECK}
    if (liefer) {
        {LIEFERADRESS_CHECK}
        var l = form.elements;
        if (l['liefernachname'] && l['lieferstrasse'] && l['lieferort'] &&
            !(String(l['liefernachname'].value).trim() && String(l['lieferstrasse'].value).trim() && String(l['lieferort'].value).trim())) {
            wkMeldung(form.ownerDocument, wkCheckText.liefer, l['liefernachname'], true);
            return false;
        }
    }
    {LASTSCHRIFT_SWITCH2_START}
    if (zahlart === 0) {
        if (!checkField(form.kontoinhaber, 3, wkCheckText.kontoinhaber, 0)) return false;
        if (!checkField(form.kontonummer, 10, wkCheckText.kontonummer, 0)) return false;
        if (!checkField(form.geldinstitut, 2, wkCheckText.geldinstitut, 0)) return false;
    }
    {LASTSCHRIFT_SWITCH2_ENDE}
    {KREDITKARTE_SWITCH2_START}
    if (zahlart === 5 && !wkKarteOk(form)) return false;
    {KREDITKARTE_SWITCH2_ENDE}
    {SEND_CHECK}
    return true;
}

/* Hidden fields that carry the order to the form-mail script. */
function wkVersteckt(doc, form, r, wahl, liefer) {
    var box = doc.getElementById('wk_versteckt');
    box.innerHTML = '';
    function add(name, wert) {
        var e = doc.createElement('input');
        e.type = 'hidden';
        e.name = name;
        e.value = String(wert);
        box.appendChild(e);
    }
    var text = [];
    add('recipient', wkMail.to);
    add('subject', wkMail.subject);
    if (wkMail.io) add('redirect', wkMail.io);
    if (wkMail.nio) add('redirect_error', wkMail.nio);
    for (var i = 0; i < r.zeilen.length; i++) {
        var z = r.zeilen[i];
        var p = 'pos' + (i + 1) + '_';
        add(p + 'artikelnr', z.item.a);
        add(p + 'bestellnr', z.item.b);
        add(p + 'bezeichnung', z.item.n);
        add(p + 'variante', z.item.v || '');
        add(p + 'optionen', z.item.o);
        add(p + 'menge', z.item.m);
        add(p + 'einzelpreis', wkGeld(z.einzel));
        add(p + 'gesamtpreis', wkGeld(z.gesamt));
        add(p + 'mwst', String(z.item.u).replace('.', ','));
        text.push(z.item.m + ' x ' + z.item.n + (z.item.v ? ' - ' + z.item.v : '') + (z.item.o ? ' (' + z.item.o + ')' : '') + ', ' + z.item.b + ', ' +
            wkGeld(z.einzel) + ' = ' + wkGeld(z.gesamt));
    }
    var zahl = '';
    for (var k = 0; k < wkZahlarten.length; k++) if (wkZahlarten[k].nr === wahl.zahlart) zahl = wkZahlarten[k].name;
    add('positionen', r.zeilen.length);
    add('warenwert', wkGeld(r.warenwert));
    add('lieferung', wahl.ausland ? 'Ausland' : 'Inland');
    add('versandart', r.versandName);
    add('versandkosten', wkGeld(r.versand));
    add('zahlungsweise', zahl);
    if (wahl.zahlart === 1) add('nachnahmegebuehr', wkGeld(r.nachnahme));
    add('gesamtbetrag', wkGeld(r.gesamt));
    for (var m = 0; m < r.mwst.length; m++) add('mwst_' + String(r.mwst[m].satz).replace('.', '_'), wkGeld(r.mwst[m].betrag));
    add('waehrung', wkT.waehrung);
    add('lieferadresse', liefer ? 'ja' : 'nein');
    text.push('Warenwert: ' + wkGeld(r.warenwert), 'Versand (' + r.versandName + '): ' + wkGeld(r.versand));
    if (wahl.zahlart === 1) text.push('Nachnahmegebuehr: ' + wkGeld(r.nachnahme));
    text.push('Gesamtbetrag: ' + wkGeld(r.gesamt) + ' ' + wkT.waehrung, 'Zahlungsweise: ' + zahl);
    add('bestellung', text.join('\n'));
}

/* The print page of the order form (for orders by fax or letter). */
function wkDruck(doc) {
    var ziel = doc.getElementById('wk_inhalt');
    if (!ziel) return;
    var items = wkLaden();
    var wahl = wkWahl();
    var r = wkRechnung(items, wahl);
    var zeilen = '';
    var felder = [wkT.vorname + ' / ' + wkT.nachname, wkT.firmenname, wkT.strasse, wkT.plz + ' / ' + wkT.ort, wkT.land,
        wkT.telefon, wkT.email, wkT.bemerkung];
    for (var i = 0; i < felder.length; i++) zeilen += '<tr><td class="baskettext">' + felder[i] + '</td><td class="wkdrucklinie"></td></tr>';
    ziel.innerHTML = '<h2 class="basketuntertitel">' + wkT.bestellung + '</h2>' + wkUebersichtHtml(r) + wkSummenHtml(r, wahl) +
        '<h3 class="basketbez">' + wkT.bestelladresse + '</h3><table class="wkform wkdruck">' + zeilen + '</table>' +
        '<div class="basketzusatztext">' + wkT.faxText + '</div>';
}
