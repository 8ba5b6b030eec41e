# SPDX-License-Identifier: MIT
"""tervox-check --lsp in real editors, set up by integrations/: Neovim's
built-in client headless, and Emacs's eglot in batch mode, on a mistaken
hull whose spacing is written without its point (a finding with a safe
fix). Each editor's script checks what it sees and exits non-zero on a
difference.

Usage: editors_test.py neovim|emacs TERVOX-CHECK SOURCE-TREE"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    editor, program, source = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(source, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat"), "rb") as file:
            lines = file.read().split(b"\n")
        lines[7] = b"           4"
        hull = os.path.join(folder, "tervox.dat")
        mended = os.path.join(folder, "mended", "tervox.dat")
        os.makedirs(os.path.dirname(mended))
        for path in (hull, mended):
            with open(path, "wb") as file:
                file.write(b"\n".join(lines))
        open(os.path.join(folder, "tervox.out"), "wb").close()
        subprocess.run([program, "--fix", mended], check=False, capture_output=True)
        with open(mended, "rb") as file:
            if file.read() == b"\n".join(lines):
                raise SystemExit("tervox-check --fix changed nothing")
        checked = json.loads(subprocess.run([program, "--json", hull], capture_output=True, text=True).stdout)
        lines = sorted({p["line"] or 1 for p in checked["files"][0]["problems"]})
        env = dict(os.environ, TERVOX_LINES=",".join(map(str, lines)), TERVOX_CHECK=program, TERVOX_SOURCE=source, TERVOX_HULL=hull, TERVOX_MENDED=mended, HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder, XDG_STATE_HOME=folder)
        if editor == "neovim":
            paths = os.path.join(source, "integrations", "vim") + "," + os.path.join(source, "integrations", "neovim")
            command = ["nvim", "--headless", "--clean", "-n", "--cmd", "set runtimepath+=" + paths, "-c", "luafile " + os.path.join(source, "tests", "editors", "neovim_test.lua")]
        else:
            command = ["emacs", "--batch", "-Q", "-l", os.path.join(source, "tests", "editors", "eglot_test.el")]
        result = subprocess.run(command, env=env, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr[-4000:])
        raise SystemExit(result.returncode)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
