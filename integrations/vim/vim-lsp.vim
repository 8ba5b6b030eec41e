" SPDX-License-Identifier: MIT
" tervox-check as a language server in Vim with the vim-lsp plugin: source
" this file from your vimrc (with ftdetect/, syntax/ and ftplugin/ beside it
" on 'runtimepath'). The settings are the server's initializationOptions.
if executable("tervox-check")
  augroup tervox_lsp
    autocmd!
    autocmd User lsp_setup call lsp#register_server({
          \ "name": "tervox-check",
          \ "cmd": {server_info -> ["tervox-check", "--lsp"]},
          \ "allowlist": ["tervox"],
          \ "initialization_options": get(g:, "tervox_settings", {}),
          \ })
  augroup END
endif
