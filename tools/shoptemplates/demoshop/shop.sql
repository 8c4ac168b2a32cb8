-- Demo shop "Gartenwelt Sonnenhof": a garden centre invented for demonstration. Every name, firm,
-- address, telephone number and text is sample data; addresses use the reserved example domains.
-- Line breaks inside quoted texts are stored as CR LF; replace(..., '|', char(13)) builds the
-- carriage-return separated style and popup texts.

insert into shop (design, Browsertitel, Waehrung, Metatags,
    Umsatzsteuer_Sichtbar, Ohne_MWSt_Sichtbar, ArtikelNr_Sichtbar, BestellNr_Sichtbar,
    ArtikelNrHint_Sichtbar, BestellNrHint_Sichtbar,
    VText_Inland, VText_Ausland, VText_Ausland_Sichtbar,
    Lastschrift, Lastschrift_Sichtbar, Nachnahme, Nachnahme_Sichtbar,
    "Nachnahmegebühr", "Nachnahmegebühr_Ust_Id", Nachnahme_Entfall, Nachnahme_Entfall_Ab,
    Rechnung, Rechnung_Sichtbar, Vorkasse, Vorkasse_Sichtbar, Treuhand, Treuhand_Sichtbar,
    Kreditkarte, Kreditkarte_Sichtbar, Bestellung_oben, Bestellung_unten,
    Email_Bestellung, Bestellung_Action, Fax_Sichtbar, Bestellung_Fax, Faxnummer,
    Postanschrift_Sichtbar, Postanschrift, Postanschrift_Firma, Postanschrift_Name, Postanschrift_Strasse,
    Postanschrift_PLZ, Postanschrift_Ort, Postanschrift_Telefon, Email_Postanschrift,
    shop_url, ftp_server, ftp_port, ftp_verzeichnis, ftp_benutzername, ftp_passwort,
    ftp_passiv, ftp_automatik, FTP_Loeschen, FTP_Ersetzen, FTP_Dateiersatz,
    HTTP_Proxy, HTTP_ProxyName, HTTP_ProxyUsername, HTTP_ProxyPasswort, HTTP_ProxyPort)
values ('!Standard', 'Gartenwelt Sonnenhof - Demoshop', '€',
'<META HTTP-EQUIV="content-type" CONTENT="text/html; charset=iso-8859-1">
<META HTTP-EQUIV="content-language" CONTENT="de">
<META NAME="description" CONTENT="Demoshop Gartenwelt Sonnenhof: Pflanzen, Saatgut, Gartenwerkzeug und Zubehör (Beispieldaten)">
<META NAME="keywords" CONTENT="Demoshop,Garten,Pflanzen,Saatgut,Gartenwerkzeug,Beispiel">
<META NAME="author" CONTENT="Erika Mustermann">
<META NAME="publisher" CONTENT="Gartenwelt Sonnenhof GmbH (Beispielfirma)">
<META NAME="copyright" CONTENT="Gartenwelt Sonnenhof GmbH (Beispielfirma)">
<META NAME="creation-date" CONTENT="{AUTOMATIC_DATE}">
<META HTTP-EQUIV="reply-to" CONTENT="info@example.com">
<META NAME="revisit-after" CONTENT="14 days">
<META NAME="robots" CONTENT="INDEX,FOLLOW">
<META NAME="audience" CONTENT="Alle">
<META NAME="page-type" CONTENT="Produktinfo">
<META NAME="page-topic" CONTENT="Branche Produkt">',
    true, true, true, false, true, true,
'Innerhalb Deutschlands liefern wir mit DHL in 2 bis 4 Werktagen.
Ab 50,00 € Warenwert ist der Paketversand kostenlos. Bäume und Regentonnen versenden wir per Spedition.',
'Wir liefern in alle Länder der EU und in die Schweiz. Bei Lieferungen in die Schweiz fallen zusätzlich Zoll und Einfuhrumsatzsteuer an.
Ab 150,00 € Warenwert liefern wir versandkostenfrei in die EU.', true,
'Wir buchen den Rechnungsbetrag nach dem Versand von Ihrem Konto ab. Bitte geben Sie Kontoinhaber, IBAN und Geldinstitut an.', true,
'Sie bezahlen bar an den Zusteller. Die Nachnahmegebühr von 6,90 € entfällt ab einem Warenwert von 250,00 €.', true,
    6.90, 1, true, 250.00,
'Bezahlen Sie bequem innerhalb von 14 Tagen nach Erhalt der Ware (nur für Kunden in Deutschland).', true,
'Bitte überweisen Sie den Rechnungsbetrag auf unser Konto:
Musterbank Musterstadt, IBAN DE00 0000 0000 0000 0000 00 (Beispiel)
Wir versenden die Ware nach Zahlungseingang.', true,
'Die Zahlung über einen Treuhandservice ist derzeit nicht möglich.', false,
'Wir akzeptieren Visa, Mastercard und Eurocard. Ihre Karte wird erst beim Versand belastet.', true,
'Bitte prüfen Sie Ihre Bestellung und füllen Sie die Pflichtfelder aus.
Dies ist ein Demoshop: Es wird keine echte Bestellung ausgelöst.',
'Nach dem Absenden erhalten Sie eine Bestätigung per E-Mail. Es gelten unsere AGB.',
    'bestellung@example.com', 'https://www.example.com/cgi-bin/formmail.pl',
    true, 'Drucken Sie das Bestellformular aus und faxen Sie es an die unten stehende Nummer.', '0123 456789-99',
    true, 'Sie können das ausgedruckte Bestellformular auch per Post an uns senden:',
    'Gartenwelt Sonnenhof GmbH (Beispielfirma)', 'Erika Mustermann', 'Musterweg 1', '12345', 'Musterstadt',
    '0123 456789-0', 'bestellung@example.com',
    'https://www.example.com/demoshop', 'ftp.example.com', 21, '/demoshop', 'demo', '',
    true, true, false, false,
'<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<title>Weiterleitung</title>
<script type="text/javascript">top.location.href="{START_SIDE}";</script>
</head>
<body>
Diese Seite ist nicht mehr aktuell
</body>
</html>',
    false, '', '', '', 0);

