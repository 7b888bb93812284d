// Pictures, as TRANSFORM and the Get class read them: "@<functions> <template>".
//
// The function part is "@" and letters up to the first blank or tab (or the
// end of the picture): ! upper case, R literals inserted, Z zero (and any
// text, date or logical) as blanks, E European (swap point and comma; dates
// day first), X " DB" after negatives, C " CR" after positives, B
// left-justified (texts and numbers), ( and ) negatives in parentheses, L
// and 0 numbers padded with zeros, K clear on the first key (Get), D dates
// in SET DATE FORMAT (texts and numbers take its template too), S<n> display
// width.  The rest is the template: for texts A N X 9 # copy a character, !
// copies it upper-cased, L and Y show logicals; for numbers 9 # $ * are
// digit places, the first "." the decimal point and "," a thousands
// separator; any other character is a literal.
#pragma once

#include <string>
#include <string_view>

#include "corvane/item.h"

namespace cz {

struct Picture {
  std::string functions;  // the function letters, upper-cased ("RE" of "@re 99")
  std::string mask;       // the template
  int width = 0;          // n of @S<n>; 0 without it

  bool has(char function) const;  // has('R'), has('!'), ... (either case)
};

Picture parsePicture(std::string_view picture);

// Template characters that take a character of a text or a logical.
bool isTextPlace(char c);
// Template characters that take a digit of a number.
bool isDigitPlace(char c);

// The date format a picture shows dates in: SET DATE FORMAT, or under @E
// the day, month and year in that order between its delimiters.
std::string dateFormatOf(const Picture& picture);

// The template of a number shown with `width` places and `decimals`
// decimals ("9999999.99" for 10 and 2).
std::string numericMask(int width, int decimals);

// The template a value is shown through: a date's format for a date, else
// the picture's own; without one, a number's STR layout or the date template
// that @D gives a text or a number (and @E a text); "" when there is none.
std::string templateOf(const Item& value, const Picture& picture);

// TRANSFORM for texts, numbers, dates and logicals; any other value
// answers the empty text (the TRANSFORM function raises its argument error).
std::string transform(const Item& value, const Picture& picture);
std::string transform(const Item& value, std::string_view picture);

}  // namespace cz
