#!/usr/bin/env python3
"""Writes the seed corpora under corpus/<target>/. The inputs are small and
hand-made; keys are written as {Name} and become the bytes the fuzz targets
read as those keys (fuzz_input.cpp: 0x80 + index, Enter as a line feed)."""
import os
import re

KEYS = ["Esc", "Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "F1", "F2", "F3",
        "F10", "ShiftF10", "Backspace", "Tab", "ShiftTab", "Ins", "Del", "CtrlC"]
SEP = b"\n~~~\n"
HERE = os.path.dirname(os.path.abspath(__file__))


def keys(text):
    def one(m):
        name = m.group(1)
        return "\n" if name == "Enter" else chr(0x80 + KEYS.index(name))
    return re.sub(r"\{(\w+)\}", one, text).encode("latin-1")


def crlf(*lines):
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def seed(target, name, *parts):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(SEP.join(p if isinstance(p, bytes) else p.encode("latin-1") for p in parts))


MATRIX = crlf("Three fruit rated", "4 3", "APPLE", "PEAR", "PLUM", "FIG",
              "sweet", "firm", "juicy", "7 2 5", "5 6 6", "3 4 8", "9 1 2")
BIG = crlf("Wide", "12 5", *[f"O{i}" for i in range(1, 13)], *[f"V{j}" for j in range(1, 6)],
           *[" ".join(str((i * 7 + j * 3) % 11 - 4) for j in range(1, 6)) for i in range(1, 13)])
HAND_2D = crlf("MAP", "FRUIT", "LABELED 2-D MAP", "X", "ROUTE.TXT")
HAND_3D = crlf("MAP", "FRUIT.TXT", "LABELED 3-D MAP", "X", "LPT1:")
HAND_EXPORT = crlf("MAP", "FRUIT", "EXPORT", "X", "ROUTE.TXT")

seed("item_reader", "mixed", crlf('Title, with "quote"', '"a, quoted" , next', "1 2,3",
                                  "-1.5E+03,.25D-2,,7", "  40000", "x" * 300))
seed("item_reader", "operations", b"\x00\x01\x02\x03\x01\x01",
     b"name\r1e38, 3.4028235E+38\n-0\r\n1E-50\x1aafter")
seed("item_reader", "long_items", b"\x00\x03", crlf("x" * 300, "y" * 300, "z" * 600))
seed("item_reader", "counts", b"\x02", crlf("32767 -32768 32767.5 12.5", "-0.5,1E4"))

seed("hand_over", "two_d", HAND_2D)
seed("hand_over", "statplot", crlf("STAT", "NILE", "NILE", "SCATTERPLOT", "LPT1:"))
seed("hand_over", "quoted", b'"MAP, one"\r\n"A.DPM"\r\n3-D\rX\nroute.txt\x1aMORE')
seed("hand_over", "short", b"MAP\r\nONLY")

seed("data_matrix", "fruit", MATRIX, "45 1.5")
seed("data_matrix", "wide", BIG, "-90 0.25")
seed("data_matrix", "same_values", crlf("Flat", "3 3", "A", "B", "C", "x", "y", "z",
                                        "1 1 1", "1 1 1", "1 1 1"))
seed("data_matrix", "quoted_names", crlf("Quoted", "2 2", '"A, B"', "C", "u", "v",
                                         "1E+30 -1E+30", "3.4E+38 0"))

HDG = crlf("1", "4", "2", "0", "12", "year", "5", "volume", "5")
ELS = crlf("FIELD,N,MISSING,SUM,SUM OF SQUARES,MEDIAN,MAXIMUM,MINIMUM,RANGE,VARIANCE,MEAN,"
           "STD ERROR,STD DEV,KURTOSIS,SKEW,C.V. %",
           "year,4,0,7494,14040654,1873.5,1875,1872,3,1.66,1873.5,.64,1.29,-1.2,0,.07",
           "volume,4,0,4293,4681689,1107,1210,963,247,11163,1073.25,52.8,105.7,-1.7,-.5,9.8")
