#include "toolkit/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/failure.h"

namespace toolkit {
namespace {

constexpr int kSignificantDigits = 7;

// A non-negative decimal: digits[0] has the power of ten `exp10`, the rest
// follow downwards. No leading or trailing zeros; zero has no digits.
struct Decimal {
  std::string digits;
  int exp10 = 0;

  bool zero() const { return digits.empty(); }
  char digit_at(int power) const {
    const int i = exp10 - power;
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
  }
  int lowest_power() const { return exp10 - static_cast<int>(digits.size()) + 1; }
};

void strip_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp10 = 0;
}

// The shortest decimal that reads back as |v|: rounding starts from what the
// user would see typed, so 2.675f rounds to 2.68 although it lies below.
Decimal shortest(float v) {
  Decimal d;
  if (v == 0) return d;
  char buf[32];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const std::string_view text(buf, res.ptr - buf);
  const auto e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  const auto exp_text = text.substr(e + 1);
  std::from_chars(exp_text.data() + (exp_text[0] == '+' ? 1 : 0), exp_text.data() + exp_text.size(),
                  exponent);
  d.exp10 = exponent;
  strip_trailing_zeros(d);
  return d;
}

// Keeps the digits of power `lowest` and up, rounding half away from zero.
void round_at(Decimal& d, int lowest) {
  if (d.zero() || d.lowest_power() >= lowest) return;
  const int keep = d.exp10 - lowest + 1;
  if (keep < 0) {
    d = {};
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp10;
    }
  }
  strip_trailing_zeros(d);
}

// Digits of powers from..to, downwards. Callers round to at most 7
// significant digits first, so the positions past them come out as zeros.
std::string digits_between(const Decimal& d, int from, int to) {
  std::string out;
  for (int p = from; p >= to; --p) out += d.digit_at(p);
  return out;
}

std::string pad_left(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

struct Mask {
  int positions = 0;  // '#' before the point (or all of them without one)
  bool point = false;
  int decimals = 0;
  int exponent_digits = 0;  // 0 for a fixed mask
  std::size_t width = 0;
};

Mask parse_mask(std::string_view text) {
  Mask m;
  std::size_t i = 0;
  while (i < text.size() && text[i] == '#') ++m.positions, ++i;
  if (i < text.size() && text[i] == '.') {
    m.point = true;
    ++i;
    while (i < text.size() && text[i] == '#') ++m.decimals, ++i;
  }
  const std::size_t carets = text.size() - i;
  if (text.substr(i).find_first_not_of('^') != std::string_view::npos ||
      (carets != 0 && carets != 4 && carets != 5) || m.positions + m.decimals == 0)
    throw std::invalid_argument("not a number mask: " + std::string(text));
  m.exponent_digits = carets == 0 ? 0 : static_cast<int>(carets) - 2;
  m.width = text.size();
  return m;
}

std::string fixed_mask(const Mask& m, float v) {
  const bool negative = v < 0;  // before rounding: -0.0004 keeps its sign
  Decimal d = shortest(v);
  round_at(d, std::max(-m.decimals, d.exp10 - kSignificantDigits + 1));
  std::string integer = d.zero() || d.exp10 < 0 ? "" : digits_between(d, d.exp10, 0);
  // Without decimals a zero integer part is the only digit there is.
  if (integer.empty() && m.decimals == 0) integer = "0";
  const int needed = (negative ? 1 : 0) + static_cast<int>(integer.size());
  const bool fits = needed <= m.positions;
  if (fits && integer.empty() && needed < m.positions) integer = "0";
  std::string body = (negative ? "-" : "") + integer;
  if (m.point) body += "." + digits_between(d, -1, -m.decimals);
  if (!fits) return "%" + body;
  return pad_left(std::move(body), m.width);
}

std::string exponent_mask(const Mask& m, float v) {
  const bool negative = v < 0;
  // The sign takes a position before the point; at least one digit is kept.
  int integer_digits = m.positions - (negative ? 1 : 0);
  bool fits = true;
  if (integer_digits < 0 || integer_digits + m.decimals == 0) {
    integer_digits = m.decimals == 0 ? 1 : 0;
    fits = false;
  }
  const int wanted = integer_digits + m.decimals;
  Decimal d = shortest(v);
  round_at(d, d.exp10 - std::min(wanted, kSignificantDigits) + 1);
  const int exponent = d.zero() ? 0 : d.exp10 - integer_digits + 1;
  const int top = d.exp10;
  std::string body = negative ? "-" : "";
  if (integer_digits > 0) body += digits_between(d, top, top - integer_digits + 1);
  if (m.point) body += "." + digits_between(d, top - integer_digits, top - wanted + 1);
  std::string exp_digits = std::to_string(std::abs(exponent));
  if (exp_digits.size() < static_cast<std::size_t>(m.exponent_digits))
    exp_digits.insert(0, m.exponent_digits - exp_digits.size(), '0');
  body += std::string("E") + (exponent < 0 ? '-' : '+') + exp_digits;
  if (!fits) return "%" + body;
  return pad_left(std::move(body), m.width);
}

// Never produced by checked arithmetic; written so that a slip shows.
std::string non_finite(float v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Inf" : "Inf";
}

// The power of ten of the first significant digit of `clean` (digits, a
// point, an exponent "e-12"): 2 for 123, -3 for 0.00123, the exponent
// added. For a text beyond the double range, which side it is on: the digits
// before the point count as much as the exponent ("1000...0E-1" with 400
// zeros is large). The lowest value for a text of zeros only.
long long leading_power(std::string_view clean) {
  constexpr long long kFar = 1'000'000'000'000'000LL;  // past every range
  const size_t e = clean.find('e');
  const std::string_view mantissa = clean.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    size_t k = e + 1;
    const bool negative = k < clean.size() && clean[k] == '-';
    if (k < clean.size() && (clean[k] == '-' || clean[k] == '+')) ++k;
    for (; k < clean.size(); ++k) exponent = std::min(kFar, exponent * 10 + (clean[k] - '0'));
    if (negative) exponent = -exponent;
  }
  const size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  long long power = 0;
  if (const size_t first = whole.find_first_not_of('0'); first != std::string_view::npos) {
    power = static_cast<long long>(whole.size() - first) - 1;
  } else if (const size_t digit = fraction.find_first_not_of('0');
             digit != std::string_view::npos) {
    power = -static_cast<long long>(digit) - 1;
  } else {
    return std::numeric_limits<long long>::min();
  }
  return std::clamp(power, -kFar, kFar) + exponent;
}

}  // namespace

