#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tervox-check's output over every hull the project keeps, as one folder of
files: for holding a change that should change no output byte to that.

The hulls: the population of hull_population.py (its default size and seed,
every mistake kind), the field and the independent collections
(tools/field_hulls, tools/independent_hulls), tests/hulls and examples. For
each, in batches: the text in English and in Japanese, --brief, --json and
--diff --unsafe-fixes, each run's exit status with it; --explain of every id
in both languages; --svg of one file in 25. Every file is judged as data
alone (--data-only), so that no folder's tervox.out enters.

Usage: output_snapshot.py CHECKER OUT_FOLDER [--hulls N] [--jobs J]
Compare two snapshots with `diff -r`."""
import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import hull_population  # noqa: E402

BATCH = 400
MODES = {
    "en": ["--lang=en"],
    "ja": ["--lang=ja"],
    "brief": ["--lang=en", "--brief"],
    "json": ["--lang=en", "--json"],
    "diff": ["--lang=en", "--diff", "--unsafe-fixes"],
}
SVG_EVERY = 25


def collect(scratch, hulls):
    """The data files, sorted, each under a name relative to `scratch` or the
    project's root."""
    population = os.path.join(scratch, "population")
    hull_population.write_population(population, hulls, hull_population.SEED, True)
    for name in ("field_hulls", "independent_hulls"):
        env = dict(os.environ, TERVOX_COLLECTION=os.path.join(scratch, name))
        subprocess.run([sys.executable, os.path.join(HERE, name, "make_collection.py")],
                       env=env, check=True, stdout=subprocess.DEVNULL)
    files = sorted(glob.glob(os.path.join(scratch, "**", "*.dat"), recursive=True))
    files += sorted(glob.glob(os.path.join(ROOT, "tests", "hulls", "*", "*.dat")))
    files += sorted(glob.glob(os.path.join(ROOT, "examples", "*", "tervox.dat")))
    return files


def run(checker, args, cwd):
    result = subprocess.run([checker, "--data-only"] + args, cwd=cwd, capture_output=True)
    return (result.stdout + b"\n--- stderr\n" + result.stderr +
            b"\n--- status %d\n" % result.returncode)


def relative(files, scratch):
    return [os.path.relpath(f, scratch if f.startswith(scratch) else ROOT) for f in files]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("checker")
    parser.add_argument("out")
    parser.add_argument("--hulls", type=int, default=hull_population.HULLS)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    checker = os.path.abspath(args.checker)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        # Names as the checker prints them are relative: the same in every
        # scratch folder. A file of the project runs from the root.
        files = collect(scratch, args.hulls)
        jobs = []
        for start in range(0, len(files), BATCH):
            batch = files[start:start + BATCH]
            inside = [f for f in batch if f.startswith(scratch)]
            outside = [f for f in batch if not f.startswith(scratch)]
            for mode, flags in MODES.items():
                if inside:
                    jobs.append((f"{mode}-{start:06d}-a", flags + relative(inside, scratch), scratch))
                if outside:
                    jobs.append((f"{mode}-{start:06d}-b", flags + relative(outside, scratch), ROOT))
        for number, f in enumerate(files[::SVG_EVERY]):
            cwd = scratch if f.startswith(scratch) else ROOT
            name = relative([f], scratch)[0]
            jobs.append((f"svg-{number:05d}", ["--brief", f"--svg={scratch}/picture-{number}.svg",
                                               name], cwd))
        for lang in ("en", "ja"):
            jobs.append((f"explain-{lang}", [f"--lang={lang}", "--explain"], ROOT))
            listing = subprocess.run([checker, "--explain"], capture_output=True, text=True).stdout
            for word in listing.split():
                if word.count("-") and word.islower() and word.replace("-", "").isalpha():
                    jobs.append((f"explain-{lang}-{word}", [f"--lang={lang}", f"--explain={word}"], ROOT))
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            outputs = list(pool.map(lambda job: run(checker, job[1], job[2]), jobs))
        for (name, _, _), output in zip(jobs, outputs):
            if name.startswith("svg-"):
                number = int(name[4:])
                picture = f"{scratch}/picture-{number}.svg"
                if os.path.exists(picture):
                    with open(picture, "rb") as svg:
                        output += b"\n--- picture\n" + svg.read()
            # The folders' own names vary from run to run and checkout to
            # checkout; the rest of each path is the file's.
            output = output.replace(scratch.encode(), b"<hulls>").replace(ROOT.encode(), b"<root>")
            with open(os.path.join(args.out, name), "wb") as out:
                out.write(output)
    print(f"{len(files)} files, {len(jobs)} runs of the checker: {args.out}")


if __name__ == "__main__":
    main()
