// The equation reader: a tokenizer that decodes UTF-8 and reads numbers as
// exact fractions, and a recursive-descent parser that builds the two sides
// as GiNaC expressions, which GiNaC then expands exactly. The parser is our
// own so that every refusal can name its position and so that a sign after
// an operator binds as people read it (2*-3+1 is -5); GiNaC's reader does
// neither, and reads decimals as floating-point numbers.
#include "analysis/equation_parser.h"

#include <ginac/ginac.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>
#include <vector>

namespace {

// Reading runs in three stages, each starting only if the one before it succeeded: bytes become
// characters with positions, characters become tokens, and tokens become two GiNaC expressions
// whose difference is expanded and split into coefficients. The position given to a character
// travels with its token, so a refusal in a later stage can still point into the typed text. Every
// stage returns false on its first fault, with the error already filled in, and callers pass that
// false straight up. The parsing functions share one Parser, whose cursor moves forward and never
// back.
enum class Kind { Number, X, Y, Plus, Minus, Times, Divide, Power, Open, Close, Equals, End };

// Tokens that are not numbers leave the text empty, since their kind says everything. The text of
// a number includes its point and exponent, so "1.5e-3" is one token.
struct Token {
  Kind kind;
  std::size_t position;  // 1-based, in characters
  std::string text;      // the digits of a number, as typed
};

// One decoded character and its 1-based position.
struct Char {
  char32_t code;
  std::size_t position;
};

// Only the message uses this value; the limit itself is the two-digit check in ParsePower, so the
// two must change together.
constexpr int kLargestExponent = 99;
// This bounds the expanded equation and not its intermediate products: x^4 - x^4 + y is accepted,
// because the fourth powers cancel before the degree is taken.
constexpr int kHighestDegree = 3;

// Returns false in every case, so that a caller can record the fault and leave in one return
// statement.
bool Fail(std::size_t position, const std::string& message, EquationError& error) {
  error.position = position;
  error.message = message;
  return false;
}

// Decodes UTF-8; false at the first byte that does not start a valid character.
bool Decode(const std::string& text, std::vector<Char>& chars, EquationError& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain char may be signed; without the cast, a byte of 0x80 or more could turn negative and
    // pass the ASCII test below.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Counts characters, not bytes, and so relies on chars being empty at the start. In "x²=y" the
    // superscript takes two bytes, yet '=' gets position 3.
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
      // A continuation byte (0x80 to 0xBF) in the leading place matches none of the patterns above
      // and ends up here.
      return Fail(position, "expected UTF-8 text", error);
    }
    // Must come before the loop, which reads the following bytes without checking the end of the
    // text.
    if (i + length > text.size()) return Fail(position, "expected UTF-8 text", error);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return Fail(position, "expected UTF-8 text", error);
      // Each continuation byte adds six low bits: C2 B2 starts as 2, and 2 << 6 | 0x32 gives 0xB2.
      code = code << 6 | (next & 0x3F);
    }
    chars.push_back({code, position});
    i += length;
  }
  return true;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Narrows each code to one char, so the range must hold ASCII only; the callers pass runs of
// letters, or the digits, point, sign and 'e' of a number.
std::string Ascii(const std::vector<Char>& chars, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += static_cast<char>(chars[i].code);
  return text;
}

