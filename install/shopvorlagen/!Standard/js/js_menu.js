/* The main menu of the header: a row of buttons made from MENU_ITEMS
   ({code, url, target, format:{image, style}}) with the look of the menu definitions. */
function MenuCreate(name, items, parent) {
    this.name = name;
    this.items = items || [];
    this.parent = parent;
    this.box = null;
}

MenuCreate.prototype.initTop = function () {
    var here = document.currentScript ? document.currentScript.parentNode : document.getElementById('menu');
    var box = document.createElement('ul');
    box.className = 'hauptmenu';
    box.setAttribute('role', 'menubar');
    box.style.visibility = 'hidden';
    here.appendChild(box);
    this.box = box;
};

MenuCreate.prototype.init = function () {
    if (!this.box) return;
    var size = typeof MENU_SIZE !== 'undefined' ? MENU_SIZE : { width: 120, height: 24 };
    for (var i = 0; i < this.items.length; i++) {
        var it = this.items[i];
        if (!it) continue;
        var fmt = it.format || {};
        var st = fmt.style || (i ? M_NEXT : M_FIRST);
        var css = st.css || { ON: 'clsMenuItemOn', OVER: 'clsMenuItemOver' };
        var col = st.color || {};
        var li = document.createElement('li');
        li.setAttribute('role', 'none');
        var a = document.createElement('a');
        a.setAttribute('role', 'menuitem');
        a.className = css.ON;
        a.href = it.url || '#';
        if (it.target) a.target = it.target;
        var b = st.borders || [1, 1, 1, 1];
        a.style.minWidth = size.width + 'px';
        a.style.height = size.height + 'px';
        a.style.lineHeight = size.height + 'px';
        a.style.borderStyle = 'solid';
        a.style.borderColor = col.border || 'transparent';
        a.style.borderWidth = b[0] + 'px ' + b[1] + 'px ' + b[2] + 'px ' + b[3] + 'px';
        if (st.shadow) a.style.boxShadow = st.shadow + 'px ' + st.shadow + 'px 0 ' + (col.shadow || 'rgba(0,0,0,.2)');
        if (col.bgON) a.style.backgroundColor = col.bgON;
        if (fmt.image) {
            var img = document.createElement('img');
            img.src = fmt.image;
            img.alt = '';
            a.appendChild(img);
        }
        var span = document.createElement('span');
        span.innerHTML = it.code;
        a.appendChild(span);
        (function (a, css, col) {
            function over() { a.className = css.OVER; if (col.bgOVER) a.style.backgroundColor = col.bgOVER; }
            function out() { a.className = css.ON; if (col.bgON) a.style.backgroundColor = col.bgON; }
            a.addEventListener('mouseenter', over);
            a.addEventListener('focus', over);
            a.addEventListener('mouseleave', out);
            a.addEventListener('blur', out);
        })(a, css, col);
        li.appendChild(a);
        this.box.appendChild(li);
    }
};

MenuCreate.prototype.show = function () { if (this.box) this.box.style.visibility = 'visible'; };
