#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measure tervox-check on the collection written by make_collection.py.

    python3 measure.py [CHECKER]

Runs `CHECKER --json --as-tervox-dat FILE` on every file of manifest.json
(each folder holds an empty tervox.out, so the run's prediction is about
the data) and prints:

- the correct hulls with any warning or error (with the finding ids), and
  the notes they get (for information);
- for each mistake kind (counting only findings that the correct file the
  slip was made in does not have): how many files, how many were flagged at all
  (a warning or an error), how many at a line of the value to correct, how
  many of those with a fix or hint that gives back the intended value
  (within 1 %), and how many were flagged only elsewhere or with no value
  that restores the intended one;
- the controls (mistakes no checker can see) that were flagged.
"""
import json
import os
import re
import subprocess
import sys
from collections import OrderedDict, defaultdict

# The collection's folder: TERVOX_COLLECTION, or beside this script.
HERE = os.environ.get('TERVOX_COLLECTION') or os.path.dirname(os.path.abspath(__file__))
DEFAULTS = ['build/src/tervox-check']
TOL = 0.01


def checker_path():
    if len(sys.argv) > 1:
        return sys.argv[1]
    for p in DEFAULTS:
        if os.path.isfile(p) and os.access(p, os.X_OK):
            return p
    sys.exit('no tervox-check found; give its path')


def run_checker(checker, files):
    out = {}
    for k in range(0, len(files), 40):
        chunk = files[k:k + 40]
        p = subprocess.run([checker, '--json', '--as-tervox-dat', '--lang=en'] + chunk,
                           cwd=HERE, capture_output=True)
        doc = json.loads(p.stdout.decode('utf-8'))
        for name, f in zip(chunk, doc['files']):
            assert f['file'] == name, (f['file'], name)
            out[name] = f
    return out


def numbers_in(obj):
    """All numbers written in a finding's hint values (strings included)."""
    found = []
    if isinstance(obj, dict):
        for v in obj.values():
            found += numbers_in(v)
    elif isinstance(obj, list):
        for v in obj:
            found += numbers_in(v)
    elif isinstance(obj, (int, float)) and not isinstance(obj, bool):
        found.append(float(obj))
    elif isinstance(obj, str):
        for m in re.finditer(r'-?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?|-?\.\d+', obj):
            try:
                found.append(float(m.group(0)))
            except ValueError:
                pass
    return found


def read_field(text):
    """Columns 1-12 read as tervox reads them (blanks ignored, a comma ends the
    number, no decimal point: six implied decimals); None if unreadable."""
    t = text[:12].replace(' ', '').split(',')[0]
    if t == '':
        return 0.0
    try:
        v = float(t)
    except ValueError:
        return None
    if '.' not in t:
        v /= 1e6
    return v


def file_lines(path):
    data = open(os.path.join(HERE, path), 'rb').read().decode('latin-1')
    return [l[:-1] if l.endswith('\r') else l for l in data.split('\n')]


def offered_values(problem, line, text):
    """Values a finding offers for LINE: the value its fix's edits give that
    line (applied to TEXT, the line as it stands), and its hint's figures."""
    vals = []
    fix = problem.get('fix') or {}
    edits = sorted((e for e in fix.get('edits') or [] if e.get('line') == line),
                   key=lambda e: -e['first_column'])
    if edits:
        t = text
        for e in edits:
            t = t[:e['first_column'] - 1] + e['text'] + t[e['last_column']:]
        v = read_field(t)
        if v is not None:
            vals.append(v)
    vals += numbers_in(problem.get('hint_values') or {})
    return vals


def close(a, b):
    return abs(a - b) <= TOL * max(abs(b), 1e-9)


def new_problems(res, e):
    """The findings of a mistaken file or control that its correct source file
    does not have (same id at the same line): a finding the source already
    had, such as a VLCC's displacement too wide for the report, says nothing
    about the slip."""
    old = {(p['id'], p.get('line')) for p in res[e['from_file']]['problems']}
    return [p for p in res[e['file']]['problems'] if (p['id'], p.get('line')) not in old]


