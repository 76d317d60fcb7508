#include "text/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace rizazovoz {
namespace {

// The exact decimal value of a finite, non-negative double: digits[0] is its first significant
// digit (no digits for zero) and `exponent` the power of ten of that digit.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// The formats keep at most 18 significant digits, so rounding looks at the first 19 at most.
constexpr int kDigitsUsed = 19;

// Every double is a finite binary fraction, so its decimal expansion ends: at most 767
// significant digits. Asked for more than that, the C library prints the binary value exactly,
// without rounding anything itself; the rounding below then works on the true value.
ExactDecimal allDigits(double magnitude) {
  constexpr int kFractionDigits = 770;
  char text[kFractionDigits + 16];
  std::snprintf(text, sizeof text, "%.*e", kFractionDigits, magnitude);  // "d.ddd...e±xx"
  ExactDecimal exact;
  exact.digits.reserve(kFractionDigits + 1);
  exact.digits.push_back(text[0]);
  exact.digits.append(text + 2, kFractionDigits);
  exact.exponent = std::atoi(text + 2 + kFractionDigits + 1);
  return exact;
}

// Whether a double's decimal expansion ends within `significant` digits: m × 2^-k (m odd)
// is m × 5^k × 10^-k, whose digits are those of m × 5^k.
bool ExpansionFits(double magnitude, int significant) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction × 2^exponent
  auto odd = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int power = exponent - 53;
  const int zeros = std::countr_zero(odd);
  odd >>= zeros;
  power += zeros;
  if (power >= 0) return false;  // a whole number too large for the quick ways
  constexpr double kLog10Of5 = 0.69897000433601880479;
  return std::log10(static_cast<double>(odd)) + -power * kLog10Of5 < significant - 1;
}

// Printing all of them is slow, and the formats run for every cell of every sample. A whole
// number's digits are its own. Otherwise 40 decimals printed (rounded at the last) are all
// exact when the expansion is that short (every float is), and exact in their first 20
// whenever a later one is not zero: a carry from the rounding would have left zeros all the
// way. Only the rest print every digit.
ExactDecimal exactDecimal(double magnitude) {
  if (magnitude == 0.0) return {};
  ExactDecimal exact;
  if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
    char text[24];
    const auto end =
        std::to_chars(text, text + sizeof text, static_cast<unsigned long long>(magnitude)).ptr;
    exact.digits.assign(text, end);
    exact.exponent = static_cast<int>(exact.digits.size()) - 1;
    exact.digits.resize(kDigitsUsed + 1, '0');  // rounding reads every digit it keeps
    return exact;
  }
  constexpr int kFractionDigits = 40;
  char text[kFractionDigits + 16];
  std::snprintf(text, sizeof text, "%.*e", kFractionDigits, magnitude);
  const char* fraction = text + 2;
  const bool leadingExact = ExpansionFits(magnitude, kFractionDigits + 1) ||
                            std::any_of(fraction + kDigitsUsed, fraction + kFractionDigits,
                                        [](char digit) { return digit != '0'; });
  if (!leadingExact) return allDigits(magnitude);
  exact.digits.push_back(text[0]);
  exact.digits.append(fraction, kDigitsUsed);
  exact.exponent = std::atoi(fraction + kFractionDigits + 1);
  return exact;
}

// A rounded value: `digits` × 10^-scale, with no leading zeros; no digits means zero.
struct RoundedDecimal {
  std::string digits;
  int scale = 0;
};

// Rounds to `decimals` places after the point (negative: to tens, hundreds, ...), halves away
// from zero. The digits are exact, so "the rest is at least half" is "the next digit is >= 5".
RoundedDecimal roundHalfAway(const ExactDecimal& exact, int decimals) {
  RoundedDecimal rounded{{}, decimals};
  const int kept = exact.exponent + 1 + decimals;  // digits from the first one down to 10^-decimals
  if (exact.digits.empty() || kept < 0) return rounded;
  rounded.digits = exact.digits.substr(0, static_cast<std::size_t>(kept));
  const bool roundUp =
      static_cast<std::size_t>(kept) < exact.digits.size() && exact.digits[kept] >= '5';
  if (!roundUp) return rounded;
  int i = kept - 1;
  for (; i >= 0 && rounded.digits[i] == '9'; --i) rounded.digits[i] = '0';
  if (i >= 0) {
    ++rounded.digits[i];
  } else {
    rounded.digits.insert(rounded.digits.begin(), '1');  // 99.96 -> 100.0: one digit more
  }
  return rounded;
}

}  // namespace

std::string formatInteger(long long value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string formatFixed(double value, int precision, int digits, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const int significant = std::clamp(precision, 2, 18);
  const int decimals = std::clamp(digits, 0, 18);

  const ExactDecimal exact = exactDecimal(std::fabs(value));
  // At most `significant` digits and at most `decimals` decimals: the stricter place wins.
  RoundedDecimal rounded =
      roundHalfAway(exact, std::min(decimals, significant - exact.exponent - 1));

  std::string text;
  if (rounded.digits.empty()) {  // rounds to zero: "0.00", never "-0.00"
    text = "0";
    if (decimals > 0) text.append(1, decimalSeparator).append(decimals, '0');
    return text;
  }
  if (std::signbit(value)) text = "-";

  const int integerDigits = static_cast<int>(rounded.digits.size()) - rounded.scale;
  if (integerDigits > significant) {
    text += rounded.digits[0];
    std::string rest = rounded.digits.substr(1);
    rest.erase(rest.find_last_not_of('0') + 1);
    if (!rest.empty()) text.append(1, decimalSeparator).append(rest);
    return text + "E" + formatInteger(integerDigits - 1);
  }

  std::string& number = rounded.digits;
  if (rounded.scale < 0) {  // rounded to tens or coarser: write the zeros out
    number.append(static_cast<std::size_t>(-rounded.scale), '0');
    rounded.scale = 0;
  }
  const auto scale = static_cast<std::size_t>(rounded.scale);
  if (number.size() <= scale) number.insert(0, scale + 1 - number.size(), '0');  // "0.0x"
  text.append(number, 0, number.size() - scale);
  if (decimals > 0) {
    text.append(1, decimalSeparator).append(number, number.size() - scale, scale);
    text.append(static_cast<std::size_t>(decimals) - scale, '0');
  }
  return text;
}

}  // namespace rizazovoz
