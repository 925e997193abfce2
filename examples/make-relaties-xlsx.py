#!/usr/bin/python3
"""Writes examples/relaties.xlsx, the demonstration workbook of organisations.

Run with Debian's python3-openpyxl: /usr/bin/python3 examples/make-relaties-xlsx.py
The workbook is kept in the repository, so the demo does not need this script.
"""
import datetime
import os

from openpyxl import Workbook

rows = [
    ["Organisatienr.", "Naam", "Zoeknaam", "Straat", "Postcode", "Stad", "Land", "Taal",
     "Telefoon", "E-mail", "KvK datum", "Branche"],
    [100, "Bakkerij De Korenaar", "KORENAAR", "Dorpsstraat 1", "3511 AB", "Utrecht", "NL", "NL",
     "030-1234567", "info@korenaar.example", datetime.date(2011, 3, 14), "Voeding"],
    [101, "Fietsenmakerij Van Dam", "VANDAM", "Stationsweg 12", "2312 AV", "Leiden", "NL", "NL",
     "071-7654321", None, None, "Detailhandel"],
    [102, "Brasserie Le Coq", "LECOQ", "Grote Markt 3", "1000", "Brussel", "BE", "FR",
     None, "contact@lecoq.example", datetime.date(2015, 9, 1), "Horeca"],
    [103, "Müller Maschinenbau GmbH", "MULLER", "Industriestraße 8", "50667", "Köln", "DE", "DE",
     None, None, None, "Industrie"],
    [104, "Handelsonderneming Onbekend", "ONBEKEND", "Kade 4", "9711 AA", "Groningen", "XX", "NL",
     None, None, None, None],
    [105, "Zonder zoeknaam", None, "Laan 5", "6811 AA", "Arnhem", "NL", "NL",
     None, None, None, None],
    [106, "Drukkerij Het Anker", "ANKER", "Havenstraat 21", "8011 AB", "Zwolle", "NL", "NL",
     "038-4455667", None, datetime.date(2019, 12, 31), "Grafisch"],
]

workbook = Workbook()
sheet = workbook.active
sheet.title = "Relaties"
for row in rows:
    sheet.append(row)
for cell in sheet["K"][1:]:
    cell.number_format = "dd-mm-yyyy"
workbook.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "relaties.xlsx"))