-- The home page node (1) and the highest category id of tree.txt; the tool sets the final value.
insert into indexer (id) values (1);

-- VAT: row 0 is permanent and the rate of new products.
insert into ust (id, Bezeichnung, Wert, Spezial) values (0, 'Keine', 0, 0);
insert into ust (id, Bezeichnung, Wert, Spezial) values (1, 'MwSt. 19 %', 19, 0);
insert into ust (id, Bezeichnung, Wert, Spezial) values (2, 'MwSt. 7 %', 7, 0);

-- Shipping: domestic and foreign, some free from an order value.
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('DHL Paket (2-4 Werktage)', 4.90, 1, true, true, 50.00, 0);
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('Express (nächster Werktag)', 12.90, 1, true, false, 0, 0);
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('Spedition (Sperrgut)', 39.00, 1, true, true, 500.00, 0);
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('Selbstabholung in Musterstadt', 0, 0, true, false, 0, 0);
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('Paket EU-Ausland', 14.90, 1, false, true, 150.00, 0);
insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, Versand_Entfall, Versand_Entfall_Ab, Spezial)
    values ('Paket Schweiz', 24.90, 1, false, false, 0, 0);

insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Visa', true);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Mastercard', true);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Eurocard', true);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('American Express', false);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Discover', false);

-- Links, inserted in a fixed order so their ids (1 to 16) match the style keys "lcss<id>".
-- posi: 1 menu, 2 above the categories, 4 below.
insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (0, 'Service', true, 1, 0, 0, 0, 'Service und Beratung', 'Wir helfen Ihnen gern weiter',
'Unsere Gärtnerinnen und Gärtner beraten Sie montags bis freitags von 8 bis 18 Uhr unter 0123 456789-0.

Pflanzen versenden wir gut verpackt und gießen sie vor dem Versand. Sollte trotzdem einmal etwas nicht in Ordnung sein, melden Sie sich bitte innerhalb von 7 Tagen bei uns.

(Beispieltext des Demoshops)', 'service.jpg', 'right', '', 'index_home', false, false, '', true, false, 0, '',
    replace('lcss1|0|1|0|0|0|', '|', char(13)), 'icon_blatt.gif');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage, Name, Email)
values (1, 'Kontakt', true, 1, 1, 0, 0, 'Kontakt', 'Schreiben Sie uns',
'Sie haben Fragen zu Pflanzen, Lieferung oder Ihrer Bestellung? Schreiben Sie uns, wir antworten innerhalb eines Werktages.',
    '', 'right', '', 'index_home', false, false, '', true, false, 0, '', '', '',
    'https://www.example.com/cgi-bin/formmail.pl', 'kontakt@example.com');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (2, 'Warenkorb', true, 1, 2, 0, 0, 'Warenkorb', '', '', '', 'right', '', 'index_home',
    false, false, '', true, false, 0, '', replace('lcss3|0|1|0|0|0|993300', '|', char(13)), '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage,
    Firmenname, Name, Strasse, PLZ, Ort, Telefon, Fax, Email)
values (3, 'Impressum', true, 1, 3, 0, 0, 'Impressum', 'Angaben zum Anbieter',
'Registergericht: Amtsgericht Musterstadt, HRB 00000 (Beispiel)
Umsatzsteuer-Identifikationsnummer: DE000000000 (Beispiel)

Dies ist ein Demoshop. Alle Angaben sind frei erfunden; es besteht kein Angebot.', '', 'right', '',
    'index_home', false, false, '', true, false, 0, '', '', '',
    'Gartenwelt Sonnenhof GmbH (Beispielfirma)', 'Geschäftsführerin: Erika Mustermann', 'Musterweg 1', '12345',
    'Musterstadt', '0123 456789-0', '0123 456789-99', 'info@example.com');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (4, 'Startseite', true, 2, 0, 0, 0, 'Willkommen in der Gartenwelt Sonnenhof',
    'Der Demoshop: alle Artikel und Texte sind Beispieldaten',
'Entdecken Sie Pflanzen aus eigener Anzucht, Saatgut, Werkzeug und Töpfe für Garten und Balkon.
Unsere Empfehlungen der Saison finden Sie gleich hier auf der Startseite.

Dieser Shop dient nur der Vorführung: Bestellungen werden nicht ausgeführt.', 'startseite.jpg', 'center', '',
    'index_home', false, false, '', true, false, 2,
'<META HTTP-EQUIV="content-type" CONTENT="text/html; charset=iso-8859-1">
<META HTTP-EQUIV="content-language" CONTENT="de">
<META NAME="description" CONTENT="{AUTOMATIC_DESCRIPTIONS}">
<META NAME="keywords" CONTENT="{AUTOMATIC_KEYWORDS}">
<META NAME="creation-date" CONTENT="{AUTOMATIC_DATE}">
<META NAME="revisit-after" CONTENT="10 days">
<META NAME="robots" CONTENT="INDEX,FOLLOW">
<META NAME="audience" CONTENT="Alle">
<META NAME="page-type" CONTENT="Produktinfo">
<META NAME="page-topic" CONTENT="Branche Produkt">',
    replace('lcss5|0|1|0|0|0|2E7D32', '|', char(13)), 'icon_blatt.gif');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (5, 'Sitemap', true, 4, 0, 0, 3, 'Sitemap', 'Alle Seiten im Überblick', '', '', 'right', '', 'index_home',
    false, true, replace('1|630|510||1|1', '|', char(13)), true, false, 0, '', '', '');