std::string standard_number_text(float v) {
  if (!std::isfinite(v)) return (v < 0 ? "" : " ") + non_finite(v) + " ";
  const std::string sign = v < 0 ? "-" : " ";
  // Whole numbers below the exponent form are their digits: the quick way
  // for counters written once per record.
  if (std::fabs(v) < 1E+07f && v == std::trunc(v))
    return sign + std::to_string(static_cast<long>(std::fabs(v))) + " ";
  Decimal d = shortest(v);
  if (d.zero()) return " 0 ";
  round_at(d, d.exp10 - kSignificantDigits + 1);
  const int places = std::max(0, -d.lowest_power());
  std::string body;
  if (d.exp10 >= kSignificantDigits || places > kSignificantDigits) {
    body = d.digits.substr(0, 1);
    if (d.digits.size() > 1) body += "." + d.digits.substr(1);
    std::string exp_digits = std::to_string(std::abs(d.exp10));
    if (exp_digits.size() < 2) exp_digits.insert(0, 1, '0');
    body += std::string("E") + (d.exp10 < 0 ? '-' : '+') + exp_digits;
  } else {
    if (d.exp10 >= 0) body = digits_between(d, d.exp10, 0);
    if (places > 0) body += "." + digits_between(d, -1, -places);
  }
  return sign + body + " ";
}

std::string format_mask(std::string_view mask, float v) {
  const Mask m = parse_mask(mask);
  if (!std::isfinite(v)) return "%" + non_finite(v);
  return m.exponent_digits == 0 ? fixed_mask(m, v) : exponent_mask(m, v);
}

std::string_view choose_mask(float v) {
  if (v == 0) return "#####.###";
  const float a = std::fabs(v);
  if (a > 9999 || a < 0.001f) return "#.##^^^^^";
  return "#####.###";
}

std::string masked_value(float v) {
  return format_mask(choose_mask(v), v);
}

float parse_number(std::string_view text, std::source_location where) {
  return parse_number(text, "a single-precision number", where);
}

float parse_number(std::string_view text, std::string_view purpose, std::source_location where) {
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  while (at(i) == ' ') ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';

  // A clean copy for from_chars, which knows neither '+' nor 'D'.
  std::string clean = "0";
  bool any_digit = false;
  bool point = false;
  for (;; ++i) {
    const char c = at(i);
    if (is_digit(c)) {
      clean += c;
      any_digit = true;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return 0;
  const char e = at(i);
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    std::size_t k = i + 1;
    std::string exponent = "e";
    if (at(k) == '+' || at(k) == '-') exponent += text[k++];
    if (is_digit(at(k))) {
      while (is_digit(at(k))) exponent += text[k++];
      clean += exponent;
    }
  }

  float value = 0;
  const auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Out of range either way; only the large side is a failure.
    double wide = 0;
    const auto wres = std::from_chars(clean.data(), clean.data() + clean.size(), wide);
    const bool large = wres.ec == std::errc::result_out_of_range ? leading_power(clean) >= 0
                                                                 : std::fabs(wide) >= 1;
    if (!large) return 0;
    // Seven digits round the largest single up past it (3.4028235E+38 is
    // written 3.402824E+38); that text is still the largest single.
    constexpr double kLargestWritten = 3.402824e38;
    if (wres.ec == std::errc{} && std::fabs(wide) <= kLargestWritten) {
      const float largest = std::numeric_limits<float>::max();
      return negative ? -largest : largest;
    }
    std::string shown(text.substr(text.find_first_not_of(' ')));
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\r' || shown.back() == '\n'))
      shown.pop_back();
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    throw platform::Failure(platform::kOverflow, where,
                            "value " + shown + " is too large for " + std::string(purpose));
  }
  return negative ? -value : value;
}

}  // namespace toolkit
