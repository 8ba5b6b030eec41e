// SPDX-License-Identifier: MIT
// tervox-check never loses a file and never gives a false all-clear: the
// picture never lands on an input, errors stay errors whatever is switched
// off, the prediction holds in every kind of folder a run may meet (links,
// devices, pipes, permissions, long and non-UTF-8 names), input is read in
// bounded memory, every failure to write is named, and directives are read
// by one strict form.
#include "check/catalog.hpp"
#include "check/check.hpp"
#include "check/files.hpp"
#include "check/output.hpp"
#include "recio/platform.hpp"
#include "support/box_report.hpp"
#include "support/data_files.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using namespace testing_support;

const std::string OLD_REPORT = "an older report\r\n";

std::string box_data() {
    return data_file(box_hull_data());
}

// The box hull with line `record` (from 1) replaced.
std::string with_record(std::size_t record, const std::string& text) {
    std::vector<std::string> records = data_records(box_hull_data());
    records[record - 1] = text;
    return data_file(records);
}

// Every file of a folder with its bytes (a link as its target's name).
std::map<std::string, std::string> folder_state(const std::string& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        state[name] = entry.is_symlink()     ? "-> " + std::filesystem::read_symlink(entry).string()
                      : entry.is_directory() ? "a folder"
                                             : read_file(entry.path().string());
    }
    return state;
}

ProgramResult check_in(const std::string& folder, std::vector<std::string> arguments,
                       RunOptions options = {}) {
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = std::move(arguments);
    return run_program(folder, options);
}

// --- The picture never lands on an input -----------------------------------------

// Each way of naming the picture that would overwrite a data file, a report
// or another file: refused with a message, exit status 3, not a byte changed,
// in both languages.
TEST(Picture, NeverWritesOverAnInput) {
    const std::vector<std::vector<std::string>> refused = {
        {"--svg=hull.dat", "hull.dat"},
        {"--svg=tervox.out"},
        {"--svg=tervox.out", "tervox.dat"},
        {"--svg=notes.txt", "tervox.dat"},
        {"--svg", "notes.txt", "hull.dat"},
        {"--svg=link.svg", "tervox.dat"}, // a link to the data file
        {"--svg=folder", "tervox.dat"},
    };
    for (const char* language : {"--lang=en", "--lang=ja"}) {
        for (std::vector<std::string> arguments : refused) {
            arguments.insert(arguments.begin(), language);
            SCOPED_TRACE(::testing::PrintToString(arguments));
            TempDir dir;
            write_file(dir.file("tervox.dat"), box_data());
            write_file(dir.file("hull.dat"), box_data());
            write_file(dir.file("tervox.out"), OLD_REPORT);
            write_file(dir.file("notes.txt"), "notes\n");
            std::filesystem::create_symlink("tervox.dat", dir.file("link.svg"));
            std::filesystem::create_directory(dir.file("folder"));
            const auto before = folder_state(dir.path());
            const ProgramResult run = check_in(dir.path(), arguments);
            EXPECT_EQ(run.exit_status, 3);
            EXPECT_NE(run.standard_error.find("tervox-check: "), std::string::npos);
            EXPECT_EQ(run.standard_output, "");
            EXPECT_EQ(folder_state(dir.path()), before);
        }
    }
}

// "--svg tervox.dat" draws tervox.dat into tervox.svg; the data file stays.
TEST(Picture, ADataFileAfterTheOptionIsTheFileDrawn) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    const ProgramResult run = check_in(dir.path(), {"--svg", "tervox.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(read_file(dir.file("tervox.dat")), box_data());
    EXPECT_EQ(read_file(dir.file("tervox.out")), OLD_REPORT);
    EXPECT_EQ(read_file(dir.file("tervox.svg")).rfind("<?xml", 0), 0u);
}

// An older picture is replaced whole; where the new one cannot be written
// (a folder the user may not write), the older one stays as it was and the
// failure is named.
TEST(Picture, ReplacesAnOlderPictureWholeOrLeavesItAsItWas) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    const std::string older = "<?xml version=\"1.0\"?>\n<svg>an older picture</svg>\n";
    write_file(dir.file("w.svg"), older);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const ProgramResult refused = check_in(dir.path(), {"--svg=w.svg"}, UNPRIVILEGED);
    EXPECT_EQ(refused.exit_status, 3);
    EXPECT_EQ(refused.standard_error,
              "tervox-check: w.svg: cannot write the picture: Permission denied\n");
    EXPECT_EQ(read_file(dir.file("w.svg")), older);
    EXPECT_EQ(folder_state(dir.path()).size(), 3u); // no partial file left
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const ProgramResult drawn = check_in(dir.path(), {"--svg=w.svg"});
    EXPECT_EQ(drawn.exit_status, 0);
    const std::string picture = read_file(dir.file("w.svg"));
    EXPECT_NE(picture, older);
    EXPECT_NE(picture.find("</svg>"), std::string::npos);
    EXPECT_EQ(folder_state(dir.path()).size(), 3u);
}

// --- An error cannot be switched off ----------------------------------------------

