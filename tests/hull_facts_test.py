#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/hull_facts.py, which the tools writing hulls import, holds what the
program's headers say: it is what tools/gen_hull_facts.py makes of them, the
generator reads every fact it writes (a fact changed in a header changes it
in the module, a header it cannot read stops it), and the built tervox reads
a hull laid out by the module's records, field width, file names and density
as the module says. Usage: hull_facts_test.py TERVOX"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import gen_hull_facts as gen  # noqa: E402
import hull_facts as facts  # noqa: E402

TERVOX = None


def headers():
    return gen.read(gen.DATA_FILE_HEADER), gen.read(gen.HYDROSTATICS_HEADER)


def edited(text, old, new):
    if text.count(old) != 1:
        raise AssertionError("%r is not once in the header" % old)
    return text.replace(old, new)


class GeneratedFromTheHeaders(unittest.TestCase):
    def test_the_module_is_what_the_headers_make(self):
        self.assertEqual(gen.read(gen.OUTPUT), gen.facts(*headers()),
                         "run python3 tools/gen_hull_facts.py")

    def test_a_fact_changed_in_a_header_changes_in_the_module(self):
        # (header, text in it, changed text, the module's fact, its value after)
        cases = [
            (0, '"tervox.dat"', '"hull.dat"', "DATA_FILE_NAME", "hull.dat"),
            (0, "VALUE_COLUMNS = 12;", "VALUE_COLUMNS = 10;", "VALUE_WIDTH", 10),
            (0, '"20 1/2"', '"20.5"', "STATION_LABELS",
             facts.STATION_LABELS[:21] + ("20.5", "21")),
            (0, "19.5,", "19.25,", "STATION_POSITIONS",
             facts.STATION_POSITIONS[:21] + (19.25, 20.0)),
            (0, "SIMPSON_MULTIPLIERS{\n    0.5f", "SIMPSON_MULTIPLIERS{\n    1.0f",
             "SIMPSON_MULTIPLIERS", (1.0,) + facts.SIMPSON_MULTIPLIERS[1:]),
            (0, "0.0f, 1.0f};", "0.0f, 2.0f};", "SIMPSON_MULTIPLIERS_WHOLE_STATIONS",
             facts.SIMPSON_MULTIPLIERS_WHOLE_STATIONS[:22] + (2.0,)),
            (0, "_PLAN_STATIONS{\n    2.0f", "_PLAN_STATIONS{\n    3.0f",
             "SIMPSON_MULTIPLIERS_PLAN_STATIONS",
             (3.0,) + facts.SIMPSON_MULTIPLIERS_PLAN_STATIONS[1:]),
            (0, "HALF_20_IN_FILE = STATIONS - 2", "HALF_20_IN_FILE = STATIONS - 3",
             "HALF_20_IN_FILE", 20),
            (1, "DENSITY_FACTOR = 1.025f", "DENSITY_FACTOR = 1.03f", "DENSITY", 1.03),
        ]
        for header, old, new, name, value in cases:
            with self.subTest(name=name):
                texts = list(headers())
                texts[header] = edited(texts[header], old, new)
                made = {}
                exec(gen.facts(*texts), made)
                self.assertEqual(made[name], value)

    def test_a_header_read_otherwise_stops_the_generator(self):
        cases = [
            ("SIMPSON_MULTIPLIERS{\n    0.5f, ", "SIMPSON_MULTIPLIERS{\n    "),  # 22 values
            ("std::size_t STATIONS = 23;", "std::size_t STATIONS = 24;"),
            ("records  57-102", "records  57-100"),  # the table ends before the file
            ("record   56      skipped", "record   56      multipliers"),
        ]
        for old, new in cases:
            with self.subTest(new=new):
                data_file, hydrostatics = headers()
                with self.assertRaises(gen.HeaderError):
                    gen.facts(edited(data_file, old, new), hydrostatics)


class ReadByTervox(unittest.TestCase):
    def test_tervox_reads_each_value_at_its_record(self):
        # A box 100 m long and 10 m wide floating 4 m deep: area 1000 m2,
        # and with the displacement of its whole volume, V/(A T) = 1 and KB
        # = T/2. Every record but the values' holds a text tervox cannot
        # read as a number, and so does every value record past its field.
        particulars = ["4.0", "%.3f" % (facts.DENSITY * 1000 * 4), "3.0", "5.0"]
        for name in ("SIMPSON_MULTIPLIERS", "SIMPSON_MULTIPLIERS_WHOLE_STATIONS",
                     "SIMPSON_MULTIPLIERS_PLAN_STATIONS"):
            values = particulars + ["5.0"] * facts.STATIONS + [
                "%.1f" % m for m in getattr(facts, name)]
            records = ["record %d, no value" % (k + 1) for k in range(facts.DATA_RECORDS)]
            for record, text in zip(facts.VALUE_RECORDS, values):
                records[record - 1] = text.rjust(facts.VALUE_WIDTH) + "no value"
            with self.subTest(multipliers=name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, facts.DATA_FILE_NAME), "w", newline="\n") as out:
                    out.write("\n".join(records) + "\n")
                with open(os.path.join(folder, facts.REPORT_FILE_NAME), "wb"):
                    pass
                run = subprocess.run([TERVOX], cwd=folder, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, check=False)
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                with open(os.path.join(folder, facts.REPORT_FILE_NAME), "rb") as report:
                    lines = report.read().split(b"\r\n")
                # Columns 21 to 29: the particulars as read, then area and KB.
                read = [line[20:29].decode("ascii").strip() for line in lines[:4] + lines[30:32]]
                self.assertEqual(read, ["4.000", particulars[1], "3.000", "5.000", "1000.000",
                                        "2.000"])


if __name__ == "__main__":
    TERVOX = os.path.abspath(sys.argv.pop(1))
    unittest.main()
