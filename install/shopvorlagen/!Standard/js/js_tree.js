/* The category tree of the left frame, drawn from TREE_NODES:
   [caption, address, target, {"format":{...}}?, children...]. A caption may start with
   "{css:class}," to give the entry a style of its own; empty_line is a spacer. */

function ShopTree(nodes, format, mainFrame) {
    this.nodes = nodes || [];
    this.f = format || [];
    this.mainFrame = mainFrame;
    this.follow = false;
    this.items = [];
    this.selected = null;
}

ShopTree.prototype.parse = function (arr, level, parent) {
    var out = [];
    for (var i = 0; i < arr.length; i++) {
        var a = arr[i];
        if (!Array.isArray(a)) continue;
        var caption = a[0];
        if (caption === '' && a[1] === null && a.length <= 3) continue;
        var n = { caption: caption, address: a[1], target: a[2], format: null, children: [], level: level,
            parent: parent, open: false };
        var k = 3;
        if (a.length > 3 && a[3] && !Array.isArray(a[3]) && typeof a[3] === 'object') { n.format = a[3].format || null; k = 4; }
        n.children = this.parse(a.slice(k), level + 1, n);
        if (n.format && n.format.expanded) n.open = true;
        this.items.push(n);
        out.push(n);
    }
    return out;
};

ShopTree.prototype.draw = function (box) {
    this.box = box;
    this.items = [];
    this.roots = this.parse(this.nodes, 0, null);
    this.render();
};

ShopTree.prototype.icon = function (src, cls) {
    if (!src) return '';
    return '<img class="' + cls + '" src="' + src + '" alt="" style="vertical-align:' + (this.f[8] || 'middle') + '">';
};

ShopTree.prototype.esc = function (s) {
    return String(s).replace(/&(?![#a-zA-Z0-9]+;)/g, '&amp;').replace(/"/g, '&quot;');
};

ShopTree.prototype.html = function (list) {
    var f = this.f;
    var indent = f[6] || [0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80];
    var h = '<ul class="baum" role="' + (list === this.roots ? 'tree' : 'group') + '">';
    for (var i = 0; i < list.length; i++) {
        var n = list[i];
        var idx = this.items.indexOf(n);
        if (n.caption === empty_line) { h += '<li class="leerzeile" role="none"></li>'; continue; }
        var cap = String(n.caption);
        var cls = n.level === 0 ? (f[12] || 'clsNodeFirst') : (f[11] || 'clsNode');
        var m = /^\{css:([^}]*)\},/.exec(cap);
        if (m) { cls = m[1] || cls; cap = cap.substring(m[0].length); }
        var hasKids = n.children.length > 0;
        var pad = indent[Math.min(n.level, indent.length - 1)] || 0;
        var sel = this.selected === n;
        h += '<li role="treeitem" aria-expanded="' + (hasKids ? String(n.open) : 'false') + '"' + (sel ? ' aria-selected="true"' : '') + '>';
        h += '<div class="knoten' + (sel ? ' gewaehlt' : '') + '" style="padding-left:' + pad + 'px;margin-top:' + (f[7] || 0) + 'px' +
            (sel && f[10] ? ';background-color:' + f[10] : '') + '">';
        var plus = f[3] || [];
        if (hasKids) h += '<a href="#" class="schalter" data-nr="' + idx + '" aria-label="' + (n.open ? 'zuklappen' : 'aufklappen') + '">' +
            (plus[n.open ? 2 : 0] ? this.icon(plus[n.open ? 2 : 0], 'plus') : '<span class="pfeil">' + (n.open ? '&#9662;' : '&#9656;') + '</span>') + '</a>';
        else h += '<span class="schalter leer"></span>';
        var folders = f[5] || [];
        var pic = n.format && (n.format.folders || n.format.eimages);
        var img = pic ? pic[n.open ? 1 : 0] : (hasKids ? folders[n.open ? 1 : 0] : folders[2]);
        if (img) h += this.icon(img, 'ordner');
        if (n.address) {
            var target = n.target ? ' target="' + this.esc(n.target) + '"' : '';
            h += '<a class="' + cls + '" href="' + this.esc(n.address) + '"' + target + ' data-nr="' + idx + '">' + cap + '</a>';
        } else {
            h += '<a class="' + cls + ' ohneseite" href="#" data-nr="' + idx + '">' + cap + '</a>';
        }
        h += '</div>';
        if (hasKids && n.open) h += this.html(n.children);
        h += '</li>';
    }
    return h + '</ul>';
};

ShopTree.prototype.render = function () {
    var self = this;
    this.box.innerHTML = this.html(this.roots);
    var links = this.box.querySelectorAll('a[data-nr]');
    for (var i = 0; i < links.length; i++) {
        links[i].addEventListener('click', function (ev) {
            var a = ev.currentTarget;
            var n = self.items[parseInt(a.getAttribute('data-nr'), 10)];
            if (!n) return;
            if (a.classList.contains('schalter')) {
                ev.preventDefault();
                n.open = !n.open;
                self.render();
                return;
            }
            if (!n.address) ev.preventDefault();
            if (n.children.length) n.open = n.address ? true : !n.open;
            self.selected = n;
            setTimeout(function () { self.render(); }, 0);
        });
    }
};

/* Opens the branch of the entry whose address is given and marks it (sitemap, pages shown). */
ShopTree.prototype.expU = function (address) {
    var want = String(address || '').replace(/^.*\//, '');
    var base = want.replace(/#.*$/, '');
    var hit = null;
    for (var i = 0; i < this.items.length; i++) {
        var a = String(this.items[i].address || '').replace(/^.*\//, '');
        if (a && (a === want || a === base)) { hit = this.items[i]; if (a === want) break; }
    }
    if (!hit) {
        if (this.selected) { this.selected = null; this.render(); }
        return false;
    }
    for (var p = hit; p; p = p.parent) if (p.children.length) p.open = true;
    this.selected = hit;
    this.render();
    return true;
};