DAT = b"1872 1160 \r\n1873 963  \r\n1874 1210 \r\n1875 -.5  \r\n"
seed("statplot_readers", "two_fields", HDG, ELS, DAT, b"\x00\x01")
seed("statplot_readers", "one_field", crlf("0", "3", "0", "6", "4", "n", "4"),
     crlf(*["x"] * 16, "n,3,0,6,14,2,3,1,2,1,2,.5,1,0,0,50"), b"1   /2  3/4 ", b"\x00")
seed("statplot_readers", "overflow", crlf("2", "2", "0", "4", "3", "a", "3", "b", "3", "c", "3"),
     b"", b"", b"")

KB = crlf('topic("Tests")',
          'rule(1,"Varlen-Stat (c)","MEASURED",[1])',
          'rule(2,"Varlen-Stat (c)","COUNTED",[2,3])',
          'rule(3,"MEASURED","T-TEST",[4])',
          'rule(4,"MEASURED","WILCOXON",[5])',
          'rule(5,"COUNTED","CHI-SQUARE",[])',
          'cond(1,"the variable is measured")',
          'cond(2,"the variable is counted")',
          'cond(3,"not the variable is measured")',
          'cond(4,"the values are roughly normal")',
          'cond(5,"not the values are roughly normal")',
          'datafile("SAMPLE.DAT")',
          'category(1,"MEASURED","COUNTED")')
CYCLE = crlf('rule(1,"Varlen-Stat (c)","LOOP",[])', 'rule(2,"LOOP","Varlen-Stat (c)",[1])',
             'cond(1,"again")', 'yes(1)')
seed("knowledge_base", "consult_yes", KB, b"\xff", keys("{Enter}{Down}{Enter}{Enter}{Enter}x{Esc}"))
seed("knowledge_base", "consult_no_why", KB, b"\x00",
     keys("{Enter}{Down}{Enter}{Down}{Down}{Enter}{Enter}{Down}{Enter}{Esc}"))
seed("knowledge_base", "cycle", CYCLE, b"\x01", keys("{Enter}{Down}{Enter}{Enter}{Esc}"))
seed("knowledge_base", "bad_line", crlf('rule(1,"A","B",[1,2)', 'cond(x,"y")'), b"",
     keys("{Enter}{Enter}{Esc}"))

DOC = crlf("A short document", "", "\tTabbed line with a tab", "x" * 120,
           *[f"line {i} of the text" for i in range(1, 40)]) + b"\x1aafter the end mark"
seed("document_viewer", "moves", DOC, keys("{Down}{Down}{PgDn}{PgDn}{End}{Home}{PgUp}{Up}{F10}"))
seed("document_viewer", "search_goto", DOC,
     keys("{F3}line 3{Enter}{F3}{Enter}{F2}30{Enter}{F2}999{Enter}{F3}none{Enter}{Esc}"))
seed("document_viewer", "resize", crlf("one", "two"),
     keys("{ShiftF10}{Up}{Left}{Left}{Down}{Right}{Enter}{Right}{Down}{F10}"))
seed("document_viewer", "empty", b"", keys("{Down}{PgDn}{F3}{Enter}{Esc}"))

seed("permap_run", "two_d", HAND_2D, MATRIX,
     keys("{Down}{Enter}{Down}{Enter}{End}{Enter}45{Enter}{Right}{Enter}2{Enter}.5{Enter}"
          "{Right}{Right}{Enter}{Right}{Right}{Right}{Enter}{Right}{Right}{Right}{Right}{Enter}"
          "{Right}{Enter}{Enter}"))
seed("permap_run", "three_d", HAND_3D, MATRIX,
     keys("{Enter}{Down}{Enter}{Down}{Enter}{End}{Enter}{Down}{Enter}{Down}{Enter}{End}"
          "{Enter}{Enter}{Enter}{Right}{Enter}{Enter}"))
seed("permap_run", "export", HAND_EXPORT, BIG,
     keys("{Enter}{Down}{Enter}{End}{Enter}{Down}{Down}{Enter}{End}{Enter}x"))
seed("permap_run", "help_keys", HAND_2D, MATRIX,
     keys("{F1}{Down}{Enter}{F1}{Enter}{Down}{Enter}{End}{F1}{Enter}{Enter}"))
seed("permap_run", "missing_file", crlf("MAP", "NONE", "LABELED 2-D MAP", "X", "R.TXT"), b"",
     keys("x"))

