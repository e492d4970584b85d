// The reference field search: one pass sorts every byte into space, code,
// comment or literal; a second matches brackets; every later question (is
// this '{' a class body, is this name inside a value) is answered by
// looking back from the byte it is about. Quadratic, and meant to be plain.

#include "valpatch/testing/reference_field.h"

#include <cstring>
#include <vector>

namespace valpatch_testing {

namespace {

enum class Byte { Space, Code, Comment, Literal };
enum class Body { None, Class, Enum };

bool identifier_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         c == '_' || c == '$' || u >= 0x80;
}

bool space_byte(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n';
}

enum class In { Code, LineComment, BlockComment, String, Char, TextBlock };

// One byte (or the few of an opener or closer) of the walk below: marks
// them and returns how many it took, 0 when it only changed `in`.
std::size_t classify_at(std::string_view t, std::size_t i, In& in, std::vector<Byte>& cls) {
  const auto at = [&](const char* s) { return t.substr(i, std::strlen(s)) == s; };
  const auto mark = [&](std::size_t n, Byte b) {
    for (std::size_t k = i; k < i + n && k < t.size(); ++k) cls[k] = b;
    return n;
  };
  switch (in) {
    case In::Code:
      if (at("//")) return in = In::LineComment, mark(2, Byte::Comment);
      if (at("/*")) return in = In::BlockComment, mark(2, Byte::Comment);
      if (at("\"\"\"")) return in = In::TextBlock, mark(3, Byte::Literal);
      if (at("\"")) return in = In::String, mark(1, Byte::Literal);
      if (at("'")) return in = In::Char, mark(1, Byte::Literal);
      return mark(1, space_byte(t[i]) ? Byte::Space : Byte::Code);
    case In::LineComment:
      if (at("\n")) return in = In::Code, 0;
      return mark(1, Byte::Comment);
    case In::BlockComment:
      if (at("*/")) return in = In::Code, mark(2, Byte::Comment);
      return mark(1, Byte::Comment);
    case In::String:
    case In::Char:
      if (at("\\")) return mark(2, Byte::Literal);
      if (at("\n") || at("\r")) return in = In::Code, 0;
      if (t[i] == (in == In::String ? '"' : '\'')) in = In::Code;
      return mark(1, Byte::Literal);
    case In::TextBlock:
      if (at("\\")) return mark(2, Byte::Literal);
      if (at("\"\"\"")) return in = In::Code, mark(3, Byte::Literal);
      return mark(1, Byte::Literal);
  }
  return 1;
}

// Byte at a time through Java's comments, literals and text blocks. A line
// comment stops before its LF; a string or char literal left open stops
// before its line end; a backslash takes the next byte with it.
std::vector<Byte> classify(std::string_view t) {
  std::vector<Byte> cls(t.size(), Byte::Code);
  In in = In::Code;
  for (std::size_t i = 0; i < t.size();) i += classify_at(t, i, in, cls);
  return cls;
}

struct Facts {
  std::string_view t;
  std::vector<Byte> cls;
  std::vector<std::size_t> match;  // an opener's closer and a closer's opener
  std::vector<std::size_t> frame;  // the innermost bracket open at each byte
  std::vector<bool> stray;         // closers that close nothing, as if absent
  std::vector<Body> body;          // what each '{' opens
};

bool code(const Facts& f, std::size_t i, char c) {
  return i < f.t.size() && f.cls[i] == Byte::Code && !f.stray[i] && f.t[i] == c;
}

char opener_of(char closer) {
  return closer == ')' ? '(' : closer == ']' ? '[' : closer == '}' ? '{' : 0;
}

void match_brackets(Facts& f) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < f.t.size(); ++i) {
    f.frame[i] = open.empty() ? kNone : open.back();
    if (f.cls[i] != Byte::Code) continue;
    const char c = f.t[i];
    if (c == '(' || c == '[' || c == '{') {
      open.push_back(i);
    } else if (opener_of(c) != 0) {
      if (!open.empty() && f.t[open.back()] == opener_of(c)) {
        f.match[i] = open.back();
        f.match[open.back()] = i;
        open.pop_back();
      } else {
        f.stray[i] = true;
      }
    }
  }
}

