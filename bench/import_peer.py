#!/usr/bin/python3
"""The same import in plain Python, as a yardstick for ladora_benchimport:
    import_peer.py TEMPLATE_DB_DIR WORK_DIR CSV_FILE [CATEGORY]
Copies the empty template's tables into WORK_DIR/db, reads the catalogue with the csv module
(Windows-1252, ';', '"', header line), and for every row inserts the product, its variant and its
assignment with bound statements, VAT rates looked up or added; one transaction for the whole file."""
import csv, datetime, os, shutil, sqlite3, sys, time

template, work, path = sys.argv[1:4]
category = int(sys.argv[4]) if len(sys.argv) > 4 else 1
db_dir = os.path.join(work, "db")
shutil.rmtree(db_dir, ignore_errors=True)
shutil.copytree(template, db_dir)
start = time.perf_counter()
con = sqlite3.connect(os.path.join(db_dir, "shop.db"), isolation_level=None)
for table in ("produkt", "preis", "ust", "zuordnung", "eigenschaft"):
    con.execute("attach database ? as " + table, (os.path.join(db_dir, table + ".db"),))

def number(text):
    text = text.strip()
    if "." in text and "," in text:
        text = text.replace(".", "")
    try:
        value = float(text.replace(",", "."))
    except ValueError:
        return 0.0
    return value if value > 0 else 0.0

def integer(text):
    try:
        return max(0, int(text.strip()))
    except ValueError:
        return 0

today = datetime.date.today().isoformat()
rates = {wert: id for id, wert in con.execute("select id, Wert from ust")}
seen = set()
rows = 0
con.execute("begin")
with open(path, encoding="cp1252", newline="") as f:
    reader = csv.reader(f, delimiter=";", quotechar='"')
    next(reader)
    for r in reader:
        (artikel, bestell, name, untertitel, kurz, detail, besonder, anhang, hersteller, bild, bild_detail,
         mwst, betrag, betrag2, anzahl2, betrag3, anzahl3) = r[:17]
        artikel = artikel.strip() or bestell.strip()
        bestell = bestell.strip() or artikel
        if artikel in seen:
            raise SystemExit("duplicate " + artikel)
        seen.add(artikel)
        vat = number(mwst)
        if vat not in rates:
            cur = con.execute("insert into ust (Bezeichnung, Wert, Spezial) values (?, ?, 0)",
                              (("%.2f %%" % vat).replace(".", ","), vat))
            rates[vat] = cur.lastrowid
        detail_visible = 1 if (bild_detail.strip() or detail.strip() or besonder.strip() or anhang.strip()) else 0
        cur = con.execute(
            "insert into produkt (ArtikelNr, Produktbezeichnung, Untertitel, Kurzbeschreibung, Detailbeschreibung,"
            " Besonderheiten, Anhang, Hersteller, Abbildung, Abbildung_Detail, Umsatzsteuer_Id, Datum,"
            " Sichtbar_Detail, Sichtbar) values (?,?,?,?,?,?,?,?,?,?,?,?,?,1)",
            (artikel, name, untertitel, kurz, detail, besonder, anhang, hersteller, bild, bild_detail, rates[vat],
             today, detail_visible))
        pid = cur.lastrowid
        con.execute("insert into preis (produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3)"
                    " values (?,?,?,?,?,?,?)",
                    (pid, bestell, number(betrag), number(betrag2), integer(anzahl2), number(betrag3),
                     integer(anzahl3)))
        con.execute("insert into zuordnung (kategorie_id, produkt_id) values (?, ?)", (category, pid))
        rows += 1
con.execute("commit")
seconds = time.perf_counter() - start
print("%d rows in %.3f s: %.0f rows/s" % (rows, seconds, rows / seconds))
