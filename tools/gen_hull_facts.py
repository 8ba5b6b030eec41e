#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes tools/hull_facts.py: the facts of the hull data file that the
Python tools writing hulls need, taken from src/hydro/data_file.hpp (file
names, the records of the values, the field's width, the stations, their
places and the Simpson multiplier sets) and src/hydro/hydrostatics.hpp (the
density factor). The program's headers stay the one place these are
defined; a tool imports hull_facts instead of keeping its own copy.

Run from anywhere: python3 tools/gen_hull_facts.py (tests/hull_facts_test.py
holds the written file to what it makes). A header this script cannot read
as it expects stops it with the fact it could not find."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_FILE_HEADER = "src/hydro/data_file.hpp"
HYDROSTATICS_HEADER = "src/hydro/hydrostatics.hpp"
OUTPUT = "tools/hull_facts.py"


class HeaderError(Exception):
    pass


def one(pattern, text, what, header=DATA_FILE_HEADER):
    found = re.findall(pattern, text, re.MULTILINE)
    if len(found) != 1:
        raise HeaderError("%s: %s found %d times, not once" % (header, what, len(found)))
    return found[0]


def string_constant(text, name):
    return one(r"^inline constexpr std::string_view %s = \"([^\"]*)\";$" % name, text, name)


def size_constant(text, name, known):
    """A std::size_t constant: sums, differences and products of numbers
    and the constants before it (PARTICULARS + 2 * STATIONS)."""
    expression = one(r"^inline constexpr std::size_t %s = ([^;]+);$" % name, text, name)
    terms = re.findall(r"[+-]|[^\s+-][^+-]*", expression)
    total, sign = 0, 1
    for term in terms:
        term = term.strip()
        if term in "+-":
            sign = 1 if term == "+" else -1
            continue
        product = 1
        for factor in term.split("*"):
            factor = factor.strip()
            if factor.isdigit():
                product *= int(factor)
            elif factor in known:
                product *= known[factor]
            else:
                raise HeaderError("%s: %s = %s: %r is no number or constant before it"
                                  % (DATA_FILE_HEADER, name, expression, factor))
        total += sign * product
    return total


def array_body(text, name, element, size_name):
    pattern = r"^inline constexpr std::array<%s, %s> %s\{([^}]*)\};$" % (element, size_name, name)
    return one(pattern, text, name)


def label_array(text, name, count):
    labels = re.findall(r"\"([^\"]*)\"", array_body(text, name, "std::string_view", "STATIONS"))
    if len(labels) != count:
        raise HeaderError("%s: %s holds %d labels, not %d"
                          % (DATA_FILE_HEADER, name, len(labels), count))
    return labels


def number_array(text, name, element, count):
    body = array_body(text, name, element, "STATIONS")
    suffix = "f" if element == "float" else ""
    items = [item.strip() for item in body.split(",") if item.strip()]
    pattern = r"-?[0-9]+\.[0-9]+" + suffix
    if len(items) != count or not all(re.fullmatch(pattern, item) for item in items):
        raise HeaderError("%s: %s is not %d %s numbers like 1.0%s"
                          % (DATA_FILE_HEADER, name, count, element, suffix))
    return [float(item.rstrip("f")) for item in items]


def record_table(text):
    """The table of the header's comment: (first, last, what) of each run of
    records, skipped runs with what None."""
    rows = re.findall(r"^//  records?\s+([0-9]+)(?:-([0-9]+))?\s+(.*)$", text, re.MULTILINE)
    if not rows:
        raise HeaderError("%s: no table of records in its comment" % DATA_FILE_HEADER)
    table = []
    for first, last, what in rows:
        what = what.strip()
        table.append((int(first), int(last or first), None if what == "skipped" else what))
    return table


def value_records(table, data_records, counts):
    """The record (from 1) of every value, in file order. Each value takes
    two records, the first (a caption) never looked at; the runs of values
    follow each other, with a skipped record between, to the last record."""
    records, expected = [], 1
    runs = [row for row in table if row[2] is not None]
    for first, last, _ in table:
        if first != expected:
            raise HeaderError("%s: the table of records jumps from %d to %d"
                              % (DATA_FILE_HEADER, expected - 1, first))
        expected = last + 1
    if expected - 1 != data_records:
        raise HeaderError("%s: the table of records ends at %d, DATA_RECORDS is %d"
                          % (DATA_FILE_HEADER, expected - 1, data_records))
    if [2 * count for count in counts] != [last - first + 1 for first, last, _ in runs]:
        raise HeaderError("%s: the table's runs of records do not hold %s values"
                          % (DATA_FILE_HEADER, " + ".join(map(str, counts))))
    for first, last, _ in runs:
        records += range(first + 1, last + 1, 2)
    return records