// Every error's id is refused by --disable; a directive that names it is a
// warning, and the file still gives 2.
TEST(Switches, NoErrorCanBeSwitchedOff) {
    TempDir dir;
    std::string all;
    for (const check::FindingKind& kind : check::FINDINGS) {
        all += all.empty() ? "" : ",";
        all += kind.name;
        if (kind.level != check::Level::error) {
            continue;
        }
        SCOPED_TRACE(kind.name);
        const ProgramResult run = check_in(dir.path(), {"--disable=" + std::string(kind.name)});
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_NE(run.standard_error.find("errors cannot be switched off"), std::string::npos);
    }
    // An unreadable draught, every finding named in a directive on its
    // line and for the whole file, and every warning and note switched off
    // by the option.
    std::string warnings;
    for (const check::FindingKind& kind : check::FINDINGS) {
        if (kind.level != check::Level::error) {
            warnings += (warnings.empty() ? "" : ",") + std::string(kind.name);
        }
    }
    write_file(dir.file("tervox.dat"),
               with_record(2, "   1.x0      tervox-check: disable=" + all) + "");
    write_file(dir.file("hull.dat"),
               with_record(2, "   1.x0      tervox-check: disable-file=" + all));
    write_file(dir.file("tervox.out"), OLD_REPORT);
    for (const char* file : {"tervox.dat", "hull.dat"}) {
        SCOPED_TRACE(file);
        const ProgramResult run =
            check_in(dir.path(), {"--json", "--disable=" + warnings, std::string(file)});
        EXPECT_EQ(run.exit_status, 2);
        const nlohmann::json checked = nlohmann::json::parse(run.standard_output)["files"][0];
        EXPECT_EQ(checked["exit_status"], 2);
        EXPECT_FALSE(checked["prediction"]["complete"].get<bool>());
        bool unreadable_shown = false;
        for (const nlohmann::json& problem : checked["problems"]) {
            unreadable_shown = unreadable_shown || problem["id"] == "unreadable-value";
        }
        EXPECT_TRUE(unreadable_shown);
    }
    // The cores themselves, with every id switched off: still an error.
    check::CheckSettings settings;
    for (const check::FindingKind& kind : check::FINDINGS) {
        settings.disabled.insert(kind.id);
    }
    const check::FileCheck checked = check::check_file(
        with_record(2, "   1.x0"), check::writable_folder("/f", '/', recio::StatusWidth::low_byte),
        settings);
    EXPECT_EQ(check::exit_status_of(checked), check::STOPS);
    EXPECT_TRUE(checked.has(check::Level::error));
}

// --- Directives are read by one form ------------------------------------------------

// The KG of the box hull's file with a comment after it: which findings
// remain at its line 6. The box's KG is out of scale when written 10 times
// too large.
TEST(Directives, OneStrictFormAndAWarningForAnythingElse) {
    struct Case {
        std::string comment;
        std::string findings; // ids at lines 5 and 6, in order
    };
    const std::vector<Case> cases = {
        {"  tervox-check: disable=kg-out-of-scale", ""},
        {"  tervox-check:   disable-file=kg-out-of-scale,negative-gm", ""},
        {"  tervox-check: disable=kg-out-of-scale this comment goes on", ""},
        {"  TERVOX-CHECK: DISABLE=KG-OUT-OF-SCALE", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  Tervox-Check: disable=kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check:\tdisable=kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check:disable=kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable = kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable= kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable kg-out-of-scale", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable=", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable=kg-out-of-scale,", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable=kg-out-of-scale,,negative-gm",
         "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable=no-such-id", "kg-out-of-scale@6 unknown-directive@6 "},
        {"  tervox-check: disable=unreadable-value,kg-out-of-scale",
         "unknown-directive@6 "}, // the warning switched off, the error refused
    };
    const auto ids = [](const check::FileCheck& check) {
        std::string list;
        for (const check::Problem& p : check.problems) {
            list +=
                std::string(check::finding_kind(p.id).name) + "@" + std::to_string(p.line) + " ";
        }
        return list;
    };
    const check::Folder folder = check::writable_folder("/f", '/', recio::StatusWidth::low_byte);
    // The mistaken hull's lines; its KG, line 6, is out of scale.
    std::vector<std::string> records;
    {
        const std::string bytes = read_file(std::string(TERVOX_SOURCE) +
                                            "/tests/hulls/mistaken/kg-point-one-place-right.dat");
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t end = bytes.find('\n', start);
            records.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        std::vector<std::string> commented = records;
        commented[5] += c.comment;
        EXPECT_EQ(ids(check::check_file(data_file(commented, commented.size()), folder)),
                  c.findings);
    }
    // A directive in a caption line is not read, and said so.
    std::vector<std::string> in_caption = records;
    in_caption[4] += "  tervox-check: disable=kg-out-of-scale";
    EXPECT_EQ(ids(check::check_file(data_file(in_caption, in_caption.size()), folder)),
              "unknown-directive@5 kg-out-of-scale@6 ");
}

// --- The prediction holds in every folder a run may meet ---------------------------

// What a folder holds besides the data file, made before each run.
struct FolderSetUp {
    const char* name;
    std::function<void(const std::string& folder)> make;
    bool unprivileged = false;
    int status_of_a_good_file = 0; // what tervox gives for the box hull there
};

