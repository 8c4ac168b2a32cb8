/* index.html?side=s12.html opens that page of the shop in the main frame. Only plain page names
   of this shop are taken, never an address elsewhere. */
function extSide() {
    var m = /[?&]side=([^&]+)/.exec(String(window.location.search || ''));
    if (!m) return;
    var page;
    try { page = decodeURIComponent(m[1].replace(/\+/g, ' ')); } catch (e) { return; }
    if (!/^[A-Za-z0-9_.\-]+\.html?(#[A-Za-z0-9_\-]*)?$/.test(page)) return;
    var main = window.frames['{INDEX_HOME}'];
    if (main) main.location.replace(page);
}
