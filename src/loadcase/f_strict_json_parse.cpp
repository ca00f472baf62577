// strict_json_parse: parses a JSON document with the library's iterative parser, watching its
// events: each open list or object is a frame (an object's keys so far, a list's position), so
// that a key given twice in one object, or a list or object opened at a depth beyond
// STRICT_JSON_MAX_DEPTH, is refused at once with the entry named as the case file's messages
// name it ("motion", "nodes[2]", then the key); so is a number too large for a double. Keys are
// quoted as JSON strings, so that a message stays one line whatever a key holds.
#include "loadcase/strict_json.h"

#include <set>
#include <vector>

using nlohmann::json;

namespace {

struct frame {
    bool list = false;
    long long index = -1; // a list's current element
    std::string key;      // an object's current key
    std::set<std::string> keys;
};

// A key in a path: bare as it stands, quoted as JSON when it holds a character that would make
// the message ambiguous or span lines.
std::string path_key(const std::string& key) {
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '.' || c == '[')
            return json_quoted(key);
    return key;
}

// The path of the frames below `end`: the first key bare, list positions as "[i]", later keys
// after a ".".
std::string path_of(const std::vector<frame>& frames, size_t end) {
    std::string path;
    for (size_t k = 0; k < end && k < frames.size(); k++) {
        if (frames[k].list)
            path += "[" + std::to_string(frames[k].index) + "]";
        else
            path += (path.empty() ? "" : ".") + path_key(frames[k].key);
    }
    return path;
}

// "<where>: " for the entry that holds frame `k`'s current value, "" at the top.
std::string where_prefix(const std::vector<frame>& frames, size_t k) {
    std::string where = path_of(frames, k);
    return where.empty() ? std::string() : where + ": ";
}

// The refusal of a nesting too deep: named by the file's top key, the entry in its list and
// the entry's key, as far as the frames reach.
strict_json_refusal too_deep(const std::vector<frame>& frames) {
    const std::string tail =
        " nested deeper than " + std::to_string(STRICT_JSON_MAX_DEPTH) + " levels";
    if (frames.empty() || frames[0].list)
        return {"the file is" + tail};
    // the entry: the top key, then one list position or one key below it
    size_t entry = frames.size() > 1 && frames[1].list ? 2 : 1;
    if (entry < frames.size() && !frames[entry].list)
        return {path_of(frames, entry) + ": " + json_quoted(frames[entry].key) + " is" + tail};
    if (entry == 1)
        return {json_quoted(frames[0].key) + " is" + tail};
    return {path_of(frames, entry) + " is" + tail};
}

} // namespace

json strict_json_parse(const std::string& text) {
    std::vector<frame> frames;
    auto element = [&frames]() {
        if (!frames.empty() && frames.back().list)
            frames.back().index++;
    };
    json::parser_callback_t watch = [&frames, &element](int, json::parse_event_t event,
                                                        json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                element();
                if (frames.size() >= STRICT_JSON_MAX_DEPTH)
                    throw too_deep(frames);
                frames.emplace_back();
                frames.back().list = event == json::parse_event_t::array_start;
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames.pop_back();
                break;
            case json::parse_event_t::key: {
                frame& f = frames.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    throw strict_json_refusal{where_prefix(frames, frames.size() - 1) +
                                              json_quoted(f.key) + " is given twice"};
                break;
            }
            case json::parse_event_t::value:
                element();
                break;
        }
        return true;
    };
    try {
        return json::parse(text, watch);
    } catch (const json::out_of_range& e) {
        if (e.id != 406 || frames.empty()) // 406: a number too large for a double
            throw;
        // named as the entry it was meant for: the key it is the value of, or its place in a list
        const frame& f = frames.back();
        if (f.list)
            throw strict_json_refusal{path_of(frames, frames.size() - 1) + "[" +
                                      std::to_string(f.index + 1) + "] is out of range"};
        throw strict_json_refusal{where_prefix(frames, frames.size() - 1) + json_quoted(f.key) +
                                  " is out of range"};
    }
}
