-- Start rows of an empty shop. Line breaks inside quoted texts are stored as CR LF.
-- Contact form and cart stay hidden until the owner has entered the form-mail script, the
-- e-mail addresses, a shipping method and a payment method; the texts are prepared.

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
values ('!Standard', 'Mein Shop', '€',
'<META HTTP-EQUIV="content-type" CONTENT="text/html; charset=iso-8859-1">
<META HTTP-EQUIV="content-language" CONTENT="de">
<META NAME="creation-date" CONTENT="{AUTOMATIC_DATE}">
<META NAME="revisit-after" CONTENT="10 days">
<META NAME="robots" CONTENT="INDEX,FOLLOW">
<META NAME="audience" CONTENT="Alle">
<META NAME="page-type" CONTENT="Produktinfo">
<META NAME="page-topic" CONTENT="Branche Produkt">',
    true, false, false, false, false, false,
    'Die Lieferung innerhalb Deutschlands erfolgt in der Regel innerhalb von 2 bis 4 Werktagen.',
    'Lieferungen ins Ausland dauern in der Regel 5 bis 10 Werktage.', false,
    'Der Rechnungsbetrag wird nach dem Versand von Ihrem Konto abgebucht.', false,
    'Sie bezahlen bei Lieferung bar an den Zusteller.', false,
    0, 0, false, 0,
    'Sie bezahlen bequem nach Erhalt der Ware innerhalb von 14 Tagen.', false,
    'Bitte überweisen Sie den Rechnungsbetrag im Voraus. Unsere Bankverbindung erhalten Sie mit der Bestellbestätigung.', false,
    'Die Zahlung wird über einen Treuhandservice abgewickelt.', false,
    'Wir akzeptieren die unten angegebenen Kreditkarten.', false,
    'Bitte füllen Sie das Bestellformular vollständig aus.',
    'Sie erhalten nach dem Absenden eine Bestätigung per E-Mail.',
    '', '', false, 'Sie können Ihre Bestellung auch per Fax an uns senden.', '',
    false, 'Sie können Ihre Bestellung auch per Post an uns senden.', '', '', '', '', '', '', '',
    '', '', 21, '', '', '',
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

insert into indexer (id) values (1);

-- Row 0 is permanent: the rate of new products.
insert into ust (id, Bezeichnung, Wert, Spezial) values (0, 'Keine', 0, 0);

-- The cards the order form can offer; the owner ticks the ones he accepts.
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Visa', false);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Mastercard', false);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Eurocard', false);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('American Express', false);
insert into kreditkarte (Kreditkartenname, Kreditkarte_Sichtbar) values ('Discover', false);

-- One row per single-row link kind. posi: 1 menu, 2 above the categories, 4 below.
insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (0, 'Service', true, 1, 0, 0, 0, 'Service', 'Wir sind für Sie da',
    'Hier finden Sie Informationen zu Lieferung, Zahlung und Rückgabe.', '', 'right', '', 'index_home',
    false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage, Name, Email)
values (1, 'Kontakt', false, 1, 1, 0, 0, 'Kontakt', 'Schreiben Sie uns',
    'Sie haben Fragen oder Anregungen? Wir freuen uns auf Ihre Nachricht.', '', 'right', '', 'index_home',
    false, false, '', true, false, 0, '', '', '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (2, 'Warenkorb', false, 1, 2, 0, 0, 'Warenkorb', '', '', '', 'right', '', 'index_home',
    false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage,
    Firmenname, Name, Strasse, PLZ, Ort, Telefon, Fax, Email)
values (3, 'Impressum', true, 1, 3, 0, 0, 'Impressum', 'Angaben zum Anbieter',
    'Bitte ergänzen Sie hier die gesetzlich vorgeschriebenen Angaben zu Ihrem Unternehmen.', '', 'right', '',
    'index_home', false, false, '', true, false, 0, '', '', '', '', '', '', '', '', '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (4, 'Startseite', true, 2, 0, 0, 0, 'Willkommen', 'in unserem Shop',
    'Schön, dass Sie uns besuchen. Stöbern Sie in unseren Kategorien!', '', 'right', '', 'index_home',
    false, false, '', true, false, 2,
'<META HTTP-EQUIV="content-type" CONTENT="text/html; charset=iso-8859-1">
<META HTTP-EQUIV="content-language" CONTENT="de">
<META NAME="description" CONTENT="{AUTOMATIC_DESCRIPTIONS}">
<META NAME="keywords" CONTENT="{AUTOMATIC_KEYWORDS}">
<META NAME="creation-date" CONTENT="{AUTOMATIC_DATE}">
<META NAME="revisit-after" CONTENT="10 days">
<META NAME="robots" CONTENT="INDEX,FOLLOW">
<META NAME="audience" CONTENT="Alle">
<META NAME="page-type" CONTENT="Produktinfo">
<META NAME="page-topic" CONTENT="Branche Produkt">', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (5, 'Sitemap', true, 4, 0, 0, 0, 'Sitemap', 'Alle Seiten im Überblick', '', '', 'right', '',
    'index_home', false, false, '', true, false, 0, '', '', '');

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
    'Bitte versuchen Sie es später noch einmal oder schreiben Sie uns eine E-Mail.', '', 'right',
    'kontakt_nio.html', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (70, 'Bestellung gesendet', true, 4, 0, 0, 92, 'Vielen Dank für Ihre Bestellung!',
    'Ihre Bestellung ist bei uns eingegangen',
    'Sie erhalten in Kürze eine Bestätigung per E-Mail. Ihr Warenkorb wurde geleert.', '', 'right',
    'bestellung_io.html', 'index_home', false, false, '', true, false, 0, '', '', '');

insert into link (kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, sort_tree_unten,
    Bezeichnung, Untertitel, Beschreibung, Abbildung, Ausrichtung, Link, Linktarget, Extern, Infofenster,
    PopupData, Rahmen, NoHinweise, Metatag_id, Metatags, Linkformat, Linkimage)
values (80, 'Bestellung nicht gesendet', true, 4, 0, 0, 93, 'Fehler beim Senden der Bestellung',
    'Ihre Bestellung konnte nicht übermittelt werden',
    'Ihr Warenkorb ist erhalten geblieben. Bitte versuchen Sie es später noch einmal.', '', 'right',
    'bestellung_nio.html', 'index_home', false, false, '', true, false, 0, '', '', '');
