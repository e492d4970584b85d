// The listing read the way a browser reads it, one construct at a time; the
// first thing that is not a colour tag, a line break, an entity or a plain
// byte of text is the fault.

#include "splice/testing/listing_soundness.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

// The </font> in here closes the font face element opened before the listing. The range given to
// ListingReader stops short of it, so it is not counted against the colour elements.
constexpr std::string_view kParagraphEnd = "</font></strong></p>";
constexpr std::string_view kColourTag = "<font color=\"#";
constexpr std::string_view kFontEnd = "</font>";
// How many page bytes a fault message quotes on either side of the place.
constexpr std::size_t kContext = 40;

struct Entity {
  std::string_view name;
  char byte;
};
// &nbsp; reads back as a plain space, so that the text can be compared with the source byte by
// byte.
constexpr Entity kEntities[] = {
    {"&nbsp;", ' '}, {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
};

// Any ASCII letter or digit passes, not just hexadecimal digits. word_byte() relies on this same
// set, so widening it also moves the word boundaries of the keyword check.
bool colour_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string three_digits(int n) {
  std::string digits = std::to_string(n);
  // 7 becomes "007" and 1000 stays as it is. Without the test, 3 minus a longer size would wrap
  // round to a huge count.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

// A colour element of the listing, by the text bytes it holds.
struct ColourSpan {
  std::string colour;
  std::size_t begin;  // in the text read
  std::size_t end;
  bool inside_other_colour;  // opened while another colour element was open
};

// Reads the page from begin to end in one pass and stops at the first fault. The page and the form
// are not copied, so both must outlive the reader. After a fault, text() and spans() hold just
// what was read up to there.
class ListingReader {
 public:
  ListingReader(std::string_view page, std::size_t begin, std::size_t end, const ListingForm& form)
      : page_(page), pos_(begin), end_(end), form_(form) {}

  // Reads the whole listing into text(); the first fault, if any.
  std::optional<std::string> read() {
    if (form_.line_numbers) {
      // The first line's number has no line break before it; those of later lines are read by
      // line_end().
      if (auto fault = line_number()) return fault;
    }
    while (pos_ < end_) {
      if (auto fault = next()) return fault;
    }
    if (!open_.empty()) {
      // The outermost open element is reported, since it is the one whose missing end tag leaves
      // the listing unbalanced the longest.
      return fault_at(open_.front(), "this <font> is still open at the listing's end (" +
                                         std::to_string(open_.size()) + " left open)");
    }
    return std::nullopt;
  }

  const std::string& text() const { return text_; }
  // The colour elements that hold text, in the order they were opened.
  const std::vector<ColourSpan>& spans() const { return spans_; }
  // Where the byte of text() at `i` stands in the page.
  std::size_t page_offset(std::size_t i) const { return i < from_.size() ? from_[i] : end_; }

  std::string fault_at(std::size_t at, const std::string& what) const {
    // The line breaks read before `at`.
    const auto read = std::lower_bound(from_.begin(), from_.end(), at) - from_.begin();
    // from_ rises with the text, which the binary search needs. A line break stored at this very
    // offset is not counted, so a fault at a break is given the number of the line it ends.
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + read, '\n'));
    // Near the page's start there are fewer than 40 bytes to show before the place, and the
    // subtraction must not go below zero.
    const std::size_t before = std::min(at, kContext);
    return "at page offset " + std::to_string(at) + " (listing line " + std::to_string(line) +
           "): " + what + "\n  page there: " + quoted(page_.substr(at - before, before)) +
           " >>> " + quoted(page_.substr(at, kContext));
  }

 private:
  // The view is cut at end_, so a construct that begins in the listing but runs past its end does
  // not match.
  bool at(std::string_view s) const { return page_.substr(pos_, end_ - pos_).starts_with(s); }

  // Text and offsets grow together here and nowhere else, which keeps from_[i] the page offset of
  // text_[i]. For an entity that is its '&', for a line break the break's first byte.
  void add_text(char c, std::size_t from) {
    text_ += c;
    from_.push_back(from);
  }

  std::optional<std::string> next() {
    const char c = page_[pos_];
    // Tried before the tags, because a break that begins with '<' would otherwise end up as a tag
    // that no listing may hold.
    if (at(form_.line_break)) return line_end();
    if (at(kFontEnd)) {
      if (open_.empty()) return fault_at(pos_, "'</font>' closes no <font> opened in the listing");
      open_.pop_back();
      if (!open_spans_.empty()) {
        spans_[open_spans_.back()].end = text_.size();
        open_spans_.pop_back();
      }
      pos_ += kFontEnd.size();
      return std::nullopt;
    }
    if (at(kColourTag)) {
      // The start is noted before colour_tag() moves pos_. This stack and open_spans_ are pushed
      // and popped in step; the font element of a line number is on neither, as line_number()
      // reads it whole.
      open_.push_back(pos_);
      const std::size_t colour = pos_ + kColourTag.size();
      if (auto fault = colour_tag()) return fault;
      // An index rather than a pointer, since spans_ may move its elements as it grows. It is
      // taken before the push below, so it names the span about to be added.
      open_spans_.push_back(spans_.size());
      // pos_ now stands after the closing quote and '>', hence the 2. With a tag at offset 0 and
      // six colour digits, the colour starts at 14, pos_ is 22 and the length is 22 - 2 - 14 = 6.
      // The span's end is a first value, set again when the element closes.
      spans_.push_back({std::string(page_.substr(colour, pos_ - 2 - colour)), text_.size(),
                        text_.size(), open_spans_.size() > 1});
      return std::nullopt;
    }
    switch (c) {
      case '<':
        return fault_at(pos_, "'<' starts no tag a listing may hold");
      case '>':
        return fault_at(pos_, "stray '>' outside a tag");
      case '"':
        return fault_at(pos_, "stray '\"' outside a tag");
      case '\r':
      case '\n':
        return fault_at(pos_, "line end that follows no line break");
      case ' ':
        return fault_at(pos_, "plain space in the text, which a browser would fold with others");
      case '&':
        for (const Entity& e : kEntities) {
          if (at(e.name)) {
            add_text(e.byte, pos_);
            pos_ += e.name.size();
            return std::nullopt;
          }
        }
        return fault_at(pos_, "'&' starts no entity");
      default:
        // Tabs and bytes above 127 also come here and are taken as text unchanged.
        add_text(c, pos_);
        ++pos_;
        return std::nullopt;
    }
  }

  // `<font color="#RRGGBB">`: any colour of letters and digits.
  std::optional<std::string> colour_tag() {
    std::size_t i = pos_ + kColourTag.size();
    const std::size_t colour = i;
    while (i < end_ && colour_byte(page_[i])) ++i;
    // An empty colour is malformed too. pos_ has not moved yet, so the fault points at the tag's
    // start.
    if (i == colour || page_.substr(i, 2) != "\">") {
      return fault_at(pos_, "malformed <font color=...> tag");
    }
    pos_ = i + 2;
    return std::nullopt;
  }

  std::optional<std::string> line_end() {
    const std::size_t at_break = pos_;
    pos_ += form_.line_break.size();
    // With indented lines and an indent width of 4, CR LF and 6 spaces must follow. They are
    // consumed here, so a CR, LF or plain space that next() meets is always a fault.
    const std::string after =
        "\r\n" + std::string(form_.indent_lines ? form_.indent_width + 2 : 0, ' ');
    if (!at(after)) {
      return fault_at(pos_, "the line break is not followed by CR LF and " +
                                std::to_string(after.size() - 2) + " spaces");
    }
    pos_ += after.size();
    add_text('\n', at_break);
    // This holds after the last break as well: a source that ends in a line end needs a number for
    // the empty line behind it.
    if (form_.line_numbers) return line_number();
    return std::nullopt;
  }

  // `<font color="#...">NNN</font>&nbsp;&nbsp;`, NNN counting up from 001.
  std::optional<std::string> line_number() {
    const std::size_t start = pos_;
    // Counted up before anything is checked, so the messages name the number expected. From 1000
    // on the number simply has four digits.
    const std::string want = three_digits(++line_);
    if (!at(kColourTag)) return fault_at(start, "line " + want + " has no line number");
    if (auto fault = colour_tag()) return fault;
    const std::size_t digits = pos_;
    while (pos_ < end_ && page_[pos_] >= '0' && page_[pos_] <= '9') ++pos_;
    const std::string_view got = page_.substr(digits, pos_ - digits);
    if (got != want) {
      return fault_at(digits, "line number '" + std::string(got) + "' where " + want +
                                  " comes next");
    }
    const std::string_view rest = "</font>&nbsp;&nbsp;";
    if (!at(rest)) return fault_at(pos_, "line number " + want + " is not closed as usual");
    pos_ += rest.size();
    return std::nullopt;
  }

  std::string_view page_;
  std::size_t pos_;
  std::size_t end_;
  // A reference: the caller's form has to live as long as the reader.
  const ListingForm& form_;
  std::vector<std::size_t> open_;  // where each open <font> began, outermost first
  std::vector<ColourSpan> spans_;
  std::vector<std::size_t> open_spans_;  // spans_ of the open colour elements
  std::string text_;
  // One entry for each byte of text_: the page offset it was read from.
  std::vector<std::size_t> from_;
  int line_ = 0;
};

