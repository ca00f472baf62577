// json_quoted: a text as a JSON string literal, for naming keys and node names in messages:
// ordinary text stands as it is between double quotes; quotes, backslashes and control
// characters are escaped (a newline becomes \n), and bytes that are not UTF-8 are replaced,
// so that the message stays one line.
#include "loadcase/strict_json.h"

std::string json_quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