-- Own pages (kennung 6): terms and cancellation policy, shipping, privacy as an info window, an external
-- link in a new window and a hidden page.
insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'AGB', true, 4, 0, 0, 0, 'Allgemeine Geschäftsbedingungen',
    'Beispieltext - keine rechtsverbindlichen Bedingungen',
'§ 1 Geltungsbereich
Diese Geschäftsbedingungen gelten für alle Bestellungen im Demoshop der Gartenwelt Sonnenhof GmbH (Beispielfirma).

§ 2 Vertragsschluss
Die Darstellung der Produkte im Shop ist kein bindendes Angebot. Mit dem Absenden des Bestellformulars geben Sie ein Angebot ab, das wir durch eine Bestätigung per E-Mail annehmen.

§ 3 Preise und Versandkosten
Alle Preise enthalten die gesetzliche Umsatzsteuer. Die Versandkosten werden im Bestellformular ausgewiesen.

§ 4 Lieferung
Lebende Pflanzen liefern wir nur bei frostfreier Witterung.

§ 5 Eigentumsvorbehalt
Die Ware bleibt bis zur vollständigen Bezahlung unser Eigentum.

Hinweis: Dies ist ein Beispieltext für den Demoshop und ersetzt keine rechtliche Beratung.', '', 'left', '',
    'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'Widerrufsbelehrung', true, 4, 0, 0, 1, 'Widerrufsbelehrung', 'Beispieltext - bitte durch die eigene Belehrung ersetzen',
'Widerrufsrecht
Sie haben das Recht, binnen vierzehn Tagen ohne Angabe von Gründen diesen Vertrag zu widerrufen. Die Widerrufsfrist beträgt vierzehn Tage ab dem Tag, an dem Sie oder ein von Ihnen benannter Dritter die Waren in Besitz genommen haben.

Um Ihr Widerrufsrecht auszuüben, müssen Sie uns (Gartenwelt Sonnenhof GmbH (Beispielfirma), Musterweg 1, 12345 Musterstadt, info@example.com) mittels einer eindeutigen Erklärung über Ihren Entschluss informieren.

Folgen des Widerrufs
Wenn Sie diesen Vertrag widerrufen, erstatten wir Ihnen alle Zahlungen, die wir von Ihnen erhalten haben, unverzüglich und spätestens binnen vierzehn Tagen.

Hinweis: Dies ist ein Beispieltext für den Demoshop.', '', 'left', '', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'Versand und Zahlung', true, 1, 4, 0, 0, 'Versand und Zahlung', 'So kommt Ihre Bestellung zu Ihnen',
'Versand innerhalb Deutschlands: 4,90 €, ab 50,00 € Warenwert kostenlos.
Express: 12,90 €. Sperrgut per Spedition: 39,00 €, ab 500,00 € kostenlos.
Versand in die EU: 14,90 €, ab 150,00 € kostenlos. Schweiz: 24,90 €.

Zahlungsarten: Vorkasse, Rechnung, Lastschrift, Nachnahme (6,90 € Gebühr, ab 250,00 € kostenlos) und Kreditkarte.',
    'versand.jpg', 'right', '', 'index_home', false, false, '', false, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'Datenschutz', true, 4, 0, 0, 2, 'Datenschutzerklärung', 'Beispieltext',
'Wir verwenden Ihre Daten ausschließlich zur Abwicklung Ihrer Bestellung. Eine Weitergabe an Dritte erfolgt nur an das Versandunternehmen.

Hinweis: Dies ist ein Beispieltext für den Demoshop.', '', 'right', '', 'index_home', false, true,
    replace('1|700|500||1|1', '|', char(13)), true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'Gartenverband (extern)', true, 2, 0, 1, 0, '', '', '', '', 'right',
    'https://www.example.org/gartenverband', '_top', true, true, replace('|800|600|1|1|1', '|', char(13)), true, false,
    0, '', replace('lcss11|0|0|0|0|1|', '|', char(13)), '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (6, 'Über uns', false, 4, 0, 0, 4, 'Über uns', 'Ausgeblendete Beispielseite',
    'Diese eigene Seite ist ausgeblendet und erscheint nicht im Shop.', '', 'right', '', 'index_home', false, false,
    '', true, false, 0, '', '', '');

