/* Quick search over the shop's pages: _En holds one _El per page, category, product and link. */
var _En = [];
function _El(page, title, target, subtitle, text, words) {
    this.page = page;
    this.title = title;
    this.target = target;
    this.subtitle = subtitle;
    this.text = text;
    this.words = words;
}
{SEARCH_DATA}

function searchNorm(s) {
    return String(s || '').replace(/\u00b4/g, "'").toLowerCase().replace(/[\u00e4]/g, 'ae').replace(/[\u00f6]/g, 'oe')
        .replace(/[\u00fc]/g, 'ue').replace(/\u00df/g, 'ss');
}

function searchFind(query) {
    var words = searchNorm(query).split(/[\s,;]+/).filter(function (w) { return w.length > 1; });
    var hits = [];
    if (!words.length) return hits;
    for (var i = 0; i < _En.length; i++) {
        var e = _En[i];
        if (!e) continue;
        var title = searchNorm(e.title);
        var all = title + ' ' + searchNorm(e.subtitle) + ' ' + searchNorm(e.text) + ' ' + searchNorm(e.words);
        var score = 0;
        var ok = true;
        for (var k = 0; k < words.length; k++) {
            if (all.indexOf(words[k]) < 0) { ok = false; break; }
            score += title.indexOf(words[k]) >= 0 ? 3 : 1;
        }
        if (ok) hits.push({ e: e, score: score, nr: i });
    }
    hits.sort(function (a, b) { return b.score - a.score || a.nr - b.nr; });
    return hits;
}

/* The address and target of a hit, from its target code (info window, popup, new window). */
function searchLink(e, mainFrame) {
    var t = String(e.target || '');
    var page = String(e.page);
    var parts = t.split(';');
    if (t === 'Y') return { href: "javascript:windowopen('" + page + "','Linkwindow',630,510)", target: '' };
    if (/window$/i.test(parts[0]) && parts.length >= 3)
        return { href: "javascript:windowopen('" + page + "','" + parts[0] + "'," + (parseInt(parts[1], 10) || 630) + ',' +
            (parseInt(parts[2], 10) || 510) + ')', target: '' };
    if (/^[sc]\d+$/.test(parts[0]) && parts.length >= 6)
        return { href: "javascript:popupwin('" + page + "','" + parts[0] + "'," + (parseInt(parts[1], 10) || 630) + ',' +
            (parseInt(parts[2], 10) || 510) + ",'" + parts[3] + "','" + parts[4] + "','" + parts[5] + "','no','no')", target: '' };
    if (t === 'B') return { href: page, target: '_blank' };
    if (t === 'T') return { href: page, target: '_top' };
    return { href: page, target: mainFrame || '_self' };
}

function searchEsc(s) {
    return String(s).replace(/\u00b4/g, "'").replace(/&(?![#a-zA-Z0-9]+;)/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
}

function searchShow(doc, mainFrame) {
    var box = doc.getElementById('suchergebnis');
    if (!box) return;
    var m = /[?&]q=([^&]*)/.exec(String(doc.location.search || ''));
    var q = '';
    try { q = m ? decodeURIComponent(m[1].replace(/\+/g, ' ')) : ''; } catch (e) { q = ''; }
    var field = doc.getElementById('suchbegriff');
    if (field) field.value = q;
    var hits = searchFind(q);
    if (!hits.length) {
        box.innerHTML = '<p class="baskethinweis" id="keintreffer">' + box.getAttribute('data-leer') + '</p>';
        return;
    }
    var h = '<p class="treffer">' + hits.length + (hits.length === 1 ? ' Treffer' : ' Treffer') + ' f&uuml;r &bdquo;' +
        searchEsc(q) + '&ldquo;</p><ol class="suchliste">';
    for (var i = 0; i < hits.length; i++) {
        var e = hits[i].e;
        var l = searchLink(e, '_self');
        h += '<li><a class="suchtreffer" href="' + searchEsc(l.href) + '"' + (l.target ? ' target="' + l.target + '"' : '') + '>' +
            searchEsc(e.title || box.getAttribute('data-leertitel')) + '</a>' +
            (e.subtitle ? '<div class="untertitel">' + searchEsc(e.subtitle) + '</div>' : '') +
            (e.text ? '<div class="kurzbeschreibung">' + searchEsc(e.text) + '</div>' : '') + '</li>';
    }
    box.innerHTML = h + '</ol>';
}
