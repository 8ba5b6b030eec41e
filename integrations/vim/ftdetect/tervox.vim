" SPDX-License-Identifier: MIT
" The data file tervox reads is tervox.dat (in any case).
autocmd BufNewFile,BufRead tervox.dat,TERVOX.DAT,Tervox.dat setfiletype tervox