const std::vector<FolderSetUp>& folder_set_ups() {
    static const std::vector<FolderSetUp> set_ups = {
        {"an ordinary older report",
         [](const std::string& f) { write_file(f + "/tervox.out", OLD_REPORT); }},
        {"the report a link to the data file",
         [](const std::string& f) {
             std::filesystem::create_symlink("tervox.dat", f + "/tervox.out");
         },
         false, 30},
        {"the report a hard link to the data file",
         [](const std::string& f) {
             std::filesystem::create_hard_link(f + "/tervox.dat", f + "/tervox.out");
         },
         false, 30},
        {"the report the full device",
         [](const std::string& f) {
             std::filesystem::create_symlink("/dev/full", f + "/tervox.out");
         },
         false, 38},
        {"the report the null device",
         [](const std::string& f) {
             std::filesystem::create_symlink("/dev/null", f + "/tervox.out");
         }},
        {"the report a named pipe nobody reads",
         [](const std::string& f) { ASSERT_EQ(::mkfifo((f + "/tervox.out").c_str(), 0666), 0); }},
        {"a read-only report",
         [](const std::string& f) {
             write_file(f + "/tervox.out", OLD_REPORT);
             ::chmod((f + "/tervox.out").c_str(), 0444);
         },
         true, 47},
        {"a data file the user may not read",
         [](const std::string& f) {
             write_file(f + "/tervox.out", OLD_REPORT);
             ::chmod((f + "/tervox.dat").c_str(), 0);
         },
         true, 9},
        {"a read-only data file linked as the report",
         [](const std::string& f) {
             ::chmod((f + "/tervox.dat").c_str(), 0444);
             std::filesystem::create_symlink("tervox.dat", f + "/tervox.out");
         },
         true, 47},
    };
    return set_ups;
}

std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files;
    for (const auto& example : std::filesystem::directory_iterator(TERVOX_EXAMPLES)) {
        files.push_back(example.path() / "tervox.dat");
    }
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(TERVOX_SOURCE) / "tests/fuzz/corpus/predict")) {
        files.push_back(entry.path());
    }
    return files;
}

// The checker's prediction, from its JSON, against tervox run in `folder`:
// the exit status, every byte of standard error, the report's lines, and an
// error finding exactly when the run stops. Returns tervox's status.
int expect_prediction_holds(const std::string& folder, const RunOptions& as) {
    const ProgramResult checked = check_in(folder, {"--json"}, as);
    const ProgramResult run = run_program(folder, as);
    EXPECT_LE(checked.exit_status, 2) << checked.standard_error;
    const nlohmann::json file = nlohmann::json::parse(checked.standard_output)["files"][0];
    const nlohmann::json& prediction = file["prediction"];
    EXPECT_EQ(prediction["exit_status"], run.exit_status);
    EXPECT_EQ(prediction["standard_error"], run.standard_error);
    bool error_found = false;
    for (const nlohmann::json& problem : file["problems"]) {
        error_found = error_found || problem["severity"] == "error";
    }
    EXPECT_EQ(error_found, run.exit_status != 0);
    EXPECT_EQ(checked.exit_status == 2, run.exit_status != 0);
    return run.exit_status;
}

// Every data file of the examples and of the prediction's fuzz corpus, in
// every folder set-up: the prediction is the run.
TEST(PredictionFolders, EveryCorpusEntryInEveryFolderSetUp) {
    const std::vector<std::filesystem::path> files = corpus_files();
    ASSERT_GT(files.size(), 10u);
    for (const FolderSetUp& set_up : folder_set_ups()) {
        for (const std::filesystem::path& data : files) {
            SCOPED_TRACE(std::string(set_up.name) + ": " + data.string());
            TempDir dir;
            write_file(dir.file("tervox.dat"), read_file(data.string()));
            set_up.make(dir.path());
            RunOptions as;
            as.unprivileged = set_up.unprivileged;
            as.watchdog_seconds = 30;
            expect_prediction_holds(dir.path(), as);
        }
        SCOPED_TRACE(set_up.name);
        TempDir dir;
        write_file(dir.file("tervox.dat"), box_data());
        set_up.make(dir.path());
        RunOptions as;
        as.unprivileged = set_up.unprivileged;
        EXPECT_EQ(expect_prediction_holds(dir.path(), as), set_up.status_of_a_good_file);
    }
}