HAND_ONE = crlf("STAT", "NILE", "NILE", "FIELD REPORT", "REPORT.TXT")
HAND_SCATTER = crlf("STAT", "NILE", "NILE", "SCATTERPLOT", "LPT1:")
seed("statplot_run", "one_field", HAND_ONE, HDG, DAT, ELS, keys("{Down}{Enter}{Enter}{Enter}x"))
seed("statplot_run", "scatter", HAND_SCATTER, HDG, DAT, ELS,
     keys("{Enter}{Down}{Enter}{Enter}{Enter}x"))
seed("statplot_run", "help", HAND_ONE, HDG, DAT, ELS, keys("{F1}{Down}{F1}{Enter}{End}{Enter}x"))
seed("statplot_run", "bad_heading", HAND_ONE, crlf("3", "2", "0", "4", "2", "a", "9"), DAT, ELS,
     keys("{Enter}{Enter}x"))

for name, text in [("utf8", "Citro\u00ebn"), ("stand_in", "\u0160koda \u20ac"),
                   ("decomposed", "Citroe\u0308n S\u030ckoda"), ("four_bytes", "a\U0001F600b")]:
    seed("data_text", name, text.encode("utf-8"))
seed("data_text", "cp437", b"Citro\x89n \xc4\xbf")
seed("data_text", "invalid", b"Citro\xc3 \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf")

# The viewer's longest sessions: a document of many lines and every move
# key over and over, up to the key limit.
LONG_DOC = crlf(*[f"line {i} of a longer text with words" for i in range(1, 61)])
seed("document_viewer", "long_session", LONG_DOC,
     keys("{Down}{PgDn}{Up}{PgUp}{End}{Home}{Right}{Left}" * 250))


def glyphs(height, count=256):
    """Made-up glyphs: each row a pattern of the glyph's number and row."""
    return bytes(((g * 37 + y * 11) ^ (g >> 1)) & 0xFF if g else 0
                 for g in range(count) for y in range(height))


def ucs2_table(count, extra=b""):
    out = b""
    for g in range(count):
        if 32 <= g < 127:
            out += g.to_bytes(2, "little")
        if g == 0xB3:
            out += (0x2502).to_bytes(2, "little")
        if g == 65:
            out += b"\xfe\xff" + (0x41).to_bytes(2, "little") + (0x301).to_bytes(2, "little")
        out += b"\xff\xff"
    return out + extra


def psf2(height, count, table):
    header = b"\x72\xb5\x4a\x86" + b"".join(
        v.to_bytes(4, "little") for v in (0, 32, 1 if table else 0, count, height, height, 8))
    return header + glyphs(height, count) + table


def utf8_table(count):
    out = b""
    for g in range(count):
        if 32 <= g < 127:
            out += bytes([g])
        if g == 0xC4:
            out += "\u2500".encode()
        if g == 97:
            out += b"\xfe" + "a\u0300".encode()
        out += b"\xff"
    return out


seed("psf_font", "psf1_8", b"\x36\x04\x00\x08" + glyphs(8))
seed("psf_font", "psf1_14_table", b"\x36\x04\x02\x0e" + glyphs(14) + ucs2_table(256))
seed("psf_font", "psf1_512_sequences", b"\x36\x04\x05\x08" + glyphs(8, 512) + ucs2_table(512))
seed("psf_font", "psf2_16_table", psf2(16, 256, utf8_table(256)))
seed("psf_font", "psf2_8_no_table", psf2(8, 300, b""))
seed("psf_font", "short", b"\x36\x04\x02\x08" + glyphs(8)[:100])


def ops(*items):
    """Drawing operations: (what, x1, y1, x2, colour), eight bytes each."""
    return b"".join(bytes([w]) + b"".join((v & 0xFFFF).to_bytes(2, "big") for v in (x1, y1, x2))
                    + bytes([c]) for w, x1, y1, x2, c in items)


DRAWING = ops((1, 0, 0, 639, 14), (2, 10, 10, 300, 4), (3, 320, 100, 90, 2), (0, 5, 5, 0, 15),
              (4, 3, 2, 65, 0x1E), (4, 79, 24, 0xC4, 0x4F), (2, -50, 190, 700, 9),
              (1, 700, -20, -30, 3))
