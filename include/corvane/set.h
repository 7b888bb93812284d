// Switch numbers of SET(nSwitch [, xValue]), as the run time numbers them.
#pragma once

namespace cz {

// Each constant is the nSwitch argument that picks one setting in SET(). The numbers are plain
// ints compiled into the callers, so changing a value or using it twice would make a call reach
// another setting. This first block runs from 1 to 47 without holes.
inline constexpr int _SET_EXACT = 1;
// A logical that works together with _SET_DECIMALS: while it is on, STR without a width shows that
// count of decimals instead of the number's own, so with the default of 2, the number 1.5 shows as
// 1.50.
inline constexpr int _SET_FIXED = 2;
inline constexpr int _SET_DECIMALS = 3;
// SET CENTURY has no number here because its state is the "yyyy" or "yy" inside this format text.
inline constexpr int _SET_DATEFORMAT = 4;
// The first year of a 100-year window for two-digit years: with 1950, "50" reads as 1950 and "49"
// as 2049.
inline constexpr int _SET_EPOCH = 5;
inline constexpr int _SET_PATH = 6;
inline constexpr int _SET_DEFAULT = 7;
inline constexpr int _SET_EXCLUSIVE = 8;
inline constexpr int _SET_SOFTSEEK = 9;
inline constexpr int _SET_UNIQUE = 10;
inline constexpr int _SET_DELETED = 11;
inline constexpr int _SET_CANCEL = 12;
inline constexpr int _SET_DEBUG = 13;
inline constexpr int _SET_TYPEAHEAD = 14;
inline constexpr int _SET_COLOR = 15;
inline constexpr int _SET_CURSOR = 16;
inline constexpr int _SET_CONSOLE = 17;
inline constexpr int _SET_ALTERNATE = 18;
inline constexpr int _SET_ALTFILE = 19;
inline constexpr int _SET_DEVICE = 20;
inline constexpr int _SET_EXTRA = 21;
inline constexpr int _SET_EXTRAFILE = 22;
inline constexpr int _SET_PRINTER = 23;
inline constexpr int _SET_PRINTFILE = 24;
inline constexpr int _SET_MARGIN = 25;
inline constexpr int _SET_BELL = 26;
inline constexpr int _SET_CONFIRM = 27;
inline constexpr int _SET_ESCAPE = 28;
inline constexpr int _SET_INSERT = 29;
inline constexpr int _SET_EXIT = 30;
inline constexpr int _SET_INTENSITY = 31;
inline constexpr int _SET_SCOREBOARD = 32;
inline constexpr int _SET_DELIMITERS = 33;
inline constexpr int _SET_DELIMCHARS = 34;
inline constexpr int _SET_WRAP = 35;
inline constexpr int _SET_MESSAGE = 36;
inline constexpr int _SET_MCENTER = 37;
inline constexpr int _SET_SCROLLBREAK = 38;
inline constexpr int _SET_EVENTMASK = 39;
inline constexpr int _SET_VIDEOMODE = 40;
inline constexpr int _SET_MBLOCKSIZE = 41;
inline constexpr int _SET_MFILEEXT = 42;
inline constexpr int _SET_STRICTREAD = 43;
inline constexpr int _SET_OPTIMIZE = 44;
inline constexpr int _SET_AUTOPEN = 45;
inline constexpr int _SET_AUTORDER = 46;
inline constexpr int _SET_AUTOSHARE = 47;

// Numbering jumps from 47 to 100 and then runs on to 117, so a table indexed directly by switch
// number has to allow for the unused 48 to 99.
inline constexpr int _SET_LANGUAGE = 100;
inline constexpr int _SET_IDLEREPEAT = 101;
inline constexpr int _SET_FILECASE = 102;
inline constexpr int _SET_DIRCASE = 103;
inline constexpr int _SET_DIRSEPARATOR = 104;
inline constexpr int _SET_EOF = 105;
inline constexpr int _SET_HARDCOMMIT = 106;
inline constexpr int _SET_FORCEOPT = 107;
inline constexpr int _SET_DBFLOCKSCHEME = 108;
inline constexpr int _SET_DEFEXTENSIONS = 109;
inline constexpr int _SET_EOL = 110;
inline constexpr int _SET_TRIMFILENAME = 111;
inline constexpr int _SET_HBOUTLOG = 112;
inline constexpr int _SET_HBOUTLOGINFO = 113;
inline constexpr int _SET_CODEPAGE = 114;
inline constexpr int _SET_OSCODEPAGE = 115;
inline constexpr int _SET_TIMEFORMAT = 116;
inline constexpr int _SET_DBCODEPAGE = 117;

}  // namespace cz