def main():
    checker = checker_path()
    man = json.load(open(os.path.join(HERE, 'manifest.json')))['files']
    res = run_checker(checker, [e['file'] for e in man])
    print(f'checker: {checker}')
    counts = defaultdict(int)
    for e in man:
        counts[e['status']] += 1
    print(f"files: {counts['correct']} correct, {counts['mistake']} mistaken, {counts['control']} controls")
    print()

    # correct hulls
    warned = []
    notes = defaultdict(list)
    for e in man:
        if e['status'] != 'correct':
            continue
        probs = res[e['file']]['problems']
        ids = sorted({p['id'] for p in probs if p['severity'] in ('warning', 'error')})
        if ids:
            warned.append((e['file'], e['type'], ids))
        for p in probs:
            if p['severity'] == 'note':
                notes[p['id']].append(os.path.basename(e['file'])[:4])
    print(f"CORRECT HULLS WITH A WARNING OR ERROR: {len(warned)} of {counts['correct']}")
    for f, t, ids in warned:
        print(f'  {f}  ({t}): {", ".join(ids)}')
    print('notes on correct hulls (information):')
    for i, fs in sorted(notes.items()):
        print(f'  {i}: {len(fs)} ({" ".join(sorted(set(fs)))})')
    print()

    # mistakes
    rows = OrderedDict()
    details = defaultdict(list)
    for e in man:
        if e['status'] != 'mistake':
            continue
        lines = e['line'] if isinstance(e['line'], list) else [e['line']]
        intended = e['intended'] if isinstance(e['intended'], list) else [e['intended']]
        want = dict(zip(lines, intended))
        probs = new_problems(res, e)
        flags = [p for p in probs if p['severity'] in ('warning', 'error')]
        at = [p for p in flags if p.get('line') in want]
        text = file_lines(e['file'])
        restores = any(any(close(v, want[p['line']]) for v in offered_values(p, p['line'], text[p['line'] - 1]))
                       for p in at)
        r = rows.setdefault(e['kind'], [0, 0, 0, 0, 0, 0])
        r[0] += 1
        r[1] += bool(flags)
        r[2] += bool(at)
        r[3] += restores
        r[4] += bool(flags) and not restores
        r[5] += (not flags) and any(p['severity'] == 'note' for p in probs)
        if not flags:
            details['missed'].append(f"{e['file']} ({e['type']})")
    print('MISTAKES (one slip per file)')
    print(f'{"kind":32s} {"files":>5s} {"flagged":>7s} {"at line":>7s} {"restores":>8s} {"other/no value":>14s} {"note only":>9s}')
    tot = [0] * 6
    for k, r in rows.items():
        print(f'{k:32s} {r[0]:5d} {r[1]:7d} {r[2]:7d} {r[3]:8d} {r[4]:14d} {r[5]:9d}')
        tot = [a + b for a, b in zip(tot, r)]
    print(f'{"TOTAL":32s} {tot[0]:5d} {tot[1]:7d} {tot[2]:7d} {tot[3]:8d} {tot[4]:14d} {tot[5]:9d}')
    print('  flagged: a warning or error anywhere; at line: one at a line of the value to correct;')
    print('  restores: one at that line whose fix or hint holds the intended value (within 1 %);')
    print('  other/no value: flagged, but only elsewhere or without the intended value;')
    print('  note only: no warning, but a note (a family of unusual craft named instead).')
    print('mistaken files not flagged:')
    for d in details['missed']:
        print('  ' + d)
    print()

    # controls
    crow = OrderedDict()
    for e in man:
        if e['status'] != 'control':
            continue
        probs = new_problems(res, e)
        flags = sorted({p['id'] for p in probs if p['severity'] in ('warning', 'error')})
        r = crow.setdefault(e['kind'], [0, 0, []])
        r[0] += 1
        if flags:
            r[1] += 1
            r[2].append(f"{os.path.basename(e['file'])}: {','.join(flags)}")
    print('CONTROLS (slips no checker can see: ideally none flagged)')
    for k, r in crow.items():
        print(f'{k:36s} {r[0]:3d} files, flagged {r[1]}' + ('' if not r[2] else '  (' + '; '.join(r[2]) + ')'))


if __name__ == '__main__':
    main()
