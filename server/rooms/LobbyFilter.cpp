/*
 * Turns filter text into a list of terms and tests a room's properties against them. Parse pulls
 * tokens from Lexer one at a time, looking one token ahead to tell a comparison from a bare
 * literal, and converts values with Literal. Matches runs Compare for each term and stops at the
 * first that fails, so a filter without terms matches every room. Malformed text gives nullopt,
 * never a partly built filter.
 */
#include "server/rooms/LobbyFilter.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace pickleball::rooms {

using engine::rooms::Properties;
using engine::rooms::Value;

namespace {

// A seventeenth term makes Parse reject the whole text, which bounds the work one filter can cause
// per room.
constexpr std::size_t kMaxTerms = 16;

struct Token {
  enum Kind { Word, Number, Text, Operator, End } kind = End;
  std::string text;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  // The end of the text is an ordinary End token, returned again on further calls; nullopt means
  // text that forms no token, such as an unclosed quote, a lone ! or a bracket.
  std::optional<Token> Next() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (pos_ == s_.size()) return Token{Token::End, {}};
    const char c = s_[pos_];
    if (c == '\'' || c == '"') {
      // Only the quote character that opened the text closes it, so the other kind may appear
      // inside. There are no escapes.
      const std::size_t close = s_.find(c, pos_ + 1);
      if (close == std::string_view::npos) return std::nullopt;
      Token t{Token::Text, std::string(s_.substr(pos_ + 1, close - pos_ - 1))};
      pos_ = close + 1;
      return t;
    }
    if (c == '=' || c == '!' || c == '<' || c == '>') {
      std::string op(1, c);
      // Tries the two-character form first, so that <= is not read as < followed by a stray =.
      if (pos_ + 1 < s_.size() && (s_[pos_ + 1] == '=' || (c == '<' && s_[pos_ + 1] == '>'))) op += s_[pos_ + 1];
      if (op == "!") return std::nullopt;
      pos_ += op.size();
      return Token{Token::Operator, op};
    }
    // The run is taken loosely: 1.2.3 or a lone minus sign becomes a Number token here and is
    // rejected later by Literal.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      const std::size_t start = pos_++;
      while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
      return Token{Token::Number, std::string(s_.substr(start, pos_ - start))};
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const std::size_t start = pos_++;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      return Token{Token::Word, std::string(s_.substr(start, pos_ - start))};
    }
    return std::nullopt;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// Accepts any letter case. A quoted 'and' is a Text token and so stays a value.
bool IsAnd(const Token& t) {
  if (t.kind != Token::Word || t.text.size() != 3) return false;
  return std::tolower(static_cast<unsigned char>(t.text[0])) == 'a' &&
         std::tolower(static_cast<unsigned char>(t.text[1])) == 'n' &&
         std::tolower(static_cast<unsigned char>(t.text[2])) == 'd';
}

std::optional<Value> Literal(const Token& t) {
  switch (t.kind) {
    case Token::Text: return Value{t.text};
    case Token::Word:
      if (t.text == "true") return Value{true};
      if (t.text == "false") return Value{false};
      return Value{t.text};
    case Token::Number: {
      const char* first = t.text.data();
      const char* last = first + t.text.size();
      // The decimal point picks the type: 5 becomes an integer and 5.0 a float. Either parse must
      // use up the whole token, and an integer beyond 64 bits is rejected.
      if (t.text.find('.') == std::string::npos) {
        std::int64_t i = 0;
        const auto r = std::from_chars(first, last, i);
        if (r.ec != std::errc{} || r.ptr != last) return std::nullopt;
        return Value{i};
      }
      float f = 0;
      const auto r = std::from_chars(first, last, f);
      if (r.ec != std::errc{} || r.ptr != last || !std::isfinite(f)) return std::nullopt;
      return Value{f};
    }
    default: return std::nullopt;
  }
}

std::optional<double> Numeric(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  return std::nullopt;
}

// -1, 0, 1, or nothing when the two cannot be compared.
std::optional<int> Compare(const Value& a, const Value& b) {
  // Integers and floats meet as doubles, so a property of 3 equals the literal 3.0. A bool is not
  // numeric, so true and 1 cannot be compared.
  const auto na = Numeric(a);
  const auto nb = Numeric(b);
  if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
  if (a.index() != b.index()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&a)) {
    const int c = s->compare(std::get<std::string>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (const auto* x = std::get_if<bool>(&a)) return *x == std::get<bool>(b) ? 0 : (*x ? 1 : -1);
  return a == b ? std::optional<int>(0) : std::nullopt;
}

}  // namespace

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text) {
  LobbyFilter filter;
  Lexer lexer(text);
  auto token = lexer.Next();
  if (!token) return std::nullopt;
  if (token->kind == Token::End) return filter;
  while (true) {
    if (filter.terms_.size() == kMaxTerms) return std::nullopt;
    // The token after the current one decides the form. In `Mode = 2 AND ranked`, the = makes Mode
    // a key with the integer 2; after AND, ranked is followed by End and becomes a bare literal.
    auto next = lexer.Next();
    if (!next) return std::nullopt;
    Term term;
    if (next->kind == Token::Operator) {
      if (token->kind != Token::Word) return std::nullopt;
      term.key = token->text;
      const std::string& op = next->text;
      term.op = op == "=" || op == "==" ? Op::Eq
                : op == "!=" || op == "<>" ? Op::Ne
                : op == "<"                ? Op::Lt
                : op == "<="               ? Op::Le
                : op == ">"                ? Op::Gt
                                           : Op::Ge;
      auto literalToken = lexer.Next();
      if (!literalToken) return std::nullopt;
      auto literal = Literal(*literalToken);
      if (!literal) return std::nullopt;
      term.literal = std::move(*literal);
      next = lexer.Next();
      if (!next) return std::nullopt;
    } else {
      // The term keeps its default op, Any, and an empty key.
      auto literal = Literal(*token);
      if (!literal) return std::nullopt;
      term.literal = std::move(*literal);
    }
    filter.terms_.push_back(std::move(term));
    if (next->kind == Token::End) return filter;
    if (!IsAnd(*next)) return std::nullopt;
    token = lexer.Next();
    // A trailing AND is an error here, although wholly blank text is accepted above.
    if (!token || token->kind == Token::End || token->kind == Token::Operator) return std::nullopt;
  }
}

