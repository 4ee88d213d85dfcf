/*
 * Parses one JSON text into a tree of JsonValue nodes by recursive descent. Read wraps the
 * caller's string in a reader. Value picks the kind of node from its first character and recurses
 * into object members and array items. String decodes quoted text and its escapes into UTF-8. The
 * reader holds only a reference to the text and the offset it has reached, and each failure it
 * detects throws std::runtime_error naming that offset.
 */
#pragma once

// A strict reader of one JSON document, as a script's JSON library reads the command line's
// output: anything that is not JSON (a raw control character, a bad escape, a trailing
// comma, text after the document) makes it fail.
#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varn::test {

struct JsonValue {
  // Is tells which of the fields below carries the value; the rest keep their defaults, so a
  // Number node has empty Text, Items and Members.
  enum class Kind { Null, Bool, Number, String, Array, Object } Is = Kind::Null;
  bool Bool = false;
  double Number = 0;
  std::string Text;  // UTF-8
  std::vector<JsonValue> Items;
  std::map<std::string, JsonValue> Members;
  // Members is sorted by name and so loses the written order; Order keeps it, one name per member,
  // and the reader refuses a name given twice.
  std::vector<std::string> Order;  // the members' names as written

  // Throws instead of inserting, so a test that asks for a missing member fails at once; on a node
  // that is not an object, Members is empty and every name throws.
  const JsonValue& operator[](const std::string& name) const {
    const auto at = Members.find(name);
    if (at == Members.end()) throw std::runtime_error("no member " + name);
    return at->second;
  }
};

class JsonReader {
 public:
  // The document Text holds, which may be followed by one line break; throws otherwise.
  static JsonValue Read(const std::string& text) {
    JsonReader reader(text);
    JsonValue value = reader.Value();
    // Exactly one '\n' may follow; a second line break, a CR LF or a trailing space leaves at_
    // short of the end and fails below.
    if (reader.Peek() == '\n') ++reader.at_;
    if (reader.at_ != text.size()) reader.Fail("text after the document");
    return value;
  }

 private:
  explicit JsonReader(const std::string& text) : text_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at " + std::to_string(at_));
  }
  // Past the end this yields '\0', which matches no case in Value, so an empty text reaches the
  // number branch and fails with "expected a value".
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  char Next() {
    if (at_ >= text_.size()) Fail("end of text");
    return text_[at_++];
  }
  void Expect(const std::string& word) {
    // A truncated word such as "tru" at the very end compares unequal and fails here.
    if (text_.compare(at_, word.size(), word) != 0) Fail("expected " + word);
    at_ += word.size();
  }

  // No whitespace is skipped anywhere, so only compact JSON is accepted: a space or line break
  // between tokens reaches the number branch and fails.
  JsonValue Value() {
    JsonValue value;
    const char c = Peek();
    if (c == '{') {
      value.Is = JsonValue::Kind::Object;
      ++at_;
      if (Peek() == '}') return ++at_, value;
      for (;;) {
        if (Peek() != '"') Fail("expected a name");
        const std::string name = String();
        Expect(":");
        // The value is parsed before emplace runs; emplace returns false for an existing name,
        // which turns a repeated name into a failure.
        if (!value.Members.emplace(name, Value()).second) Fail("name twice: " + name);
        value.Order.push_back(name);
        // A trailing comma sends the loop back to expect a name, so "{...,}" fails there; in an
        // array, Value then sees ']' and fails in the number branch.
        const char after = Next();
        if (after == '}') return value;
        if (after != ',') Fail("expected , or }");
      }
    }
    if (c == '[') {
      value.Is = JsonValue::Kind::Array;
      ++at_;
      if (Peek() == ']') return ++at_, value;
      for (;;) {
        value.Items.push_back(Value());
        const char after = Next();
        if (after == ']') return value;
        if (after != ',') Fail("expected , or ]");
      }
    }
    if (c == '"') {
      value.Is = JsonValue::Kind::String;
      value.Text = String();
      return value;
    }
    if (c == 'n') return Expect("null"), value;
    if (c == 't' || c == 'f') {
      value.Is = JsonValue::Kind::Bool;
      value.Bool = c == 't';
      Expect(c == 't' ? "true" : "false");
      return value;
    }
    // A number is an optional minus and then the longest run of digits, '.', 'e', 'E', '+' and
    // '-'; stod converts the run, so "-12.5e3" yields -12500, and a lone minus fails below.
    const std::size_t start = at_;
    if (c == '-') ++at_;
    while (at_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[at_])) != 0 || text_[at_] == '.' ||
            text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
      ++at_;
    if (at_ == start || (at_ == start + 1 && c == '-')) Fail("expected a value");
    value.Is = JsonValue::Kind::Number;
    value.Number = std::stod(text_.substr(start, at_ - start));
    return value;
  }

  std::string String() {
    Expect("\"");
    std::string text;
    for (;;) {
      const char c = Next();
      if (c == '"') return text;
      // JSON requires bytes below 0x20 to be escaped; bytes from 0x80 up are copied as they come,
      // so UTF-8 text passes through unchanged.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a raw control character");
      if (c != '\\') {
        text += c;
        continue;
      }
      const char escaped = Next();
      // The two strings are parallel: an escape letter's index in simple picks the byte in meant,
      // e.g. 'n' at index 5 gives '\n'.
      const std::string simple = "\"\\/bfnrt";
      const std::string meant = "\"\\/\b\f\n\r\t";
      if (const auto i = simple.find(escaped); i != std::string::npos) {
        text += meant[i];
      } else if (escaped == 'u') {
        const std::uint32_t code = std::stoul(text_.substr(at_, 4), nullptr, 16);
        at_ += 4;
        if (code < 0x80) {
          text += static_cast<char>(code);
        } else if (code < 0x800) {
          text += static_cast<char>(0xC0 | (code >> 6));
          text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          text += static_cast<char>(0xE0 | (code >> 12));
          text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          text += static_cast<char>(0x80 | (code & 0x3F));
        }
      } else {
        Fail("a bad escape");
      }
    }
  }

  // A reference, so the text must outlive the reader; Read keeps both within one call.
  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace varn::test
