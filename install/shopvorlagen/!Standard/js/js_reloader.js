/* A page opened on its own is shown inside the frameset, or on a narrow screen on its own with the
   compact head; inside the frameset, the tree follows the page. */
function shopReload(start) {
    if (!window.opener && top === self) {
        if (window.shopMobil) return;
        top.location.replace(start + '?side=' + encodeURIComponent(selfName(self.location)));
        return;
    }
    try {
        parent.lastloc = selfName(self.location);
        var tree = top.frames['{INDEX_LEFT}'];
        if (tree && tree.shopTree && tree.shopTree.follow) tree.shopTree.expU(parent.lastloc);
    } catch (e) { /* another window */ }
}
