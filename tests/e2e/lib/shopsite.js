'use strict';
// What every browser test of a generated shop needs: a temporary installation, the generation run,
// the export folder served on 127.0.0.1, a capture server standing in for the form-mail script, and
// Debian's Chromium that may reach nothing but loopback. Every server and child started here is
// stopped by close(), also when a test failed.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const net = require('node:net');
const { spawn, spawnSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const TREE = process.env.LADORA_TREE;
const GENERATE = process.env.LADORA_GENERATE;
const PYTHON = '/usr/bin/python3';
const CHROMIUM = '/usr/bin/chromium';

function freePort() {
    return new Promise((resolve, reject) => {
        const s = net.createServer();
        s.once('error', reject);
        s.listen(0, '127.0.0.1', () => {
            const port = s.address().port;
            s.close(() => resolve(port));
        });
    });
}

async function waitForHttp(url, ms) {
    const until = Date.now() + ms;
    for (;;) {
        try {
            const r = await fetch(url);
            if (r.status < 500) return;
        } catch (e) {
            if (Date.now() > until) throw new Error('server did not start: ' + url);
        }
        await new Promise((r) => setTimeout(r, 100));
    }
}

function sql(dbFile, statement, params) {
    const r = spawnSync(PYTHON, ['-c',
        'import sqlite3,sys,json\n' +
        'c=sqlite3.connect(sys.argv[1])\n' +
        'c.execute(sys.argv[2], json.loads(sys.argv[3]))\n' +
        'c.commit()\n', dbFile, statement, JSON.stringify(params)], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
}

function money(s) {
    return String(s).replace(/\s+/g, ' ').trim();
}

// The cart's figures as the page shows them; a line the cart does not show is null.
async function readCart(m) {
    const text = async (sel) => money(await m.locator(sel).first().innerText());
    return {
        warenwert: await text('#wk_warenwert'),
        versand: await text('#wk_versand'),
        gesamt: await text('#wk_gesamt'),
        nachnahme: (await m.locator('#wk_nachnahme').count()) ? await text('#wk_nachnahme') : null,
        mwst19: (await m.locator('#wk_mwst_19').count()) ? await text('#wk_mwst_19') : null,
        mwst7: (await m.locator('#wk_mwst_7').count()) ? await text('#wk_mwst_7') : null,
    };
}

async function changeQuantity(m, row, value) {
    await m.locator('#wk_menge_' + row).fill(value);
    await m.locator('#wk_recalc').click();
}

class ShopSite {
    constructor(artefacts) {
        assert.ok(TREE && fs.existsSync(TREE), 'LADORA_TREE names the built installation tree');
        assert.ok(GENERATE && fs.existsSync(GENERATE), 'LADORA_GENERATE names the generator driver');
        this.artefacts = artefacts;
        fs.mkdirSync(artefacts, { recursive: true });
        this.servers = [];
        this.children = [];
        this.outside = [];
        this.errors = [];
        this.posts = [];
        this.tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ladora-e2e-'));
        this.install = path.join(this.tmp, 'install');
        for (const d of ['shopvorlagen', 'global', 'dll'])
            if (fs.existsSync(path.join(TREE, d)))
                fs.cpSync(path.join(TREE, d), path.join(this.install, d), { recursive: true });
        this.shop = path.join(this.install, 'shops', '1');
        this.exportDir = path.join(this.shop, 'export');
    }

    // The shop server's address is fixed before anything is generated, so the shop can name it.
    async reserveBase() {
        this.port = await freePort();
        this.base = 'http://127.0.0.1:' + this.port;
        return this.base;
    }

    // Stands in for the form-mail script: keeps every posted field and sends the browser on to the
    // confirmation page named in "redirect" when that page is on our own server. Returns its URL.
    startCaptureServer() {
        return new Promise((resolve) => {
            const server = http.createServer((req, res) => {
                let body = '';
                req.setEncoding('latin1');
                req.on('data', (c) => { body += c; });
                req.on('end', () => {
                    const fields = new URLSearchParams(body);
                    this.posts.push({ url: req.url, method: req.method, fields,
                        contentType: req.headers['content-type'] || '' });
                    const redirect = fields.get('redirect') || '';
                    if (redirect.startsWith(this.base)) {
                        res.writeHead(303, { Location: redirect });
                        res.end();
                    } else {
                        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
                        res.end('<!DOCTYPE html><p>Formular angekommen</p>');
                    }
                });
            });
            server.listen(0, '127.0.0.1', () =>
                resolve('http://127.0.0.1:' + server.address().port + '/cgi-bin/formmail'));
            this.servers.push(server);
        });
    }

    // The demo shop of the installation tree as this site's shop, its order form posting to the
    // capture server and its web address on the shop server. Returns that address.
    async useDemoShop() {
        fs.cpSync(path.join(TREE, 'global', 'db', 'demoshop'), this.shop, { recursive: true });
        const base = await this.reserveBase();
        const formmail = await this.startCaptureServer();
        sql(path.join(this.shop, 'db', 'shop.db'), 'update shop set bestellung_action=?, shop_url=?', [formmail, base]);
        return base;
    }

    // A generation run for publishing over the shop folder, then the export folder served.
    async generateAndServe() {
        const gen = spawnSync(GENERATE, ['--install', this.install, '--shop', this.shop, '--nr', '1', '--publish'],
            { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        fs.writeFileSync(path.join(this.artefacts, 'generate.log'), (gen.stdout || '') + (gen.stderr || ''));
        assert.equal(gen.status, 0, 'generation failed:\n' + gen.stdout + gen.stderr);
        assert.ok(fs.existsSync(path.join(this.exportDir, 'index.html')), 'index.html written');
        const srv = spawn(PYTHON, ['-m', 'http.server', String(this.port), '--bind', '127.0.0.1',
            '--directory', this.exportDir], { stdio: 'ignore' });
        this.children.push(srv);
        await waitForHttp(this.base + '/index.html', 15000);
    }

    // A desktop window unless the device is given (viewport, isMobile, hasTouch, deviceScaleFactor).
    async launchBrowser(device) {
        const profile = fs.mkdtempSync(path.join(this.tmp, 'profile-'));
        this.browser = await chromium.launchPersistentContext(profile, {
            executablePath: CHROMIUM,
            headless: true,
            viewport: { width: 1366, height: 860 },
            ...(device || {}),
            locale: 'de-DE',
            args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--no-first-run'],
        });
        await this.browser.route('**/*', (route) => {
            const u = new URL(route.request().url());
            if (u.hostname === '127.0.0.1' || u.protocol === 'data:' || u.protocol === 'about:')
                return route.continue();
            this.outside.push(route.request().url());
            return route.abort();
        });
        return this.watch(this.browser.pages()[0] || await this.browser.newPage());
    }

    // Script errors of a page of the browser end up in errors.
    watch(page) {
        page.on('pageerror', (e) => this.errors.push(String(e)));
        page.on('console', (m) => { if (m.type() === 'error') this.errors.push('console: ' + m.text()); });
        return page;
    }

    async close() {
        if (this.browser) await this.browser.close().catch(() => {});
        for (const c of this.children) if (c.exitCode === null) process.kill(c.pid, 'SIGTERM');
        for (const s of this.servers) s.close();
        fs.rmSync(this.tmp, { recursive: true, force: true });
    }
}

module.exports = { ShopSite, sql, money, readCart, changeQuantity, PYTHON };
