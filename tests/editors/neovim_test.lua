-- SPDX-License-Identifier: MIT
-- Neovim's own client on a mistaken hull, set up by integrations/: the
-- diagnostics as vim.diagnostic has them, a hover on a value, and the
-- preferred code action applied, the buffer then compared with the file
-- that tervox-check --fix writes. Run headless by editors_test.py, which
-- gives the program, the source tree, the hull and the mended file in the
-- environment.
local function check()
  -- 'runtimepath' holds integrations/vim and integrations/neovim from the
  -- start (--cmd), as a user's init sets it.
  require("tervox").setup({ cmd = { vim.env.TERVOX_CHECK, "--lsp" }, ruler = true })
  vim.cmd("edit " .. vim.fn.fnameescape(vim.env.TERVOX_HULL))
  assert(vim.bo.filetype == "tervox", "filetype " .. vim.bo.filetype)
  assert(vim.wo.colorcolumn == "13", "ruler " .. vim.wo.colorcolumn)

  assert(vim.wait(10000, function() return #vim.diagnostic.get(0) > 0 end), "no diagnostics")
  local found = nil
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if d.code == "no-decimal-point" then
      found = d
    end
  end
  assert(found, "no no-decimal-point among " .. vim.inspect(vim.diagnostic.get(0)))
  assert(found.lnum == 7 and found.col == 11 and found.end_col == 12, vim.inspect(found))
  assert(found.severity == vim.diagnostic.severity.WARN, vim.inspect(found))
  assert(found.source == "tervox-check", vim.inspect(found))

  local uri = vim.uri_from_bufnr(0)
  local answers = vim.lsp.buf_request_sync(0, "textDocument/hover",
    { textDocument = { uri = uri }, position = { line = 7, character = 11 } }, 5000)
  local hover = nil
  for _, answer in pairs(answers or {}) do
    hover = answer.result
  end
  assert(hover and hover.contents.kind == "markdown", vim.inspect(answers))
  assert(hover.contents.value:find("tervox reads `0.000004`", 1, true), hover.contents.value)
  local shown = vim.lsp.util.convert_input_to_markdown_lines(hover.contents)
  assert(#shown > 3, vim.inspect(shown))

  answers = vim.lsp.buf_request_sync(0, "textDocument/codeAction", {
    textDocument = { uri = uri },
    range = { start = { line = 7, character = 11 }, ["end"] = { line = 7, character = 11 } },
    context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(0, 7) },
  }, 5000)
  local preferred = nil
  for _, answer in pairs(answers or {}) do
    for _, action in ipairs(answer.result or {}) do
      if action.isPreferred then
        preferred = action
      end
    end
  end
  assert(preferred and preferred.edit and not preferred.command, vim.inspect(answers))
  vim.lsp.util.apply_workspace_edit(preferred.edit, "utf-16")
  local want = vim.fn.readfile(vim.env.TERVOX_MENDED)
  local have = vim.api.nvim_buf_get_lines(0, 0, -1, false)
  assert(vim.deep_equal(want, have), "the buffer differs from tervox-check --fix")
  -- The mended buffer, checked again: the finding is gone.
  assert(vim.wait(10000, function()
    for _, d in ipairs(vim.diagnostic.get(0)) do
      if d.code == "no-decimal-point" then
        return false
      end
    end
    return true
  end), "the finding stays after its fix")
end

local ok, failure = pcall(check)
if ok then
  io.stdout:write("neovim: diagnostics, hover and the preferred fix as tervox-check --fix\n")
  vim.cmd("qall!")
else
  io.stderr:write("neovim: " .. tostring(failure) .. "\n")
  vim.cmd("cquit 1")
end
