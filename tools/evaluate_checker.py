#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How well tervox-check judges a ship: the hull population of
hull_population.py, correct and with every kind of mistake, run through the
checker (--json --data-only), counted per mistake kind and per craft family,
for the tuning half and the held-out half of the population.

Per mistake kind:
  files     the files made with it;
  real      of those, the files whose figures a real craft of the
            population could have as written (hull_population.
            possible_craft): the mistake leaves a ship that can be, which no
            checker can tell from one (judged for the mistakes of the ship
            as a whole; a slip in one half-breadth shows in the waterline's
            shape, which the figures do not weigh);
  named     of the files no craft could be, those with a warning (or error)
            that names a value to correct: at its line, or among the
            explanations it names, each with its line and value;
  tied      files named by a warning that names two or three explanations
            the figures cannot tell apart (the meant one among them);
  flagged   of all files, those with any warning or error;
  wrong     of all files, those with a warning that names a value whose
            value is right, or a value to correct with a suggested value
            that does not restore it (farther than 2 % of the value, or, for
            a half-breadth, than 0.5 % of the half beam, from the value the
            person meant; judged where that value follows from the digits
            written). Of a warning that names explanations, it is wrong when
            none of them is right; a warning that names none (the figures no
            craft has, without a guess) points at no value and is neither.
Controls (mistakes no checker can tell from a real ship) must stay unflagged.
Per family: correct hulls that got a warning, and the ids of those warnings.

Usage: evaluate_checker.py CHECKER [--hulls N] [--seed S] [--jobs J] [--keep FOLDER]"""
import argparse
import collections
import concurrent.futures
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = 500
HALVES = ("tuning", "held-out")
COLLECTION = "collection"  # tests/hulls/correct, judged with every half


def check_batch(checker, folder, names):
    """{file name: its problems} from one run of the checker."""
    run = subprocess.run([checker, "--json", "--data-only", "--lang=en", "--"] + names,
                         cwd=folder, stdout=subprocess.PIPE, check=False)
    if run.returncode > 2:
        raise RuntimeError("tervox-check ended with status %d" % run.returncode)
    document = json.loads(run.stdout)
    return {f["file"]: f.get("problems", []) for f in document["files"]}


def suggested(problem):
    """The value a finding suggests: its "fit", or the first cause's "fitting"."""
    def search(values, key):
        if not isinstance(values, dict):
            return None
        if key in values and isinstance(values[key], str):
            return values[key]
        for value in values.values():
            if isinstance(value, dict):
                found = search(value.get("values"), key)
                if found is not None:
                    return found
        return None
    for values in (problem.get("values"), problem.get("hint_values")):
        for key in ("fit", "fitting"):
            found = search(values, key)
            if found is not None:
                try:
                    return float(found)
                except ValueError:
                    return None
    return None


def restores(fit, intended, is_offset, half_beam):
    tolerance = 0.02 * abs(intended) + (0.005 * half_beam if is_offset else 0.0)
    return abs(fit - intended) <= tolerance


def judge(entry, problems, restorable):
    """named, tied, flagged, wrong and the warning ids of one file. The value
    a warning suggests is judged only where the meant value follows from the
    digits written."""
    lines = {int(k): v for k, v in entry["lines"].items()}
    raised = [p for p in problems if p["severity"] in ("warning", "error")]

    def right(line, fit):
        if line not in lines:
            return False
        intended = lines[line]
        return fit is None or restores(fit, float(intended) if intended else 0.0, line >= 11,
                                       entry["half_beam"])

    named = tied = wrong = False
    for p in raised:
        if p["line"] is None:
            continue
        if "explanations" in p:
            # The explanations the warning names, each with its line and value.
            named_ones = [(e["line"], float(e["value"]) if restorable and e["value"] else None)
                          for e in p["explanations"]]
            if not named_ones:
                continue  # the figures no craft has, without a guess
            ok = any(right(line, fit) for line, fit in named_ones)
            named = named or ok
            tied = tied or (ok and len(named_ones) > 1)
            wrong = wrong or not ok
            continue
        ok = right(p["line"], suggested(p) if restorable else None)
        named = named or ok
        wrong = wrong or not ok
    return named, tied, bool(raised), wrong, sorted({p["id"] for p in raised})


def percent(part, whole):
    return "%5.1f%%" % (100.0 * part / whole) if whole else "     -"


