/* Shared helpers of every page of the shop: finding the frameset, windows, the cart button. */

/* The window that holds the frameset (and with it the cart logic), also from an info window. */
function shopTop() {
    var w = window;
    try {
        for (var i = 0; i < 8; i++) {
            if (w.wkAdd) return w;
            if (w.parent && w.parent !== w) { w = w.parent; continue; }
            if (w.opener && !w.opener.closed) { w = w.opener; continue; }
            break;
        }
    } catch (e) { /* foreign window: stay with what we have */ }
    return w.top || w;
}

/* Narrow screens (phones) get the shop without frames: the page itself with a compact head. The
   frameset page has no viewport of the device's width, so the screen's own width counts too. */
function shopSchmal() {
    if (window.matchMedia && window.matchMedia('(max-width: 767.98px)').matches) return true;
    return !!(window.screen && window.screen.width > 0 && window.screen.width < 768);
}

/* File name of a location, used to remember the last page shown in the main frame. */
function selfName(loc) {
    var p = String(loc && loc.pathname !== undefined ? loc.pathname : loc);
    var s = p.substring(p.lastIndexOf('/') + 1);
    var hash = loc && loc.hash ? loc.hash : '';
    return s + hash;
}

function popupwin(url, name, w, h, resizable, navigation, scrollbars, toolbar, location) {
    var f = 'width=' + (parseInt(w, 10) || 630) + ',height=' + (parseInt(h, 10) || 510) +
        ',resizable=' + (resizable || 'no') + ',menubar=' + (navigation || 'no') +
        ',scrollbars=' + (scrollbars || 'no') + ',toolbar=' + (toolbar || 'no') +
        ',location=' + (location || 'no') + ',status=no';
    var win = window.open(url, String(name).replace(/[^A-Za-z0-9_]/g, '_'), f);
    if (win) win.focus();
    return win;
}

function windowopen(url, name, w, h) {
    return popupwin(url, name, w, h, 'yes', 'no', 'yes', 'no', 'no');
}

/* "In den Warenkorb": hands the product form to the cart logic of the frameset. */
function toBasket(form) {
    var t = shopTop();
    if (t && t.wkAdd) t.wkAdd(form, window);
    else window.alert('Der Warenkorb ist nur innerhalb des Shops verfuegbar.');
    return false;
}

/* The contact form: name, e-mail address and message must be filled in. */
function CheckKontakt(form) {
    var need = [['name', 2], ['email', 6], ['nachricht', 2]];
    for (var i = 0; i < need.length; i++) {
        var f = form.elements[need[i][0]];
        if (!f) continue;
        var v = String(f.value || '').trim();
        var bad = v.length < need[i][1] || (need[i][0] === 'email' && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(v));
        if (bad) {
            var msg = f.getAttribute('data-check') || 'Bitte fuellen Sie dieses Feld aus.';
            var box = document.getElementById('kontakt_meldung');
            if (box) { box.textContent = msg; box.style.display = 'block'; } else window.alert(msg);
            f.focus();
            return false;
        }
    }
    return true;
}

/* The net price carries the currency of the price beside it, graduated prices are listed, and a
   price without VAT does not claim to include it. */
document.addEventListener('DOMContentLoaded', function () {
    var blocks = document.querySelectorAll('.preisblock');
    for (var i = 0; i < blocks.length; i++) {
        var w = blocks[i].querySelector('.preis .w');
        var n = blocks[i].querySelector('.nettobetrag');
        var cur = w ? (w.querySelector('span[title]') || w).textContent.trim() : '';
        if (n && cur) n.textContent = n.textContent.trim() + '\u00a0' + cur;
        var satz = blocks[i].parentNode && blocks[i].parentNode.elements ? blocks[i].parentNode.elements['umsatzsteuersatz'] : null;
        var teil = blocks[i].querySelector('.mwstteil');
        if (satz && teil && !(parseFloat(satz.value) > 0)) teil.style.display = 'none';
        var form = blocks[i].parentNode;
        for (var k = 2; k <= 3 && form && form.elements; k++) {
            var pr = form.elements['preis' + k];
            var ab = form.elements['anzahl' + k];
            var wert = pr ? parseFloat(String(pr.value).replace(',', '.')) : 0;
            var menge = ab ? parseInt(ab.value, 10) : 0;
            if (wert > 0 && menge > 0) {
                var z = document.createElement('span');
                z.className = 'staffel';
                z.textContent = 'ab ' + menge + ' St\u00fcck: ' + wert.toFixed(2).replace('.', ',') + (cur ? '\u00a0' + cur : '') + ' je St\u00fcck';
                blocks[i].appendChild(z);
            }
        }
    }
});
