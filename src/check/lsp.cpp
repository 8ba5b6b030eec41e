// SPDX-License-Identifier: MIT
#include "check/lsp.hpp"

#include "check/explain.hpp"
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/lsp_text.hpp"
#include "check/options.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace check::lsp {
namespace {

// How many bytes two texts share at their start, and then, of what is left
// of each, at their end: what an edit from one to the other leaves alone.
std::pair<std::size_t, std::size_t> common_ends(std::string_view before, std::string_view after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    // The suffix is counted only in what the prefix left over, so no byte is claimed twice. From
    // "11" to "111" the prefix is 2 and the suffix 0, an insertion at offset 2. Callers rely on
    // prefix plus suffix being at most the length of either text when they subtract both.
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, suffix};
}

using nlohmann::json;

// 65,536 bytes: how much may pile up without the blank line that ends a header before the reader
// gives the buffer up.
constexpr std::size_t HEADER_LIMIT = std::size_t{64} << 10;
// The columns of a line that hold its value; what stands from offset 12 on is treated as a
// comment.
constexpr std::size_t FIELD_COLUMNS = 12;

// JSON-RPC's and the protocol's error codes.
constexpr int PARSE_ERROR = -32700;
constexpr int INVALID_REQUEST = -32600;
constexpr int METHOD_NOT_FOUND = -32601;
constexpr int INVALID_PARAMS = -32602;
constexpr int INTERNAL_ERROR = -32603;
constexpr int NOT_INITIALIZED = -32002;

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;

constexpr std::string_view FIX_ALL = "source.fixAll.tervox";
constexpr std::string_view QUICKFIX = "quickfix";