Soundness unsound(std::string fault) { return {false, std::move(fault)}; }

// The <pre> form read as a browser reads it: spans of a colour or a class,
// marked lines' blocks, line numbers that are no text, entities, CR LF line
// ends and plain bytes.
class PreReader {
 public:
  PreReader(std::string_view page, std::size_t begin, std::size_t end, const ListingForm& form)
      : page_(page), pos_(begin), end_(end), form_(form) {}

  std::optional<std::string> read() {
    // Cleared by text alone, so a line number or other span tags may come before a marked line's
    // block.
    bool line_start = true;
    while (pos_ < end_) {
      // The blocks and the line numbers are recognised before the general span below, whose class
      // form would accept their tags as colours.
      if (at("<span class=\"hl\">") || at("<span style=\"display:block;")) {
        if (!line_start || !open_.empty()) return fault("a marked line's block that is not outermost at a line's start");
        if (!skip_tag()) return fault("malformed block tag");
        open_.push_back(true);
        continue;
      }
      // Without a class, a number's span is known by its style, which keeps the digits from being
      // selected with the text.
      if (at("<span class=\"ln\">") || (at("<span style=\"") && tag().find("user-select:none") != std::string_view::npos)) {
        if (auto f = line_number()) return f;
        continue;
      }
      if (at("<span ")) {
        const std::string_view t = tag();
        const bool coloured = t.starts_with("<span style=\"color:#") || t.starts_with("<span class=\"");
        if (!coloured || !skip_tag()) return fault("a span that is no colour");
        open_.push_back(false);
        continue;
      }
      if (at("</span>")) {
        if (open_.empty()) return fault("'</span>' closes no span opened in the listing");
        open_.pop_back();
        pos_ += 7;
        continue;
      }
      line_start = false;
      const char c = page_[pos_];
      // A new line may hold a number and a block again. Open spans are left as they are, so a
      // colour may run on over line ends.
      if (at("\r\n")) {
        text_ += '\n';
        pos_ += 2;
        line_start = true;
        numbered_ = false;
        continue;
      }
      if (c == '<' || c == '>') return fault("a '<' or '>' that is no span of the listing");
      if (c == '\r' || c == '\n') return fault("a line end that is not CR LF");
      if (c == '&') {
        bool known = false;
        for (const Entity& e : kEntities) {
          if (at(e.name)) {
            text_ += e.byte;
            pos_ += e.name.size();
            known = true;
            break;
          }
        }
        if (!known) return fault("'&' starts no entity");
        continue;
      }
      // Plain spaces and quotes are fine here, unlike in ListingReader, because a <pre> element
      // keeps its spaces.
      text_ += c;
      ++pos_;
    }
    if (!open_.empty()) return fault(std::to_string(open_.size()) + " spans still open at the listing's end");
    return std::nullopt;
  }

