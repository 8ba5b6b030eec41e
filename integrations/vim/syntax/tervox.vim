" SPDX-License-Identifier: MIT
" tervox's data file: tervox reads columns 1 to 12 of each value line and
" nothing beyond them. Columns 13 on are shown as a comment, the number in
" columns 1 to 12 as a number.
if exists("b:current_syntax")
  finish
endif
syntax match tervoxComment /\%>12c.*$/
syntax match tervoxField /^[ 0-9.+\-eEdD]\{1,12}\%<14c/ contains=tervoxNumber
syntax match tervoxNumber /[+\-]\=\(\d\+\.\=\d*\|\.\d\+\)\([eEdD][+\-]\=\d\+\)\=/ contained
highlight default link tervoxComment Comment
highlight default link tervoxNumber Number
let b:current_syntax = "tervox"
