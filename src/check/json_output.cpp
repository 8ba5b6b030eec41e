// SPDX-License-Identifier: MIT
// The JSON view, written as it goes: one object a file, so that checking a
// thousand files holds one file's check at a time.
#include "check/output.hpp"
#include "check/prediction.hpp"
#include "check/value_text.hpp"
#include "check/waterline.hpp"
#include "hydro/report_layouts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace check {
namespace {

using hydro::Quantity;

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD"; // U+FFFD

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string: quotes, backslashes and control characters escaped, bytes
// that are not UTF-8 replaced by U+FFFD.
void append_string(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        // Plain ASCII goes across as it stands, a run at a time.
        const auto plain = std::find_if(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\';
        });
        const auto run = static_cast<std::size_t>(plain - text.begin());
        out.append(text.data(), run);
        text.remove_prefix(run);
        if (text.empty()) {
            break;
        }
        const char c = text.front();
        const std::size_t length = utf8_sequence(text);
        if (length == 0) {
            out += REPLACEMENT_CHARACTER;
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(text.data(), length);
        }
        text.remove_prefix(length);
    }
    out += '"';
}

bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8_sequence(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// The bytes of `text` as a JSON string with one character a byte: byte
// 0xNN is U+00NN. A reader gets the bytes back exactly by taking each
// character's number as a byte.
void append_bytes(std::string& out, std::string_view text) {
    std::string latin;
    latin.reserve(2 * text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            latin += c;
        } else {
            latin += static_cast<char>(0xC0 | (byte >> 6));
            latin += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    append_string(out, latin);
}

// The room a file's object takes, with a margin: it is some 16 KB.
constexpr std::size_t FILE_OBJECT_ROOM = std::size_t{32} * 1024;

// Objects and arrays with their members on lines of their own, indented by
// two blanks a level.
class JsonWriter {
public:
    JsonWriter(std::string& out, int depth) : out_(out), depth_(depth) {}

    // A member's name: one of this writer's own, plain ASCII.
    JsonWriter& key(std::string_view name) {
        separate();
        out_.append(1, '"').append(name).append(COLON);
        keyed_ = true;
        return *this;
    }
    void text(std::string_view value) {
        separate();
        append_string(out_, value);
    }
    // A member that may hold bytes that are not UTF-8 (a file's or a
    // folder's name, or a text with one in it): as text, and where it is
    // not UTF-8, exactly as well, in the member NAME_bytes.
    void exact(std::string_view name, std::string_view value) {
        key(name).text(value);
        if (!is_utf8(value)) {
            key(std::string(name) + "_bytes");
            separate();
            append_bytes(out_, value);
        }
    }
    void raw(std::string_view value) {
        separate();
        out_ += value;
    }
    void null() { raw("null"); }
    void boolean(bool value) { raw(value ? "true" : "false"); }
    void count(std::size_t value) { raw(std::to_string(value)); }
    void integer(long long value) { raw(std::to_string(value)); }
    // A float as the double it widens to, shortest; NaN and infinities null.
    void number(double value) {
        if (!std::isfinite(value)) {
            null();
            return;
        }
        separate();
        append_shortest(out_, value);
    }
    // A line or column, null for 0 (the file as a whole).
    void place(std::size_t value) {
        if (value == 0) {
            null();
        } else {
            count(value);
        }
    }
    void open(char bracket) {
        separate();
        out_ += bracket;
        ++depth_;
        first_ = true;
    }
    void close(char bracket) {
        --depth_;
        if (!first_) {
            newline();
        }
        out_ += bracket;
        first_ = false;
    }

private:
    static constexpr std::string_view COLON = "\": ";
    // A comma, a line end and the blanks of the deepest level written, so
    // that a separator is one append.
    static constexpr std::string_view BREAK = ",\n                                        ";

    void newline() { out_.append(BREAK.data() + 1, 1 + 2 * static_cast<std::size_t>(depth_)); }
    // What goes before a member: nothing after its name, else a comma after
    // the first member and a new line at the member's level.
    std::string_view separator() {
        if (keyed_) {
            keyed_ = false;
            return {};
        }
        const std::size_t comma = first_ ? 0 : 1;
        const std::size_t line = depth_ > 0 ? 1 + 2 * static_cast<std::size_t>(depth_) : 0;
        first_ = false;
        return BREAK.substr(1 - comma, comma + line);
    }
    void separate() { out_ += separator(); }

    std::string& out_;
    int depth_;
    bool first_ = true;
    bool keyed_ = false;
};

} // namespace

const char* quantity_name(Quantity quantity) {
    switch (quantity) {
    case Quantity::mean_draught:
        return "mean_draught";
    case Quantity::displacement:
        return "displacement";
    case Quantity::kg:
        return "kg";
    case Quantity::ordinate_spacing:
        return "ordinate_spacing";
    case Quantity::half_breadth:
        return "half_breadth";
    case Quantity::multiplier:
        return "multiplier";
    }
    return "";
}

void append_shortest(std::string& out, double value) {
    char digits[40];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(written.ptr - digits));
}