// Creates the folders `names` one in another under `base` (by descriptors,
// as their whole name may be too long for one call), with a data file
// and a report in the deepest; returns the deepest folder's name.
std::string deep_folder(const std::string& base, std::size_t depth, const std::string& data) {
    int folder = ::open(base.c_str(), O_DIRECTORY | O_RDONLY);
    std::string path = base;
    const std::string name(200, 'd');
    for (std::size_t k = 0; k < depth; ++k) {
        ::mkdirat(folder, name.c_str(), 0755);
        const int inner = ::openat(folder, name.c_str(), O_DIRECTORY | O_RDONLY);
        ::close(folder);
        folder = inner;
        path += "/" + name;
    }
    for (const auto& [file, bytes] : {std::pair{"tervox.dat", data}, {"tervox.out", OLD_REPORT}}) {
        const int fd = ::openat(folder, file, O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    ::close(folder);
    return path;
}

void remove_deep_folder(const std::string& base, std::size_t depth) {
    const std::string name(200, 'd');
    std::vector<int> folders{::open(base.c_str(), O_DIRECTORY | O_RDONLY)};
    for (std::size_t k = 0; k < depth; ++k) {
        folders.push_back(::openat(folders.back(), name.c_str(), O_DIRECTORY | O_RDONLY));
    }
    ::unlinkat(folders.back(), "tervox.dat", 0);
    ::unlinkat(folders.back(), "tervox.out", 0);
    for (std::size_t k = depth; k > 0; --k) {
        ::close(folders[k]);
        ::unlinkat(folders[k - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(folders[0]);
}

// Folders whose absolute names are about 4,090 and 4,300 bytes long (the
// first too long for a name of a file in it, the second for the system's
// absolute names): tervox names its files by their bare names there.
TEST(PredictionFolders, LongFolderNames) {
    for (const std::size_t depth : {20u, 21u}) {
        for (const std::string& data : {box_data(), with_record(70, "  0.5x")}) {
            TempDir dir;
            const std::string padding(4090 - 201 * 20 - dir.path().size() - 1, 'p');
            const std::string base = dir.file(padding);
            std::filesystem::create_directory(base);
            const std::string folder = deep_folder(base, depth, data);
            SCOPED_TRACE(folder.size());
            expect_prediction_holds(folder, {});
            remove_deep_folder(base, depth);
        }
    }
}

// Decodes a JSON string of characters U+0000 to U+00FF into its bytes.
std::string bytes_of_characters(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else {
            EXPECT_TRUE(lead == 0xC2 || lead == 0xC3) << "a character above U+00FF";
            bytes += static_cast<char>(((lead & 0x03) << 6) |
                                       (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
    }
    return bytes;
}

// In folders named in Shift_JIS and with the bytes FF FE, JSON carries the
// names and tervox's standard error exactly in their _bytes members.
TEST(PredictionFolders, NamesThatAreNotUtf8AreCarriedExactly) {
    for (const std::string name : {"\x83\x65\x83\x58\x83\x67", "\xff\xfe"}) {
        TempDir dir;
        const std::string folder = dir.file(name);
        std::filesystem::create_directory(folder);
        write_file(folder + "/tervox.dat", with_record(70, "  0.5x"));
        write_file(folder + "/tervox.out", OLD_REPORT);
        const ProgramResult run = run_program(folder);
        const ProgramResult checked = check_in(dir.path(), {"--json", name + "/tervox.dat"});
        const nlohmann::json file = nlohmann::json::parse(checked.standard_output)["files"][0];
        EXPECT_EQ(bytes_of_characters(file["prediction"]["standard_error_bytes"]),
                  run.standard_error);
        EXPECT_EQ(bytes_of_characters(file["file_bytes"]), name + "/tervox.dat");
        EXPECT_EQ(bytes_of_characters(file["folder_bytes"]), folder);
        EXPECT_NE(file["prediction"]["standard_error"].get<std::string>().find("\xEF\xBF\xBD"),
                  std::string::npos);
        EXPECT_EQ(file.count("lines_bytes"), 0u);
    }
}

// --- Bounded input -------------------------------------------------------------------

// Endless and huge input: one error finding, tervox's error 22 predicted,
// and the JSON document whole with the good file after it.
TEST(BoundedInput, EndlessAndHugeFilesGiveOneFindingAndTheNextFileIsChecked) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    const int huge = ::open(dir.file("huge.dat").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::ftruncate(huge, std::int64_t{10} << 30), 0); // 10 GiB of zeros, sparse
    ::close(huge);
    for (const std::string input : {"/dev/zero", "huge.dat"}) {
        SCOPED_TRACE(input);
        RunOptions options;
        options.watchdog_seconds = 60;
        const ProgramResult run = check_in(dir.path(), {"--json", input, "tervox.dat"}, options);
        EXPECT_EQ(run.exit_status, 2);
        const nlohmann::json files = nlohmann::json::parse(run.standard_output)["files"];
        ASSERT_EQ(files.size(), 2u);
        std::vector<std::string> ids;
        for (const nlohmann::json& problem : files[0]["problems"]) {
            ids.push_back(problem["id"]);
        }
        EXPECT_NE(std::find(ids.begin(), ids.end(), "file-too-large"), ids.end());
        EXPECT_EQ(files[0]["exit_status"], 2);
        EXPECT_EQ(files[1]["exit_status"], 0);
        EXPECT_EQ(files[1]["prediction"]["complete"], true);
    }
    // Standard input that never ends.
    RunOptions endless;
    endless.standard_input_path = "/dev/zero";
    endless.watchdog_seconds = 60;
    const ProgramResult run = check_in(dir.path(), {"-q", "-"}, endless);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.standard_output.find("[file-too-large]"), std::string::npos);
}

// A file past the limit whose 102 records come first runs, and the
// prediction says so exactly.
TEST(BoundedInput, AHugeFileWithItsRecordsFirstIsPredictedExactly) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    ASSERT_EQ(::truncate(dir.file("tervox.dat").c_str(), std::int64_t{100} << 20), 0);
    EXPECT_EQ(expect_prediction_holds(dir.path(), {}), 0);
}

// --- Every failure to write is named ---------------------------------------------------

TEST(Output, AFailedWriteOnStandardOutputIsNamed) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"--json"}, {"-q"}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        RunOptions options;
        options.standard_output_path = "/dev/full";
        const ProgramResult run = check_in(dir.path(), arguments, options);
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.standard_error,
                  "tervox-check: cannot write standard output: No space left on device\n");
    }
}

