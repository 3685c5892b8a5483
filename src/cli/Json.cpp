/*
 * A recursive-descent reader for one JSON text and the quoting used by the settings writer. A
 * Parser walks the text with one cursor: ParseValue looks at the first character and hands off to
 * the object, array, string, literal or number reader, and each of those leaves the cursor just
 * past what it read. Every reader returns false on the first error, and that error, with its line
 * and column, is the only one reported. Objects keep their members as a list in file order, and a
 * repeated name within one object is refused.
 */
#include "cli/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace servo::cli::json {

namespace {

// Deeper nesting than any settings file has; keeps a hostile file from exhausting the stack.
constexpr int MaxDepth = 32;

// Holds a view of the text, not a copy, so the text must outlive the parser; one Run per parser,
// since the cursor and the error are never reset.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // A value followed only by white space is accepted; "{} x" fails with "unexpected text after
    // the end" at the x.
    ParseResult Run() {
        Value value;
        if (!ParseValue(value, 0))
            return {std::nullopt, error_};
        SkipSpace();
        if (at_ != text_.size()) {
            Fail("unexpected text after the end");
            return {std::nullopt, error_};
        }
        return {std::move(value), {}};
    }

private:
    bool Fail(const std::string& what) {
        if (!error_.empty())
            return false;
        int line = 1, column = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            if (text_[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Compares the whole word at the cursor, so "tru" or "nul" at the end of the text also fails
    // here.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return Fail("unknown word");
        at_ += word.size();
        return true;
    }

    // Depth grows by one for each array or object entered, so at most MaxDepth + 1 containers can
    // be nested before the parse fails.
    bool ParseValue(Value& value, int depth) {
        if (depth > MaxDepth)
            return Fail("nested too deeply");
        SkipSpace();
        if (at_ >= text_.size())
            return Fail("expected a value");
        const char c = text_[at_];
        if (c == '{')
            return ParseObject(value, depth);
        if (c == '[')
            return ParseArray(value, depth);
        if (c == '"') {
            value.type = Value::Type::String;
            return ParseString(value.text);
        }
        // The type and flag are set before the spelling is checked; on failure the value is thrown
        // away by Run.
        if (c == 't' || c == 'f') {
            value.type = Value::Type::Boolean;
            value.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            value.type = Value::Type::Null;
            return Literal("null");
        }
        // Any other character, including a stray ']' or '}', goes to the number reader, which
        // reports "expected a value".
        return ParseNumber(value);
    }

    // Checks the JSON number grammar itself before converting: an optional minus sign (never a
    // plus), integer digits, an optional fraction and an optional exponent.
    bool ParseNumber(Value& value) {
        const std::size_t start = at_;
        auto digits = [this] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        const std::size_t intStart = at_;
        if (!digits())
            return Fail("expected a value");
        // "0", "-0" and "0.5" pass; "012" is refused, as the grammar allows no leading zeros.
        if (text_[intStart] == '0' && at_ - intStart > 1)
            return Fail("a number may not start with 0");
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits())
                return Fail("expected digits after the decimal point");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (!digits())
                return Fail("expected digits in the exponent");
        }
        double number = 0;
        // Converts from start, so the minus sign is included; the grammar has already been
        // checked, so from_chars only has to turn the text into a double. "1e400" fails here as
        // out of range.
        const auto result = std::from_chars(text_.data() + start, text_.data() + at_, number);
        if (result.ec != std::errc() || !std::isfinite(number))
            return Fail("number out of range");
        value.type = Value::Type::Number;
        value.number = number;
        return true;
    }

    // Encodes one code point in one to four bytes; U+00E9, for example, becomes C3 A9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The end-pointer check refuses texts such as "12G4", where from_chars would stop after two
    // digits and still report success.
    bool Hex4(unsigned& code) {
        if (at_ + 4 > text_.size())
            return Fail("expected four hexadecimal digits");
        const auto result = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        if (result.ptr != text_.data() + at_ + 4)
            return Fail("expected four hexadecimal digits");
        at_ += 4;
        return true;
    }

    // Expects the cursor on the opening quote and appends the decoded characters to out, leaving
    // the cursor just past the closing quote.
    bool ParseString(std::string& out) {
        ++at_; // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            // Tabs and newlines must be escaped inside a string; raw control bytes are refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                break;
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!Hex4(code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00) {
                    unsigned low = 0;
                    if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(low)) || low < 0xDC00 ||
                        low > 0xDFFF)
                        return Fail("unpaired surrogate in a string");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    return Fail("unpaired surrogate in a string");
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return Fail("unknown escape in a string");
            }
        }
        // Reached when the text ends inside a string, including just after a backslash.
        return Fail("string not closed");
    }

    // A trailing comma, as in "[1,]", fails: the ']' reaches ParseValue and is reported as
    // "expected a value".
    bool ParseArray(Value& value, int depth) {
        value.type = Value::Type::Array;
        ++at_;
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        while (true) {
            Value item;
            if (!ParseValue(item, depth + 1))
                return false;
            value.items.push_back(std::move(item));
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == ']') {
                ++at_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    bool ParseObject(Value& value, int depth) {
        value.type = Value::Type::Object;
        ++at_;
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        while (true) {
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != '"')
                return Fail("expected a name in quotes");
            std::string name;
            if (!ParseString(name))
                return false;
            // The search covers the members read so far, so each name costs a scan of the whole
            // list, and the second of two equal names is the one refused.
            if (value.Find(name))
                return Fail("\"" + name + "\" is given twice");
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != ':')
                return Fail("expected ':'");
            ++at_;
            Value member;
            if (!ParseValue(member, depth + 1))
                return false;
            value.members.push_back({std::move(name), std::move(member)});
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

} // namespace

// A linear search that returns the first member with an equal name; the parser makes sure no later
// member shares it.
const Value* Value::Find(std::string_view name) const {
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

ParseResult Parse(std::string_view text) {
    return Parser(text).Run();
}

// Escapes quote, backslash and control bytes, and passes every byte of 0x80 or above through
// unchanged, so the input must already be UTF-8 for the output to be valid JSON.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace servo::cli::json