namespace {

// A message's named values: a language-free value as a string, a clause as
// an object with its key and its own values.
void values_json(JsonWriter& json, const Message& message) {
    json.open('{');
    for (const Arg& a : message.args) {
        json.key(a.name);
        if (a.clause.empty()) {
            json.text(a.text);
        } else {
            json.open('{');
            json.key("key").text(text_key(a.clause.front().text));
            json.key("values");
            values_json(json, a.clause.front());
            json.close('}');
        }
    }
    json.close('}');
}

void value_json(JsonWriter& json, const ValueRead& value, Language language) {
    json.open('{');
    json.key("name").text(render(describe_in_table(value.what), language));
    json.key("quantity").text(quantity_name(value.what.quantity));
    if (value.what.station.empty()) {
        json.key("station").null();
    } else {
        json.key("station").text(value.what.station);
    }
    json.key("line").place(value.line);
    if (value.line == 0) {
        json.key("text").null();
        json.key("written").null();
    } else {
        json.key("text").text(printable(value.field));
        json.key("written").text(printable(value.written()));
    }
    json.key("readable").boolean(value.value.has_value());
    if (value.value) {
        json.key("value").number(*value.value);
        json.key("shown").text(shortest_decimal(*value.value));
    } else {
        json.key("value").null();
        json.key("shown").null();
    }
    json.close('}');
}

void results_json(JsonWriter& json, const FileCheck& check) {
    if (!check.results) {
        json.null();
        return;
    }
    const hydro::HydrostaticResults& r = *check.results;
    const std::pair<const char*, float> results[] = {
        {"waterplane_area", r.waterplane_area}, {"kb", r.kb}, {"bm", r.bm}, {"gm", r.gm}};
    json.open('{');
    for (const auto& [name, value] : results) {
        json.key(name).open('{');
        json.key("value").number(value);
        json.key("report").text(report_field(value, hydro::VALUE_FIELD_WIDTH));
        json.close('}');
    }
    json.close('}');
}

void hull_json(JsonWriter& json, const FileCheck& check) {
    if (!check.hull) {
        json.null();
        return;
    }
    const HullFigures& h = *check.hull;
    json.open('{');
    json.key("length").number(h.length);
    json.key("beam").number(h.beam);
    json.key("draught").number(h.draught);
    json.key("volume").number(h.volume);
    json.key("waterplane_area").number(h.waterplane_area);
    json.key("prismatic_vertical").number(h.prismatic_vertical);
    json.key("waterplane_coefficient").number(h.waterplane_coefficient);
    json.key("block_coefficient").number(h.block_coefficient);
    json.close('}');
}

// Every particular by name, null where it cannot be formed.
void particulars_json(JsonWriter& json, const std::optional<hydro::WaterlineFigures>& figures) {
    json.open('{');
    for (const hydro::ParticularsMember& member : hydro::PARTICULARS_MEMBERS) {
        json.key(member.name);
        const std::optional<double> value =
            figures ? figures->particulars.*member.figure : std::nullopt;
        if (value) {
            json.number(*value);
        } else {
            json.null();
        }
    }
    json.close('}');
}

// The Simpson table the particulars come from, a row a station in file order.
void working_json(JsonWriter& json, const std::optional<hydro::WaterlineFigures>& figures) {
    if (!figures) {
        json.null();
        return;
    }
    json.open('{');
    json.key("rows").open('[');
    for (const hydro::WorkingRow& row : figures->working.rows) {
        json.open('{');
        json.key("station").text(row.station);
        json.key("lever").number(row.lever);
        json.key("half_breadth").number(row.half_breadth);
        json.key("multiplier").number(row.multiplier);
        json.key("m_y").number(row.m_y);
        json.key("m_y_lever").number(row.m_y_lever);
        json.key("m_y_lever2").number(row.m_y_lever2);
        json.key("y3").number(row.y3);
        json.key("m_y3").number(row.m_y3);
        json.close('}');
    }
    json.close(']');
    const hydro::WorkingSums& sums = figures->working.sums;
    json.key("sums").open('{');
    json.key("m_y").number(sums.m_y);
    json.key("m_y_lever").number(sums.m_y_lever);
    json.key("m_y_lever2").number(sums.m_y_lever2);
    json.key("m_y3").number(sums.m_y3);
    json.close('}');
    json.close('}');
}

void prediction_json(JsonWriter& json, const RunPrediction& prediction, Language language) {
    json.open('{');
    json.key("complete").boolean(!prediction.stop.has_value() && !prediction.room_unknown);
    json.key("summary").text(render(run_summary(prediction), language));
    json.key("exit_status").count(prediction.exit_status);
    if (prediction.stop) {
        json.key("stop").open('{');
        json.key("error").integer(static_cast<int>(prediction.stop->error));
        json.key("unit").integer(prediction.stop->unit);
        json.key("line").place(prediction.stop->line);
        json.close('}');
    } else {
        json.key("stop").null();
    }
    json.exact("standard_error", prediction.standard_error);
    json.key("report_lines").count(prediction.report_lines.size());
    json.close('}');
}

// A problem's fix: how sure it is, and its edits, each a line's bytes from
// its first to its last column (an insertion ends a column before it
// starts) and the bytes that take their place.
void fix_json(JsonWriter& json, const std::optional<Fix>& fix) {
    if (!fix) {
        json.null();
        return;
    }
    json.open('{');
    json.key("applicability").text(applicability_word(fix->applicability));
    json.key("edits").open('[');
    for (const Edit& edit : fix->edits) {
        json.open('{');
        json.key("line").count(edit.line);
        json.key("first_column").count(edit.first_column);
        json.key("last_column").count(edit.last_column);
        json.key("text").text(edit.text);
        json.close('}');
    }
    json.close(']');
    json.close('}');
}

void problem_json(JsonWriter& json, const Problem& problem, Language language) {
    json.open('{');
    json.key("id").text(finding_kind(problem.id).name);
    json.key("line").place(problem.line);
    json.key("column").place(problem.line == 0 ? 0 : problem.column);
    json.key("severity").text(level_word(problem.level()));
    json.exact("message", render(problem.message, language));
    json.key("message_key").text(text_key(problem.message.text));
    json.key("values");
    values_json(json, problem.message);
    json.key("hint").text(render(problem.hint, language));
    json.key("hint_key").text(text_key(problem.hint.text));
    json.key("hint_values");
    values_json(json, problem.hint);
    json.key("fix");
    fix_json(json, problem.fix);
    // The explanations a finding of the ship names, where it weighs them
    // (none: none explains the figures).
    if (problem.weighed) {
        json.key("explanations").open('[');
        for (const Explanation& e : problem.explanations) {
            json.open('{');
            json.key("line").place(e.line);
            json.key("value").text(e.value);
            json.key("rank").count(e.rank);
            json.close('}');
        }
        json.close(']');
    }
    json.close('}');
}

} // namespace

