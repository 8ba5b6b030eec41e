// The manual page: it renders without warnings, and its DIAGNOSTICS section
// names every error the program can print.
#include "recio/diagnostics.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

const std::string MANUAL = std::string(TERVOX_SOURCE) + "/man/tervox.1";

std::string command_output(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run " + command;
    }
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        output.append(chunk.data(), n);
    }
    const int status = ::pclose(pipe);
    return status == 0 ? output : output + "\n(exit status " + std::to_string(status) + ")";
}

TEST(ManualPage, RendersWithoutWarnings) {
    EXPECT_EQ(command_output("groff -man -t -Tutf8 -ww -z '" + MANUAL + "' 2>&1"), "");
}

TEST(ManualPage, DiagnosticsNameEveryError) {
    std::ifstream in(MANUAL);
    std::string source; // the roff text with its escaped hyphens "\-" as plain "-"
    for (auto c = std::istreambuf_iterator<char>(in); c != std::istreambuf_iterator<char>(); ++c) {
        if (*c == '-' && !source.empty() && source.back() == '\\') {
            source.back() = '-';
        } else {
            source.push_back(*c);
        }
    }
    const std::size_t begin = source.find(".SH DIAGNOSTICS");
    const std::size_t end = source.find(".SH \"EXIT STATUS\"");
    ASSERT_NE(begin, std::string::npos);
    const std::string diagnostics = source.substr(begin, end - begin);
    for (const recio::CatalogRow& row : recio::ERROR_CATALOG) {
        const std::string severity = row.severity == recio::Severity::severe ? "severe" : "error";
        const std::string text(row.text.substr(0, row.text.find_first_of(",%")));
        EXPECT_NE(diagnostics.find(severity + " (" + std::to_string(static_cast<int>(row.number)) +
                                   "): " + text),
                  std::string::npos)
            << text;
    }
}

} // namespace
