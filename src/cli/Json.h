#pragma once

// A small JSON reader for settings files, and the quoting of strings for the writer. Objects
// keep their members in file order; a name given twice in one object is an error.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace servo::cli::json {

struct Member;

struct Value {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;            // String
    std::vector<Value> items;    // Array
    std::vector<Member> members; // Object, in file order

    // The member of an object with this name, or null.
    const Value* Find(std::string_view name) const;
};

struct Member {
    std::string name;
    Value value;
};

struct ParseResult {
    std::optional<Value> value;
    std::string error; // "line 3, column 7: expected ':'"
};

// Parses one JSON text (RFC 8259): one value, surrounded by white space only.
ParseResult Parse(std::string_view text);

// The string as a JSON string literal, quotes included.
std::string Quote(std::string_view text);

} // namespace servo::cli::json
