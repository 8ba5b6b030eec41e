;;; tervox.el --- tervox data files and tervox-check's language server  -*- lexical-binding: t -*-
;; SPDX-License-Identifier: MIT

;;; Commentary:
;; A mode for tervox.dat (tervox reads columns 1 to 12 of each value line;
;; columns 13 on are shown as a comment) and tervox-check --lsp as its
;; language server with eglot (Emacs 28 with Debian's elpa-eglot, or Emacs
;; 29 and later):
;;
;;   (load "/path/to/integrations/emacs/tervox.el")
;;   (add-hook 'tervox-mode-hook #'eglot-ensure)
;;
;; The server's settings go in `tervox-settings' (its initializationOptions):
;; language ("en", "ja"), platform ("posix", "windows"), predictRun (:json-false
;; to judge the data only), disable (a vector of finding ids).

;;; Code:

(defgroup tervox nil "tervox data files." :group 'languages)

(defcustom tervox-ruler nil
  "Non-nil: a ruler after column 12, where the comment begins."
  :type 'boolean)

(defcustom tervox-settings nil
  "The settings tervox-check's language server is started with, a plist."
  :type 'plist)

(defun tervox--comment-matcher (limit)
  "Find the part of a line from column 13 on, before LIMIT."
  (let (found)
    (while (and (not found) (< (point) limit))
      (if (and (>= (- (line-end-position) (line-beginning-position)) 13)
               (< (point) (+ (line-beginning-position) 12)))
          (progn
            (set-match-data (list (+ (line-beginning-position) 12) (min limit (line-end-position))))
            (setq found t)
            (goto-char (min limit (line-end-position))))
        (forward-line 1)))
    found))

(defconst tervox-font-lock-keywords
  '((tervox--comment-matcher 0 font-lock-comment-face)
    ("^ *[-+]?\\([0-9]+\\.?[0-9]*\\|\\.[0-9]+\\)\\([eEdD][-+]?[0-9]+\\)? *$" . font-lock-constant-face)))

;;;###autoload
(define-derived-mode tervox-mode fundamental-mode "tervox"
  "A tervox data file: the value columns 1 to 12 apart from the comment."
  (setq-local font-lock-defaults '(tervox-font-lock-keywords t))
  (setq-local indent-tabs-mode nil)
  (when tervox-ruler
    (setq-local display-fill-column-indicator-column 12)
    (display-fill-column-indicator-mode 1)))

;;;###autoload
(add-to-list 'auto-mode-alist '("/tervox\\.dat\\'" . tervox-mode))

(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               `(tervox-mode . ("tervox-check" "--lsp"
                                :initializationOptions ,(lambda (_server) tervox-settings)))))

(provide 'tervox)
;;; tervox.el ends here
