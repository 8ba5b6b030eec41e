" SPDX-License-Identifier: MIT
" The ruler after column 12 (colorcolumn 13, where the comment begins),
" when asked for: let g:tervox_ruler = 1. Off by default.
if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1
if get(g:, "tervox_ruler", 0)
  setlocal colorcolumn=13
  let b:undo_ftplugin = "setlocal colorcolumn<"
endif
