// The numeric text form every file writer and status field uses for numbers.
#pragma once

#include <string>

namespace vantro {

// A blank for a value of zero or more, or "-" for a negative one; the value as a single-precision
// number with at most 7 significant digits, trailing zeros and a trailing point dropped and no 0
// before the point of a value below 1 in magnitude; then one blank.  So 0 -> " 0 ", -1 -> "-1 ",
// 0.5 -> " .5 ", -0.25 -> "-.25 ", 750 -> " 750 ".  A value that needs more than 7 digits before
// or after the point is written with an exponent (" 1.5E+09 ", " 2E-08 "), as readers accept.
std::string NumText(double value);

}  // namespace vantro