// --- What the manual says of a file that cannot be read ------------------------------

// Its object has the members the manual lists, and the files after it are
// checked.
TEST(Output, AnUnreadableFilesObjectHasTheManualsMembers) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    std::filesystem::create_directory(dir.file("folder.dat"));
    const ProgramResult run = check_in(dir.path(), {"--json", "folder.dat", "tervox.dat"});
    EXPECT_EQ(run.exit_status, 3);
    const nlohmann::json files = nlohmann::json::parse(run.standard_output)["files"];
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], (nlohmann::json{{"file", "folder.dat"},
                                        {"unreadable", true},
                                        {"reason", "Is a directory"},
                                        {"exit_status", 3}}));
    EXPECT_EQ(run.standard_error, "tervox-check: folder.dat: Is a directory\n");
    // report_lines is the number of lines tervox writes.
    const std::string report = box_report();
    std::size_t lines = 0;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos;
         at = report.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(files[1]["prediction"]["report_lines"], lines);
}

// --- A fix loses no edit, no owner and no attribute; a stop leaves nothing -------------

// The box hull with its draught written with a comma (a safe fix), and
// about 20 MB of lines after its records, so that writing the fixed file
// takes a while.
std::string big_mistaken() {
    std::string bytes = with_record(2, "4,0");
    const std::string line(79, 'c');
    for (int k = 0; k < 250000; ++k) {
        bytes += line + "\n";
    }
    return bytes;
}

// The entries of a folder, by name.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A run of the checker stopped (SIGSTOP) while the new file it writes
// beside its data file, or its picture, exists: the moment an edit, a
// signal or a second fix may meet.
struct StoppedWhileWriting {
    RunningProgram program;
    std::string partial; // the new file's name in the folder
};

// Starts the checker with `arguments` in `folder` and stops it once it has
// created a file whose name begins with `prefix` (seen by inotify), while
// that file still exists; `prepare` makes the folder before each attempt.
// A run that has passed that moment when it stops is let go and tried
// again; nullopt when every attempt passed it.
std::optional<StoppedWhileWriting> stop_while_writing(const std::string& folder,
                                                      const std::vector<std::string>& arguments,
                                                      const std::string& prefix,
                                                      const std::function<void()>& prepare) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        prepare();
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
        RunOptions options;
        options.program = TERVOX_CHECK_PROGRAM;
        options.arguments = arguments;
        options.watchdog_seconds = 60;
        RunningProgram program = start_program(folder, options);
        std::optional<std::string> created;
        alignas(inotify_event) char events[4096];
        while (!created) {
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0) { // a run that never writes
                break;
            }
            const ssize_t size = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.rfind(prefix, 0) == 0) {
                    created = name;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        ::kill(program.pid, SIGSTOP);
        ::close(watch);
        int status = 0;
        ::waitpid(program.pid, &status, WUNTRACED);
        if (created && WIFSTOPPED(status) && std::filesystem::exists(folder + "/" + *created)) {
            return StoppedWhileWriting{program, *created};
        }
        if (WIFSTOPPED(status)) {
            ::kill(program.pid, SIGCONT);
        }
        wait_for_program(program);
    }
    return std::nullopt;
}

// An edit made while --fix writes the fixed file, in place or by an editor
// that writes a new file under the name, is kept: the fix says so and
// leaves the file as edited, with nothing beside it.
TEST(FixSafety, AnEditMadeWhileTheFixWritesIsKept) {
    const std::string mistaken = big_mistaken();
    const std::string edited = with_record(2, "         5.0") + "an edit\n";
    for (const bool by_rename : {false, true}) {
        SCOPED_TRACE(by_rename ? "a new file under the name" : "an edit in place");
        TempDir dir;
        const std::string data = dir.file("hull.dat");
        std::optional<StoppedWhileWriting> stopped =
            stop_while_writing(dir.path(), {"--data-only", "--fix", "hull.dat"},
                               "hull.dat.tervox-check-", [&] { write_file(data, mistaken); });
        ASSERT_TRUE(stopped.has_value());
        if (by_rename) {
            write_file(dir.file("edited"), edited);
            ASSERT_EQ(::rename(dir.file("edited").c_str(), data.c_str()), 0);
        } else {
            write_file(data, edited);
        }
        ::kill(stopped->program.pid, SIGCONT);
        const ProgramResult run = wait_for_program(stopped->program);
        EXPECT_EQ(run.exit_status, 3) << run.standard_error;
        EXPECT_EQ(run.standard_error.find("fixed 1 problem"), std::string::npos)
            << run.standard_error;
        EXPECT_NE(run.standard_error.find("hull.dat: not fixed: the file changed after "
                                          "tervox-check read it"),
                  std::string::npos)
            << run.standard_error;
        EXPECT_EQ(read_file(data), edited);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hull.dat"});
    }
}