// The last byte before `i` that belongs to a token: code that is no white
// space and no stray closer, or a literal.
std::size_t previous(const Facts& f, std::size_t i) {
  while (i-- > 0) {
    if (f.cls[i] == Byte::Literal) return i;
    if (f.cls[i] == Byte::Code && !f.stray[i]) return i;
  }
  return kNone;
}

bool word_byte(const Facts& f, std::size_t i) {
  return i < f.t.size() && f.cls[i] == Byte::Code && identifier_byte(f.t[i]);
}

std::size_t word_start(const Facts& f, std::size_t last) {
  while (last > 0 && word_byte(f, last - 1)) --last;
  return last;
}

std::string_view word_ending_at(const Facts& f, std::size_t last) {
  const std::size_t start = word_start(f, last);
  return f.t.substr(start, last + 1 - start);
}

bool word_before_is(const Facts& f, std::size_t start, std::string_view w) {
  const std::size_t p = previous(f, start);
  return p != kNone && word_byte(f, p) && word_ending_at(f, p) == w;
}

// What a declaration word ending at `last` makes of the next '{', if any.
Body declares(const Facts& f, std::size_t last) {
  const std::size_t start = word_start(f, last);
  const std::string_view w = word_ending_at(f, last);
  const std::size_t p = previous(f, start);
  const bool dotted = p != kNone && code(f, p, '.');
  if (!dotted && (w == "class" || w == "interface")) return Body::Class;
  if (!dotted && w == "enum") return Body::Enum;
  if (word_before_is(f, start, "record") && w != "instanceof") return Body::Class;
  return Body::None;
}

// Looking back from the '{' at `o` through its own level to the last ';',
// '}' or the level's start: the nearest declaration word.
Body header_before(const Facts& f, std::size_t o) {
  const std::size_t level = f.frame[o];
  for (std::size_t p = previous(f, o); p != kNone && (level == kNone || p > level);) {
    if (code(f, p, ';') || code(f, p, '}')) return Body::None;
    if (code(f, p, ')') || code(f, p, ']')) {
      p = previous(f, f.match[p]);
    } else if (word_byte(f, p)) {
      if (const Body b = declares(f, p); b != Body::None) return b;
      p = previous(f, word_start(f, p));
    } else {
      p = previous(f, p);
    }
  }
  return Body::None;
}

// Whether the '(' at `q` follows `new` and nothing but the names, dots and
// type arguments of a type.
bool new_before(const Facts& f, std::size_t q) {
  for (std::size_t p = previous(f, q); p != kNone;) {
    if (word_byte(f, p)) {
      if (word_ending_at(f, p) == "new") return true;
      p = previous(f, word_start(f, p));
    } else if (f.cls[p] == Byte::Code &&
               std::string_view(".<>,?&@").find(f.t[p]) != std::string_view::npos) {
      p = previous(f, p);
    } else {
      return false;
    }
  }
  return false;
}

bool semicolon_between(const Facts& f, std::size_t level, std::size_t from, std::size_t to) {
  for (std::size_t i = from + 1; i < to; ++i) {
    if (f.frame[i] == level && code(f, i, ';')) return true;
  }
  return false;
}

Body body_of(const Facts& f, std::size_t level) {
  return level == kNone ? Body::Class : f.body[level];
}

void classify_braces(Facts& f) {
  for (std::size_t o = 0; o < f.t.size(); ++o) {
    if (!code(f, o, '{')) continue;
    const std::size_t level = f.frame[o];
    const std::size_t p = previous(f, o);
    if (const Body b = header_before(f, o); b != Body::None) {
      f.body[o] = b;
    } else if (p != kNone && code(f, p, ')') && new_before(f, f.match[p])) {
      f.body[o] = Body::Class;  // an anonymous class
    } else if (body_of(f, level) == Body::Enum && !semicolon_between(f, level, level, o)) {
      f.body[o] = Body::Class;  // an enum constant's own body
    }
  }
}

