/* The shop on narrow screens. A page shown on its own there gets a compact head (menu button, shop
   name or logo, cart button) and a drawer with the quick search, the category tree and the info
   links, all made from the same data the frames use. Pages inside the frameset, info windows and
   wide screens are left exactly as they are. */

var shopMobil = top === self && !window.opener && shopSchmal();

if (shopMobil) {
    document.documentElement.className += ' mobil';
    try { sessionStorage.removeItem('ladora_mobil'); } catch (e) { /* no storage */ }
    /* Written while the head is read, so the cart is there before the page's own scripts run. */
    document.write('<link rel="icon" type="image/png" href="images/favicon.png">' +
{MOBIL_KORB_START}
        '<script type="text/javascript" src="{SCRIPT_COOKIE}"><\/script>' +
        '<script type="text/javascript" src="{SCRIPT_BASKET}"><\/script>' +
{MOBIL_KORB_ENDE}
{MOBIL_MENU_START}
        '<script type="text/javascript" src="{SCRIPT_MENU_ITEMS}"><\/script>' +
{MOBIL_MENU_ENDE}
        '<script type="text/javascript" src="{SCRIPT_TREE_FORMAT}"><\/script>' +
        '<script type="text/javascript" src="{SCRIPT_TREE_NODES}"><\/script>' +
        '<script type="text/javascript" src="{SCRIPT_TREE}"><\/script>');
    /* Sitemap and search links name the frames; without frames they stay in this window and the
       tree of the drawer follows them. */
    window['{INDEX_LEFT}'] = { expU: function (address) { if (mobilBaum) mobilBaum.expU(address); } };
    document.addEventListener('DOMContentLoaded', mobilAufbau);
    document.addEventListener('click', mobilZiel, true);
}

var mobilBaum = null;
var MOBIL_TITEL = '{MOBIL_TITEL}';
var MOBIL_LOGO = '{MOBIL_LOGO}';
var MOBIL_KOPFBILD = '{MOBIL_KOPFBILD}';

/* A target naming a frame of the shop (or the top window) means this window here. */
function mobilRahmenziel(t) {
    return /^(index_(home|left|header|footer|frame(left|right|top|bottom))\d*|_top|_parent)$/.test(String(t || ''));
}

function mobilZiel(ev) {
    var a = ev.target && ev.target.closest ? ev.target.closest('a[target], form[target]') : null;
    if (a && mobilRahmenziel(a.getAttribute('target'))) a.setAttribute('target', '_self');
}

/* Tree data with the frame targets turned into this window. */
function mobilKnoten(list) {
    var out = [];
    for (var i = 0; i < list.length; i++) {
        var a = list[i];
        if (!Array.isArray(a)) { out.push(a); continue; }
        var c = a.slice();
        if (mobilRahmenziel(c[2])) c[2] = null;
        for (var k = 3; k < c.length; k++) if (Array.isArray(c[k])) c[k] = mobilKnoten([c[k]])[0];
        out.push(c);
    }
    return out;
}

function mobilEsc(s) {
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function mobilAufbau() {
    var body = document.body;
    var kopf = document.createElement('header');
    kopf.className = 'mkopf';
    if (MOBIL_KOPFBILD) kopf.style.backgroundImage = 'url("' + MOBIL_KOPFBILD.replace(/["\\]/g, '') + '")';
    var titel = MOBIL_LOGO ? '<img src="' + mobilEsc(MOBIL_LOGO) + '" alt="' + mobilEsc(MOBIL_TITEL) + '">' :
        '<span class="mtiteltext">' + mobilEsc(MOBIL_TITEL) + '</span>';
    var h = '<button type="button" class="mmenu" id="mmenu" aria-expanded="false" aria-controls="mschublade">' +
        '<span class="mstriche" aria-hidden="true"></span><span class="mmenutext">Men\u00fc</span></button>' +
        '<a class="mtitel" href="index_home.html">' + titel + '</a>';
{MOBIL_KORB_START}
    h += '<a class="mkorb" href="shopbasket.html">' +
        '<svg class="mkorbbild" viewBox="0 0 24 24" width="22" height="22" aria-hidden="true" focusable="false">' +
        '<path d="M7 18a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm10 0a2 2 0 1 0 0 4 2 2 0 0 0 0-4zM5.2 4l.6 3H21l-2 8H7.6L5 2H2v2h3.2z" fill="currentColor"/></svg>' +
        '<span class="mkorbzahl"><span id="wk_anzahl">0</span><span class="unsichtbar"> ' + mobilEsc(wkT.artikel) + ', ' +
        mobilEsc(wkT.warenkorb) + '</span></span><span class="mkorbsumme"><span id="wk_summe">0,00</span>&nbsp;' +
        wkT.waehrung + '</span></a>';
{MOBIL_KORB_ENDE}
    kopf.innerHTML = h;

    var lade = document.createElement('nav');
    lade.className = 'mschublade';
    lade.id = 'mschublade';
    lade.setAttribute('aria-label', 'Navigation');
    lade.hidden = true;
    var d = '';
{MOBIL_SUCHE_START}
    d += '<form class="msuche" action="searchengine.html" method="get" role="search">' +
        '<label for="msuchfeld">{MOBIL_TEXT_SUCHEN}</label><div class="msuchzeile">' +
        '<input class="inputsearch" type="search" id="msuchfeld" name="q">' +
        '<button type="submit" class="buttonsearch">{MOBIL_TEXT_STARTSUCHE}</button></div></form>';
{MOBIL_SUCHE_ENDE}
    d += '<div id="tree" class="mbaum"></div>';
{MOBIL_MENU_START}
    if (typeof MENU_ITEMS !== 'undefined' && MENU_ITEMS.length) {
        d += '<ul class="minfo">';
        for (var i = 0; i < MENU_ITEMS.length; i++) {
            var it = MENU_ITEMS[i];
            if (!it || !it.url) continue;
            var ziel = it.target && !mobilRahmenziel(it.target) ? ' target="' + mobilEsc(it.target) + '"' : '';
            d += '<li><a href="' + mobilEsc(it.url) + '"' + ziel + '>' + it.code + '</a></li>';
        }
        d += '</ul>';
    }
{MOBIL_MENU_ENDE}
    lade.innerHTML = d;
    var schleier = document.createElement('div');
    schleier.className = 'mschleier';
    schleier.hidden = true;

    body.insertBefore(schleier, body.firstChild);
    body.insertBefore(lade, body.firstChild);
    body.insertBefore(kopf, body.firstChild);

    if (typeof ShopTree !== 'undefined' && typeof TREE_NODES !== 'undefined') {
        mobilBaum = new ShopTree(mobilKnoten(TREE_NODES), typeof TREE_FORMAT !== 'undefined' ? TREE_FORMAT : [], '_self');
        mobilBaum.draw(document.getElementById('tree'));
        mobilBaum.expU(selfName(location));
    }

    var knopf = document.getElementById('mmenu');
    function zeigen(an) {
        lade.hidden = !an;
        schleier.hidden = !an;
        knopf.setAttribute('aria-expanded', String(an));
        document.documentElement.classList.toggle('mschubladeoffen', an);
        if (an) {
            var erstes = lade.querySelector('input, a[href], button');
            if (erstes) erstes.focus();
        }
    }
    knopf.addEventListener('click', function () { zeigen(lade.hidden); });
    schleier.addEventListener('click', function () { zeigen(false); });
    document.addEventListener('keydown', function (ev) {
        if (ev.key === 'Escape' && !lade.hidden) { zeigen(false); knopf.focus(); }
    });
    if (typeof wkBox === 'function') wkBox();
}
