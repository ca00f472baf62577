// Strict reading of a JSON document for the files that people and scripts write by hand: an
// object with a key given twice and nesting deeper than a fixed limit are refused, naming
// where, instead of keeping the last value or nesting without end.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

enum { STRICT_JSON_MAX_DEPTH = 64 }; // lists and objects inside one another

// A refusal: the text names the entry, as "nodes[0]: \"FX\" is given twice".
struct strict_json_refusal {
    std::string text;
};

// `text` as a JSON string literal: in double quotes, with quotes, backslashes and control
// characters escaped, so that it stays on one line of a message.
std::string json_quoted(const std::string& text);

// Parses `text`. Throws strict_json_refusal for a repeated key or a nesting deeper than
// STRICT_JSON_MAX_DEPTH, nlohmann::json::parse_error for text that is not JSON.
nlohmann::json strict_json_parse(const std::string& text);