// Whether the ',' at `c` is followed by declarators: names with "[]" pairs,
// separated by ',' and closed by ';' or a single '='.
bool declarators_after(const Facts& f, std::size_t c) {
  enum class Want { Name, AfterName, Close } want = Want::Name;
  for (std::size_t i = c + 1; i < f.t.size(); ++i) {
    if (f.cls[i] == Byte::Space || f.cls[i] == Byte::Comment) continue;
    if (f.cls[i] != Byte::Code) return false;
    const char ch = f.t[i];
    if (want == Want::Name) {
      if (!identifier_byte(ch)) return false;
      while (word_byte(f, i + 1)) ++i;
      want = Want::AfterName;
    } else if (want == Want::Close) {
      if (ch != ']') return false;
      want = Want::AfterName;
    } else if (ch == '[') {
      want = Want::Close;
    } else if (ch == ',') {
      want = Want::Name;
    } else {
      return ch == ';' || (ch == '=' && (i + 1 == f.t.size() || f.t[i + 1] != '='));
    }
  }
  return false;
}

bool value_ends_at(const Facts& f, std::size_t i) {
  return code(f, i, ';') || (code(f, i, ',') && declarators_after(f, i));
}

// Inside a value: the last '=', ';' or declarator ',' of the level before
// `at` is a '='.
bool in_value(const Facts& f, std::size_t level, std::size_t at) {
  for (std::size_t i = at; i-- > (level == kNone ? 0 : level + 1);) {
    if (f.frame[i] != level) continue;
    if (code(f, i, '=')) return true;
    if (value_ends_at(f, i)) return false;
  }
  return false;
}

std::size_t value_end(const Facts& f, std::size_t equals) {
  const std::size_t level = f.frame[equals];
  const std::size_t close = level == kNone ? kNone : f.match[level];
  for (std::size_t i = equals + 1; i < f.t.size() && i != close; ++i) {
    if (f.frame[i] == level && value_ends_at(f, i)) return i;
  }
  return kNone;
}

}  // namespace

ReferenceField reference_field(std::string_view text, std::string_view field) {
  const std::size_t n = text.size();
  Facts f{text, classify(text), std::vector<std::size_t>(n, kNone),
          std::vector<std::size_t>(n, kNone), std::vector<bool>(n, false),
          std::vector<Body>(n, Body::None)};
  match_brackets(f);
  classify_braces(f);
  ReferenceField r;
  for (std::size_t i = 0; i < n; ++i) {
    if (!word_byte(f, i) || (i > 0 && word_byte(f, i - 1))) continue;
    std::size_t last = i;
    while (word_byte(f, last + 1)) ++last;
    if (f.t.substr(i, last + 1 - i) != field) continue;
    const std::size_t level = f.frame[i];
    if (body_of(f, level) == Body::None || in_value(f, level, i)) continue;
    r.named = true;
    std::size_t eq = last + 1;
    while (eq < n && space_byte(text[eq])) ++eq;
    if (eq == n || text[eq] != '=' || (eq + 1 < n && text[eq + 1] == '=')) continue;
    r.equals = eq;
    r.begin = eq + 1;
    while (r.begin < n && text[r.begin] == ' ') ++r.begin;
    r.end = value_end(f, eq);
    return r;
  }
  return r;
}

std::ptrdiff_t remove_spaces_by_search(std::string& text) {
  std::ptrdiff_t removed = 0;
  for (std::size_t at; (at = text.find(" \r\n")) != std::string::npos;) {
    text.erase(at, 1);
    ++removed;
  }
  return removed;
}

}  // namespace valpatch_testing