// An edit in place that keeps the file's size and time is still seen: the
// bytes are compared too.
TEST(FixSafety, AnEditThatKeepsSizeAndTimeIsSeen) {
    TempDir dir;
    const std::string data = dir.file("hull.dat");
    write_file(data, with_record(2, "4,0"));
    const check::FileBytes read = check::read_bytes(data);
    ASSERT_TRUE(read.failure.empty());
    struct stat before {};
    ASSERT_EQ(::stat(data.c_str(), &before), 0);
    const std::string edited = with_record(2, "         4;0");
    write_file(data, edited);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, data.c_str(), times, 0), 0);
    const check::Message why = check::replace_bytes(data, read, box_data());
    EXPECT_EQ(check::render(why, check::Language::en).rfind("not fixed: the file changed", 0), 0u);
    EXPECT_EQ(read_file(data), edited);
}

// A signal while the fixed file is written: the new file is removed, the
// old stays as it was, and the run ends with a message and status 3.
TEST(FixSafety, ASignalWhileWritingLeavesNothingBehind) {
    const std::string mistaken = big_mistaken();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const std::string data = dir.file("hull.dat");
        std::optional<StoppedWhileWriting> stopped =
            stop_while_writing(dir.path(), {"--data-only", "--fix", "hull.dat"},
                               "hull.dat.tervox-check-", [&] { write_file(data, mistaken); });
        ASSERT_TRUE(stopped.has_value());
        ::kill(stopped->program.pid, signal);
        ::kill(stopped->program.pid, SIGCONT);
        const ProgramResult run = wait_for_program(stopped->program);
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.standard_error,
                  "tervox-check: hull.dat: stopped by a signal before the new file took the place "
                  "of the old: the file is as it was, and no partial file is left\n");
        EXPECT_EQ(read_file(data), mistaken);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hull.dat"});
    }
}

// A signal while a picture is written at once: the new file beside it is
// removed and the process ends with the message and status set for it. The
// picture is large here (64 MiB), so that its writing lasts long enough to
// be met.
TEST(FixSafety, ASignalWhileAPictureIsWrittenLeavesNothingBehind) {
    const std::string bytes(std::size_t{64} << 20, 'p');
    TempDir dir;
    const std::string picture = dir.file("w.svg");
    bool met = false;
    for (int attempt = 0; attempt < 20 && !met; ++attempt) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            recio::platform::set_stop_message("stopped\n", 3);
            ::_exit(recio::platform::write_at_once(picture.c_str(), bytes) == 0 ? 0 : 1);
        }
        alignas(inotify_event) char events[4096];
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 60000) > 0 && ::read(watch, events, sizeof events) > 0) {
            ::kill(child, SIGSTOP);
            int status = 0;
            ::waitpid(child, &status, WUNTRACED);
            met = std::filesystem::exists(picture + ".part0");
            ::kill(child, met ? SIGINT : SIGCONT);
            ::kill(child, SIGCONT);
        }
        ::close(watch);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (met) {
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3);
        }
        std::filesystem::remove(picture);
    }
    ASSERT_TRUE(met);
    EXPECT_TRUE(entries(dir.path()).empty());
}

// Under a file-size limit smaller than the file, the fix and the picture
// fail with the system's reason and status 3 (not the signal SIGXFSZ), and
// leave no partial file.
TEST(FixSafety, AFileSizeLimitLeavesNoPartialFile) {
    TempDir dir;
    const std::string mistaken = with_record(2, "4,0");
    write_file(dir.file("hull.dat"), mistaken);
    RunOptions limited;
    limited.file_size_limit = 100;
    limited.standard_output_path = "/dev/null"; // the report on it would pass the limit
    const ProgramResult fix = check_in(dir.path(), {"--data-only", "--fix", "hull.dat"}, limited);
    EXPECT_EQ(fix.signal, 0);
    EXPECT_EQ(fix.exit_status, 3);
    EXPECT_NE(fix.standard_error.find("hull.dat: not fixed: File too large"), std::string::npos)
        << fix.standard_error;
    const ProgramResult picture =
        check_in(dir.path(), {"--data-only", "--svg=w.svg", "hull.dat"}, limited);
    EXPECT_EQ(picture.signal, 0);
    EXPECT_EQ(picture.exit_status, 3);
    EXPECT_NE(picture.standard_error.find("w.svg: cannot write the picture: File too large"),
              std::string::npos)
        << picture.standard_error;
    EXPECT_EQ(read_file(dir.file("hull.dat")), mistaken);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hull.dat"});
}

