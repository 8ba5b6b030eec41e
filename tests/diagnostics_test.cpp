// SPDX-License-Identifier: MIT
#include "recio/diagnostics.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace recio;

// The braces build the string from a pointer and a length, so exactly the bytes counted by
// format_diagnostic are kept and the buffer needs no terminating null.
std::string line(Error number, std::initializer_list<DiagnosticArgument> arguments) {
    char out[DIAGNOSTIC_LINE_CAPACITY];
    return {out, format_diagnostic(out, number, arguments)};
}

TEST(Diagnostics, LinesNameTheUnitAndItsFile) {
    EXPECT_EQ(line(Error::file_not_found, {5, "/home/u/hull/tervox.dat"}),
              "tervox: severe (29): file not found, unit 5, file /home/u/hull/tervox.dat\n");
    EXPECT_EQ(line(Error::close_error, {9, UNKNOWN_FILE_NAME}),
              "tervox: severe (28): CLOSE error, unit 9, file \"Unknown\"\n");
    EXPECT_EQ(line(Error::console_event, {"control-C"}),
              "tervox: error (200): program aborting due to control-C event\n");
    EXPECT_EQ(line(Error::no_memory, {}), "tervox: severe (41): insufficient virtual memory\n");
    // The lowest int is written as a difference because 2147483648 itself does not fit an int.
    EXPECT_EQ(line(Error::conversion_error, {-2147483647 - 1, "f"}),
              "tervox: severe (64): input conversion error, unit -2147483648, file f\n");
}

TEST(Diagnostics, ALongNameIsCutToTheLineButTheLineEnds) {
    const std::string name(2000, 'n');
    const std::string text = line(Error::read_error, {5, std::string_view(name)});
    // The name alone overflows the line, so the text fills the buffer to its last byte and the
    // newline must take that byte.
    EXPECT_EQ(text.size(), DIAGNOSTIC_LINE_CAPACITY);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ErrorCatalog, CodesCarryTheSeverityInTheTopBits) {
    // The number sits in the low bits: 29 is 0x1D under 0xC0000000 for a severe error, while 200
    // is 0xC8 under 0x80000000.
    EXPECT_EQ(exit_code(catalog_row(Error::file_not_found)), 0xC000001Du);
    EXPECT_EQ(exit_code(catalog_row(Error::division_flaw)), 0xC00000C9u);
    EXPECT_EQ(exit_code(catalog_row(Error::console_event)), 0x800000C8u);
    std::set<Error> numbers;
    for (const CatalogRow& row : ERROR_CATALOG) {
        EXPECT_TRUE(numbers.insert(row.number).second) << "duplicate row";
        // Comparing addresses proves that the lookup returns this very row of the table, not an
        // equal copy or a neighbour.
        EXPECT_EQ(&catalog_row(row.number), &row);
    }
}

TEST(DivisionCheck, PassesOnIeeeHardwareAndCatchesAnInexactQuotient) {
    EXPECT_TRUE(division_check_passes(4195835.0, 3145727.0));
    EXPECT_FALSE(division_check_passes(1.0, 49.0)); // (1/49) * 49 is 1 - 2^-53
}

TEST(DivisionCheck, WaiverValues) {
    // Digits count as true when one of them is not zero; the last value exceeds 64 bits and must
    // still be true.
    for (const char* value : {"t", "TRUE", "yes", "Y", "1", "007", "99999999999999999999"}) {
        EXPECT_TRUE(waiver_is_true(value)) << value;
    }
    // The cast gives the list a single element type; nullptr beside string literals would not
    // deduce.
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "000", "false", "no",
                              "1a", " 1", "-1", "on"}) {
        EXPECT_FALSE(waiver_is_true(value)) << (value ? value : "(unset)");
    }
}

} // namespace