  const std::string& text() const { return text_; }

 private:
  bool at(std::string_view s) const { return page_.substr(pos_, end_ - pos_).starts_with(s); }
  // The tag at pos_, up to its '>'.
  std::string_view tag() const {
    const std::size_t close = page_.find('>', pos_);
    // npos is greater than any end, so this one comparison covers both a missing '>' and one
    // beyond the listing.
    return close >= end_ ? std::string_view() : page_.substr(pos_, close + 1 - pos_);
  }
  bool skip_tag() {
    const std::string_view t = tag();
    if (t.empty() || t.back() != '>' || !t.ends_with("\">")) return false;
    pos_ += t.size();
    return true;
  }
  // A number's span: spaces, the digits, one space; once a line, when asked.
  std::optional<std::string> line_number() {
    // numbered_ is cleared at each CR LF, so a second number on the same line is a fault. The
    // digits do not reach text_, and their value is not compared with a count.
    if (!form_.line_numbers || numbered_) return fault("a line number where none belongs");
    numbered_ = true;
    if (!skip_tag()) return fault("malformed line-number tag");
    const std::size_t close = page_.find("</span>", pos_);
    if (close >= end_) return fault("an unclosed line number");
    const std::string_view shown = page_.substr(pos_, close - pos_);
    const std::size_t digits = shown.find_first_not_of(' ');
    // For "   12 " the digits start at 3 and the size is 6, so the 2 bytes "12" are tested. A
    // second space at the end would fall into that range and fail.
    if (digits == std::string_view::npos || !shown.ends_with(' ') ||
        shown.substr(digits, shown.size() - 1 - digits).find_first_not_of("0123456789") !=
            std::string_view::npos) {
      return fault("a line number that is not spaces, digits and a space");
    }
    pos_ = close + 7;
    return std::nullopt;
  }
  std::string fault(const std::string& what) const {
    const std::size_t before = std::min(pos_, kContext);
    return "at page offset " + std::to_string(pos_) + ": " + what + "\n  page there: " +
           quoted(page_.substr(pos_ - before, before)) + " >>> " + quoted(page_.substr(pos_, kContext));
  }