def targets(half, kinds, families):
    """One line of the half's figures against the targets: no correct hull
    warned, every detectable kind named in 90 % of the files no craft could
    be, wrong hints in under 1 %, controls silent."""
    hulls = [row for (h, _), row in families.items() if h == half]
    detectable = [(kinds[(half, k)], d) for k, d, _, _ in hull_population.MISTAKES
                  if (half, k) in kinds]
    found = [row for row, d in detectable if d]
    controls = [row for row, d in detectable if not d]
    return ("%s half against the targets:\n"
            "  correct hulls warned: %d of %d (target 0)\n"
            "  detectable kinds named at their line in 90 %% or more of the files no craft could "
            "be: %d of %d\n"
            "  detectable kinds hinted wrongly in under 1 %%: %d of %d\n"
            "  controls flagged: %d of %d files (target 0), %d of them naming the slipped value "
            "at its line"
            % (half, sum(r["warned"] for r in hulls), sum(r["n"] for r in hulls),
               sum(r["named"] >= 0.9 * (r["n"] - r["real"]) for r in found), len(found),
               sum(r["wrong"] < 0.01 * r["n"] for r in found), len(found),
               sum(r["flagged"] for r in controls), sum(r["n"] for r in controls),
               sum(r["named_any"] for r in controls)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("checker")
    parser.add_argument("--hulls", type=int, default=hull_population.HULLS)
    parser.add_argument("--seed", type=int, default=hull_population.SEED)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", help="write the population into this folder and keep it")
    args = parser.parse_args()
    checker = os.path.abspath(args.checker)
    started = time.monotonic()
    scratch_root = "/dev/shm" if os.path.isdir("/dev/shm") else None
    folder = args.keep or tempfile.mkdtemp(prefix="tervox-population-", dir=scratch_root)
    try:
        manifest = hull_population.write_population(folder, args.hulls, args.seed)
        hulls = os.path.join(folder, "hulls")
        for path in sorted(glob.glob(os.path.join(ROOT, "tests/hulls/correct/*.dat"))):
            name = "collection-" + os.path.basename(path)
            shutil.copyfile(path, os.path.join(hulls, name))
            manifest.append(dict(name=name, family=COLLECTION, half=None, kind="correct",
                                 lines={}, half_beam=0.0, real=False))
        written = time.monotonic()
        names = [e["name"] for e in manifest]
        problems = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            batches = [names[i:i + BATCH] for i in range(0, len(names), BATCH)]
            for found in pool.map(lambda b: check_batch(checker, hulls, b), batches):
                problems.update(found)
        checked = time.monotonic()
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)

    kinds = {}
    families = {}
    for entry in manifest:
        restorable = entry["kind"] != "correct" and hull_population.MISTAKE[entry["kind"]][1]
        named, tied, flagged, wrong, ids = judge(entry, problems[entry["name"]], restorable)
        halves = HALVES if entry["half"] is None else (entry["half"],)
        for half in halves:
            if entry["kind"] == "correct":
                row = families.setdefault((half, entry["family"]),
                                          dict(n=0, warned=0, ids=collections.Counter()))
                row["n"] += 1
                row["warned"] += flagged
                row["ids"].update(ids)
            else:
                row = kinds.setdefault((half, entry["kind"]),
                                       dict(n=0, real=0, named=0, named_any=0, tied=0, flagged=0,
                                            wrong=0))
                row["named_any"] += named
                row["n"] += 1
                row["real"] += entry["real"]
                row["named"] += named and not entry["real"]
                row["tied"] += tied and not entry["real"]
                row["flagged"] += flagged
                row["wrong"] += wrong

    print("tervox-check on %d hulls of %d families (seed %d) with %d mistake kinds: %d files"
          % (args.hulls, len(hull_population.FAMILIES), args.seed,
             len(hull_population.MISTAKES), len(manifest)))
    for half in HALVES:
        print()
        print("%s half: mistakes" % half)
        print("%-36s %6s %6s %7s %7s %7s %7s"
              % ("kind", "files", "real", "named", "tied", "flagged", "wrong"))
        for kind, detectable, _, _ in hull_population.MISTAKES:
            row = kinds.get((half, kind))
            if row is None:
                continue
            label = kind if detectable else kind + " (control)"
            can_tell = row["n"] - row["real"]
            print("%-36s %6d %6d %7s %7s %7s %7s"
                  % (label, row["n"], row["real"], percent(row["named"], can_tell),
                     percent(row["tied"], can_tell), percent(row["flagged"], row["n"]),
                     percent(row["wrong"], row["n"])))
        print()
        print("%s half: correct hulls with a warning" % half)
        print("%-28s %6s %7s  %s" % ("family", "hulls", "warned", "warnings"))
        for name in [f["name"] for f in hull_population.FAMILIES] + [COLLECTION]:
            row = families.get((half, name))
            if row is None:
                continue
            ids = ", ".join("%s %d" % item for item in row["ids"].most_common())
            print("%-28s %6d %7d  %s" % (name, row["n"], row["warned"], ids))
        print()
        print(targets(half, kinds, families))
    print()
    print("written in %.1f s, checked in %.1f s, %.1f s in all"
          % (written - started, checked - written, time.monotonic() - started))


if __name__ == "__main__":
    main()