std::string Quoted(char32_t code) {
  // Only printable ASCII is shown as itself. A line feed, for example, is reported as U+000A,
  // which keeps the message on one line.
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

// A number at chars[i]: digits with an optional point, an optional exponent.
bool ReadNumber(const std::vector<Char>& chars, std::size_t& i, std::vector<Token>& tokens,
                EquationError& error) {
  // The index i belongs to the caller and is left just past the number on success.
  const std::size_t start = i;
  while (i < chars.size() && IsDigit(chars[i].code)) ++i;
  if (i < chars.size() && chars[i].code == '.') {
    ++i;
    while (i < chars.size() && IsDigit(chars[i].code)) ++i;
  }
  // A single character that is a point means no digits on either side; "5." and ".5" both pass.
  if (i - start == 1 && chars[start].code == '.') {
    return Fail(chars[start].position, "expected digits before or after '.'", error);
  }
  if (i < chars.size() && chars[i].code == '.') {
    return Fail(chars[i].position, "expected one '.' in a number", error);
  }
  if (i < chars.size() && (chars[i].code == 'e' || chars[i].code == 'E')) {
    // Looks ahead with j, so that i still marks the 'e' for the message. Since 'e' is no variable,
    // one right after a number can only begin an exponent.
    std::size_t j = i + 1;
    if (j < chars.size() && (chars[j].code == '+' || chars[j].code == '-')) ++j;
    if (j >= chars.size() || !IsDigit(chars[j].code)) {
      return Fail(chars[i].position, "expected the digits of the exponent after 'e'", error);
    }
    const std::size_t digits_from = j;
    while (j < chars.size() && IsDigit(chars[j].code)) ++j;
    // Counts digits, not value, so 1e0005 is refused too. The limit keeps a short text from asking
    // for a number with a huge count of digits.
    if (j - digits_from > 3) {
      return Fail(chars[digits_from].position, "expected an exponent of at most three digits",
                  error);
    }
    i = j;
    // Without this check, 1e5.2 would split into the two numbers 1e5 and .2.
    if (i < chars.size() && chars[i].code == '.') {
      return Fail(chars[i].position, "expected no '.' after the exponent of a number", error);
    }
  }
  tokens.push_back({Kind::Number, chars[start].position, Ascii(chars, start, i)});
  return true;
}

// Splits the text into tokens; the superscripts 2 and 3 become '^' and the digit.
bool Tokenize(const std::vector<Char>& chars, std::vector<Token>& tokens, EquationError& error) {
  std::size_t i = 0;
  while (i < chars.size()) {
    const char32_t c = chars[i].code;
    const std::size_t position = chars[i].position;
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsDigit(c) || c == '.') {
      if (!ReadNumber(chars, i, tokens, error)) return false;
    } else if (IsLetter(c)) {
      std::size_t j = i;
      while (j < chars.size() && IsLetter(chars[j].code)) ++j;
      const std::string name = Ascii(chars, i, j);
      // The whole run of letters is judged before any token is made, so "xyz" is refused by its
      // full name and not at the z.
      if (name.find_first_not_of("xyXY") != std::string::npos) {
        return Fail(position, "expected x or y, not the name '" + name + "'", error);
      }
      // Each letter becomes a token of its own: "xy" gives X then Y, which ParseProduct
      // multiplies.
      for (std::size_t k = i; k < j; ++k) {
        const bool is_x = chars[k].code == 'x' || chars[k].code == 'X';
        tokens.push_back({is_x ? Kind::X : Kind::Y, chars[k].position, ""});
      }
      i = j;
    } else if (c == '*' && i + 1 < chars.size() && chars[i + 1].code == '*') {
      // This branch has to precede the switch, which would take the first '*' as a multiplication.
      tokens.push_back({Kind::Power, position, ""});
      i += 2;
    } else if (c == 0xB2 || c == 0xB3) {
      // Both tokens carry the position of the one character typed, so a fault in either points at
      // it.
      tokens.push_back({Kind::Power, position, ""});
      tokens.push_back({Kind::Number, position, c == 0xB2 ? "2" : "3"});
      ++i;
    } else {
      Kind kind;
      switch (c) {
        case '+':
          kind = Kind::Plus;
          break;
        case '-':
        // The non-ASCII codes here and under Times share the kind of the ASCII sign, so the parser
        // needs no cases for them.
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
  // The End token is a sentinel one past the last character. No parsing function steps over it, so
  // Peek stays in range even for an empty text.
  tokens.push_back({Kind::End, chars.size() + 1, ""});
  return true;
}

// ParseTokens fills this by position, so the order of the members matters. The tokens and the
// error are references and must outlive it. GiNaC tells symbols apart by identity, not by name, so
// both sides of the equation have to use this one x and y.
struct Parser {
  const std::vector<Token>& tokens;
  std::size_t next = 0;
  EquationError& error;
  GiNaC::symbol x, y;
  // The count of open brackets; ParseSum records terms only while it is 0.
  int depth = 0;
  // The top-level terms of both sides, each with its position, for naming
  // the term that makes the degree too high.
  std::vector<std::pair<GiNaC::ex, std::size_t>> terms;

  const Token& Peek() const { return tokens[next]; }
  bool Fails(const std::string& message) { return Fail(Peek().position, message, error); }
};

// Declared ahead because ParsePrimary calls it for the inside of brackets, while ParseSum reaches
// ParsePrimary through the levels between.
bool ParseSum(Parser& p, GiNaC::ex& value);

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

GiNaC::ex NumberOf(const ExactRational& r) {
  // Dividing two exact integers gives an exact fraction: 1/10 stays 1/10, with no rounding to
  // binary. The denominator must not be 0.
  return GiNaC::numeric(cln::cl_I(r.numerator.c_str())) /
         GiNaC::numeric(cln::cl_I(r.denominator.c_str()));
}

// A number within the drawing range: 0, or a magnitude from 1e-300 to 1e300.
bool InDrawingRange(const ExactRational& r) {
  // Zero has to pass first, as it would fail the lower bound below.
  if (Sign(r) == 0) return true;
  ExactRational magnitude = r;
  if (magnitude.numerator[0] == '-') magnitude.numerator.erase(0, 1);
  // Both bounds are inclusive. They are compared as exact fractions, 1/10^300 and 10^300/1,
  // because a double would round near the edges.
  return !Less(magnitude, ExactRational{"1", std::string("1") + std::string(300, '0')}) &&
         !Less(ExactRational{std::string("1") + std::string(300, '0'), "1"}, magnitude);
}

// primary: number | x | y | '(' sum ')'
bool ParsePrimary(Parser& p, GiNaC::ex& value) {
  const Token& token = p.Peek();
  switch (token.kind) {
    case Kind::Number: {
      ExactRational r;
      if (!ParseDecimal(token.text, r)) return p.Fails("expected a number");
      // On a refusal the cursor still stands on the number, so the error names its first
      // character.
      if (!InDrawingRange(r)) {
        return p.Fails("expected a number from 1e-300 to 1e300 in magnitude, or 0");
      }
      value = NumberOf(r);
      ++p.next;
      return true;
    }
    case Kind::X:
    case Kind::Y:
      value = token.kind == Kind::X ? p.x : p.y;
      ++p.next;
      return true;
    case Kind::Open: {
      const std::size_t open_position = token.position;
      ++p.next;
      // Raised before the inner sum is read, so that its terms are not recorded as top-level ones.
      // It is lowered only on success, since a failure ends the whole parse.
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

// power: primary ['^' whole number]
bool ParsePower(Parser& p, GiNaC::ex& value) {
  if (!ParsePrimary(p, value)) return false;
  if (p.Peek().kind != Kind::Power) return true;
  ++p.next;
  const Token& exponent = p.Peek();
  // The exponent must be a bare run of digits: 2.0, 1e1, -2 and (2) are all refused.
  if (exponent.kind != Kind::Number ||
      exponent.text.find_first_not_of("0123456789") != std::string::npos) {
    return p.Fails("expected a whole-number exponent after '^'");
  }
  // Also keeps std::stoi within range. The length is what counts, so 007 is refused as well.
  if (exponent.text.size() > 2) {
    return p.Fails("expected an exponent of at most " + std::to_string(kLargestExponent));
  }
  value = GiNaC::pow(value, std::stoi(exponent.text));
  ++p.next;
  // Refuses x^2^3 instead of choosing between (x^2)^3 and x^(2^3).
  if (p.Peek().kind == Kind::Power) {
    return p.Fails("expected brackets around a power raised to a power, as in (x^2)^3");
  }
  return true;
}

// signed: ('+' | '-') signed | power
bool ParseSigned(Parser& p, GiNaC::ex& value) {
  const Kind kind = p.Peek().kind;
  if (kind == Kind::Plus || kind == Kind::Minus) {
    ++p.next;
    // The operand is a whole power, so the sign applies last: -x^2 is -(x^2). The recursion takes
    // repeated signs, and --x is x.
    if (!ParseSigned(p, value)) return false;
    if (kind == Kind::Minus) value = -value;
    return true;
  }
  return ParsePower(p, value);
}

// product: signed (('*' | '/') signed | operand without a sign)*, where an
// operand written right after another (3xy, 2(x+1)) multiplies it, unless it
// is a number.
bool ParseProduct(Parser& p, GiNaC::ex& value) {
  if (!ParseSigned(p, value)) return false;
  for (;;) {
    const Token& token = p.Peek();
    if (token.kind == Kind::Times) {
      ++p.next;
      GiNaC::ex factor;
      if (!ParseSigned(p, factor)) return false;
      value = value * factor;
    } else if (token.kind == Kind::Divide) {
      // Kept from before the divisor is read, so that both refusals below point at the '/'.
      const std::size_t position = token.position;
      ++p.next;
      GiNaC::ex divisor;
      if (!ParseSigned(p, divisor)) return false;
      // Expansion decides whether the divisor is constant: (x+1)^2 - x^2 - 2x contains x but
      // expands to 1, and is allowed.
      const GiNaC::ex expanded = GiNaC::expand(divisor);
      if (!GiNaC::is_a<GiNaC::numeric>(expanded)) {
        return Fail(position,
                    "expected a divisor without x or y (the equation must be a polynomial)",
                    p.error);
      }
      if (expanded.is_zero()) return Fail(position, "expected a divisor that is not 0", p.error);
      // Factors combine from left to right, written-out or implied alike, so 1/2x is (1/2)*x and
      // not 1/(2x).
      value = value / expanded;
    } else if (token.kind == Kind::X || token.kind == Kind::Y || token.kind == Kind::Open) {
      GiNaC::ex factor;
      if (!ParsePower(p, factor)) return false;
      value = value * factor;
    } else if (token.kind == Kind::Number) {
      return p.Fails("expected an operator before the number (write x*2, or x^2 for a power)");
    } else {
      return true;
    }
  }
}

// sum: product (('+' | '-') product)*
bool ParseSum(Parser& p, GiNaC::ex& value) {
  std::size_t position = p.Peek().position;
  if (!ParseProduct(p, value)) return false;
  // Only terms outside brackets are kept, so a bracketed product counts as one term.
  if (p.depth == 0) p.terms.push_back({value, position});
  for (;;) {
    const Kind kind = p.Peek().kind;
    if (kind != Kind::Plus && kind != Kind::Minus) return true;
    ++p.next;
    // Read after the operator, so a later term is placed at its first character: in "y - x^4" that
    // is 5. The first term's position includes its own sign.
    position = p.Peek().position;
    GiNaC::ex term;
    if (!ParseProduct(p, term)) return false;
    if (p.depth == 0) p.terms.push_back({kind == Kind::Minus ? -term : term, position});
    value = kind == Kind::Minus ? value - term : value + term;
  }
}

// The highest total degree in x and y of an expanded polynomial (-1 for 0).
int TotalDegree(const GiNaC::ex& polynomial, const GiNaC::symbol& x, const GiNaC::symbol& y) {
  int degree = -1;
  // Needs an expanded polynomial, since it reads coefficients power by power. For x^2*y + y, i = 0
  // gives 1 and i = 2 gives 2 + 1 = 3.
  for (int i = 0; i <= polynomial.degree(x); ++i) {
    const GiNaC::ex c = polynomial.coeff(x, i);
    if (!c.is_zero()) degree = std::max(degree, i + c.degree(y));
  }
  return degree;
}

std::string TermName(int i, int j) {
  std::string name;
  if (i > 0) name += i == 1 ? "x" : "x^" + std::to_string(i);
  if (j > 0) name += j == 1 ? "y" : "y^" + std::to_string(j);
  return name.empty() ? "the constant term" : "the coefficient of " + name;
}

std::string RationalText(const GiNaC::numeric& n) {
  // Called on a numerator or a denominator alone, so the text is a plain integer without a '/'.
  std::ostringstream text;
  text << n;
  return text.str();
}

bool ParseTokens(const std::vector<Token>& tokens, ExactCubic& cubic, EquationError& error) {
  Parser p{tokens, 0, error, GiNaC::symbol("x"), GiNaC::symbol("y"), 0, {}};
  // The right side starts at 0, so an expression without '=' is read as equal to 0.
  GiNaC::ex left, right = 0;
  if (!ParseSum(p, left)) return false;
  if (p.Peek().kind == Kind::Equals) {
    ++p.next;
    if (!ParseSum(p, right)) return false;
    if (p.Peek().kind == Kind::Equals) return p.Fails("expected at most one '='");
  }
  // ParseSum stops at a ')' it did not open, as in "x)", and leaves it for this check.
  if (p.Peek().kind == Kind::Close) return p.Fails("expected '(' before this ')'");
  if (p.Peek().kind != Kind::End) {
    return p.Fails(p.Peek().kind == Kind::Equals ? "expected at most one '='"
                                                 : "expected an operator");
  }

  // Brackets have to be multiplied out and like terms merged before degrees and coefficients can
  // be read off.
  const GiNaC::ex f = GiNaC::expand(left - right);
  const int degree = TotalDegree(f, p.x, p.y);
  if (degree > kHighestDegree) {
    // Names the first term that is too high by itself, while the message gives the degree of the
    // whole equation: x^4 + y^5 = 0 points at x^4 and says 5.
    for (std::size_t k = 0; k < p.terms.size(); ++k) {
      GiNaC::ex term = GiNaC::expand(p.terms[k].first);
      if (TotalDegree(term, p.x, p.y) > kHighestDegree) {
        return Fail(p.terms[k].second,
                    "expected a term of degree at most 3 (the equation has degree " +
                        std::to_string(degree) + ")",
                    error);
      }
    }
    return Fail(1, "expected an equation of degree at most 3", error);
  }
  if (degree < 0) {
    return Fail(1, "expected an equation that does not hold everywhere (both sides are the same)",
                error);
  }
  for (int k = 0; k < kCoefficientCount; ++k) {
    const auto [i, j] = kCoefficientPowers[k];
    // Picks out one power at a time: for 3x^2*y, the coefficient of x^2 is 3y, and that of y in it
    // is 3.
    const GiNaC::numeric c = GiNaC::ex_to<GiNaC::numeric>(f.coeff(p.x, i).coeff(p.y, j));
    ExactRational r{RationalText(c.numer()), RationalText(c.denom())};
    // Checked again although each typed number was in range, because arithmetic can leave it:
    // 1e300*1e300*x has the coefficient 1e600. Position 1 is given because a coefficient may come
    // from several terms.
    if (!InDrawingRange(r)) {
      return Fail(1, "expected " + TermName(i, j) + " from 1e-300 to 1e300 in magnitude", error);
    }
    // Coefficients are stored one by one, so after a refusal in this loop the caller's cubic may
    // be partly overwritten.
    cubic.coefficients[k] = r;
  }
  return true;
}

}  // namespace

bool ParseEquation(const std::string& text, ExactCubic& cubic, EquationError& error) {
  std::vector<Char> chars;
  std::vector<Token> tokens;
  // Decoding and tokenizing leave the cubic untouched on failure.
  if (!Decode(text, chars, error) || !Tokenize(chars, tokens, error)) return false;
  // GiNaC reports its own troubles (memory, say) by exceptions; they end
  // here, so that nothing escapes to the caller.
  try {
    return ParseTokens(tokens, cubic, error);
  } catch (const std::exception& e) {
    return Fail(1, std::string("an equation that can be expanded (") + e.what() + ")", error);
  }
}