  std::string_view page_;
  std::size_t pos_;
  std::size_t end_;
  const ListingForm& form_;
  std::vector<bool> open_;  // each open span: whether it is a marked line's block
  std::string text_;
  bool numbered_ = false;
};

Soundness check_pre_listing(std::string_view page, std::size_t close, std::string_view source,
                            const ListingForm& form) {
  // Searched backwards from the closing marker, so that the nearest <pre> element is taken and not
  // an earlier one. The results may be npos; they are tested together before any is used as a
  // position.
  const std::size_t end = page.rfind("</pre>", close);
  const std::size_t tag = page.rfind("<pre ", end);
  const std::size_t begin = tag == std::string_view::npos ? tag : page.find(">\r\n", tag);
  if (end == std::string_view::npos || begin == std::string_view::npos || begin >= end) {
    return unsound("no <pre> element before the closing marker");
  }
  // The line end after the start tag is the parser's, not the text's; the
  // lines sit in one <code> element.
  const std::size_t lines = begin + 3;
  // </code> must touch </pre>, 7 being its length, so nothing can stand between the last line and
  // the element's end.
  const std::size_t lines_end = page.rfind("</code>", end);
  if (page.substr(lines, 5) != "<code" || page.find('>', lines) == std::string_view::npos ||
      lines_end == std::string_view::npos || lines_end + 7 != end) {
    return unsound("the <pre> element holds no <code> element of the lines");
  }
  PreReader reader(page, page.find('>', lines) + 1, lines_end, form);
  if (auto fault = reader.read()) return unsound(*fault);
  const std::string want = expected_listing_text(source);
  if (reader.text() == want) return {true, ""};
  // Stops at the end of the shorter text. For "ab" against "ab" with a line end, i is 2 and the
  // page's side is quoted as empty.
  const auto [w, g] = std::mismatch(want.begin(), want.end(), reader.text().begin(), reader.text().end());
  const std::size_t i = static_cast<std::size_t>(w - want.begin());
  return unsound("the text differs from the source at its byte " + std::to_string(i) +
                 ": the page reads " + quoted(std::string_view(reader.text()).substr(i, kContext)) +
                 " where the source has " + quoted(std::string_view(want).substr(i, kContext)));
}

}  // namespace

// The text ends at the first NUL or 0x1A byte, whichever comes first, and drops each CR. CR LF
// thus becomes the single '\n' that both readers store for a line end, while a lone CR vanishes.
std::string expected_listing_text(std::string_view source) {
  source = source.substr(0, source.find('\0'));
  source = source.substr(0, source.find('\x1a'));
  std::string text;
  std::copy_if(source.begin(), source.end(), std::back_inserter(text),
               [](char c) { return c != '\r'; });
  return text;
}

