/* Cookies of the shop: the cart lives in the browser, shared by every frame and page of the shop. */

function cookiePath() {
    var p = String(window.location && window.location.pathname || '/');
    return p.substring(0, p.lastIndexOf('/') + 1) || '/';
}

function getCookie(name) {
    var all = String(document.cookie || '').split(';');
    for (var i = 0; i < all.length; i++) {
        var c = all[i].replace(/^\s+/, '');
        if (c.indexOf(name + '=') === 0) return c.substring(name.length + 1);
    }
    return null;
}

function setCookie(name, value, days) {
    var s = name + '=' + value + ';path=' + cookiePath() + ';SameSite=Lax';
    if (days) {
        var d = new Date();
        d.setTime(d.getTime() + days * 86400000);
        s += ';expires=' + d.toUTCString();
    }
    document.cookie = s;
    return getCookie(name) === value;
}

function delCookie(name) {
    document.cookie = name + '=;path=' + cookiePath() + ';expires=Thu, 01 Jan 1970 00:00:00 GMT';
}
