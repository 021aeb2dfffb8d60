// SPDX-License-Identifier: GPL-3.0-or-later
// The equation reader: a tokenizer that decodes UTF-8 and reads numbers as
// exact fractions (with the one decimal number reader, decimal_number.h,
// which the command line's region numbers go through too), and a
// recursive-descent parser that multiplies out every
// part of the equation as soon as it is read, as a polynomial in x and y with
// rational coefficients (FLINT's fmpq_mpoly). The parser is our own so that
// every refusal can name its position and so that a sign after an operator
// binds as people read it (2*-3+1 is -5). Since both factors of a product or
// the base of a power are known exactly before it is computed, its degree and
// the size of its numbers are bounded first: whatever the text, each
// character costs a bounded amount of time and memory.
#include "plotter/analysis/equation_parser.h"

#include <flint/fmpq.h>
#include <flint/fmpq_mpoly.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/analysis/decimal_number.h"
#include "plotter/analysis/exact_fraction.h"
#include "plotter/analysis/plane_polynomial.h"

namespace velmora::plotter {

namespace {

// Cut ends a text that is longer than kLongestEquation, in place of End.
enum class Kind { Number, X, Y, Plus, Minus, Times, Divide, Power, Open, Close, Equals, End, Cut };

struct Token {
  Kind kind;
  std::size_t position;  // 1-based, in characters
  std::string text;      // the digits of a number, as typed
  Fraction value = {};   // a number's value
};

// One decoded character and its 1-based position.
struct Char {
  char32_t code;
  std::size_t position;
};

// The exponent after '^' has at most two digits.
constexpr int kLargestExponent = 99;
// The degree of the equation, multiplied out.
constexpr int kHighestDegree = 3;
// The degree a part may reach before its terms cancel, as in (x+1)^4 - x^4:
// a product of two such parts multiplies at most 28 by 28 terms.
constexpr long kHighestPartDegree = 12;
// Every numerator and denominator of a part, written over the part's common
// denominator, stays below 2^kLargestBits (4,933 digits at most).
constexpr long kLargestBits = 16384;
// Brackets inside one another; each level costs a few stack frames.
constexpr int kDeepestNesting = 200;
// The digits of a number before its exponent.
constexpr std::size_t kLongestNumber = 1000;
// The characters of an equation: with the bounds above, reading the longest
// one takes a fraction of a second.
constexpr std::size_t kLongestEquation = 10000;

[[nodiscard]] bool Fail(std::size_t position, const std::string& message, EquationError& error) {
  error.position = position;
  error.message = message;
  return false;
}

// Decodes UTF-8, up to one character beyond kLongestEquation; false at the
// first byte that does not start a valid character.
[[nodiscard]] bool Decode(const std::string& text, std::vector<Char>& chars, EquationError& error) {
  std::size_t i = 0;
  while (i < text.size() && chars.size() <= kLongestEquation) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t position = chars.size() + 1;
    int length = 0;
    char32_t code = 0;
    if (byte < 0x80) {
      length = 1;
      code = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07;
    } else {
      return Fail(position, "expected UTF-8 text", error);
    }
    if (i + length > text.size()) return Fail(position, "expected UTF-8 text", error);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return Fail(position, "expected UTF-8 text", error);
      code = code << 6 | (next & 0x3F);
    }
    chars.push_back({code, position});
    i += length;
  }
  return true;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Ascii(const std::vector<Char>& chars, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += static_cast<char>(chars[i].code);
  return text;
}

std::string Quoted(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

// A number at chars[i] (codes[i] on), read by the one decimal number reader.
[[nodiscard]] bool ReadNumber(const std::vector<Char>& chars, std::u32string_view codes,
                              std::size_t& i, std::vector<Token>& tokens, EquationError& error) {
  using velmora::plotter::DecimalScan;
  const std::size_t start = i;
  const DecimalScan scan = velmora::plotter::ScanDecimal(codes.substr(start));
  const std::size_t at = start + scan.fault_at;
  switch (scan.fault) {
    case DecimalScan::Fault::kNoDigits:
      return Fail(chars[start].position, "expected digits before or after '.'", error);
    case DecimalScan::Fault::kSecondPoint:
      return Fail(chars[at].position, "expected one '.' in a number", error);
    default:
      break;
  }
  if (scan.digits.size() > kLongestNumber) {
    return Fail(chars[start].position,
                "expected a number of at most " + std::to_string(kLongestNumber) + " digits",
                error);
  }
  switch (scan.fault) {
    case DecimalScan::Fault::kNoExponentDigits:
      return Fail(chars[at].position, "expected the digits of the exponent after 'e'", error);
    case DecimalScan::Fault::kLongExponent:
      return Fail(chars[at].position, "expected an exponent of at most three digits", error);
    case DecimalScan::Fault::kPointAfterExponent:
      return Fail(chars[at].position, "expected no '.' after the exponent of a number", error);
    default:
      break;
  }
  i = start + scan.length;
  tokens.push_back({Kind::Number, chars[start].position, Ascii(chars, start, i),
                    velmora::plotter::DecimalValue(scan)});
  return true;
}

// Splits the text into tokens; the superscripts 2 and 3 become '^' and the digit.
[[nodiscard]] bool Tokenize(const std::vector<Char>& chars, std::vector<Token>& tokens,
                            EquationError& error) {
  std::u32string codes;
  for (const Char& c : chars) codes += c.code;
  std::size_t i = 0;
  while (i < chars.size()) {
    const char32_t c = chars[i].code;
    const std::size_t position = chars[i].position;
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsDigit(c) || c == '.') {
      if (!ReadNumber(chars, codes, i, tokens, error)) return false;
    } else if (IsLetter(c)) {
      std::size_t j = i;
      while (j < chars.size() && IsLetter(chars[j].code)) ++j;
      const std::string name = Ascii(chars, i, j);
      if (name.find_first_not_of("xyXY") != std::string::npos) {
        return Fail(position, "expected x or y, not the name '" + name + "'", error);
      }
      for (std::size_t k = i; k < j; ++k) {
        const bool is_x = chars[k].code == 'x' || chars[k].code == 'X';
        tokens.push_back({is_x ? Kind::X : Kind::Y, chars[k].position, ""});
      }
      i = j;
    } else if (c == '*' && i + 1 < chars.size() && chars[i + 1].code == '*') {
      tokens.push_back({Kind::Power, position, ""});
      i += 2;
    } else if (c == 0xB2 || c == 0xB3) {
      tokens.push_back({Kind::Power, position, ""});
      tokens.push_back(
          {Kind::Number, position, c == 0xB2 ? "2" : "3", RationalOf(c == 0xB2 ? 2 : 3)});
      ++i;
    } else {
      Kind kind;
      switch (c) {
        case '+':
          kind = Kind::Plus;
          break;
        case '-':
        case 0x2212:
          kind = Kind::Minus;
          break;
        case '*':
        case 0xD7:
        case 0xB7:
        case 0x22C5:
          kind = Kind::Times;
          break;
        case '/':
          kind = Kind::Divide;
          break;
        case '^':
          kind = Kind::Power;
          break;
        case '(':
          kind = Kind::Open;
          break;
        case ')':
          kind = Kind::Close;
          break;
        case '=':
          kind = Kind::Equals;
          break;
        default:
          return Fail(position,
                      "expected a number, x, y, an operator or a bracket, not " + Quoted(c), error);
      }
      tokens.push_back({kind, position, ""});
      ++i;
    }
  }
  tokens.push_back({Kind::End, chars.size() + 1, ""});
  return true;
}

// The total degree of p; -1 for 0.
long Degree(const PlanePolynomial& p) {
  return fmpq_mpoly_total_degree_si(p.get(), PlaneVariables());
}

// The bits of p's largest numerator or denominator once its coefficients are
// written over their common denominator: FLINT keeps p as a rational content
// times a polynomial with whole coefficients.
long Bits(const PlanePolynomial& p) {
  const fmpq* content = p.get()->content;
  const long whole_bits = FLINT_ABS(fmpz_mpoly_max_bits(p.get()->zpoly));
  return std::max(static_cast<long>(fmpz_bits(fmpq_denref(content))),
                  static_cast<long>(fmpz_bits(fmpq_numref(content))) + whole_bits);
}

// The bits of the number of terms of p: a coefficient of a product is a sum
// of at most that many products of coefficients.
long TermBits(const PlanePolynomial& p) {
  return std::bit_width(static_cast<unsigned long>(fmpq_mpoly_length(p.get(), PlaneVariables())));
}

void SetNumber(PlanePolynomial& p, const Fraction& r) {
  fmpq_mpoly_set_fmpq(p.get(), r.p, PlaneVariables());
}

// The coefficient of x^i y^j of p.
Fraction CoefficientOf(const PlanePolynomial& p, int i, int j) {
  const ulong powers[2] = {static_cast<ulong>(i), static_cast<ulong>(j)};
  Fraction c;
  fmpq_mpoly_get_coeff_fmpq_ui(c.p, p.get(), powers, PlaneVariables());
  return c;
}

std::string TooHighMessage(const char* what, long degree) {
  return std::string("expected ") + what + " of degree at most " +
         std::to_string(kHighestPartDegree) +
         ", even before its terms cancel (this one has degree " + std::to_string(degree) + ")";
}

std::string TooLargeMessage(const char* what) {
  return std::string("expected ") + what + " whose numbers, multiplied out, stay below 2^" +
         std::to_string(kLargestBits);
}

struct Parser {
  const std::vector<Token>& tokens;
  EquationError& error;
  std::size_t next = 0;
  int depth = 0;
  // The position of the first term of either side, outside brackets, whose
  // degree is above 3: the one named when the equation's degree is.
  std::size_t first_high_term = 0;

