#pragma once

#include <optional>
#include <string>

namespace varn {

// The shared rules for numbers held as text.

// True when the whole text reads as a decimal number: optional blanks around it, an
// optional sign, digits with an optional decimal point, an optional exponent. An empty
// text is not numeric.
bool IsNumeric(const std::string& text);

// The value of a numeric text, or nothing.
std::optional<double> ParseNumber(const std::string& text);

// A number as text: at most 15 significant digits, whole numbers without a decimal point.
std::string NumberToText(double value);

// Nearest integer; exactly halfway goes to the even neighbour.
double RoundHalfEven(double value);

// A word that must be a whole number (a format, a count): numeric text rounded half to
// even. Raises NotANumber naming Context when the word is not numeric or out of range.
long long WholeNumber(const std::string& word, const std::string& context);

}  // namespace varn
