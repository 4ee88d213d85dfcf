/*
 * Decides whether a text is a decimal number, converts it, writes numbers back as text and rounds
 * them. ParseNumber checks the shape with NumberSpan first and only then hands the trimmed span to
 * strtod, so forms that strtod accepts but the shape rules reject, such as hexadecimal, "inf" or
 * "nan", never get through. WholeNumber chains ParseNumber, RoundHalfEven and a 32-bit range
 * check, and raises VarnError when any step fails.
 */
#include "textio/NumericText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The span of the number inside Text, blanks around it excluded, when the whole text has
// the form of a decimal number.
bool NumberSpan(const std::string& text, std::size_t& first, std::size_t& last) {
  first = 0;
  last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::size_t i = first;
  if (i < last && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < last && IsDigit(text[i])) ++i, ++digits;
  if (i < last && text[i] == '.') {
    ++i;
    while (i < last && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass, but "." or "+" alone
  // fail.
  if (digits == 0) return false;
  if (i < last && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < last && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < last && IsDigit(text[i])) ++i, ++exponentDigits;
    // An E must be followed by at least one digit, so "1e" and "1e+" fail.
    if (exponentDigits == 0) return false;
  }
  return i == last;
}

}  // namespace

bool IsNumeric(const std::string& text) { return ParseNumber(text).has_value(); }

std::optional<double> ParseNumber(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (!NumberSpan(text, first, last)) return std::nullopt;
  const std::string span = text.substr(first, last - first);
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(span.c_str(), &end);
  // An overflowing text such as "1e999" gives an infinite value here, so it is rejected as not a
  // number.
  if (end != span.c_str() + span.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string NumberToText(double value) {
  if (std::isnan(value)) return "0";
  if (value == 0) return "0";  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  // Very large and very small numbers keep their exponent, written with a capital E.
  const auto e = text.find('e');
  if (e != std::string::npos) text[e] = 'E';
  return text;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  // Exactly halfway: 2.5 has floor 2, which is even, so it gives 2; 3.5 has odd floor 3, so it
  // gives 4; -2.5 has floor -3, where fmod gives -1, so it gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

long long WholeNumber(const std::string& word, const std::string& context) {
  const auto value = ParseNumber(word);
  if (!value) {
    throw VarnError(ErrorNumber::NotANumber, "VarnEditor",
                    context + ": \"" + Excerpt(word) + "\" is not a whole number");
  }
  const double rounded = RoundHalfEven(*value);
  // The bounds are those of a 32-bit int and are checked after rounding, so "2147483647.4" passes,
  // but "2147483647.5" rounds to 2147483648 and fails.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) {
    throw VarnError(ErrorNumber::NotANumber, "VarnEditor",
                    context + ": \"" + Excerpt(word) + "\" is out of range");
  }
  return static_cast<long long>(rounded);
}

}  // namespace varn
