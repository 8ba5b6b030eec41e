#!/bin/sh
# SPDX-License-Identifier: MIT
# docs/neovim-lsp.png: Neovim in tmux on a mistaken hull, its diagnostics
# and the hover on the KG, set up by integrations/ with the ruler, captured
# with tmux capture-pane -e and photographed by headless Chromium.
# Usage: tools/neovim_screenshot.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
checker=$(cd "$1" && pwd)/src/tervox-check
scratch=$(mktemp -d)
session=tervox-screenshot-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$scratch"' EXIT
cp "$root/tests/hulls/mistaken/kg-point-one-place-right.dat" "$scratch/tervox.dat"
: >"$scratch/tervox.out"
cat >"$scratch/init.lua" <<LUA
vim.opt.number = true
vim.opt.signcolumn = "yes"
vim.cmd("highlight NormalFloat ctermbg=236 ctermfg=252")
require("tervox").setup({ cmd = { "$checker", "--lsp" }, ruler = true })
LUA
tmux new-session -d -s "$session" -x 112 -y 36 \
    "cd '$scratch' && TERM=tmux-256color nvim --clean -n --cmd 'set rtp+=$root/integrations/vim,$root/integrations/neovim' -u '$scratch/init.lua' tervox.dat"
sleep 2
tmux send-keys -t "$session" ":call cursor(6, 10)" Enter
sleep 0.5
tmux send-keys -t "$session" ":lua vim.lsp.buf.hover()" Enter
sleep 1.5
tmux capture-pane -t "$session" -e -p >"$scratch/screen.ansi"
python3 "$root/tools/terminal_picture.py" "$scratch/screen.ansi" "$scratch/screen.html"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1020,760 \
    --screenshot="$root/docs/neovim-lsp.png" "file://$scratch/screen.html" 2>/dev/null
echo "docs/neovim-lsp.png"