std::string json_opening(std::string_view version, Language language) {
    std::string out = "{\n  \"tervox_check\": ";
    append_string(out, version);
    out += ",\n  \"language\": ";
    append_string(out, language_code(language));
    out += ",\n  \"files\": [";
    return out;
}

void append_json_file(std::string& out, const Checked& checked, bool first) {
    const FileCheck& check = checked.check;
    out.reserve(out.size() + FILE_OBJECT_ROOM);
    JsonWriter json(out, 2);
    if (!first) {
        out += ',';
    }
    json.open('{');
    json.exact("file", checked.label);
    if (checked.folder.empty()) {
        json.key("folder").null();
    } else {
        json.exact("folder", checked.folder);
    }
    json.key("folder_assumed").boolean(checked.folder_assumed);
    json.key("lines").count(check.lines);
    json.key("values").open('[');
    for (const ValueRead& value : check.values) {
        value_json(json, value, checked.language);
    }
    json.close(']');
    json.key("results");
    results_json(json, check);
    json.key("hull");
    hull_json(json, check);
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    json.key("particulars");
    particulars_json(json, figures);
    json.key("working");
    working_json(json, figures);
    json.key("prediction");
    prediction_json(json, check.prediction, checked.language);
    json.key("problems").open('[');
    for (const Problem& problem : check.problems) {
        problem_json(json, problem, checked.language);
    }
    json.close(']');
    json.key("exit_status").integer(checked.exit_status);
    json.close('}');
}

void append_json_unreadable(std::string& out, std::string_view label, std::string_view reason,
                            bool first) {
    JsonWriter json(out, 2);
    if (!first) {
        out += ',';
    }
    json.open('{');
    json.exact("file", label);
    json.key("unreadable").boolean(true);
    json.exact("reason", reason);
    json.key("exit_status").integer(TROUBLE);
    json.close('}');
}

std::string json_closing(int exit_status) {
    return "\n  ],\n  \"exit_status\": " + std::to_string(exit_status) + "\n}\n";
}

} // namespace check
