"""Python's configparser against the INI files of the settings tests.

write FILE: writes the entries that the Wine run reads through TIni.
check FILE: reads the file that the Wine run wrote through TIni and checks its entries.
"""
import configparser
import sys

# What each side writes; the C++ tests hold the same values.
PYTHON_WRITTEN = {
    "Window": {"Top": "120", "Title": "Sales = 2026", "Shown": ".T."},
    "Recent": {"File1": r"C:\data\one.dbf", "Count": "-3"},
}
TINI_WRITTEN = {
    "Main": {"Left": "42", "Name": "Corvane", "Since": "12/25/26", "Ready": ".T.", "Ratio": "1.5"},
    "Empty": {"Nothing": ""},
}


def parser():
    p = configparser.RawConfigParser(delimiters=("=",), interpolation=None)
    p.optionxform = str  # keep the names' letter case
    return p


def main(mode, path):
    if mode == "write":
        p = parser()
        p.read_dict(PYTHON_WRITTEN)
        with open(path, "w", newline="\r\n") as f:
            p.write(f)
        return 0
    p = parser()
    with open(path, encoding="latin-1") as f:
        p.read_file(f)
    got = {s: dict(p.items(s)) for s in p.sections()}
    if got != TINI_WRITTEN:
        print("read", got, "expected", TINI_WRITTEN)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