-- Result pages of the contact form and of the order; the generator writes them under the name in Link.
insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (50, 'Nachricht gesendet', true, 4, 0, 0, 90, 'Vielen Dank!', 'Ihre Nachricht ist angekommen',
    'Wir haben Ihre Nachricht erhalten und melden uns so bald wie möglich bei Ihnen.', '', 'right',
    'kontakt_io.html', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (60, 'Nachricht nicht gesendet', true, 4, 0, 0, 91, 'Fehler beim Senden',
    'Ihre Nachricht konnte nicht versendet werden',
    'Bitte versuchen Sie es später noch einmal oder rufen Sie uns an: 0123 456789-0.', '', 'right',
    'kontakt_nio.html', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (70, 'Bestellung gesendet', true, 4, 0, 0, 92, 'Vielen Dank für Ihre Bestellung!',
    'Ihre Bestellung ist bei uns eingegangen',
    'Sie erhalten in Kürze eine Bestätigung per E-Mail. Ihr Warenkorb wurde geleert.
(Demoshop: es wird keine Ware geliefert.)', 'danke.jpg', 'left',
    'bestellung_io.html', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (80, 'Bestellung nicht gesendet', true, 4, 0, 0, 93, 'Fehler beim Senden der Bestellung',
    'Ihre Bestellung konnte nicht übermittelt werden',
    'Ihr Warenkorb ist erhalten geblieben. Bitte versuchen Sie es später noch einmal oder bestellen Sie per Fax.',
    '', 'right', 'bestellung_nio.html', 'index_home', false, false, '', true, false, 0, '', '', '');

-- Products of the demo shop: believable sample data, all names, firms and addresses invented.
-- Each product has one or more order variants (preis) with optional graduated prices and
-- properties (eigenschaft); zuordnung puts it into categories of tree.txt (1 = home page,
-- -3 = "Datenpuffer"). Line breaks inside quoted texts are stored as CR LF.

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1001', 'Basilikum ''Genoveser''', 'Im 12-cm-Topf, aus eigener Anzucht', 'Sonnenhof Gärtnerei (Beispiel)',
'Das klassische Basilikum für Tomaten mit Mozzarella, Pesto und Pizza. Kräftig im Duft, zart im Blatt.', true,
'Unser Basilikum wird ohne chemischen Pflanzenschutz in der eigenen Gärtnerei angezogen.
Stellen Sie die Pflanze an einen warmen, hellen Platz ohne Zugluft und gießen Sie lieber öfter ein wenig als selten viel.

Tipp: Ernten Sie immer ganze Triebspitzen, dann verzweigt sich die Pflanze schön.', true,
'Topfgröße 12 cm
Bio-Anzucht

Winterhart: nein',
'Lieferung ab Mitte April.
Bei Frost versenden wir nicht.',
    'basilikum_k.jpg', 'basilikum.jpg', 'right', 'left', true, true, 2, '2026-03-02', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1001'), 'GW-1001', 2.49, 2.29, 5, 1.99, 10);
insert into zuordnung (kategorie_id, produkt_id) values (3, (select id from produkt where ArtikelNr='GW-1001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1002', 'Rosmarin', 'Winterharte Sorte ''Arp''', 'Sonnenhof Gärtnerei (Beispiel)',
'Aromatischer Rosmarin, der auch kalte Winter im Freien übersteht.', true,
'Die Sorte ''Arp'' gilt als eine der frosthärtesten Rosmarin-Sorten. Ein sonniger, durchlässiger Standort ist ideal.', true,
'Topfgröße 12 cm
Winterhart bis etwa -15 °C',
'',
    'rosmarin_k.jpg', 'rosmarin.jpg', 'right', 'left', true, true, 2, '2026-03-02', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1002'), 'GW-1002', 3.99, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (3, (select id from produkt where ArtikelNr='GW-1002'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1003', 'Kräuterset ''Küchengarten''', 'Sechs Kräuter für die Fensterbank', 'Sonnenhof Gärtnerei (Beispiel)',
'Basilikum, Petersilie, Schnittlauch, Thymian, Salbei und Minze im praktischen Set.', true,
'Sechs beliebte Küchenkräuter in 9-cm-Töpfen, liebevoll verpackt. Ideal als Geschenk für Hobbyköche.

<b>Beispielartikel:</b> Dieses Produkt steht in mehreren Kategorien und auf der Startseite.', true,
'6 Pflanzen im 9-cm-Topf
Mit Pflegeanleitung',
'Lieferumfang ohne Übertopf.',
    'kraeuterset_k.jpg', 'kraeuterset.jpg', 'left', 'right', true, true, 2, '2026-03-05', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1003'), 'GW-1003', 14.90, 13.90, 3, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (3, (select id from produkt where ArtikelNr='GW-1003'));
insert into zuordnung (kategorie_id, produkt_id) values (17, (select id from produkt where ArtikelNr='GW-1003'));
insert into zuordnung (kategorie_id, produkt_id) values (1, (select id from produkt where ArtikelNr='GW-1003'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1004', 'Zitronenmelisse', 'Für Tee und Limonade', 'Sonnenhof Gärtnerei (Beispiel)',
'Frisch duftende Melisse, pflegeleicht und winterhart. (Ohne eigene Detailseite)', true,
'', true,
'',
'',
    'melisse_k.jpg', 'melisse.jpg', 'right', 'right', true, false, 2, '2026-03-05', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1004'), 'GW-1004', 2.79, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (3, (select id from produkt where ArtikelNr='GW-1004'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1101', 'Lavendel ''Hidcote Blue''', 'Kompakt, dunkelblau, duftend', 'Sonnenhof Gärtnerei (Beispiel)',
'Der kompakte Lavendel für Beeteinfassungen, Kübel und Steingärten. In zwei Topfgrößen erhältlich.', true,
'''Hidcote Blue'' bleibt mit etwa 40 cm Höhe schön kompakt und blüht von Juni bis August in tiefem Blauviolett.
Bienen und Schmetterlinge lieben ihn.', true,
'Wuchshöhe ca. 40 cm
Blütezeit Juni bis August
Bienenfreundlich',
'',
    'lavendel_k.jpg', 'lavendel.jpg', 'right', 'left', true, true, 2, '2026-03-10', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1101'), 'GW-1101-09', 3.49, 2.99, 10, 2.79, 25);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1101'), 'GW-1101-2L', 7.99, 7.49, 5, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (4, (select id from produkt where ArtikelNr='GW-1101'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1102', 'Pfingstrose ''Sarah Bernhardt''', 'Gefüllte, rosafarbene Blüten', 'Sonnenhof Gärtnerei (Beispiel)',
'Üppige, duftende Blüten im Frühsommer, langlebig und robust.', true,
'Die Pfingstrose ''Sarah Bernhardt'' gehört zu den beliebtesten Sorten. Einmal gepflanzt, blüht sie jahrzehntelang am selben Platz.', true,
'Wuchshöhe ca. 90 cm
Schnittblume',
'',
    'pfingstrose_k.jpg', 'pfingstrose.jpg', 'right', 'left', true, true, 2, '2026-03-10', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1102'), 'GW-1102', 12.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (4, (select id from produkt where ArtikelNr='GW-1102'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1103', 'Funkie ''Blue Angel''', 'Blattschmuck für den Schatten', 'Sonnenhof Gärtnerei (Beispiel)',
'Große, blaugrüne Blätter für schattige Ecken.', true,
'Die Funkie ist die Königin des Schattengartens. Schützen Sie junge Triebe vor Schnecken.', true,
'Für Halbschatten und Schatten',
'',
    'funkie_k.jpg', 'funkie.jpg', 'center', 'center', true, true, 2, '2026-03-12', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1103'), 'GW-1103', 6.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (4, (select id from produkt where ArtikelNr='GW-1103'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1104', 'Sonnenhut ''Magnus''', 'Purpurfarbene Blüten bis in den Herbst', 'Sonnenhof Gärtnerei (Beispiel)',
'Langblühende Staude mit großen, purpurroten Blüten. Mengenrabatt ab 3 Stück.', true,
'Der Sonnenhut blüht von Juli bis September und ist ein Magnet für Insekten. Ab 3 und ab 10 Stück wird es günstiger.', true,
'Wuchshöhe ca. 80 cm
Blütezeit Juli bis September',
'',
    'sonnenhut_k.jpg', 'sonnenhut.jpg', 'right', 'left', true, true, 2, '2026-03-12', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1104'), 'GW-1104', 5.49, 4.99, 3, 4.49, 10);
insert into zuordnung (kategorie_id, produkt_id) values (4, (select id from produkt where ArtikelNr='GW-1104'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1201', 'Apfelbaum ''Elstar''', 'Buschbaum, selbst gezogen', 'Sonnenhof Gärtnerei (Beispiel)',
'Der knackig-süße Klassiker für den Hausgarten. Wurzelnackt, im Container oder als Halbstamm.', true,
'''Elstar'' trägt früh und regelmäßig. Die Früchte sind ab Mitte September pflückreif und lassen sich bis Januar lagern.
Für eine gute Befruchtung empfehlen wir eine zweite Apfelsorte in der Nähe.', true,
'Unterlage M9 (Buschbaum) oder MM106 (Halbstamm)
Reifezeit September
Lagerfähig bis Januar',
'Versand per Spedition.',
    'apfelbaum_k.jpg', 'apfelbaum.jpg', 'right', 'left', true, true, 2, '2026-02-20', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1201'), 'GW-1201-W', 24.90, 0.00, 0, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1201'), 'GW-1201-C', 34.90, 0.00, 0, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1201'), 'GW-1201-H', 49.90, 46.90, 3, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (5, (select id from produkt where ArtikelNr='GW-1201'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1202', 'Säulenkirsche ''Sylvia''', 'Platzsparend für Terrasse und Balkon', 'Sonnenhof Gärtnerei (Beispiel)',
'Süßkirsche mit schmalem Wuchs, ideal für kleine Gärten.', true,
'Die Säulenkirsche wird nur etwa 60 cm breit und passt daher auch in einen großen Kübel.', true,
'Selbstfruchtbar
Wuchsbreite ca. 60 cm',
'',
    'saeulenkirsche_k.jpg', 'saeulenkirsche.jpg', 'right', 'left', true, true, 2, '2026-02-20', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1202'), 'GW-1202', 29.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (5, (select id from produkt where ArtikelNr='GW-1202'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-1203', 'Himbeere ''Autumn Bliss''', 'Herbsthimbeere, 3 Pflanzen', 'Sonnenhof Gärtnerei (Beispiel)',
'Herbsttragende Himbeere ohne Madenbefall, im Set zu drei Pflanzen.', true,
'Herbsthimbeeren werden nach der Ernte bodennah abgeschnitten. So bleibt die Pflege einfach.', true,
'3 Pflanzen
Ernte August bis Oktober',
'',
    'himbeere_k.jpg', 'himbeere.jpg', 'left', 'left', true, true, 2, '2026-02-22', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-1203'), 'GW-1203', 11.90, 10.90, 3, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (5, (select id from produkt where ArtikelNr='GW-1203'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2001', 'Tomatensamen ''Harzfeuer''', 'Robuste Freilandtomate', 'Saatgut Beispiel & Co.',
'Samenfeste, frühe Sorte mit aromatischen, roten Früchten. Staffelpreise ab 5 und 10 Tüten.', true,
'''Harzfeuer'' ist wenig anfällig für Kraut- und Braunfäule und damit eine gute Wahl für das Freiland.', true,
'ca. 20 Korn
Aussaat ab März im Haus',
'',
    'tomatensamen_k.jpg', 'tomatensamen.jpg', 'right', 'left', true, true, 2, '2026-01-15', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2001'), 'GW-2001', 2.20, 1.95, 5, 1.75, 10);
insert into zuordnung (kategorie_id, produkt_id) values (7, (select id from produkt where ArtikelNr='GW-2001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2002', 'Möhrensamen ''Nantaise 2''', 'Süße, zylindrische Möhren', 'Saatgut Beispiel & Co.',
'Bewährte Sorte für Früh- und Sommeraussaat.', true,
'Möhren lieben lockeren, sandigen Boden. Säen Sie in Reihen mit 25 cm Abstand.', true,
'ca. 2 g Saatgut
Aussaat März bis Juli',
'',
    'moehrensamen_k.jpg', 'moehrensamen.jpg', 'right', 'left', true, true, 2, '2026-01-15', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2002'), 'GW-2002', 1.60, 1.45, 5, 1.30, 10);
insert into zuordnung (kategorie_id, produkt_id) values (7, (select id from produkt where ArtikelNr='GW-2002'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2003', 'Salatmischung ''Bunte Schüssel''', 'Pflücksalate in fünf Sorten', 'Saatgut Beispiel & Co.',
'Fünf Pflücksalate in einer Tüte, für eine bunte Ernte über Wochen.', true,
'Immer nur die äußeren Blätter ernten, dann wächst der Salat nach.', true,
'ca. 1 g Saatgut',
'',
    'salatsamen_k.jpg', 'salatsamen.jpg', 'right', 'left', true, true, 2, '2026-01-16', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2003'), 'GW-2003', 1.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (7, (select id from produkt where ArtikelNr='GW-2003'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2004', 'Zucchinisamen ''Black Beauty''', 'Zur Zeit nicht lieferbar', 'Saatgut Beispiel & Co.',
'Ausgeblendeter Beispielartikel: erscheint nicht im Shop.', true,
'Dieser Artikel ist im Shop ausgeblendet.', true,
'',
'',
    'zucchinisamen_k.jpg', 'zucchinisamen.jpg', 'right', 'left', false, true, 2, '2026-01-16', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2004'), 'GW-2004', 2.10, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (7, (select id from produkt where ArtikelNr='GW-2004'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2101', 'Sonnenblume ''Riesen''', 'Bis zu drei Meter hoch', 'Saatgut Beispiel & Co.',
'Die Sonnenblume für große Auftritte am Gartenzaun.', true,
'Aussaat ab Mai direkt ins Freiland. Die Kerne sind im Herbst ein Festmahl für Vögel.', true,
'ca. 15 Korn
Wuchshöhe bis 3 m',
'',
    'sonnenblume_k.jpg', 'sonnenblume.jpg', 'right', 'left', true, true, 2, '2026-01-18', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2101'), 'GW-2101', 1.80, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (8, (select id from produkt where ArtikelNr='GW-2101'));
insert into zuordnung (kategorie_id, produkt_id) values (1, (select id from produkt where ArtikelNr='GW-2101'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-2102', 'Wildblumenmischung ''Bienenweide''', 'Ein- und mehrjährige Wildblumen', 'Saatgut Beispiel & Co.',
'Blütenreiche Mischung für Bienen, Hummeln und Schmetterlinge. In zwei Packungsgrößen.', true,
'Die Mischung blüht vom Frühsommer bis zum Frost. 50 g reichen für etwa 10 m².', true,
'Für sonnige Standorte
Ohne Gräser',
'',
    'wildblumen_k.jpg', 'wildblumen.jpg', 'right', 'left', true, true, 2, '2026-01-18', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2102'), 'GW-2102-050', 4.90, 0.00, 0, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-2102'), 'GW-2102-250', 19.90, 17.90, 3, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (8, (select id from produkt where ArtikelNr='GW-2102'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3001', 'Gartenschere ''Profi-Schnitt''', 'Bypass-Schere mit Ersatzfeder', 'Musterwerk Gartengeräte (Beispiel)',
'Präzise Bypass-Schere für Rosen, Stauden und Gehölze bis 20 mm.', true,
'Geschliffene Klinge aus gehärtetem Stahl, ergonomische Griffe. Für Rechts- und Linkshänder erhältlich.', true,
'Schnittstärke bis 20 mm
Ersatzfeder im Lieferumfang

Garantie 5 Jahre',
'Ersatzklingen auf Anfrage.',
    'gartenschere_k.jpg', 'gartenschere.jpg', 'right', 'left', true, true, 1, '2026-02-01', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3001'), 'GW-3001', 24.90, 0.00, 0, 0.00, 0);
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-3001'), (select id from preis where BestellNr='GW-3001'), 'Ausführung',
'Rechtshänder
Linkshänder');
insert into zuordnung (kategorie_id, produkt_id) values (10, (select id from produkt where ArtikelNr='GW-3001'));
insert into zuordnung (kategorie_id, produkt_id) values (17, (select id from produkt where ArtikelNr='GW-3001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3002', 'Pflanzkelle Edelstahl', 'Mit Skala für die Pflanztiefe', 'Musterwerk Gartengeräte (Beispiel)',
'Rostfreie Pflanzkelle mit Holzgriff und Tiefenskala.', true,
'Die Skala in Zentimetern hilft beim Setzen von Zwiebeln.', true,
'Edelstahl
Griff aus Eschenholz',
'',
    'pflanzkelle_k.jpg', 'pflanzkelle.jpg', 'right', 'left', true, true, 1, '2026-02-01', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3002'), 'GW-3002', 9.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (10, (select id from produkt where ArtikelNr='GW-3002'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3003', 'Gartenhandschuhe ''Rosenfreund''', 'Dornenfest mit langer Stulpe', 'Musterwerk Gartengeräte (Beispiel)',
'Handschuhe aus weichem Leder mit Stulpe, in vier Größen und drei Farben.', true,
'Die lange Stulpe schützt die Unterarme beim Rosenschnitt. Waschbar bei 30 °C.', true,
'Ziegenleder
Stulpe 15 cm',
'',
    'handschuhe_k.jpg', 'handschuhe.jpg', 'right', 'left', true, true, 1, '2026-02-03', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3003'), 'GW-3003', 12.50, 11.50, 3, 0.00, 0);
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-3003'), (select id from preis where BestellNr='GW-3003'), 'Größe',
'S
M
L
XL');
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-3003'), (select id from preis where BestellNr='GW-3003'), 'Farbe',
'Grün
Rot
Lila|Sonderfarbe');
insert into zuordnung (kategorie_id, produkt_id) values (10, (select id from produkt where ArtikelNr='GW-3003'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3004', 'Spaten mit Eschenstiel', 'Geschmiedetes Blatt', 'Musterwerk Gartengeräte (Beispiel)',
'Robuster Spaten für schwere Böden. (Ohne eigene Detailseite)', true,
'', true,
'',
'',
    'spaten_k.jpg', 'spaten.jpg', 'left', 'left', true, false, 1, '2026-02-03', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3004'), 'GW-3004', 39.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (10, (select id from produkt where ArtikelNr='GW-3004'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3101', 'Gießkanne 10 Liter', 'Aus Kunststoff oder verzinktem Stahl', 'Musterwerk Gartengeräte (Beispiel)',
'Die Gießkanne mit langem Ausguss, in zwei Ausführungen.', true,
'Die Kunststoffkanne ist leicht und bruchfest, die Zinkkanne hält ein Gärtnerleben lang. Zur Zinkkanne wählen Sie den Brauseaufsatz.', true,
'Inhalt 10 Liter
Abnehmbare Brause',
'',
    'giesskanne_k.jpg', 'giesskanne.jpg', 'right', 'left', true, true, 1, '2026-02-05', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3101'), 'GW-3101-K', 12.90, 0.00, 0, 0.00, 0);
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-3101'), (select id from preis where BestellNr='GW-3101-K'), 'Farbe',
'Grün
Blau');
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3101'), 'GW-3101-Z', 29.90, 0.00, 0, 0.00, 0);
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-3101'), (select id from preis where BestellNr='GW-3101-Z'), 'Brauseaufsatz',
'rund
oval');
insert into zuordnung (kategorie_id, produkt_id) values (11, (select id from produkt where ArtikelNr='GW-3101'));
insert into zuordnung (kategorie_id, produkt_id) values (1, (select id from produkt where ArtikelNr='GW-3101'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3102', 'Tropfschlauch 15 m', 'Wassersparende Bewässerung', 'Musterwerk Gartengeräte (Beispiel)',
'Porenschlauch für Beete und Hecken: das Wasser kommt direkt an die Wurzeln.', true,
'Einfach auslegen und an den Gartenschlauch anschließen. Mit Endstopfen.', true,
'Länge 15 m
Anschluss 1/2 Zoll',
'',
    'tropfschlauch_k.jpg', 'tropfschlauch.jpg', 'right', 'left', true, true, 1, '2026-02-05', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3102'), 'GW-3102', 19.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (11, (select id from produkt where ArtikelNr='GW-3102'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-3103', 'Regentonne 200 Liter', 'Mit Deckel und Auslaufhahn', 'Musterwerk Gartengeräte (Beispiel)',
'Regenwasser sammeln und Gießkosten sparen.', true,
'UV-beständiger Kunststoff, kindersicherer Deckel. Versand per Spedition.', true,
'Inhalt 200 Liter
Höhe 95 cm',
'Lieferung per Spedition (Sperrgut).',
    'regentonne_k.jpg', 'regentonne.jpg', 'right', 'left', true, true, 1, '2026-02-06', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-3103'), 'GW-3103', 59.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (11, (select id from produkt where ArtikelNr='GW-3103'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-4001', 'Terrakottatopf ''Toscana''', 'Frostfest, handgeformt', 'Keramik Muster KG (Beispiel)',
'Klassischer Terrakottatopf in drei Größen, mit Mengenrabatt.', true,
'Handgeformte Terrakotta aus der Toskana (Beispieltext). Frostfest bis -20 °C, wenn der Topf trocken steht.', true,
'Frostfest
Mit Abzugsloch',
'',
    'terrakotta_k.jpg', 'terrakotta.jpg', 'right', 'left', true, true, 1, '2026-02-10', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-4001'), 'GW-4001-20', 8.90, 7.90, 4, 6.90, 10);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-4001'), 'GW-4001-30', 16.90, 15.50, 4, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-4001'), 'GW-4001-40', 29.90, 27.90, 4, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (13, (select id from produkt where ArtikelNr='GW-4001'));
insert into zuordnung (kategorie_id, produkt_id) values (1, (select id from produkt where ArtikelNr='GW-4001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-4002', 'Untersetzer Terrakotta', 'Passend zu ''Toscana''', 'Keramik Muster KG (Beispiel)',
'Untersetzer in Terrakotta, ab 5 und ab 10 Stück günstiger.', true,
'Bitte den Durchmesser des Topfes beachten.', true,
'Durchmesser 24 cm',
'',
    'untersetzer_k.jpg', 'untersetzer.jpg', 'right', 'left', true, true, 1, '2026-02-10', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-4002'), 'GW-4002', 3.50, 3.20, 5, 2.90, 10);
insert into zuordnung (kategorie_id, produkt_id) values (13, (select id from produkt where ArtikelNr='GW-4002'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-4101', 'Balkonkasten ''Flora'' 80 cm', 'Mit Wasserspeicher', 'Keramik Muster KG (Beispiel)',
'Balkonkasten mit Wasserspeicher und Wasserstandsanzeige.', true,
'Der Wasserspeicher versorgt die Pflanzen bis zu einer Woche. Halterungen separat erhältlich.', true,
'Länge 80 cm
Wasserspeicher 4 Liter',
'',
    'balkonkasten_k.jpg', 'balkonkasten.jpg', 'right', 'left', true, true, 1, '2026-02-12', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-4101'), 'GW-4101', 14.90, 0.00, 0, 0.00, 0);
insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen)
    values ((select id from produkt where ArtikelNr='GW-4101'), (select id from preis where BestellNr='GW-4101'), 'Farbe',
'Weiß
Anthrazit
Terracotta');
insert into zuordnung (kategorie_id, produkt_id) values (14, (select id from produkt where ArtikelNr='GW-4101'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-5001', 'Bio-Blumenerde 40 Liter', 'Torffrei', 'Sonnenhof Gärtnerei (Beispiel)',
'Torffreie Erde für Kübel, Kästen und Beete. Im freien Layout dargestellt.', false,
'Mit Kompost, Holzfasern und organischem Dünger für die ersten sechs Wochen.', true,
'Torffrei
40 Liter',
'',
    'blumenerde_k.jpg', 'blumenerde.jpg', 'right', 'left', true, true, 1, '2026-02-14', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-5001'), 'GW-5001', 7.99, 7.49, 5, 6.99, 10);
insert into zuordnung (kategorie_id, produkt_id) values (15, (select id from produkt where ArtikelNr='GW-5001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-5002', 'Hornspäne 2,5 kg', 'Organischer Stickstoffdünger', 'Sonnenhof Gärtnerei (Beispiel)',
'Natürlicher Langzeitdünger für Gemüse, Rosen und Rasen.', true,
'Hornspäne geben ihren Stickstoff langsam über mehrere Monate ab. Detailseite im freien Layout.', false,
'2,5 kg
Für ca. 25 m²',
'',
    'hornspaene_k.jpg', 'hornspaene.jpg', 'right', 'left', true, true, 1, '2026-02-14', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-5002'), 'GW-5002', 8.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (15, (select id from produkt where ArtikelNr='GW-5002'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-9001', 'Geschenkgutschein', 'Zum Ausdrucken', '',
'Die Freude am Gärtnern verschenken: Gutscheine über 25, 50 oder 100 Euro.', true,
'Sie erhalten den Gutschein per E-Mail zum Ausdrucken. Einlösbar im gesamten Sortiment (Beispieltext).', true,
'Ohne Ablaufdatum',
'',
    'gutschein_k.jpg', 'gutschein.jpg', 'center', 'center', true, true, 0, '2026-01-05', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-9001'), 'GW-9001-025', 25.00, 0.00, 0, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-9001'), 'GW-9001-050', 50.00, 0.00, 0, 0.00, 0);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-9001'), 'GW-9001-100', 100.00, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (18, (select id from produkt where ArtikelNr='GW-9001'));
insert into zuordnung (kategorie_id, produkt_id) values (17, (select id from produkt where ArtikelNr='GW-9001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-8001', 'Vogeltränke ''Sonnenhof''', 'Restposten', 'Keramik Muster KG (Beispiel)',
'Restposten in einer ausgeblendeten Kategorie; auch im Datenpuffer abgelegt.', true,
'Steinguss, frostfest.', true,
'',
'',
    'vogeltraenke_k.jpg', 'vogeltraenke.jpg', 'right', 'left', true, true, 1, '2025-10-01', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-8001'), 'GW-8001', 14.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (21, (select id from produkt where ArtikelNr='GW-8001'));
insert into zuordnung (kategorie_id, produkt_id) values (-3, (select id from produkt where ArtikelNr='GW-8001'));

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-8002', 'Pflanzstäbe Bambus, 10 Stück', 'Keiner Kategorie zugeordnet', 'Musterwerk Gartengeräte (Beispiel)',
'Dieser Beispielartikel ist keiner Kategorie zugeordnet und erscheint nur unter ''Produkte''.', true,
'Länge 120 cm.', true,
'',
'',
    'pflanzstaebe_k.jpg', 'pflanzstaebe.jpg', 'right', 'left', true, true, 1, '2025-10-01', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-8002'), 'GW-8002', 4.50, 0.00, 0, 0.00, 0);

insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, RahmenKurz,
    Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, Ausrichtung,
    Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id, Datum, ausgeschnitten, kopie)
values ('GW-8003', 'Gartenzwerg ''Auslauf''', 'Auslaufmodell', 'Keramik Muster KG (Beispiel)',
'Sichtbarer Artikel in einer Unterkategorie einer ausgeblendeten Kategorie.', true,
'Handbemalt.', true,
'',
'',
    'gartenzwerg_k.jpg', 'gartenzwerg.jpg', 'right', 'left', true, true, 1, '2025-10-02', false, false);
insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)
    values ((select id from produkt where ArtikelNr='GW-8003'), 'GW-8003', 19.90, 0.00, 0, 0.00, 0);
insert into zuordnung (kategorie_id, produkt_id) values (22, (select id from produkt where ArtikelNr='GW-8003'));

-- Price law: a delivery time for the shop and for goods that come by freight, the content of goods
-- sold by weight, volume or length for the price per unit, and labels that tell variants apart.
update shop set Lieferzeit = 'Lieferzeit: 2–3 Werktage';
update produkt set Lieferzeit = 'Lieferzeit: 5–8 Werktage (Spedition)' where ArtikelNr in ('GW-1201', 'GW-3103');
update produkt set Lieferzeit = 'Sofort lieferbar als PDF' where ArtikelNr = 'GW-9001';
update preis set Inhalt = 40, Einheit = 'l', Bezugsmenge = 1, Bezugseinheit = 'l', Variante = '40-Liter-Sack'
    where BestellNr = 'GW-5001';
update preis set Inhalt = 2.5, Einheit = 'kg', Bezugsmenge = 1, Bezugseinheit = 'kg' where BestellNr = 'GW-5002';
update preis set Inhalt = 15, Einheit = 'm', Bezugsmenge = 1, Bezugseinheit = 'm' where BestellNr = 'GW-3102';
update preis set Inhalt = 50, Einheit = 'g', Bezugsmenge = 100, Bezugseinheit = 'g', Variante = 'Packung 50 g'
    where BestellNr = 'GW-2102-050';
update preis set Inhalt = 250, Einheit = 'g', Bezugsmenge = 1, Bezugseinheit = 'kg', Variante = 'Packung 250 g'
    where BestellNr = 'GW-2102-250';
update preis set Variante = '9-cm-Topf' where BestellNr = 'GW-1101-09';
update preis set Variante = '2-Liter-Topf' where BestellNr = 'GW-1101-2L';
update preis set Variante = 'wurzelnackt' where BestellNr = 'GW-1201-W';
update preis set Variante = 'im Container' where BestellNr = 'GW-1201-C';
update preis set Variante = 'Halbstamm' where BestellNr = 'GW-1201-H';
update preis set Variante = 'Kunststoff' where BestellNr = 'GW-3101-K';
update preis set Variante = 'Stahl verzinkt' where BestellNr = 'GW-3101-Z';
update preis set Variante = 'Gutschein 25 €' where BestellNr = 'GW-9001-025';
update preis set Variante = 'Gutschein 50 €' where BestellNr = 'GW-9001-050';
update preis set Variante = 'Gutschein 100 €' where BestellNr = 'GW-9001-100';
