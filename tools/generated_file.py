# SPDX-License-Identifier: MIT
"""A generated file written by its generator: the same bytes on every
machine (UTF-8, LF line ends), or to standard output for "-"."""
import sys


def write(text, path):
    """The text to the path, or to standard output for "-"."""
    if path == "-":
        sys.stdout.write(text)
    else:
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