// An access control list in its extended attribute's form: the owner's,
// one named user's, the group's, the mask's and the others' permissions.
std::string access_control_list(unsigned user, unsigned named, unsigned group, unsigned mask,
                                unsigned other) {
    std::string list;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            list += static_cast<char>((value >> (8 * k)) & 0xFF);
        }
    };
    put(2, 4); // the version
    const std::uint32_t NO_ID = 0xFFFFFFFF;
    for (const auto& [tag, permissions, id] :
         {std::tuple{0x01u, user, NO_ID}, std::tuple{0x02u, named, 65534u},
          std::tuple{0x04u, group, NO_ID}, std::tuple{0x10u, mask, NO_ID},
          std::tuple{0x20u, other, NO_ID}}) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return list;
}

std::optional<std::string> attribute(const std::string& file, const char* name) {
    char value[1024];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    return size < 0
               ? std::nullopt
               : std::optional<std::string>(std::string(value, static_cast<std::size_t>(size)));
}

// The fixed file keeps the old one's owner and group (a file of another
// user fixed by root stays that user's), its mode, its access control list
// (the mask stays the mask: no group write appears) and its extended
// attributes.
TEST(FixSafety, KeepsOwnerGroupModeAccessListAndAttributes) {
    if (::geteuid() != 0) {
        GTEST_FAIL() << "giving a file another owner needs root: run the tests as root";
    }
    TempDir dir;
    const std::string data = dir.file("hull.dat");
    write_file(data, with_record(2, "4,0"));
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    const std::string list = access_control_list(6, 6, 4, 4, 0); // mode 0640, a user with rw-
    ASSERT_EQ(::setxattr(data.c_str(), "system.posix_acl_access", list.data(), list.size(), 0), 0);
    ASSERT_EQ(::setxattr(data.c_str(), "user.hull", "box", 3, 0), 0);
    struct stat before {};
    ASSERT_EQ(::stat(data.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 07777, 0640u);

    const ProgramResult fix = check_in(dir.path(), {"--data-only", "--fix", "hull.dat"});
    EXPECT_EQ(fix.exit_status, 0) << fix.standard_error;
    EXPECT_EQ(read_file(data), box_data());
    struct stat after {};
    ASSERT_EQ(::stat(data.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the name
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(attribute(data, "system.posix_acl_access"), list);
    EXPECT_EQ(attribute(data, "user.hull"), std::string("box"));
}

// A user who may write another user's file but not give a file its owner:
// the fix is refused, with the reason, and the file stays as it was.
TEST(FixSafety, RefusesWhereTheOwnerCannotBeKept) {
    if (::geteuid() != 0) {
        GTEST_FAIL() << "a file of another user needs root to make: run the tests as root";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string mistaken = with_record(2, "4,0");
    write_file(dir.file("hull.dat"), mistaken);
    ASSERT_EQ(::chmod(dir.file("hull.dat").c_str(), 0666), 0);
    const ProgramResult fix =
        check_in(dir.path(), {"--data-only", "--fix", "hull.dat"}, UNPRIVILEGED);
    EXPECT_EQ(fix.exit_status, 3);
    EXPECT_NE(fix.standard_error.find("hull.dat: not fixed: the fixed file cannot be given the "
                                      "file's owner and group (Operation not permitted)"),
              std::string::npos)
        << fix.standard_error;
    EXPECT_EQ(read_file(dir.file("hull.dat")), mistaken);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hull.dat"});
}

// Two fixes of one file at once: the second says that another
// tervox-check holds it (not a run of tervox), and the first fixes it.
TEST(FixSafety, TheSecondOfTwoFixesSaysAnotherCheckHoldsTheFile) {
    TempDir dir;
    const std::string data = dir.file("hull.dat");
    const std::string mistaken = big_mistaken();
    std::optional<StoppedWhileWriting> first =
        stop_while_writing(dir.path(), {"--data-only", "--fix", "hull.dat"},
                           "hull.dat.tervox-check-", [&] { write_file(data, mistaken); });
    ASSERT_TRUE(first.has_value());
    const ProgramResult second = check_in(dir.path(), {"--data-only", "--fix", "hull.dat"});
    ::kill(first->program.pid, SIGCONT);
    const ProgramResult fixed = wait_for_program(first->program);
    EXPECT_EQ(second.exit_status, 3);
    EXPECT_NE(
        second.standard_error.find("hull.dat: not fixed: another tervox-check is fixing the file"),
        std::string::npos)
        << second.standard_error;
    EXPECT_NE(fixed.standard_error.find("hull.dat: fixed 1 problem"), std::string::npos)
        << fixed.standard_error;
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hull.dat"});
}

// --- Nothing hangs, and a name too long is the person's own --------------------------

// A named pipe without a writer, as the data file or the picture's name,
// ends at once: the data file as an empty one, the picture refused.
TEST(NoHang, ANamedPipeWithoutAWriterEndsAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.svg").c_str(), 0644), 0);
    write_file(dir.file("hull.dat"), box_data());
    RunOptions bounded;
    bounded.watchdog_seconds = 30;
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"pipe.dat"}, {"--fix", "pipe.dat"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramResult run = check_in(dir.path(), arguments, bounded);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.standard_output.find("[file-too-short]"), std::string::npos);
    }
    const ProgramResult picture = check_in(dir.path(), {"--svg=pipe.svg", "hull.dat"}, bounded);
    EXPECT_EQ(picture.signal, 0);
    EXPECT_EQ(picture.exit_status, 3);
    EXPECT_EQ(picture.standard_error,
              "tervox-check: will not write the picture over pipe.svg: it exists and is not an "
              "SVG picture\n");
}

// A data file whose name takes all 255 bytes a name may have is fixed and
// drawn (the new file beside it takes a shorter name); a picture's name
// too long for the system is named as the person gave it, with the
// system's reason.
TEST(NoHang, ANameOfTheLongestLengthIsFixedAndDrawn) {
    TempDir dir;
    const std::string name = std::string(251, 'h') + ".dat";
    write_file(dir.file(name), with_record(2, "4,0"));
    const ProgramResult fix = check_in(dir.path(), {"--data-only", "--fix", name});
    EXPECT_EQ(fix.exit_status, 0) << fix.standard_error;
    EXPECT_EQ(fix.standard_error, "tervox-check: " + name + ": fixed 1 problem\n");
    EXPECT_EQ(read_file(dir.file(name)), box_data());
    const ProgramResult drawn = check_in(dir.path(), {"--data-only", "--svg", name});
    EXPECT_EQ(drawn.exit_status, 0) << drawn.standard_error;
    const std::string picture = std::string(251, 'h') + ".svg";
    EXPECT_EQ(read_file(dir.file(picture)).rfind("<?xml", 0), 0u);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{name, picture}));

    const std::string too_long = std::string(252, 'w') + ".svg";
    const ProgramResult refused = check_in(dir.path(), {"--data-only", "--svg=" + too_long, name});
    EXPECT_EQ(refused.exit_status, 3);
    EXPECT_EQ(refused.standard_error,
              "tervox-check: " + too_long + ": cannot write the picture: File name too long\n");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{name, picture}));
}

