#!/usr/bin/python3
"""Writes the values of the standard design into install/shopvorlagen/!Standard/design.dat.

The key list and order stay those of the file (every design variable once); only values change.
Run it after changing a value below; the file is Windows-1252 with CR LF line ends."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN = os.path.join(HERE, '..', '..', 'install', 'shopvorlagen', '!Standard', 'design.dat')

SANS = 'arial,helvetica,sans-serif'
SERIF = 'georgia,times new roman,times, serif'
INK = '#24323F'      # body text
NAVY = '#1B3A57'     # headings
ACCENT = '#1F5F8B'   # buttons, links
MUTED = '#5B6470'    # notes
LINE = '#E1E6EB'     # frames of boxes
BAND = '#EEF3F7'     # heading bands

WINDOWS = ['', 'Service', 'Kontakt', 'Impressum']


def base_values(keys):
    v = {}
    for k in keys:
        m = re.match(r'^Font(Color|Size|Weight|Style|Underline)?(.+)$', k)
        if not m or k.startswith(('FontColorOver', 'FontBackgroundColorOver', 'FontUnderlineOver')):
            continue
        prop, el = m.group(1), m.group(2)
        if prop is None:
            v[k] = SANS
        elif prop == 'Color':
            v[k] = INK
        elif prop == 'Size':
            v[k] = '14px'
        elif prop == 'Weight':
            v[k] = 'normal'
        elif prop == 'Style':
            v[k] = 'normal'
        elif prop == 'Underline':
            v[k] = 'none'
    return v


def font(v, el, color=None, size=None, weight=None, family=None, style=None, underline=None):
    if color is not None: v['FontColor' + el] = color
    if size is not None: v['FontSize' + el] = size
    if weight is not None: v['FontWeight' + el] = weight
    if family is not None: v['Font' + el] = family
    if style is not None: v['FontStyle' + el] = style
    if underline is not None: v['FontUnderline' + el] = underline


def tuned(keys):
    v = base_values(keys)
    # Header, footer, tree, menu
    font(v, 'ShopTitel', NAVY, '30px', 'bold', SERIF)
    font(v, 'ShopUnterTitel', MUTED, '12px')
    font(v, 'ShopUnterTitel2', ACCENT, '16px', 'bold')
    font(v, 'FooterText1', '#FFFFFF', '12px', 'bold')
    font(v, 'FooterText2', '#B8C2CC', '12px')
    font(v, 'Werbung', '#B8C2CC', '11px')
    font(v, 'Tree', INK, '14px')
    font(v, 'TreeFirst', NAVY, '14px', 'bold')
    font(v, 'TreeLink', ACCENT, '14px')
    font(v, 'Menu', NAVY, '14px', 'bold')
    font(v, 'Suchen', MUTED, '12px', 'bold')
    # Product and category texts, framed and additional design alike
    for sfx in ['', '_Free']:
        font(v, 'Bezeichnung' + sfx, NAVY, '18px', 'bold')
        font(v, 'Untertitel' + sfx, '#3A4A5A', '14px', 'bold')
        font(v, 'Kurzbeschreibung' + sfx, INK, '14px')
        font(v, 'Detailbeschreibung' + sfx, INK, '14px')
        font(v, 'Besonderheiten' + sfx, INK, '14px')
        font(v, 'Anhang' + sfx, MUTED, '13px')
        font(v, 'Hersteller' + sfx, MUTED, '12px')
        font(v, 'Waehrung' + sfx, NAVY, '20px', 'bold')
        font(v, 'Options' + sfx, INK, '13px')
        font(v, 'More' + sfx, ACCENT, '13px', 'bold')
        font(v, 'Input' + sfx, INK, '14px')
        font(v, 'InputKontakt' + sfx, INK, '14px')
        font(v, 'ButtonKontakt' + sfx, '#FFFFFF', '14px', 'bold')
        font(v, 'TextWindowKontakt' + sfx, INK, '14px')
        for w in ['Firmenname', 'Name', 'Strasse', 'PLZOrt', 'Telefon', 'Fax', 'EMail']:
            font(v, w + sfx, INK, '14px')
        font(v, 'Firmenname' + sfx, NAVY, '16px', 'bold')
        font(v, 'Beschreibung' + sfx, INK, '14px')
        for w in ['Service', 'Kontakt', 'Impressum', 'Eigen']:
            font(v, 'Bezeichnung' + w + sfx, NAVY, '20px', 'bold')
        for w in WINDOWS:
            font(v, 'BeschreibungWindow' + w + sfx, INK, '14px')
            font(v, 'UntertitelWindow' + w + sfx, '#3A4A5A', '15px', 'bold')
    for w in ['Service', 'Kontakt', 'Impressum', 'Eigen', 'Basket']:
        font(v, 'More' + w, ACCENT, '13px', 'bold')
    font(v, 'BezeichnungBasket', NAVY, '20px', 'bold')
    font(v, 'BezeichnungBasketOk', NAVY, '18px', 'bold')
    font(v, 'UntertitelWindowBasketOk', '#3A4A5A', '15px', 'bold')
    font(v, 'BeschreibungWindowBasketOk', INK, '14px')
    font(v, 'Kategorie', NAVY, '24px', 'bold')
    font(v, 'KatUntertitel', '#3A4A5A', '16px', 'bold')
    font(v, 'KatBeschreibung', INK, '14px')
    font(v, 'Copyright', MUTED, '12px')
    font(v, 'SideBottom', MUTED, '12px')
    # Cart and order form
    font(v, 'BasketUntertitel', NAVY, '16px', 'bold')
    font(v, 'BasketHinweis', MUTED, '13px')
    font(v, 'BasketInfo', MUTED, '13px')
    font(v, 'BasketBez', NAVY, '15px', 'bold')
    font(v, 'BasketText', MUTED, '13px')
    font(v, 'BasketZusatztext', MUTED, '13px')
    font(v, 'BasketHead', NAVY, '13px', 'bold')
    font(v, 'BasketArtikel', INK, '14px')
    font(v, 'BasketSumme', NAVY, '15px', 'bold')
    font(v, 'BasketZSumme', INK, '14px')
    font(v, 'InputBasket', INK, '14px')
    font(v, 'InputSearch', INK, '13px')
    for b in ['Button', 'ButtonSearch', 'ButtonService', 'ButtonImpressum', 'ButtonBasket', 'ButtonBasketOk', 'ButtonKontakt']:
        font(v, b, '#FFFFFF', '14px', 'bold')
    font(v, 'CartHead', '#FFFFFF', '12px', 'bold')
    font(v, 'Cart', NAVY, '13px', 'bold')

    # Colours
    v.update({
        'FontColorOverTree': ACCENT, 'FontBackgroundColorOverTree': '', 'FontUnderlineOverTree': 'underline',
        'FontColorOverMenu': ACCENT, 'FontUnderlineOverMenu': 'none',
        'ColorMainBack': '#F4F6F8', 'ColorMain': '#F4F6F8', 'ColorHeader': '#FFFFFF', 'ColorFooter': '#1E2A36',
        'ColorHead': BAND, 'ColorProdukt': '#FFFFFF', 'ColorPreis': '#F6F8FA', 'ColorPreis_Free': '#F6F8FA',
        'ColorTree': '#FFFFFF', 'ColorTreeSelected': '#EEF4F8',
        'ColorMenuButton': '#FFFFFF', 'ColorMenuButtonOver': BAND, 'ColorMenuBorder': '#D5DCE3',
        'ColorMenuShadow': '#FFFFFF',
        'ColorBasket': '#FFFFFF', 'ColorBasketLine': '#D5DAE0', 'ColorBasketHead': BAND,
        'ColorBasketArtikel': '#FFFFFF', 'ColorBasketText': '#FFFFFF', 'ColorBasketInfo': '#F6F8FA',
        'ColorFrameLeft': '#FFFFFF', 'ColorFrameRight': '#FFFFFF', 'ColorFrameTop': '#FFFFFF',
        'ColorFrameBottom': '#FFFFFF',
    })
    for w in ['', 'Basket', 'Service', 'Kontakt', 'Impressum', 'Eigen', 'BasketOk']:
        v['ColorBezeichnung' + w] = BAND
    for w in ['', 'Basket', 'Service', 'Kontakt', 'Impressum', 'Eigen']:
        v['ColorMore' + w] = ''
    for w in ['', 'Service', 'Kontakt', 'Impressum', 'BasketOk']:
        v['ColorWindow' + w] = '#F4F6F8'
        v['ColorWindowInner' + w] = '#FFFFFF'
    for k in ['ColorInput', 'ColorInputSearch', 'ColorInputKontakt', 'ColorInputBasket', 'ColorInput_Free',
              'ColorInputKontakt_Free']:
        v[k] = '#FFFFFF'
    for k in ['ColorButton', 'ColorButtonSearch', 'ColorButtonService', 'ColorButtonKontakt', 'ColorButtonImpressum',
              'ColorButtonBasket', 'ColorButtonBasketOk', 'ColorButtonKontakt_Free']:
        v[k] = ACCENT
    # Borders
    for k in ['BorderWindow', 'BorderWindowService', 'BorderWindowKontakt', 'BorderWindowImpressum',
              'BorderWindowBasketOk', 'BorderProdukt', 'BorderBasket', 'BorderBasketInfo']:
        v[k] = 'solid 1px ' + LINE
    v['BorderPreis'] = 'solid 1px ' + LINE
    for k in ['BorderWindow_Free', 'BorderWindowService_Free', 'BorderWindowKontakt_Free',
              'BorderWindowImpressum_Free', 'BorderProdukt_Free', 'BorderPreis_Free']:
        v[k] = 'solid 0px #FFFFFF'
    for k in ['BorderButton', 'BorderButtonSearch', 'BorderButtonService', 'BorderButtonKontakt',
              'BorderButtonImpressum', 'BorderButtonBasket', 'BorderButtonBasketOk', 'BorderButtonKontakt_Free']:
        v[k] = 'solid 1px ' + ACCENT
    for k in ['BorderInput', 'BorderInputSearch', 'BorderInputBasket', 'BorderInputKontakt', 'BorderInput_Free',
              'BorderInputKontakt_Free']:
        v[k] = 'solid 1px #B8C2CC'

    # Frames, sizes, positions
    v.update({
        'HeightFrameHeader': '128', 'HeightFrameFooter': '34', 'WidthFrameTree': '260', 'WidthFrameMain': '*',
        'VisibleFrameMiddle': '0', 'VisibleFrameMiddleTop': '0', 'VisibleFrameMiddleBottom': '0',
        'VisibleFrameCenter': '0', 'VisibleFrameCenterLeft': '0', 'VisibleFrameCenterRight': '0',
        'WidthTableMain': '1080px', 'WidthTableWindow': '1080px', 'WidthTableWindowService': '1080px',
        'WidthTableWindowKontakt': '1080px', 'WidthTableWindowImpressum': '1080px',
        'MarginLeft': '0', 'MarginTop': '0', 'MarginWindowLeft': '12', 'MarginWindowTop': '12',
        'MarginTreeLeft': '4', 'MarginTreeTop': '4', 'TreeIdent': '16', 'TreeSpacing': '1', 'TreeFolderAlign': 'middle',
        'PosLogoLeft': '18', 'PosLogoTop': '10', 'PosBannerLeft': '700', 'PosBannerTop': '10',
        'PosShoptitelLeft': '400', 'PosShoptitelTop': '12',
        'PosShopUntertitel2Left': '402', 'PosShopUntertitel2Top': '52',
        'PosShopUntertitelLeft': '402', 'PosShopUntertitelTop': '74',
        'PosMenuLeft': '18', 'PosMenuTop': '94', 'PosMenuItemTop': '0', 'PosMenuItemLeft': '14',
        'WidthMenuBorder': '1', 'WidthMenuShadow': '0', 'WidthMenuItem': '118', 'HeightMenu': '30',
        'AlignMenuItem': 'center',
        'PosSearch': 'tree', 'VisibleSearch': '1', 'PosSearchLeft': '12', 'PosSearchTop': '8',
        'WidthSearchInput': '150',
        'PosFooterText1Left': '18', 'PosFooterText1Top': '9', 'PosFooterText2Left': '120', 'PosFooterText2Top': '9',
        'VisibleCart': '1', 'PosCart': 'header', 'PosCartLeft': '1040', 'PosCartTop': '16', 'WidthCart': '200',
        'SpacingCart': '6', 'ColorCartHead': ACCENT, 'ColorCart': '#FFFFFF', 'AlignCartHead': 'center',
        'AlignCart': 'center', 'BorderCart': 'solid 1px ' + ACCENT, 'TextCart': 'Warenkorb',
        'PosWerbungBottom': '9', 'PosWerbungRight': '14',
        'AlignKategorie': 'left', 'AlignKatUntertitel': 'left', 'AlignKatBeschreibung': 'left',
        'AlignSideBottom': 'left', 'AlignCopyright': 'left', 'AlignAbbildungBasketOk': 'left',
        'BreakBasketTo': '0',
        'WidthWindowBasketOk': '460', 'HeightWindowBasketOk': '340',
    })
    # Global graphics, drawn by the project (assets/design)
    v.update({
        'gNull': 'leer.png', 'gKreuz': 'pflicht.png', 'gEmail': 'email.png', 'gEmailBig': 'email_gross.png',
        'gInfo': 'info.png', 'gWarning': 'warnung.png', 'gError': 'fehler.png', 'gFolder': 'ordner.png',
        'gFolderOpen': 'ordner_offen.png', 'gBasketOk': 'warenkorb_ok.png', 'gBasketTo': 'warenkorb.png',
        'gSearch': '', 'gMinus': 'minus.png', 'gMinusBottom': 'minus_unten.png', 'gPlus': 'plus.png',
        'gPlusBottom': 'plus_unten.png', 'gLine': 'linie.png', 'gJoin': 'verbindung.png',
        'gJoinBottom': 'verbindung_unten.png', 'gC': 'c.png', 'gE': 'e.png', 'gHome': 'home.png',
        'gBack': 'zurueck.png', 'gPaperbasket': 'papierkorb.png', 'gLink': 'link.png', 'gPage': 'seite.png',
        'gExtern': 'extern.png',
    })
    # Texts: German shop practice
    v.update({
        'TextButtonSendBestellung': 'zahlungspflichtig bestellen',
        'TextButtonBestellung': 'Zur Kasse',
        'TextButtonWeiter': 'Weiter',
        'TextButtonContinue': 'Weiter einkaufen',
        'TextButtonZurueck': 'Zurück zum Warenkorb',
        'TextButtonReCalc': 'Aktualisieren',
        'TextButtonKill': 'Entfernen',
        'TextButtonPrint': 'Drucken',
        'TextButtonSend': 'Absenden',
        'TextButtonLieferadressePlus': 'Abweichende Lieferadresse angeben',
        'TextButtonLieferadresseMinus': 'Keine abweichende Lieferadresse',
        'MoreInfo': 'Mehr Informationen',
        'EMail': 'E-Mail',
        'ToWarenkorb': 'In den Warenkorb',
        'TextSuchen': 'Schnellsuche',
        'TextStartSuche': 'Suchen',
        'TextSuchergebnis': 'Suchergebnis',
        'TextKeinSuchergebnis': 'Leider wurde nichts Passendes gefunden. Versuchen Sie es mit einem anderen Wort.',
        'TextRecalc': 'Geänderte Mengen übernehmen Sie mit &bdquo;Aktualisieren&ldquo;.',
        'TextArtikel': 'Artikel',
        'TextArtikelNr': 'Art.-Nr.',
        'TextBestellNr': 'Best.-Nr.',
        'TextPreis': 'Einzelpreis',
        'TextSteuersatz': 'MwSt.',
        'TextEmpty': 'Ihr Warenkorb ist leer.',
        'TextMWStInclude': 'enthaltene MwSt.',
        'TextKonditionen': 'Versand und Zahlung',
        'TextZahlungsweise': 'Zahlungsart',
        'TextVersandart': 'Versand',
        'TextInland': 'Deutschland',
        'TextAusland': 'Ausland',
        'TextKontonummer': 'IBAN',
        'TextBankleitzahl': 'BIC',
        'TextOhneMWSt': 'Nettopreis',
        'TextLieferAdressHeader': 'Soll die Lieferung an eine andere Anschrift gehen, geben Sie sie hier an.',
        'TextAdressHeader': 'Bitte geben Sie Ihre Anschrift an.',
        'TextAdressStrasse': 'Straße und Hausnummer',
        'TextAdressEMail': 'E-Mail',
        'TextAdressBemerkung': 'Anmerkungen zur Bestellung',
        'TextMussFelder': 'Mit * gekennzeichnete Felder sind Pflichtfelder.',
        'TextBestelladresse': 'Rechnungsanschrift',
        'TextLieferadresse': 'Lieferanschrift',
        'TextAnliegen': 'Ihre Nachricht',
    })
    return v


def main():
    raw = open(DESIGN, 'rb').read().decode('cp1252')
    lines = raw.split('\r\n')
    if lines and lines[-1] == '':
        lines.pop()
    keys = [l.split('=', 1)[0] for l in lines]
    values = tuned(keys)
    unknown = sorted(set(values) - set(keys))
    if unknown:
        sys.exit('unknown design variables: ' + ', '.join(unknown))
    out = []
    for line, key in zip(lines, keys):
        out.append(key + '=' + values[key] if key in values else line)
    open(DESIGN, 'wb').write(('\r\n'.join(out) + '\r\n').encode('cp1252'))


if __name__ == '__main__':
    main()
