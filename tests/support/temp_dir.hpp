// SPDX-License-Identifier: MIT
// Scratch directories and whole-file reads and writes for tests.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A fresh directory under the system's temporary directory, readable by
// every user (so that an unprivileged run can use it), removed with its
// content when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

} // namespace testing_support