std::string dumped(const json& message) {
    // Compact output on one line. Bytes that are not UTF-8 are replaced, where the library's
    // default handler would throw and the message would not go out.
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

json error_answer(const json& id, int code, std::string_view message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

// The settings a client may give.
struct Settings {
    std::optional<Language> language;
    bool predict = true;
    std::optional<recio::StatusWidth> status_width; // the platform predicted for
    CheckSettings check;
};

void read_settings(const json& given, Settings& settings) {
    if (!given.is_object()) {
        return;
    }
    // The settings may come wrapped in a "tervox" member or bare. Below, a member that is absent
    // or of the wrong type leaves the setting as it was, so a later call can change one setting
    // and keep the others.
    const json& object =
        given.contains("tervox") && given["tervox"].is_object() ? given["tervox"] : given;
    if (const auto at = object.find("language"); at != object.end() && at->is_string()) {
        const std::string code = at->get<std::string>();
        settings.language = language_coded(code);
    }
    if (const auto at = object.find("predictRun"); at != object.end() && at->is_boolean()) {
        settings.predict = at->get<bool>();
    }
    if (const auto at = object.find("platform"); at != object.end() && at->is_string()) {
        const std::string platform = at->get<std::string>();
        // A string other than these two clears the choice, and check() then keeps the status width
        // that came with the folder.
        settings.status_width = platform == "windows" ? std::optional(recio::StatusWidth::whole)
                                : platform == "posix" ? std::optional(recio::StatusWidth::low_byte)
                                                      : std::nullopt;
    }
    if (const auto at = object.find("disable"); at != object.end() && at->is_array()) {
        // The list replaces the earlier one instead of adding to it, so an empty array enables
        // everything again. Names that finding_named does not know are passed over.
        settings.check.disabled.clear();
        for (const json& name : *at) {
            if (name.is_string()) {
                if (const std::optional<FindingId> id = finding_named(name.get<std::string>())) {
                    settings.check.disabled.insert(*id);
                }
            }
        }
    }
}

bool is_data_file_name(std::string_view uri) {
    constexpr std::size_t DAT = 4;
    if (uri.size() < DAT) {
        return false;
    }
    // Compares the last four bytes with ASCII letters lowered, so "HULL.DAT" counts. It looks at
    // the address as given, without decoding percent escapes.
    std::string tail(uri.substr(uri.size() - DAT));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return tail == ".dat";
}

json position_json(Position position) {
    return {{"line", position.line}, {"character", position.character}};
}

json range_json(Position start, Position end) {
    return {{"start", position_json(start)}, {"end", position_json(end)}};
}

// An open document: the client's text, the file's bytes as last read, and
// the check of the bytes tervox would read.
struct Open {
    // Also the key of this document in State::open, and sent back unchanged with its diagnostics
    // and edits.
    std::string uri;
    std::string language_id;
    // None where the address is no local file, such as a buffer not yet saved; nothing is then
    // read from disk.
    std::optional<std::string> path;
    std::int64_t version = 0;
    // The text as the client last sent it, in full; changes replace it as a whole.
    std::string text;
    // Refreshed by read_disk on opening, saving and a change of settings, but not while the client
    // types, so it can be older than `text`.
    std::optional<std::string> disk;
    std::optional<Folder> folder;
    // Rebuilt by check() from `text` and `disk`. Offsets in findings and edits refer to its bytes
    // and lines, so it must be built anew before either is reported.
    Document document;
    // None until a check has been made; hover, code actions and hints give an empty answer then.
    std::optional<FileCheck> check;
};

std::string_view record_of(const Document& document, std::size_t line) {
    if (line == 0 || line > document.lines.size()) {
        return {};
    }
    std::string_view bytes = document.lines[line - 1].bytes;
    // Drops the carriage return of a CRLF line end, so that ranges and hints stop at the last byte
    // of the text itself.
    if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

// The text of file bytes as the client holds it, or none where the bytes
// are no characters the client can be given.
std::optional<std::string> client_text(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::utf8) {
        return encoding_of(bytes) == Encoding::utf8 ? std::optional(std::string(bytes))
                                                    : std::nullopt;
    }
    std::string out;
    for (const char byte : bytes) {
        // With an encoding that is neither UTF-8 nor Latin-1 just ASCII can be passed on. In
        // Latin-1 a byte's number is its code point, so 0xE9 goes out as U+00E9.
        if (static_cast<unsigned char>(byte) >= 0x80 && encoding != Encoding::latin1) {
            return std::nullopt;
        }
        append_utf8(out, static_cast<unsigned char>(byte));
    }
    return out;
}

} // namespace

// --- Messages in ------------------------------------------------------------

void Reader::feed(std::string_view bytes) {
    // Bytes of a body that was too large are thrown away as they arrive and not stored; what
    // follows them in the same chunk starts the next message. If 70 are still to be skipped and
    // 100 arrive, the last 30 are kept.
    if (skipping_ > 0) {
        const std::size_t dropped = std::min(skipping_, bytes.size());
        skipping_ -= dropped;
        bytes.remove_prefix(dropped);
    }
    buffer_.append(bytes);
}

std::optional<Reader::Frame> Reader::next() {
    // Call this repeatedly after each feed until it gives none, since one chunk may hold several
    // messages. None means that more bytes are needed; a frame whose first member is true stands
    // for a message that could not be taken, and its body is empty.
    if (skipping_ > 0) {
        return std::nullopt;
    }
    const std::size_t end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) {
        // A header that goes on for more than the limit without ending is dropped with all that is
        // buffered, so the buffer cannot grow without bound while waiting for the blank line.
        if (buffer_.size() > HEADER_LIMIT) {
            buffer_.clear();
            return Frame{true, {}};
        }
        return std::nullopt;
    }
    std::optional<std::size_t> length;
    bool usable = true;
    std::string_view header(buffer_.data(), end);
    while (!header.empty()) {
        // The view stops before the closing blank line, so the last header line has no line end of
        // its own; find then gives npos and min takes the rest.
        const std::size_t line_end = std::min(header.find("\r\n"), header.size());
        const std::string_view line = header.substr(0, line_end);
        header.remove_prefix(std::min(line_end + 2, header.size()));
        const std::size_t colon = line.find(':');
        std::string name(line.substr(0, colon == std::string_view::npos ? line.size() : colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        // Other headers, such as Content-Type, are passed over, and so is a line without a colon.
        // Names match in any case, as they were lowered above.
        if (name != "content-length" || colon == std::string_view::npos) {
            continue;
        }
        const std::string_view value = trimmed(line.substr(colon + 1));
        std::size_t count = 0;
        // At most 12 digits, so the number fits a 64-bit size. For a value with other characters
        // the sum below means nothing, but it is not used, because `usable` turns false.
        bool digits = !value.empty() && value.size() <= 12;
        for (const char c : value) {
            digits = digits && is_digit(c);
            count = count * 10 + static_cast<std::size_t>(c - '0');
        }
        // Tested before `length` is set, so a second Content-Length finds the first and makes the
        // header unusable, even where both name the same number.
        usable = usable && digits && !length;
        length = count;
    }
    const std::size_t body_start = end + 4;
    if (!length || !usable) {
        // Without a length the end of the body is unknown, so only the header goes and reading
        // resumes right after its blank line.
        buffer_.erase(0, body_start);
        return Frame{true, {}};
    }
    if (*length > BODY_LIMIT) {
        // The part of the body already buffered is erased now and the rest left to feed. With 100
        // bytes announced and 30 held, 70 are still to be skipped; with the whole body held,
        // nothing is, and the message after it stays in the buffer.
        const std::size_t held = buffer_.size() - body_start;
        skipping_ = *length - std::min(*length, held);
        buffer_.erase(0, body_start + std::min(*length, held));
        return Frame{true, {}};
    }
    // The body has not fully arrived. The header stays in the buffer and is parsed again on the
    // next call, so no state is kept between calls.
    if (buffer_.size() - body_start < *length) {
        return std::nullopt;
    }
    Frame frame{false, buffer_.substr(body_start, *length)};
    buffer_.erase(0, body_start + *length);
    return frame;
}

std::string framed(std::string_view body) {
    // The length counts bytes, not characters, so the body must be in its final encoding here.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::optional<std::string> path_of_uri(std::string_view uri) {
    constexpr std::string_view SCHEME = "file://";
    if (!uri.starts_with(SCHEME)) {
        return std::nullopt;
    }
    uri.remove_prefix(SCHEME.size());
    // file://host/path: only the local host's files are on this disk.
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos || (slash != 0 && uri.substr(0, slash) != "localhost")) {
        return std::nullopt;
    }
    uri.remove_prefix(slash);
    std::string path;
    const auto hex = [](char c) -> int {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (std::size_t k = 0; k < uri.size(); ++k) {
        // Both digits must lie inside the text, so "%20" at the very end is still decoded. A
        // percent sign without two hex digits after it is kept as it stands.
        if (uri[k] == '%' && k + 2 < uri.size() + 0 && hex(uri[k + 1]) >= 0 &&
            hex(uri[k + 2]) >= 0) {
            path += static_cast<char>(hex(uri[k + 1]) * 16 + hex(uri[k + 2]));
            k += 2;
        } else {
            path += uri[k];
        }
    }
    // A Windows drive: file:///C:/hulls/tervox.dat is C:/hulls/tervox.dat.
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':') {
        // Done after decoding, so a drive written "/c%3A/" is recognised too.
        path.erase(0, 1);
    }
    return path;
}

// --- The server ---------------------------------------------------------------

struct Server::State {
    // The way to the file system: documents and folders are read through it, not directly.
    Disk disk;
    Language user_language;
    std::string version;
    std::optional<Language> client_language;
    // Filled from the client's initializationOptions and changed later by
    // workspace/didChangeConfiguration.
    Settings settings;
    // What a "character" in a position counts. Settled once by initialize, and passed to each
    // conversion between client positions and byte offsets.
    Units units = Units::utf16;
    bool markdown = true;
    bool initialized = false;
    bool shut_down = false;
    bool ended = false;
    // The documents the server looks after, by address. One that did_open turned away is absent,
    // and requests about it get an empty answer.
    std::map<std::string, Open> open;
    // Messages produced while one incoming message is handled, in sending order; Server::handle
    // empties it and hands it over.
    std::vector<std::string> outbox;

    Language language() const {
        // The client's setting wins, then its locale, then the language given to the constructor.
        // It is worked out at each use, so a changed setting takes effect with the next message
        // rendered.
        return settings.language.value_or(client_language.value_or(user_language));
    }

    void send(const json& message) { outbox.push_back(dumped(message)); }
    void notify(std::string_view method, json params) {
        send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    }

    // --- Reading and checking a document -------------------------------------

    void read_disk(Open& doc) {
        // Both are cleared first, so that nothing of an earlier read outlives a file that is gone
        // or can no longer be read.
        doc.disk.reset();
        doc.folder.reset();
        if (doc.path) {
            bool cut = false;
            doc.disk = disk.read(*doc.path, cut);
        }
        // A document that is not on disk is judged as data: its folder's
        // files are assumed to open.
        doc.folder =
            disk.folder(doc.path.value_or(std::string()), settings.predict && doc.disk.has_value());
    }

    void check(Open& doc) {
        // Call read_disk before the first check, because without a folder no check is made. The
        // document is rebuilt even then, so its lines match the current text.
        doc.document = lsp::document(doc.text, doc.disk);
        doc.check.reset();
        if (!doc.folder) {
            return;
        }
        // The status width goes into a copy; doc.folder keeps the one it was read with, which
        // counts again once the setting is cleared.
        Folder folder = *doc.folder;
        if (settings.status_width) {
            folder.status_width = *settings.status_width;
        }
        const std::string_view bytes = doc.document.bytes;
        // Larger input is cut at the limit, and check_file is told so. The document itself keeps
        // the full bytes.
        const bool cut = bytes.size() > INPUT_LIMIT;
        doc.check = check_file(bytes.substr(0, cut ? INPUT_LIMIT : bytes.size()), folder,
                               settings.check, cut);
    }

    // The range of a finding: its field's columns on its line, from the
    // column it names to the field's last byte that is not blank (a word
    // past column 12 to its end); a finding on the whole file at line 1's
    // start.
    json problem_range(const Open& doc, std::size_t line, std::size_t column) const {
        if (line == 0) {
            return range_json({0, 0}, {0, 0});
        }
        const std::string_view record = record_of(doc.document, line);
        // Columns count from 1 and offsets from 0; column 0, where a finding names no column, is
        // taken as the first.
        const std::size_t first = std::max<std::size_t>(column, 1) - 1;
        // The finding lies past the end of the line, as on an empty one: the range is empty and
        // stands at the line's end.
        if (first >= record.size()) {
            const Position end = position_of(doc.document, line - 1, record.size(), units);
            return range_json(end, end);
        }
        std::size_t last = first;
        if (first < FIELD_COLUMNS) {
            // For "  12.5      note" and column 3, first is 2 and the last byte that is not blank
            // before offset 12 is at 5, so "12.5" is marked. Blanks inside the field are included.
            const std::size_t field_end = std::min(FIELD_COLUMNS, record.size());
            for (std::size_t k = first; k < field_end; ++k) {
                if (record[k] != ' ') {
                    last = k;
                }
            }
            // Nothing but blanks: the rest of the field is marked, because `last` would otherwise
            // stay at the first blank.
            if (is_blank(record.substr(first, field_end - first))) {
                last = field_end - 1;
            }
        } else {
            while (last + 1 < record.size() && record[last + 1] != ' ') {
                ++last;
            }
        }
        return range_json(position_of(doc.document, line - 1, first, units),
                          position_after(doc.document, line - 1, last, units));
    }

    static const ValueRead* value_at(const FileCheck& checked, std::size_t line) {
        // Lines count from 1. The pointer leads into checked.values, so it must not be used after
        // the document is checked again.
        const auto at = std::find_if(checked.values.begin(), checked.values.end(),
                                     [&](const ValueRead& value) { return value.line == line; });
        return at == checked.values.end() ? nullptr : &*at;
    }

    // Needs doc.check to be set, as the explanations below look up their values in it; callers
    // test that first.
    json diagnostic(const Open& doc, const Problem& problem) const {
        const Language lang = language();
        std::string message = render(problem.message, lang);
        if (!problem.hint.empty()) {
            message += "\n" + render(problem.hint, lang);
        }
        const Level level = problem.level();
        json out = {
            {"range", problem_range(doc, problem.line, problem.column)},
            {"severity", level == Level::error     ? SEVERITY_ERROR
                         : level == Level::warning ? SEVERITY_WARNING
                                                   : SEVERITY_INFORMATION},
            {"code", finding_kind(problem.id).name},
            {"source", "tervox-check"},
            {"message", message},
        };
        json related = json::array();
        for (const Explanation& weighed : problem.explanations) {
            const ValueRead* value = value_at(*doc.check, weighed.line);
            // Left out are explanations with no line to point to, those on the line the finding
            // already marks, and those whose line holds no value of this check.
            if (weighed.line == 0 || weighed.line == problem.line || value == nullptr) {
                continue;
            }
            Message said(Text::lsp_related,
                         {arg("value", describe(value->what)),
                          arg("rank", std::to_string(weighed.rank)), arg("shown", weighed.value)});
            related.push_back(
                json{{"location",
                      {{"uri", doc.uri},
                       {"range", problem_range(doc, weighed.line, column_of(*value))}}},
                     {"message", render(weighed.value.empty()
                                            ? Message(Text::lsp_related_line,
                                                      {arg("value", describe(value->what)),
                                                       arg("rank", std::to_string(weighed.rank))})
                                            : said,
                                        lang)}});
        }
        if (!related.empty()) {
            // The member is added only when there is something to list.
            out["relatedInformation"] = std::move(related);
        }
        return out;
    }

    void publish(const Open& doc) {
        // Sent even when empty: a client replaces its earlier diagnostics for the address with
        // this list, so an empty one removes marks that no longer apply.
        json diagnostics = json::array();
        if (doc.check) {
            for (const Problem& problem : doc.check->problems) {
                // cppcheck-suppress useStlAlgorithm
                diagnostics.push_back(diagnostic(doc, problem));
            }
        }
        notify(
            "textDocument/publishDiagnostics",
            {{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", std::move(diagnostics)}});
    }

    // --- Edits -----------------------------------------------------------------

    // The bytes `first` to `end` (exclusive) of a line, widened to whole
    // characters, replaced by `bytes`: as the client's text edit, or none.
    std::optional<json> text_edit(const Open& doc, std::size_t line, std::size_t first,
                                  std::size_t end, std::string_view replacement) const {
        // Line and offsets count from 0 here. They refer to doc.document, so the edit fits the
        // text the last check saw.
        if (line >= doc.document.lines.size()) {
            return std::nullopt;
        }
        // Text that the client cannot hold in this encoding makes the edit impossible, and the
        // caller then offers no edit at all.
        const std::optional<std::string> text = client_text(replacement, doc.document.encoding);
        if (!text) {
            return std::nullopt;
        }
        const Position start = position_of(doc.document, line, first, units);
        // With end equal to first this is an insertion and the range is empty. Otherwise it runs
        // to the end of the character that holds the last replaced byte.
        const Position stop = end > first ? position_after(doc.document, line, end - 1, units)
                                          : position_of(doc.document, line, first, units);
        return json{{"range", range_json(start, stop)}, {"newText", *text}};
    }

    std::optional<json> fix_edits(const Open& doc, const Fix& fix) const {
        json edits = json::array();
        for (const Edit& edit : fix.edits) {
            // An edit needs a real line and column; without them the whole set is given up, since
            // applying just some of its edits would leave the file half changed.
            if (edit.line == 0 || edit.first_column == 0) {
                return std::nullopt;
            }
            std::optional<json> made =
                text_edit(doc, edit.line - 1, edit.first_column - 1, edit.last_column, edit.text);
            if (!made) {
                return std::nullopt;
            }
            edits.push_back(std::move(*made));
        }
        return edits;
    }

    // Every safe fix, applied until none is left (as --fix does), as the
    // edits that turn the client's text into the mended file.
    std::optional<json> fix_all_edits(const Open& doc) const {
        // Above the limit the check saw just the start of the file, so no edit of the whole is
        // offered.
        if (!doc.folder || doc.document.bytes.size() > INPUT_LIMIT) {
            return std::nullopt;
        }
        Folder folder = *doc.folder;
        const FixedFile fixed = fix_file(doc.document.bytes, folder, settings.check, false);
        // No edit also where the changes cancel out and the bytes end as they began.
        if (fixed.applied == 0 || fixed.bytes == doc.document.bytes) {
            return std::nullopt;
        }
        const std::string_view before = doc.document.bytes;
        const std::string_view after = fixed.bytes;
        const auto lines_of = [](std::string_view bytes) {
            std::vector<std::string_view> lines;
            std::size_t at = 0;
            while (true) {
                // Splits at newlines and keeps a carriage return as part of its line. Text that
                // ends in a newline gives an empty last element, so adding or removing a final
                // line end changes the count.
                const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
                lines.push_back(bytes.substr(at, end - at));
                if (end == bytes.size()) {
                    return lines;
                }
                at = end + 1;
            }
        };
        const std::vector<std::string_view> old_lines = lines_of(before);
        const std::vector<std::string_view> new_lines = lines_of(after);
        json edits = json::array();
        // With the same number of lines each changed line gets a small edit of its own, which
        // leaves the client's text and cursor elsewhere untouched. One line that cannot be
        // expressed withdraws the lot.
        if (old_lines.size() == new_lines.size()) {
            for (std::size_t k = 0; k < old_lines.size(); ++k) {
                if (old_lines[k] == new_lines[k]) {
                    continue;
                }
                std::optional<json> edit = changed_span(doc, k, old_lines[k], new_lines[k]);
                if (!edit) {
                    return std::nullopt;
                }
                edits.push_back(std::move(*edit));
            }
            return edits;
        }
        // The lines themselves changed (a line end added or taken away):
        // one edit from the first byte that differs to the last.
        const auto [prefix, suffix] = common_ends(before, after);
        const auto place = [&](std::size_t offset) {
            const std::size_t line = static_cast<std::size_t>(std::count(
                before.begin(), before.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
            // The search starts one byte before the offset, so that a newline at the offset is not
            // taken for the start of its own line.
            const std::size_t line_start = before.rfind('\n', offset == 0 ? 0 : offset - 1);
            const std::size_t start =
                offset == 0 || line_start == std::string_view::npos ? 0 : line_start + 1;
            return position_of(doc.document, line, offset - start, units);
        };
        const std::optional<std::string> text = client_text(
            after.substr(prefix, after.size() - prefix - suffix), doc.document.encoding);
        if (!text) {
            return std::nullopt;
        }
        // The start is counted from the front and the end from the back, both in the old bytes,
        // because a client reads ranges against the text it holds now.
        edits.push_back({{"range", range_json(place(prefix), place(before.size() - suffix))},
                         {"newText", *text}});
        return edits;
    }

    std::optional<json> changed_span(const Open& doc, std::size_t line, std::string_view before,
                                     std::string_view after) const {
        // From "12.50" to "12.75" the prefix is 3 and the suffix 0, so bytes 3 to 5 are replaced
        // by "75". From "1.5" to "10.5" they are 1 and 2, and "0" is inserted at 1.
        const auto [prefix, suffix] = common_ends(before, after);
        // Whole characters of the client's line.
        const Line& held = doc.document.lines[line];
        // The first differing byte may sit inside a character: from C3 A9 to C3 A8 the prefix is
        // 1, and the edit must go back to 0 to take the whole character.
        const std::size_t first =
            prefix >= before.size() ? before.size() : held.start(held.holding(prefix));
        std::size_t end = before.size() - suffix;
        // The end is moved outwards in the same way. An insertion, and an end at the end of the
        // line, need no widening.
        if (end > first && end < before.size()) {
            const std::size_t last = held.holding(end - 1);
            end = last + 1 < held.size() ? held.start(last + 1) : before.size();
        }
        // Counted after widening, so that bytes drawn into the range are also in the replacement.
        // `first` is at most the prefix and `kept` at most the suffix, so the length below cannot
        // wrap.
        const std::size_t kept = before.size() - end;
        return text_edit(doc, line, first, end, after.substr(first, after.size() - kept - first));
    }

    // --- Answers ------------------------------------------------------------------

    json initialize(const json& params) {
        if (const auto at = params.find("locale"); at != params.end() && at->is_string()) {
            client_language = language_of_locale({}, {}, at->get<std::string>());
        }
        if (const auto at = params.find("initializationOptions"); at != params.end()) {
            read_settings(*at, settings);
        }
        const json capabilities = params.value("capabilities", json::object());
        // UTF-16 is the protocol's default and holds where the client offers nothing else that is
        // known here. UTF-8 is preferred to UTF-32, whatever order the client lists them in.
        units = Units::utf16;
        std::string encoding = "utf-16";
        const json offered =
            capabilities.value("general", json::object()).value("positionEncodings", json::array());
        if (offered.is_array()) {
            const auto offers = [&](std::string_view name) {
                return std::find(offered.begin(), offered.end(), name) != offered.end();
            };
            if (offers("utf-8")) {
                units = Units::utf8;
                encoding = "utf-8";
            } else if (offers("utf-32")) {
                units = Units::utf32;
                encoding = "utf-32";
            }
        }
        markdown = true;
        const json formats = capabilities.value("textDocument", json::object())
                                 .value("hover", json::object())
                                 .value("contentFormat", json());
        if (formats.is_array()) {
            // Markdown is assumed unless the client lists its formats and leaves it out; hover
            // then answers in plain text.
            markdown = std::find(formats.begin(), formats.end(), "markdown") != formats.end();
        }
        // Set last: if a malformed member throws above, the server stays uninitialized and the
        // client can send the request again.
        initialized = true;
        return {
            {"capabilities",
             {{"positionEncoding", encoding},
              {"textDocumentSync",
               {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"codeActionProvider",
               {{"codeActionKinds", {QUICKFIX, FIX_ALL}}, {"resolveProvider", false}}},
              {"inlayHintProvider", true}}},
            {"serverInfo", {{"name", "tervox-check"}, {"version", version}}},
        };
    }

    Open* document_of(const json& params) {
        // at() throws where a member is missing, which handle() turns into an "invalid params"
        // answer for a request and into silence for a notification.
        const std::string uri = params.at("textDocument").at("uri").get<std::string>();
        const auto at = open.find(uri);
        return at == open.end() ? nullptr : &at->second;
    }

    void did_open(const json& params) {
        const json& item = params.at("textDocument");
        Open doc;
        doc.uri = item.at("uri").get<std::string>();
        doc.language_id = item.value("languageId", std::string());
        // Taken by language or by file name, either being enough. Another document is ignored
        // without a message.
        if (doc.language_id != "tervox" && !is_data_file_name(doc.uri)) {
            return;
        }
        doc.path = path_of_uri(doc.uri);
        doc.version = item.value("version", std::int64_t{0});
        doc.text = item.at("text").get<std::string>();
        // Reading comes before checking, and publishing last, since each step uses what the one
        // before it stored.
        read_disk(doc);
        check(doc);
        publish(open.insert_or_assign(doc.uri, std::move(doc)).first->second);
    }

    void did_change(const json& params) {
        Open* doc = document_of(params);
        if (doc == nullptr) {
            return;
        }
        // Full sync: the last change is the whole text.
        const json& changes = params.at("contentChanges");
        for (const json& change : changes) {
            if (change.contains("range")) {
                continue; // never asked for: the server takes whole texts only
            }
            doc->text = change.at("text").get<std::string>();
        }
        // The version goes out with the diagnostics, so the client can tell which text they belong
        // to; without a new one the old is kept.
        doc->version = params.at("textDocument").value("version", doc->version);
        // No read_disk here: the disk copy and the folder stay as they were at the last open or
        // save, and typing costs no file access.
        check(*doc);
        publish(*doc);
    }

    void did_save(const json& params) {
        if (Open* doc = document_of(params)) {
            if (const auto at = params.find("text"); at != params.end() && at->is_string()) {
                doc->text = at->get<std::string>();
            }
            // Saving changed the file, so the disk copy and the folder are read again before the
            // check.
            read_disk(*doc);
            check(*doc);
            publish(*doc);
        }
    }

    void did_close(const json& params) {
        if (Open* doc = document_of(params)) {
            // The empty list clears the marks in the client, and must go out before the document
            // is erased, as `doc` points into the map.
            notify("textDocument/publishDiagnostics",
                   {{"uri", doc->uri}, {"diagnostics", json::array()}});
            open.erase(doc->uri);
        }
    }

    void did_change_configuration(const json& params) {
        read_settings(params.value("settings", json::object()), settings);
        for (auto& [uri, doc] : open) {
            // Settings decide how the folder is read as well as what is checked, so each open
            // document goes through all three steps again.
            read_disk(doc);
            check(doc);
            publish(doc);
        }
    }

    // --- Hover ----------------------------------------------------------------------

    std::string strong(std::string_view text) const {
        return markdown ? "**" + std::string(text) + "**" : std::string(text);
    }
    std::string code(std::string_view text) const {
        if (!markdown) {
            return std::string(text);
        }
        // A text with a backtick gets a fence of two, because a fence of one would end at that
        // backtick.
        const std::string fence = text.find('`') == std::string_view::npos ? "`" : "``";
        // A blank between the fence and a backtick of the text, which
        // Markdown takes away again.
        const std::string pad = text.starts_with('`') || text.ends_with('`') ? " " : "";
        return fence + pad + std::string(text) + pad + fence;
    }

    void append_problems(std::string& out, const Open& doc, std::size_t line) const {
        const Language lang = language();
        for (const Problem& problem : doc.check->problems) {
            if (problem.line != line) {
                continue;
            }
            out += markdown ? "\n\n---\n\n" : "\n\n";
            out += strong(level_word(problem.level())) + " " + code(finding_kind(problem.id).name) +
                   ": " + render(problem.message, lang);
            if (!problem.hint.empty()) {
                out += "\n\n" + render(problem.hint, lang);
            }
            out += "\n\n" + render(Message(explanation_text(problem.id)), lang);
        }
    }

    static std::string_view unit_of(hydro::Quantity quantity) {
        switch (quantity) {
        case hydro::Quantity::displacement:
            return "t";
        case hydro::Quantity::multiplier:
            return "";
        default:
            return "m";
        }
    }

    json hover(const json& params) {
        const Open* doc = document_of(params);
        if (doc == nullptr || !doc->check) {
            return nullptr;
        }
        const json& at = params.at("position");
        const Position position{at.at("line").get<std::size_t>(),
                                at.at("character").get<std::size_t>()};
        // The client may ask about a line the document does not have, for example when its text
        // has moved on.
        if (position.line >= doc->document.lines.size()) {
            return nullptr;
        }
        // Client lines count from 0 and those of findings and values from 1.
        const std::size_t line = position.line + 1;
        const std::size_t offset = offset_of(doc->document, position, units);
        const Language lang = language();
        std::string out;
        if (const ValueRead* value = value_at(*doc->check, line)) {
            // From offset 12 to the end of the record the pointer is on the comment. Past the end
            // of the line the value is described instead, as it is within the field.
            if (offset >= FIELD_COLUMNS && offset < record_of(doc->document, line).size()) {
                out = render(Text::lsp_hover_comment, lang);
            } else {
                out = strong(render(describe(value->what), lang));
                if (const std::string_view unit = unit_of(value->what.quantity); !unit.empty()) {
                    out += " (" + std::string(unit) + ")";
                }
                out += "\n\n" + render({Text::lsp_hover_written,
                                        {arg("field", code(printable(value->written())))}},
                                       lang);
                out += "\n\n";
                if (value->value) {
                    out += render({Text::lsp_hover_read,
                                   {arg("value", code(shortest_decimal(*value->value)))}},
                                  lang);
                } else if (value->out_of_range) {
                    out += render(Text::lsp_hover_too_large, lang);
                } else {
                    out += render({Text::lsp_hover_unreadable,
                                   {arg("column", std::to_string(value->failed_column))}},
                                  lang);
                }
                append_problems(out, *doc, line);
            }
        } else if (const ValueRead* next = value_at(*doc->check, line + 1)) {
            out = render({Text::lsp_hover_caption, {arg("value", describe(next->what))}}, lang);
            append_problems(out, *doc, line);
        } else {
            return nullptr;
        }
        return {{"contents", {{"kind", markdown ? "markdown" : "plaintext"}, {"value", out}}}};
    }

    // --- Code actions ---------------------------------------------------------------

    json code_actions(const json& params) {
        const json& range = params.at("range");
        const std::size_t first = range.at("start").at("line").get<std::size_t>();
        const std::size_t last = range.at("end").at("line").get<std::size_t>();
        const Open* doc = document_of(params);
        json actions = json::array();
        if (doc == nullptr || !doc->check) {
            return actions;
        }
        std::vector<std::string> only;
        if (const json context = params.value("context", json::object());
            context.contains("only")) {
            only = context["only"].get<std::vector<std::string>>();
        }
        const auto wanted = [&](std::string_view kind) {
            return only.empty() || std::any_of(only.begin(), only.end(), [&](const std::string& o) {
                       // A client may ask for a kind or a parent of it: "source" and
                       // "source.fixAll" both take in "source.fixAll.tervox", while "quick" does
                       // not take in "quickfix". The kind is longer than `o` when its next
                       // character is read, as equality was tested first.
                       return kind == o || (kind.starts_with(o) && kind[o.size()] == '.');
                   });
        };
        const Language lang = language();
        if (wanted(QUICKFIX)) {
            for (const Problem& problem : doc->check->problems) {
                // A finding on the whole file is shown on the first line by problem_range, so its
                // action is offered there too.
                const std::size_t line = problem.line == 0 ? 0 : problem.line - 1;
                if (!problem.fix || line < first || line > last) {
                    continue;
                }
                const std::optional<json> edits = fix_edits(*doc, *problem.fix);
                if (!edits) {
                    continue;
                }
                std::string written;
                for (const Edit& edit : problem.fix->edits) {
                    // The title lists the replacement texts, trimmed and quoted, with commas
                    // between them.
                    written += (written.empty() ? "" : ", ") + quoted(trimmed(edit.text));
                }
                const bool safe = problem.fix->applicability == Applicability::safe;
                actions.push_back(
                    {{"title", render({safe ? Text::lsp_fix : Text::lsp_fix_unsafe,
                                       {arg("id", std::string(finding_kind(problem.id).name)),
                                        arg("text", written)}},
                                      lang)},
                     {"kind", QUICKFIX},
                     {"diagnostics", {diagnostic(*doc, problem)}},
                     {"isPreferred", safe},
                     {"edit", {{"changes", {{doc->uri, *edits}}}}}});
            }
        }
        if (wanted(FIX_ALL)) {
            // Offered for the whole document whatever range was asked for, and left out where
            // nothing would change.
            if (std::optional<json> edits = fix_all_edits(*doc)) {
                actions.push_back({{"title", render(Text::lsp_fix_all, lang)},
                                   {"kind", FIX_ALL},
                                   {"edit", {{"changes", {{doc->uri, std::move(*edits)}}}}}});
            }
        }
        return actions;
    }

    // --- Inlay hints ------------------------------------------------------------------

    json inlay_hints(const json& params) {
        const json& range = params.at("range");
        const std::size_t first = range.at("start").at("line").get<std::size_t>();
        const std::size_t last = range.at("end").at("line").get<std::size_t>();
        const Open* doc = document_of(params);
        json hints = json::array();
        if (doc == nullptr || !doc->check) {
            return hints;
        }
        for (const ValueRead& value : doc->check->values) {
            // Hints go to values that were read and have a line within the range asked for, both
            // of its end lines included.
            if (!value.value || value.line == 0 || value.line - 1 < first ||
                value.line - 1 > last) {
                continue;
            }
            // The hint stands behind the last byte of the record, so after a comment if there is
            // one and before the carriage return.
            const std::size_t end = record_of(doc->document, value.line).size();
            hints.push_back({{"position", position_json(position_of(doc->document, value.line - 1,
                                                                    end, units))},
                             {"label", "→ " + shortest_decimal(*value.value)},
                             {"paddingLeft", true}});
        }
        return hints;
    }

    // --- Dispatch -----------------------------------------------------------------------

    void request(const json& id, std::string_view method, const json& params) {
        // The order of the tests matters: before initialize anything else is refused, and after
        // shutdown everything is, a second initialize included.
        if (!initialized && method != "initialize") {
            send(error_answer(id, NOT_INITIALIZED, "the server is not initialized"));
            return;
        }
        if (shut_down) {
            send(error_answer(id, INVALID_REQUEST, "the server is shut down"));
            return;
        }
        json result;
        if (method == "initialize") {
            if (initialized) {
                send(error_answer(id, INVALID_REQUEST, "the server is initialized already"));
                return;
            }
            result = initialize(params);
        } else if (method == "shutdown") {
            shut_down = true;
            result = nullptr;
        } else if (method == "textDocument/hover") {
            result = hover(params);
        } else if (method == "textDocument/codeAction") {
            result = code_actions(params);
        } else if (method == "textDocument/inlayHint") {
            result = inlay_hints(params);
        } else {
            send(error_answer(id, METHOD_NOT_FOUND, "no such method: " + std::string(method)));
            return;
        }
        // Reached only when a method gave a result; the refusals above have sent their own answer
        // and returned, so a request gets exactly one.
        send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
    }

    void notification(std::string_view method, const json& params) {
        // Tested before the state, so a client can end the server even if it never initialized it
        // or has shut it down.
        if (method == "exit") {
            ended = true;
            return;
        }
        if (!initialized || shut_down) {
            return;
        }
        if (method == "textDocument/didOpen") {
            did_open(params);
        } else if (method == "textDocument/didChange") {
            did_change(params);
        } else if (method == "textDocument/didSave") {
            did_save(params);
        } else if (method == "textDocument/didClose") {
            did_close(params);
        } else if (method == "workspace/didChangeConfiguration") {
            did_change_configuration(params);
        }
        // "initialized", "$/..." and any other notification need nothing.
    }

    void handle(std::string_view body) {
        // Parsing without exceptions: bad input gives a discarded value, which is answered with a
        // null id because none could be read.
        const json message = json::parse(body, nullptr, false);
        if (message.is_discarded()) {
            send(error_answer(nullptr, PARSE_ERROR, "the message is no JSON"));
            return;
        }
        if (!message.is_object()) {
            send(error_answer(nullptr, INVALID_REQUEST, "the message is no object"));
            return;
        }
        const auto id = message.find("id");
        const bool has_id = id != message.end();
        // An id that is null, a fraction or an object is refused, and the answer then carries null
        // in its place.
        const bool valid_id = has_id && (id->is_number_integer() || id->is_string());
        const auto method = message.find("method");
        if (method == message.end()) {
            // An answer to the server: it asks nothing, so none is awaited.
            if (!(has_id && (message.contains("result") || message.contains("error")))) {
                send(error_answer(valid_id ? *id : json(nullptr), INVALID_REQUEST,
                                  "the message has no method"));
            }
            return;
        }
        if (!method->is_string() || (has_id && !valid_id) ||
            message.value("jsonrpc", json()) != "2.0") {
            send(error_answer(valid_id ? *id : json(nullptr), INVALID_REQUEST,
                              "the message is no JSON-RPC 2.0 request"));
            return;
        }
        const json params = message.value("params", json::object());
        const std::string name = method->get<std::string>();
        // The server outlives a message it cannot handle. Missing or mistyped members throw the
        // library's exception and count as the client's error, anything else as an internal one; a
        // notification has no id, so its failure is not reported.
        try {
            if (has_id) {
                request(*id, name, params);
            } else {
                notification(name, params);
            }
        } catch (const json::exception& failure) {
            if (has_id) {
                send(error_answer(*id, INVALID_PARAMS, failure.what()));
            }
        } catch (const std::exception& failure) {
            if (has_id) {
                send(error_answer(*id, INTERNAL_ERROR, failure.what()));
            }
        }
    }
};

Server::Server(Disk disk, Language language, std::string_view version)
    : state_(std::make_unique<State>()) {
    state_->disk = std::move(disk);
    state_->user_language = language;
    state_->version = std::string(version);
}

Server::~Server() = default;

std::vector<std::string> Server::handle(std::string_view body) {
    // The vector was moved from at the end of the previous call, which leaves its contents
    // unspecified; clearing it gives a known empty start.
    state_->outbox.clear();
    state_->handle(body);
    return std::move(state_->outbox);
}

std::string Server::malformed_answer() {
    // For a frame that Reader marks as unusable. There is no body to take an id from, so the id is
    // null.
    return dumped(
        error_answer(nullptr, PARSE_ERROR, "the message's header names no usable Content-Length"));
}

bool Server::ended() const {
    return state_->ended;
}

int Server::exit_status() const {
    // The protocol asks for status 0 when shutdown came before exit, and 1 otherwise.
    return state_->shut_down ? 0 : 1;
}

} // namespace check::lsp