std::size_t raw_html_at(std::string_view source) {
  source = source.substr(0, source.find('\0'));
  source = source.substr(0, source.find('\x1a'));
  // npos is the largest value, so it gives way to any find and remains as the answer when there is
  // none. The offset counts the source's own bytes, CRs included.
  std::size_t first = std::string_view::npos;
  // A ">@" before any "<@" is text.
  for (const std::string_view raw : {"<@", "/*#"}) first = std::min(first, source.find(raw));
  return first;
}

namespace {

// Finds the listing paragraph before the closing marker and reads it.
std::optional<std::string> read_listing(std::string_view page, std::string_view marker_name,
                                        const ListingForm& form,
                                        std::optional<ListingReader>& reader) {
  const std::string closing = "<!-- fin substitution " + std::string(marker_name) + " -->";
  const std::size_t close = page.find(closing);
  if (close == std::string_view::npos) return "no closing marker '" + closing + "'";
  const std::size_t end = page.rfind(kParagraphEnd, close);
  const std::size_t face = page.rfind("<strong><font face=\"", end);
  // The 8 steps over "<strong>", whose own '>' would otherwise be found first and put the font tag
  // inside the listing.
  const std::size_t begin = face == std::string_view::npos ? face : page.find('>', face + 8);
  if (end == std::string_view::npos || begin == std::string_view::npos || begin >= end) {
    return "no listing paragraph before the closing marker";
  }
  const std::string between = "\r\n" + std::string(form.indent_width, ' ');
  // Exact equality: nothing but the line end and the indentation may stand between the paragraph
  // and the marker.
  if (page.substr(end + kParagraphEnd.size(), close - end - kParagraphEnd.size()) != between) {
    return "the paragraph's end is not followed by CR LF and the marker's indentation";
  }
  // The reader belongs to the caller, who needs its text and offsets afterwards. It stays empty
  // when the paragraph is not found, so callers return on a fault before using it.
  reader.emplace(page, begin + 1, end, form);
  return reader->read();
}

// An underscore is no word byte, so "int" in "my_int" counts as a whole word.
bool word_byte(char c) { return colour_byte(c); }

}  // namespace

Soundness check_listing(std::string_view page, std::string_view marker_name,
                        std::string_view source, const ListingForm& form) {
  if (form.pre) {
    const std::size_t close = page.find("<!-- fin substitution " + std::string(marker_name) + " -->");
    if (close == std::string_view::npos) return unsound("no closing marker for '" + std::string(marker_name) + "'");
    return check_pre_listing(page, close, source, form);
  }
  std::optional<ListingReader> reader;
  if (auto fault = read_listing(page, marker_name, form, reader)) return unsound(*fault);

  const std::string want = expected_listing_text(source);
  const std::string& got = reader->text();
  const auto [w, g] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
  // Both ends must be reached; one alone means that the shorter text is a prefix of the other.
  if (w == want.end() && g == got.end()) return {true, ""};
  // Counted in the text without CRs, so it falls behind the offset in a source file with CR LF
  // line ends.
  const std::size_t i = static_cast<std::size_t>(w - want.begin());
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(want.begin(), w, '\n'));
  return unsound(
      reader->fault_at(reader->page_offset(i),
                       "the text differs from the source at its byte " + std::to_string(i) +
                           " (source line " + std::to_string(line) + "): the page reads " +
                           quoted(std::string_view(got).substr(i, kContext)) +
                           " where the source has " +
                           quoted(std::string_view(want).substr(i, kContext))));
}

