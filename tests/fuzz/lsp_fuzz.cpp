// SPDX-License-Identifier: MIT
// The language server's reader and server on any bytes, in pieces of any
// size, as a client's stream: never a crash or a hang, every message out a
// JSON-RPC 2.0 object, and any body framed and fed in pieces read back as
// itself, alone.
#include "check/lsp.hpp"
#include "fuzz/property.hpp"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

// A hull in memory, the file that every file: URI names.
const std::string HULL = [] {
    std::string text = "mean draught T (m)\n         5.5\ndisplacement (t)\n      4401.9\n"
                       "KG (m)\n         5.6\nordinate spacing h (m)\n           4\n";
    return text;
}();

check::lsp::Disk memory_disk() {
    check::lsp::Disk disk;
    disk.read = [](const std::string& path, bool& cut) -> std::optional<std::string> {
        cut = false;
        return path.ends_with(".dat") ? std::optional(HULL) : std::nullopt;
    };
    disk.folder = [](const std::string&, bool) -> std::optional<check::Folder> {
        return check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    };
    return disk;
}

void feed_in_pieces(check::lsp::Reader& reader, std::string_view bytes, std::size_t piece) {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.feed(bytes.substr(at, piece));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    check::lsp::Server server(memory_disk(), check::Language::en, "0");
    check::lsp::Reader reader;
    for (std::size_t at = 0; at < bytes.size() && !server.ended(); at += piece) {
        reader.feed(bytes.substr(at, piece));
        while (const std::optional<check::lsp::Reader::Frame> frame = reader.next()) {
            const std::vector<std::string> out =
                frame->malformed ? std::vector{check::lsp::Server::malformed_answer()}
                                 : server.handle(frame->body);
            for (const std::string& body : out) {
                const nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
                fuzz::check(message.is_object() && message.value("jsonrpc", "") == "2.0");
            }
        }
    }

    check::lsp::Reader framed;
    feed_in_pieces(framed, check::lsp::framed(bytes), piece);
    const std::optional<check::lsp::Reader::Frame> frame = framed.next();
    fuzz::check(frame && !frame->malformed && frame->body == bytes);
    fuzz::check(!framed.next());
    return 0;
}
