#!/usr/bin/python3
"""Writes the demonstration workbooks of the order modes:

  factuuropdrachten.xlsx                  one row per invoice order, up to three line groups
  factuuropdrachten-meerdere-regels.xlsx  one row per order line
  inkooporders.xls                        purchase orders, one row per line (Excel 97-2003)

Run with Debian's python3-openpyxl and python3-xlwt:
    /usr/bin/python3 examples/make-orders-workbooks.py
The workbooks are kept in the repository, so the demo does not need this script.
"""
import datetime
import os

import xlwt
from openpyxl import Workbook

here = os.path.dirname(os.path.abspath(__file__))


def save_xlsx(name, title, rows, date_columns=()):
    workbook = Workbook()
    sheet = workbook.active
    sheet.title = title
    for row in rows:
        sheet.append(row)
    for column in date_columns:
        for cell in sheet[column][1:]:
            cell.number_format = "dd-mm-yyyy"
    workbook.save(os.path.join(here, name))


# One row per order: header columns, then line groups 1-3 (article, quantity,
# price, description) and the article free field "Kleur".
save_xlsx("factuuropdrachten.xlsx", "Factuuropdrachten", [
    ["Opdrachtnummer", "Debiteurnummer", "Opdrachtdatum", "Opdrachttype", "Referentie", "Debiteur contactpersoon",
     "Regel 1 artikelnummer", "Regel 1 aantal besteld", "Regel 1 prijs",
     "Regel 2 artikelnummer", "Regel 2 aantal besteld", "Regel 2 prijs",
     "Regel 3 omschrijving", "Regel 3 bedrag", "Kleur"],
    ["F-1001", "D9501", datetime.date(2024, 3, 1), "F", "Voorjaarsactie", "Henk van Dijk",
     "FIETS-BEL", 10, 4.95, "BAND-28", 4, None, None, None, "zilver"],
    ["F-1002", "D9502", None, "D", "Onderhoud huurfietsen", None,
     "ONDERHOUD", 2.5, None, None, None, None, None, None, None],
    ["F-1003", "D9501", datetime.date(2024, 3, 4), "v", None, "Sanne van Dijk",
     "KETTING", 3, 14.5, "BAND-28", 2, 19.95, "Montage en afstellen", 25, "zwart"],
    ["F-1004", "D9999", datetime.date(2024, 3, 5), "F", "Onbekende debiteur", None,
     "FIETS-BEL", 1, None, None, None, None, None, None, None],
    ["F-1005", "D9502", datetime.date(2024, 3, 5), "X", "Onbekend opdrachttype", None,
     "FIETS-BEL", 1, None, None, None, None, None, None, None],
    ["F-1006", "D9502", datetime.date(2024, 3, 6), "F", "Onbekend artikel", None,
     "ZADEL", 1, None, None, None, None, None, None, None],
], date_columns=["C"])

# One row per order line; an empty "Opdrachtnummer" continues the order above.
save_xlsx("factuuropdrachten-meerdere-regels.xlsx", "Opdrachtregels", [
    ["Opdrachtnummer", "Debiteurnummer", "Referentie", "Regel artikelnummer", "Regel aantal besteld",
     "Regel omschrijving", "Regel kortingspercentage", "Kleur"],
    ["M-2001", "D9501", "Werkplaats maart", "ONDERHOUD", 3, None, None, None],
    [None, None, None, "BAND-28", 2, None, 10, "zwart"],
    [None, None, None, "KETTING", 1, None, None, "zilver"],
    ["M-2002", "D9502", "Verhuurvloot", "FIETS-BEL", 12, None, None, "rood"],
    [None, None, None, "ZADEL", 1, None, None, None],
    [None, None, None, "BAND-28", 6, None, None, None],
    ["M-2003", "D9501", "Alleen tekst", None, None, "Advies over fietsenstalling", None, None],
    ["M-2004", None, "Zonder debiteur", "FIETS-BEL", 1, None, None, None],
    [None, None, None, "KETTING", 1, None, None, None],
    ["M-2005", "D9502", "Laatste", "KETTING", 2, None, None, None],
])

# Purchase orders, one row per line; the rows of one "Inkoopordernummer" form
# one order. Written as an Excel 97-2003 workbook.
purchase = [
    ["Inkoopordernummer", "Crediteurnummer", "Orderdatum", "Referentie", "Afleveradres naam",
     "Afleveradres plaats", "Regel artikelnummer", "Regel aantal besteld", "Regel prijs", "Regel bestelcode"],
    ["I-3001", "C9511", datetime.date(2024, 3, 1), "Voorraad voorjaar", "Magazijn Zuid", "Breda",
     "BAND-28", 50, 12.5, "TN-B28"],
    ["I-3001", None, None, None, None, None, "KETTING", 20, 8.75, "TN-K1"],
    ["I-3001", None, None, None, None, None, "FIETS-BEL", 100, 1.1, None],
    ["I-3002", "C9512", None, "Import", None, None, "BAND-28", 10, 11, None],
    ["I-3003", "C9999", None, "Onbekende crediteur", None, None, "KETTING", 5, None, None],
    ["I-3004", "C9511", None, "Aantal nul", None, None, "KETTING", 0, None, None],
    ["I-3005", "C9511", datetime.date(2024, 3, 8), "Wordt verwijderd", None, None, "FIETS-BEL", 5, 1.1, None],
]
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Inkooporders")
date_style = xlwt.easyxf(num_format_str="DD-MM-YYYY")
for r, row in enumerate(purchase):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date_style)
        else:
            sheet.write(r, c, value)
book.save(os.path.join(here, "inkooporders.xls"))