  const Token& Peek() const { return tokens[next]; }
  // What was expected at the cut of a text that is too long is beside the
  // point: that it is too long is what the reader says there.
  [[nodiscard]] bool Fails(const std::string& message) {
    if (Peek().kind == Kind::Cut) {
      return Fail(Peek().position,
                  "expected at most " + std::to_string(kLongestEquation) + " characters", error);
    }
    return Fail(Peek().position, message, error);
  }
};

bool ParseSum(Parser& p, PlanePolynomial& value);

std::string ExpectedOperand(const Token& token) {
  const std::string what = "expected a number, x, y or '('";
  switch (token.kind) {
    case Kind::End:
      return what + " at the end";
    case Kind::Close:
      return what + " before ')'";
    case Kind::Equals:
      return what + " before '='";
    default:
      return what;
  }
}

// A number within the drawing range: 0, or a magnitude from 1e-300 to 1e300.
bool InDrawingRange(const Fraction& r) {
  if (Sign(r) == 0) return true;
  Fraction magnitude, large, small;
  fmpq_abs(magnitude.p, r.p);
  fmpz_set_ui(fmpq_numref(large.p), 10);
  fmpz_pow_ui(fmpq_numref(large.p), fmpq_numref(large.p), 300);
  fmpq_inv(small.p, large.p);
  return !Less(magnitude, small) && !Less(large, magnitude);
}

// primary: number | x | y | '(' sum ')'
bool ParsePrimary(Parser& p, PlanePolynomial& value) {
  const Token& token = p.Peek();
  switch (token.kind) {
    case Kind::Number: {
      const Fraction& r = token.value;
      if (!InDrawingRange(r)) {
        return p.Fails("expected a number from 1e-300 to 1e300 in magnitude, or 0");
      }
      SetNumber(value, r);
      ++p.next;
      return true;
    }
    case Kind::X:
    case Kind::Y:
      fmpq_mpoly_gen(value.get(), token.kind == Kind::X ? 0 : 1, PlaneVariables());
      ++p.next;
      return true;
    case Kind::Open: {
      if (p.depth == kDeepestNesting) {
        return p.Fails("expected at most " + std::to_string(kDeepestNesting) +
                       " brackets inside one another");
      }
      const std::size_t open_position = token.position;
      ++p.next;
      ++p.depth;
      if (!ParseSum(p, value)) return false;
      if (p.Peek().kind != Kind::Close) {
        return p.Fails("expected ')' to close the '(' at position " +
                       std::to_string(open_position));
      }
      --p.depth;
      ++p.next;
      return true;
    }
    default:
      return p.Fails(ExpectedOperand(token));
  }
}

// value^exponent, the '^' at `position`, once its degree and the size of its
// numbers are known to be within bounds. The numbers of a power of a
// polynomial with t terms and b bits have at most exponent * (b + bits of t)
// bits.
bool RaiseToPower(Parser& p, PlanePolynomial& value, int exponent, std::size_t position) {
  if (fmpq_mpoly_is_zero(value.get(), PlaneVariables())) {
    if (exponent == 0) {
      return Fail(position,
                  "expected a base that is not 0 before the exponent 0 (0^0 has no value)",
                  p.error);
    }
    return true;
  }
  const long degree = Degree(value) * exponent;
  if (degree > kHighestPartDegree)
    return Fail(position, TooHighMessage("a power", degree), p.error);
  if (exponent * (Bits(value) + TermBits(value)) > kLargestBits) {
    return Fail(position, TooLargeMessage("a power"), p.error);
  }
  fmpq_mpoly_pow_ui(value.get(), value.get(), static_cast<ulong>(exponent), PlaneVariables());
  return true;
}

// power: primary ['^' whole number]
bool ParsePower(Parser& p, PlanePolynomial& value) {
  if (!ParsePrimary(p, value)) return false;
  if (p.Peek().kind != Kind::Power) return true;
  const std::size_t position = p.Peek().position;
  ++p.next;
  const Token& exponent = p.Peek();
  if (exponent.kind != Kind::Number ||
      exponent.text.find_first_not_of("0123456789") != std::string::npos) {
    return p.Fails("expected a whole-number exponent after '^'");
  }
  if (exponent.text.size() > 2) {
    return p.Fails("expected an exponent of at most " + std::to_string(kLargestExponent));
  }
  if (!RaiseToPower(p, value, std::stoi(exponent.text), position)) return false;
  ++p.next;
  if (p.Peek().kind == Kind::Power) {
    return p.Fails("expected brackets around a power raised to a power, as in (x^2)^3");
  }
  return true;
}

// signed: ('+' | '-')* power, read in a loop so that no run of signs can
// exhaust the stack.
bool ParseSigned(Parser& p, PlanePolynomial& value) {
  bool negative = false;
  for (Kind kind = p.Peek().kind; kind == Kind::Plus || kind == Kind::Minus; kind = p.Peek().kind) {
    if (kind == Kind::Minus) negative = !negative;
    ++p.next;
  }
  if (!ParsePower(p, value)) return false;
  if (negative) fmpq_mpoly_neg(value.get(), value.get(), PlaneVariables());
  return true;
}

// value * factor, the operator at `position`, once the product's degree and
// the size of its numbers are known to be within bounds.
bool Multiply(Parser& p, PlanePolynomial& value, const PlanePolynomial& factor,
              std::size_t position) {
  if (!fmpq_mpoly_is_zero(value.get(), PlaneVariables()) &&
      !fmpq_mpoly_is_zero(factor.get(), PlaneVariables())) {
    const long degree = Degree(value) + Degree(factor);
    if (degree > kHighestPartDegree) {
      return Fail(position, TooHighMessage("a product", degree), p.error);
    }
    if (Bits(value) + Bits(factor) + std::min(TermBits(value), TermBits(factor)) > kLargestBits) {
      return Fail(position, TooLargeMessage("a product"), p.error);
    }
  }
  fmpq_mpoly_mul(value.get(), value.get(), factor.get(), PlaneVariables());
  return true;
}

// value / divisor, the '/' at `position`.
bool Divide(Parser& p, PlanePolynomial& value, const PlanePolynomial& divisor,
            std::size_t position) {
  if (!fmpq_mpoly_is_fmpq(divisor.get(), PlaneVariables())) {
    return Fail(position, "expected a divisor without x or y (the equation must be a polynomial)",
                p.error);
  }
  if (fmpq_mpoly_is_zero(divisor.get(), PlaneVariables())) {
    return Fail(position, "expected a divisor that is not 0", p.error);
  }
  Fraction constant;
  fmpq_mpoly_get_fmpq(constant.p, divisor.get(), PlaneVariables());
  fmpq_mpoly_scalar_div_fmpq(value.get(), value.get(), constant.p, PlaneVariables());
  if (Bits(value) > kLargestBits) return Fail(position, TooLargeMessage("a quotient"), p.error);
  return true;
}

// product: signed (('*' | '/') signed | operand without a sign)*, where an
// operand written right after another (3xy, 2(x+1)) multiplies it, unless it
// is a number.
bool ParseProduct(Parser& p, PlanePolynomial& value) {
  if (!ParseSigned(p, value)) return false;
  for (;;) {
    const Token& token = p.Peek();
    const std::size_t position = token.position;
    PlanePolynomial factor;
    if (token.kind == Kind::Times) {
      ++p.next;
      if (!ParseSigned(p, factor) || !Multiply(p, value, factor, position)) return false;
    } else if (token.kind == Kind::Divide) {
      ++p.next;
      if (!ParseSigned(p, factor) || !Divide(p, value, factor, position)) return false;
    } else if (token.kind == Kind::X || token.kind == Kind::Y || token.kind == Kind::Open) {
      if (!ParsePower(p, factor) || !Multiply(p, value, factor, position)) return false;
    } else if (token.kind == Kind::Number) {
      return p.Fails("expected an operator before the number (write x*2, or x^2 for a power)");
    } else {
      return true;
    }
  }
}

// value + term or value - term, the operator at `position`. The bits of a
// sum's numbers are at most those of its two parts together, plus one, so it
// is computed before it is measured.
bool Add(Parser& p, PlanePolynomial& value, const PlanePolynomial& term, bool subtract,
         std::size_t position, const char* what) {
  if (subtract) {
    fmpq_mpoly_sub(value.get(), value.get(), term.get(), PlaneVariables());
  } else {
    fmpq_mpoly_add(value.get(), value.get(), term.get(), PlaneVariables());
  }
  if (Bits(value) > kLargestBits) return Fail(position, TooLargeMessage(what), p.error);
  return true;
}

// Notes a term of either side outside brackets, at `position`.
void NoteTerm(Parser& p, const PlanePolynomial& term, std::size_t position) {
  if (p.depth == 0 && p.first_high_term == 0 && Degree(term) > kHighestDegree) {
    p.first_high_term = position;
  }
}

// sum: product (('+' | '-') product)*
bool ParseSum(Parser& p, PlanePolynomial& value) {
  std::size_t position = p.Peek().position;
  if (!ParseProduct(p, value)) return false;
  NoteTerm(p, value, position);
  for (;;) {
    const Token& sign = p.Peek();
    if (sign.kind != Kind::Plus && sign.kind != Kind::Minus) return true;
    const std::size_t sign_position = sign.position;
    const bool subtract = sign.kind == Kind::Minus;
    ++p.next;
    position = p.Peek().position;
    PlanePolynomial term;
    if (!ParseProduct(p, term)) return false;
    NoteTerm(p, term, position);
    if (!Add(p, value, term, subtract, sign_position, "a sum")) return false;
  }
}

std::string TermName(int i, int j) {
  std::string name;
  if (i > 0) name += i == 1 ? "x" : "x^" + std::to_string(i);
  if (j > 0) name += j == 1 ? "y" : "y^" + std::to_string(j);
  return name.empty() ? "the constant term" : "the coefficient of " + name;
}

[[nodiscard]] bool ParseTokens(const std::vector<Token>& tokens, ExactCubic& cubic,
                               EquationError& error) {
  Parser p{tokens, error};
  PlanePolynomial left, right;
  if (!ParseSum(p, left)) return false;
  const std::size_t equals_position = p.Peek().position;
  if (p.Peek().kind == Kind::Equals) {
    ++p.next;
    if (!ParseSum(p, right)) return false;
    if (p.Peek().kind == Kind::Equals) return p.Fails("expected at most one '='");
  }
  if (p.Peek().kind == Kind::Close) return p.Fails("expected '(' before this ')'");
  if (p.Peek().kind != Kind::End) {
    return p.Fails(p.Peek().kind == Kind::Equals ? "expected at most one '='"
                                                 : "expected an operator");
  }

  PlanePolynomial& f = left;
  if (!Add(p, f, right, true, equals_position, "an equation")) return false;
  const long degree = Degree(f);
  // The degree of a sum is at most that of its highest term, so some term
  // outside brackets has the equation's degree.
  if (degree > kHighestDegree) {
    return Fail(p.first_high_term,
                "expected a term of degree at most 3 (the equation has degree " +
                    std::to_string(degree) + ")",
                error);
  }
  if (degree < 0) {
    return Fail(1, "expected an equation that does not hold everywhere (both sides are the same)",
                error);
  }
  for (int k = 0; k < kCoefficientCount; ++k) {
    const auto [i, j] = kCoefficientPowers[k];
    const Fraction r = CoefficientOf(f, i, j);
    if (!InDrawingRange(r)) {
      return Fail(1, "expected " + TermName(i, j) + " from 1e-300 to 1e300 in magnitude", error);
    }
    cubic.coefficients[k] = r;
  }
  return true;
}

}  // namespace

bool ParseEquation(const std::string& text, ExactCubic& cubic, EquationError& error) {
  std::vector<Char> chars;
  std::vector<Token> tokens;
  if (!Decode(text, chars, error)) return false;
  // Everything before the cut is read, so that a mistake there is named first.
  const bool cut = chars.size() > kLongestEquation;
  if (cut) chars.resize(kLongestEquation);
  if (!Tokenize(chars, tokens, error)) return false;
  if (cut) tokens.back().kind = Kind::Cut;
  return ParseTokens(tokens, cubic, error);
}

}  // namespace velmora::plotter
