// SPDX-License-Identifier: MIT
// tervox-check as a language server: the editor's messages in, the
// server's messages out, over the same check, fixes, catalog and
// explanations as every other view. Pure: the file system is reached only
// through the Disk the caller hands in, and the bytes on standard input and
// output are the caller's too (the shell in main.cpp).
#pragma once

#include "check/check.hpp"
#include "check/message.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check::lsp {

// The most a message's body may be: room for a data file at the input
// limit sent as JSON, each byte escaped.
inline constexpr std::size_t BODY_LIMIT = 6 * INPUT_LIMIT + (std::size_t{1} << 20);

// The messages in the bytes a client sends: each a header naming its
// Content-Length, a blank line, and the body.
class Reader {
public:
    struct Frame {
        bool malformed = false; // a header without a usable length, or a body past the limit
        std::string body;
    };
    void feed(std::string_view bytes);
    // The next message, or none until more bytes come.
    std::optional<Frame> next();

private:
    std::string buffer_;
    std::size_t skipping_ = 0; // the bytes left of a body past the limit
};

// A body framed for the client.
std::string framed(std::string_view body);

// What the server needs of the file system.
struct Disk {
    // The file's bytes (at most INPUT_LIMIT, `cut` when more follow), or
    // none when there is no file of that name.
    std::function<std::optional<std::string>(const std::string& path, bool& cut)> read;
    // The folder a run would meet for the file `path` (empty: a document
    // that is no file), with its files probed when `predict` (the file is
    // on disk and the run is to be predicted) and the name is one tervox
    // reads, as the command line does; else assumed to open.
    std::function<std::optional<Folder>(const std::string& path, bool predict)> folder;
};

class Server {
public:
    // `language`: the user's, where neither the settings nor the client's
    // locale name one.
    Server(Disk disk, Language language, std::string_view version);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // One message's body in; the bodies of the answers and notifications out.
    std::vector<std::string> handle(std::string_view body);
    // The answer to a message the reader found malformed.
    static std::string malformed_answer();

    bool ended() const; // exit has come
    int exit_status() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A file: URI's path (percent-decoded); none for any other scheme.
std::optional<std::string> path_of_uri(std::string_view uri);

} // namespace check::lsp
