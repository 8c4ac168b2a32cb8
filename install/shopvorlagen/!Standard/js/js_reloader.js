/* A page opened on its own is shown inside the frameset; inside it, the tree follows the page. */
function shopReload(start) {
    if (!window.opener && top === self) {
        top.location.replace(start + '?side=' + encodeURIComponent(selfName(self.location)));
        return;
    }
    try {
        parent.lastloc = selfName(self.location);
        var tree = top.frames['{INDEX_LEFT}'];
        if (tree && tree.shopTree && tree.shopTree.follow) tree.shopTree.expU(parent.lastloc);
    } catch (e) { /* another window */ }
}