// --- The probe never stands in a run's way ---------------------------------------------

// tervox run after run in a folder while checks probe it without a pause:
// no run meets a lock of the checker's (error 30 at the open of its data
// file).
TEST(ProbeBesideRuns, NoRunMeetsTheChecksLock) {
    TempDir dir;
    write_file(dir.file("tervox.dat"), box_data());
    write_file(dir.file("tervox.out"), OLD_REPORT);
    std::atomic<bool> running{true};
    std::vector<std::thread> checks;
    std::atomic<int> checked{0};
    for (int k = 0; k < 4; ++k) {
        checks.emplace_back([&] {
            while (running) {
                check_in(dir.path(), {"-q"});
                ++checked;
            }
        });
    }
    int stopped = 0;
    constexpr int RUNS = 300;
    for (int run = 0; run < RUNS; ++run) {
        const ProgramResult result = run_program(dir.path());
        stopped += result.exit_status != 0 ? 1 : 0;
    }
    running = false;
    for (std::thread& check : checks) {
        check.join();
    }
    EXPECT_GT(checked.load(), 0);
    EXPECT_EQ(stopped, 0) << stopped << " of " << RUNS << " runs stopped";
}

// --- Lines ended by CR alone -----------------------------------------------------------

// A file whose lines end in CR alone is one line to tervox: the finding
// names CR line ends at the first CR, in both languages, and its fix ends
// every line in CR LF, after which tervox runs it to the end.
TEST(CarriageReturns, LinesEndedByCrAloneAreNamedAndFixed) {
    for (const bool last_cr : {true, false}) {
        SCOPED_TRACE(last_cr ? "a CR at the end" : "no line end at the end");
        TempDir dir;
        std::string crs = box_data();
        std::replace(crs.begin(), crs.end(), '\n', '\r');
        if (!last_cr) {
            crs.pop_back();
        }
        write_file(dir.file("tervox.dat"), crs);
        write_file(dir.file("tervox.out"), OLD_REPORT);
        const std::string first_line = box_data().substr(0, box_data().find('\n'));
        const std::string at = "tervox.dat:1:" + std::to_string(first_line.size() + 1) +
                               ": error: the lines end in "
                               "CR alone (" +
                               std::to_string(last_cr ? 102 : 101) + " of them)";
        const ProgramResult checked = check_in(dir.path(), {"-q"});
        EXPECT_EQ(checked.exit_status, 2);
        EXPECT_NE(checked.standard_output.find(at), std::string::npos) << checked.standard_output;
        EXPECT_NE(checked.standard_output.find("[cr-line-ends]"), std::string::npos);
        const ProgramResult japanese = check_in(dir.path(), {"-q", "--lang=ja"}, [] {
            RunOptions options;
            options.environment = {{"LANG", "C.UTF-8"}};
            return options;
        }());
        EXPECT_NE(japanese.standard_output.find("各行は CR だけで終わっており"), std::string::npos)
            << japanese.standard_output;

        const ProgramResult fix = check_in(dir.path(), {"--fix", "-q"});
        EXPECT_EQ(fix.exit_status, 0) << fix.standard_output;
        EXPECT_EQ(fix.standard_error, "tervox-check: tervox.dat: fixed 1 problem\n");
        std::string crlf;
        for (const char c : box_data()) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        EXPECT_EQ(read_file(dir.file("tervox.dat")), crlf);
        EXPECT_EQ(run_program(dir.path()).exit_status, 0);
    }
}

} // namespace
