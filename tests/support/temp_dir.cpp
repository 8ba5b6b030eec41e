// SPDX-License-Identifier: MIT
#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testing_support {

// Draws a fresh random name on each attempt and stores it in path_ only once the directory exists.
// A failure other than a name already taken makes create_directory throw at once, without using up
// the remaining attempts.
TempDir::TempDir() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("tervox-test-" + std::to_string(random()) + std::to_string(random()));
        // False means the directory was already there. Passing over it matters because the
        // destructor deletes path_ with everything in it.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.generic_string();
            // Readable by every user, so that an unprivileged run can use it.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec |
                                                        std::filesystem::perms::others_read |
                                                        std::filesystem::perms::others_exec);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

// Every call takes an error code, so a failed cleanup does not throw out of the destructor.
TempDir::~TempDir() {
    std::error_code ignored;
    // Restore permissions a test may have taken away, so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The walk reaches a directory before its content, so a locked one is opened up here
        // before the increment descends into it. With nofollow, the target of a symbolic link
        // keeps its permissions.
        std::filesystem::permissions(
            it->path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, std::string_view bytes) {
    // Binary mode keeps CR LF and lone LF as given on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a failed open, since writing to a failed stream leaves it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& path) {
    std::error_code ignored;
    // The link itself is examined, so a dangling symbolic link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace testing_support
