-- SPDX-License-Identifier: MIT
-- tervox-check as Neovim's language server for tervox data files (Neovim
-- 0.7 and later, its built-in client). Put integrations/neovim (this lua/
-- folder) and integrations/vim (ftdetect/, syntax/, ftplugin/) on
-- 'runtimepath', then in init.lua:
--
--   require("tervox").setup({ ruler = true, settings = { language = "ja" } })
--
-- Every file called tervox.dat (and, with `all_dat = true`, every *.dat)
-- gets the filetype tervox; each such buffer is attached to one server.
local M = {}

-- The server's settings (initializationOptions): language ("en", "ja"),
-- platform ("posix", "windows"), predictRun (false: judge the data only),
-- disable (a list of finding ids).
M.defaults = {
  cmd = { "tervox-check", "--lsp" },
  settings = {},
  ruler = false,  -- a column ruler after column 12, where the comment begins
  all_dat = false,
}

local client_id = nil

local function start(config)
  if client_id and vim.lsp.get_client_by_id(client_id) then
    return client_id
  end
  client_id = vim.lsp.start_client({
    name = "tervox-check",
    cmd = config.cmd,
    init_options = config.settings,
    settings = { tervox = config.settings },
    get_language_id = function() return "tervox" end,
  })
  return client_id
end

function M.setup(options)
  local config = vim.tbl_deep_extend("force", M.defaults, options or {})
  if config.all_dat then
    vim.api.nvim_create_autocmd({ "BufNewFile", "BufRead" }, {
      pattern = { "*.dat", "*.DAT" },
      command = "setfiletype tervox",
    })
  end
  vim.g.tervox_ruler = config.ruler and 1 or 0
  vim.api.nvim_create_autocmd("FileType", {
    pattern = "tervox",
    callback = function(event)
      local id = start(config)
      if id then
        vim.lsp.buf_attach_client(event.buf, id)
      end
    end,
  })
end

return M