def quoted(value):
    """A number as Python writes it back (2.0, 0.5), a text in double quotes."""
    return '"%s"' % value if isinstance(value, str) else repr(value)


def facts(data_file, hydrostatics):
    """The text of tools/hull_facts.py made from the two headers' texts."""
    known = {}
    for name in ("DATA_RECORDS", "PARTICULARS", "STATIONS", "DATA_VALUES", "HALF_1_IN_FILE",
                 "HALF_20_IN_FILE", "LENGTH_IN_SPACINGS"):
        known[name] = size_constant(data_file, name, known)
    stations = known["STATIONS"]
    width = one(r"^inline constexpr int VALUE_COLUMNS = ([0-9]+);$", data_file, "VALUE_COLUMNS")
    labels = label_array(data_file, "STATION_LABELS", stations)
    positions = number_array(data_file, "STATION_POSITIONS", "double", stations)
    multiplier_sets = [(name, number_array(data_file, name, "float", stations))
                       for name in ("SIMPSON_MULTIPLIERS", "SIMPSON_MULTIPLIERS_WHOLE_STATIONS",
                                    "SIMPSON_MULTIPLIERS_PLAN_STATIONS")]
    density = one(r"^inline constexpr float DENSITY_FACTOR = ([0-9]+\.[0-9]+)f;$", hydrostatics,
                  "DENSITY_FACTOR", HYDROSTATICS_HEADER)
    records = value_records(record_table(data_file), known["DATA_RECORDS"],
                            [known["PARTICULARS"], stations, stations])
    if known["DATA_VALUES"] != len(records):
        raise HeaderError("%s: DATA_VALUES is %d, the table of records holds %d values"
                          % (DATA_FILE_HEADER, known["DATA_VALUES"], len(records)))

    def tuple_text(values, each=12):
        """A tuple of the values, `each` to a line."""
        rows = [values[k:k + each] for k in range(0, len(values), each)]
        return "(\n" + "".join("    " + " ".join(quoted(v) + "," for v in row) + "\n"
                               for row in rows) + ")"

    lines = [
        "# SPDX-License-Identifier: MIT",
        "# Generated by tools/gen_hull_facts.py from %s and" % DATA_FILE_HEADER,
        "# %s; do not edit." % HYDROSTATICS_HEADER,
        '"""The hull data file as tervox reads it, for the tools that write hulls."""',
        "",
        "DATA_FILE_NAME = " + quoted(string_constant(data_file, "DATA_FILE_NAME")),
        "REPORT_FILE_NAME = " + quoted(string_constant(data_file, "REPORT_FILE_NAME")),
        "",
        "# Every value stands in columns 1 to VALUE_WIDTH of a record of its own,",
        "# below a record never looked at (free for a caption).",
        "VALUE_WIDTH = %s" % width,
        "",
        "DATA_RECORDS = %d" % known["DATA_RECORDS"],
        "PARTICULARS = %d" % known["PARTICULARS"],
        "STATIONS = %d" % stations,
        "",
        "# The record (from 1) of each value in file order: the particulars (mean",
        "# draught, displacement, KG, ordinate spacing), then the half-breadths and",
        "# the multipliers of the stations in station order. The records between",
        "# the runs of values are skipped.",
        "VALUE_RECORDS = " + tuple_text(records),
        "",
        "# The stations in the order the file gives them, and the half stations'",
        "# places in that order.",
        "STATION_LABELS = " + tuple_text(labels),
        "HALF_1_IN_FILE = %d" % known["HALF_1_IN_FILE"],
        "HALF_20_IN_FILE = %d" % known["HALF_20_IN_FILE"],
        "",
        "# Where each station stands, in ordinate spacings from station 1, in file",
        "# order; station 21 stands LENGTH_IN_SPACINGS from station 1.",
        "LENGTH_IN_SPACINGS = %d" % known["LENGTH_IN_SPACINGS"],
        "STATION_POSITIONS = " + tuple_text(positions),
        "",
        "# Simpson's first rule over these stations, in file order: with the half",
        "# stations, for a hull without half-station offsets, and for a hull taken",
        "# off a lines plan at 11 stations (station p of the plan is station 2p + 1).",
    ]
    lines += ["%s = %s" % (name, tuple_text(values)) for name, values in multiplier_sets]
    lines += [
        "",
        "# Tonnes of sea water per cubic metre: the displacement over it is the",
        "# displaced volume. tervox holds it as the float nearest to it.",
        "DENSITY = %s" % density,
        "",
    ]
    return "\n".join(lines)


def read(path):
    """A file of the project, by its path from the project root."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as source:
        return source.read()


def main():
    try:
        text = facts(read(DATA_FILE_HEADER), read(HYDROSTATICS_HEADER))
    except HeaderError as error:
        sys.exit("gen_hull_facts.py: %s" % error)
    with open(os.path.join(ROOT, OUTPUT), "w", newline="\n", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