seed("png_writer", "ega", b"\x03\x00" + DRAWING)
seed("png_writer", "cga_taken", b"\x01\x0b" + DRAWING)
seed("png_writer", "hercules_all_taken", b"\x02\xff" + DRAWING)
seed("png_writer", "text_mode", b"\x00\x00" + DRAWING)

# The CSV import: two option bytes (delimiter: 0 found from the file, 1 comma,
# 2 semicolon, 3 tab; decimal mark: 0 as the delimiter says, 1 point,
# 2 comma), then for a matrix its title, then the CSV file.
FOUND, SEMICOLON_COMMA = b"\x00\x00", b"\x02\x02"
seed("matrix_import", "cars", FOUND, "cars.csv",
     crlf("car,PRICE,COMFORT", "FIESTA,6.1,6.8", '"GOLF, GTI", 8.2 ,-1E2'))
seed("matrix_import", "semicolon", SEMICOLON_COMMA, "Umfrage",
     b"Marke;Preis;Komfort\nVW;8,2;6\nBMW;12,5;7,25\n\n")
seed("matrix_import", "tab_bom", FOUND, " lead, with comma",
     b'\xef\xbb\xbf"x"\t"V, 1"\tV2\r\n"A\tB"\t1e5\t-.5\r\nC\t+3\t7.\r\n')
seed("matrix_import", "exact_values", b"\x01\x01", "T",
     crlf("x,A,B,C,D,E,F,G,H", "one,11605818,16777217,0.30000001,3.4028235e38,-3.4028235e38,"
          "1.17549435e-38,1e-45,-0"))
seed("matrix_import", "long_names", FOUND, "x" * 255,
     crlf('x,"' + "v," * 127 + 'v"', '"' + "o" * 254 + ',",1'))
seed("matrix_import", "refused", FOUND, "T", crlf("x,V,W", "A,1,", "B,x,2", "C,1e39,3"))
seed("matrix_import", "wide", b"\x03\x00", "Wide",
     "\r\n".join("\t".join(["O%d" % i] + [str((i * 7 + j * 3) % 11 - 4.5) for j in range(20)])
                 if i else "\t".join(["x"] + ["V%d" % j for j in range(20)])
                 for i in range(12)).encode("latin-1") + b"\r\n")

seed("data_set_import", "years", FOUND,
     crlf("year,volume", "1871,1120", "1872,1160", "1873,963", "1874,1210", "1875,1160"))
seed("data_set_import", "semicolon_missing", SEMICOLON_COMMA,
     b"NAME;SIZE;W\nA;1,5;NA\nB;;3\nC;x;-\n\n")
seed("data_set_import", "mixed_cells", FOUND,
     crlf("a,\"b, c\",d", "+5,1/2,-", ".,12 kg,1e-50", "1E+19,\"1,5\",-0", "x,?,3e-40"))
seed("data_set_import", "long_heading", b"\x01\x01",
     crlf('"' + "h," * 127 + 'h",' + "g" * 255, "1,2", "3,4"))
seed("data_set_import", "refused", FOUND, crlf("a,b", "1e39,1", "1,2,3"))

# The export file: its bytes; then for permap's writer the counts (two bytes)
# and the title and names one a line; then the values' raw bits.
CARS_EXPORT = crlf("Cars, 1990", " 2             2 ", "Golf, GTI", " FIESTA", "PRICE",
                   '"COMFORT"', " 8.2 ", " 6 ", " 6.1 ", "-6.8E-05 ")
seed("export_file", "cars", CARS_EXPORT,
     b"\x02\x02" + "\n".join(["Cars, 1990", "Golf, GTI", ' "B"', "PRICE, EUR", ""]).encode(),
     bytes.fromhex("0000803f ffff7f7f 01000000 000000c0"))
seed("export_file", "short", crlf("T", " 2             1 ", "A"), b"", b"")
seed("export_file", "end_mark", crlf("T", " 1             1 ", "A", "V") + b"\x1a 5 \r\n", b"", b"")
seed("export_file", "counts", crlf("T", "51 1"), b"\x32\x14", b"")
