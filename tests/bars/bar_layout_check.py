"""Reads the button bar layout that the Wine run wrote with SaveIni, field by field."""
import configparser
import sys

ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
with open(sys.argv[1], encoding="latin-1") as f:
    ini.read_file(f)
assert ini["ButtonBar"]["1"] == "Main,1", ini["ButtonBar"]["1"]
buttons = ini["ButtonBar.Main"]
assert list(buttons) == ["Button1", "Button2"], list(buttons)
first = buttons["Button1"].split(",")
assert first == ["BTN_NORMAL", "", "", "", "Open a file  now", "Open()", "T", "F", "Open", "F"], first
second = buttons["Button2"].split(",")
assert second == ["", "", "", "", "", "", "F", "F", "", "T"], second
print("bar layout read back: 2 buttons, 10 fields each")
