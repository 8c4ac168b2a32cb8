/* index.html?side=s12.html opens that page of the shop in the main frame. Only plain page names
   of this shop are taken, never an address elsewhere. */
function extSidePage() {
    var m = /[?&]side=([^&]+)/.exec(String(window.location.search || ''));
    if (!m) return '';
    var page;
    try { page = decodeURIComponent(m[1].replace(/\+/g, ' ')); } catch (e) { return ''; }
    return /^[A-Za-z0-9_.\-]+\.html?(#[A-Za-z0-9_\-]*)?$/.test(page) ? page : '';
}

function extSide() {
    var page = extSidePage();
    if (!page) return;
    var main = window.frames['{INDEX_HOME}'];
    if (main) main.location.replace(page);
}

/* On a narrow screen the frameset steps aside for the page asked for, which then shows itself
   without frames and clears the mark set here. A mark still set means that page did not (a page of
   the owner's own markup sends the browser back here): then the frameset stays, so the two never
   send the browser back and forth. */
(function () {
    if (top !== self || !shopSchmal()) return;
    try {
        if (sessionStorage.getItem('ladora_mobil')) {
            sessionStorage.removeItem('ladora_mobil');
            return;
        }
        sessionStorage.setItem('ladora_mobil', '1');
    } catch (e) { /* no storage: no guard */ }
    location.replace(extSidePage() || 'index_home.html');
})();
