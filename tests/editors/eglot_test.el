;;; eglot_test.el --- eglot and tervox-check --lsp in batch mode  -*- lexical-binding: t -*-
;; SPDX-License-Identifier: MIT
;; Emacs's eglot, set up by integrations/emacs/tervox.el, on a mistaken
;; hull: the diagnostics flymake receives at the lines tervox-check names
;; (TERVOX_LINES, from its JSON). Run by editors_test.py.

(require 'package)
;; Debian's elpa-eglot (and the newer project, xref it needs on Emacs 28),
;; which -Q leaves out with the rest of site-lisp.
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'flymake)
(load (expand-file-name "integrations/emacs/tervox.el" (getenv "TERVOX_SOURCE")))
(setq eglot-server-programs
      (cons `(tervox-mode . (,(getenv "TERVOX_CHECK") "--lsp"))
            (assq-delete-all 'tervox-mode eglot-server-programs)))
(setq tervox-ruler t)

(defun tervox-test-fail (format-string &rest args)
  (princ (concat "emacs: " (apply #'format format-string args) "\n") #'external-debugging-output)
  (kill-emacs 1))

(condition-case failure
    (progn
      (find-file (getenv "TERVOX_HULL"))
      (unless (eq major-mode 'tervox-mode)
        (tervox-test-fail "mode %s" major-mode))
      (unless (and (boundp 'display-fill-column-indicator-column)
                   (eql display-fill-column-indicator-column 12))
        (tervox-test-fail "no ruler at 12"))
      (apply #'eglot (eglot--guess-contact))
      (let ((tries 0) diagnostics)
        (while (and (null diagnostics) (< tries 200))
          (accept-process-output nil 0.05)
          (flymake-start)
          (setq diagnostics (flymake-diagnostics))
          (setq tries (1+ tries)))
        (let ((lines (sort (delete-dups
                            (mapcar (lambda (d) (line-number-at-pos (flymake-diagnostic-beg d)))
                                    diagnostics))
                           #'<))
              (wanted (mapcar #'string-to-number (split-string (getenv "TERVOX_LINES") ","))))
          (unless (equal lines wanted)
            (tervox-test-fail "diagnostics at lines %S, tervox-check names %S" lines wanted))
          (unless (seq-some (lambda (d) (and (= (line-number-at-pos (flymake-diagnostic-beg d)) 8)
                                             (string-match-p "0\\.000004" (flymake-diagnostic-text d))))
                            diagnostics)
            (tervox-test-fail "no finding of the spacing at line 8: %S"
                              (mapcar #'flymake-diagnostic-text diagnostics)))
          (princ (format "emacs: eglot's diagnostics at lines %S\n" lines))))
      (eglot-shutdown (eglot-current-server))
      (kill-emacs 0))
  (error (tervox-test-fail "%S" failure)))