// Leaves out bare literals and the other comparisons, so a room found through these terms must
// still pass Matches.
std::vector<std::pair<std::string, Value>> LobbyFilter::EqualityTerms() const {
  std::vector<std::pair<std::string, Value>> terms;
  for (const Term& term : terms_) {
    if (term.op == Op::Eq) terms.emplace_back(term.key, term.literal);
  }
  return terms;
}

bool LobbyFilter::Matches(const Properties& props) const {
  for (const Term& term : terms_) {
    if (term.op == Op::Any) {
      bool found = false;
      for (const auto& [key, value] : props) {
        // An empty result is not equal to 0, so a property of an unrelated type is simply passed
        // over.
        if (Compare(value, term.literal) == 0) {
          found = true;
          break;
        }
      }
      if (!found) return false;
      continue;
    }
    const auto it = props.find(term.key);
    // A missing property fails the term whatever the operator, even !=.
    if (it == props.end()) return false;
    const auto c = Compare(it->second, term.literal);
    // So does a value of an unrelated type: `Mode != 2` rejects a room whose Mode is text.
    if (!c) return false;
    bool ok = false;
    switch (term.op) {
      case Op::Eq: ok = *c == 0; break;
      case Op::Ne: ok = *c != 0; break;
      case Op::Lt: ok = *c < 0; break;
      case Op::Le: ok = *c <= 0; break;
      case Op::Gt: ok = *c > 0; break;
      case Op::Ge: ok = *c >= 0; break;
      case Op::Any: break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace pickleball::rooms
