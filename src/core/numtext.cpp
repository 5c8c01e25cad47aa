// The numeric text form of numbers.
#include "core/numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantro {

namespace {

constexpr int kDigits = 7;  // significant digits of a single-precision number

// The exponent part of the exponent form: "E+07", "E-12".
std::string ExponentText(int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(0, "0");
  return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

}  // namespace

std::string NumText(double value) {
  const float f = static_cast<float>(value);
  if (std::isnan(f)) return " NaN ";
  if (std::isinf(f)) return f < 0 ? "-Inf " : " Inf ";
  if (f == 0) return " 0 ";  // also -0

  // Round to 7 significant digits: "d.dddddde+XX".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, std::fabs(static_cast<double>(f)));
  std::string digits;
  const char* c = buf;
  for (; *c && *c != 'e'; ++c) {
    if (*c != '.') digits += *c;
  }
  const int exponent = std::atoi(c + 1);  // value = d.ddd x 10^exponent
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string body;
  if (exponent >= kDigits || (exponent < 0 && -exponent - 1 + n > kDigits)) {
    body = digits.substr(0, 1);
    if (n > 1) body += "." + digits.substr(1);
    body += ExponentText(exponent);
  } else if (exponent < 0) {
    body = "." + std::string(-exponent - 1, '0') + digits;
  } else if (n <= exponent + 1) {
    body = digits + std::string(exponent + 1 - n, '0');
  } else {
    body = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return (f < 0 ? "-" : " ") + body + " ";
}

}  // namespace vantro