// Works out from the displayed text which words should be marked, then compares those ranges with
// the marks the page has. Whether that text agrees with the source is not looked at here;
// check_listing() does that.
Soundness check_keyword_marks(std::string_view page, std::string_view marker_name,
                              const ListingForm& form, const KeywordColours& colours) {
  std::optional<ListingReader> reader;
  if (auto fault = read_listing(page, marker_name, form, reader)) return unsound(*fault);
  const std::string& text = reader->text();
  // Which bytes the page shows in the comment colour, and where the marks are.
  std::vector<bool> comment(text.size(), false);
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  for (const ColourSpan& span : reader->spans()) {
    if (span.colour == colours.comment_colour) {
      std::fill(comment.begin() + static_cast<std::ptrdiff_t>(span.begin),
                comment.begin() + static_cast<std::ptrdiff_t>(span.end), true);
    }
  }
  for (const ColourSpan& span : reader->spans()) {
    if (span.colour != colours.keyword_colour) continue;
    // An empty mark may begin at the text's end, where comment has no element. It is still added
    // to the marks below and shows up in the comparison.
    if (span.begin < span.end && comment[span.begin]) {
      return unsound(reader->fault_at(reader->page_offset(span.begin),
                                      "a keyword mark inside a comment colour"));
    }
    marks.emplace_back(span.begin, span.end);
  }
  // The list's words in order over the text as the page shows it, where no
  // byte of theirs is in a comment colour: an
  // occurrence is whole when no letter or digit touches it, where a mark's
  // edge counts as a non-letter, at the text's first byte no edge is looked
  // at, one that ends where a mark ends is that mark's own word again, and
  // one that a mark's edge cuts is gone.
  std::vector<std::pair<std::size_t, std::size_t>> want;
  // One longer than the text, because a word may end at the text's very end.
  std::vector<bool> starts(text.size() + 1, false);
  std::vector<bool> ends(text.size() + 1, false);
  const auto edge = [&](std::size_t i) { return starts[i] || ends[i]; };
  // The order of the words matters. For "int" and then "interface" over the text "interface",
  // "int" is taken at offset 0 with no look at the 'e'; its edge at 3 then cuts "interface", which
  // is not wanted any more.
  for (const std::string& word : colours.words) {
    const std::size_t w = word.size();
    for (std::size_t r = text.find(word); r != std::string::npos;) {
      const std::size_t e = r + w;
      // An occurrence that a mark's edge cuts is not in the marked text: the
      // search there goes on from the next byte.
      bool cut = false;
      for (std::size_t k = r + 1; k < e && !cut; ++k) cut = edge(k);
      if (cut) {
        // Just one byte on, since an occurrence that overlaps the cut one may itself be uncut.
        r = text.find(word, r + 1);
        continue;
      }
      // In "intfoo", once "int" is marked from 0 to 3, "foo" is whole: the 't' before it is a
      // letter, but the edge at 3 parts them. The last test keeps a word listed twice from being
      // wanted twice.
      const bool whole =
          (r == 0 && !starts[0]) ||
          (!(r > 0 && word_byte(text[r - 1]) && !edge(r)) &&
           !(e < text.size() && word_byte(text[e]) && !edge(e)) && !ends[e]);
      if (whole && std::none_of(comment.begin() + static_cast<std::ptrdiff_t>(r),
                                comment.begin() + static_cast<std::ptrdiff_t>(e),
                                [](bool c) { return c; })) {
        want.emplace_back(r, e);
        starts[r] = true;
        ends[e] = true;
      }
      r = text.find(word, e);
    }
  }
  // The wanted ranges come word by word and the marks in the order they were opened, so both need
  // sorting before they can be compared in pairs.
  std::sort(want.begin(), want.end());
  std::sort(marks.begin(), marks.end());
  const auto [m, g] = std::mismatch(want.begin(), want.end(), marks.begin(), marks.end());
  if (m == want.end() && g == marks.end()) return {true, ""};
  // With (0,3) and (8,11) wanted and just (8,11) marked, the smaller (0,3) is missing. Had the
  // page also marked (4,6) in place of (0,3) being wanted, the mark would be the smaller and so
  // the surplus one.
  const bool missing = g == marks.end() || (m != want.end() && *m < *g);
  const auto [b, e] = missing ? *m : *g;
  return unsound(reader->fault_at(
      reader->page_offset(b), std::string(missing ? "the page shows the listed word " :
                                                    "the page marks ") +
                                  quoted(std::string_view(text).substr(b, e - b)) +
                                  (missing ? " as code, but does not mark it" :
                                             ", which is no whole listed word shown as code")));
}

std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    // A signed char above 127 would be widened to a negative int and print more than two hex
    // digits. As it is, a backslash, an x, two digits and the final NUL fill the 5 bytes exactly.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c >= 32 && c < 127) {
          out += ch;
        } else {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        }
    }
  }
  return out + "\"";
}

}  // namespace testing_support
