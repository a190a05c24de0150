-- Drives candil --lsp from Neovim's own client, as an author's editor would: the game's
-- aventura.i opened as code page 437 with DOS line ends. Each check prints "ok: ..." or
-- "FAIL: ..."; the editor ends with status 1 at the first failure.
local candil, game = _G.candil_program, _G.candil_game

local function fail(what)
  io.stdout:write("FAIL: " .. what .. "\n")
  vim.cmd("cquit 1")
end
local function ok(what) io.stdout:write("ok: " .. what .. "\n") end

vim.cmd("edit ++enc=cp437 ++ff=dos " .. vim.fn.fnameescape(game .. "/aventura.i"))
local buffer = vim.api.nvim_get_current_buf()

local published = 0
local default_handler = vim.lsp.handlers["textDocument/publishDiagnostics"]
local client_id = vim.lsp.start_client({
  name = "candil",
  cmd = { candil, "--lsp" },
  root_dir = game,
  handlers = {
    ["textDocument/publishDiagnostics"] = function(err, result, ctx, config)
      default_handler(err, result, ctx, config)
      if result.uri == vim.uri_from_bufnr(buffer) then published = published + 1 end
    end,
  },
})
if not client_id then fail("the server did not start") end
vim.lsp.buf_attach_client(buffer, client_id)

local function wait_for_diagnostics(count)
  if not vim.wait(10000, function() return published >= count end, 20) then
    fail("no diagnostics came")
  end
end

local function line_of(text)
  for number, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    local column = line:find(text, 1, true)
    if column then return number - 1, column - 1 end
  end
  fail("no line holds " .. text)
end

local function request(method, line, column)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = line, character = column },
  }
  local replies = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  local reply = replies and replies[client_id]
  if not reply or reply.err then fail(method .. " got no answer") end
  return reply.result
end

wait_for_diagnostics(1)
if #vim.diagnostic.get(buffer) ~= 0 then
  fail("the bundled adventure has diagnostics: " .. vim.inspect(vim.diagnostic.get(buffer)))
end
ok("no diagnostics for the bundled adventure")

local broken, column = line_of("SALTA, nadie")
vim.api.nvim_buf_set_text(buffer, broken, column + 7, broken, column + 12, { "nadir" })
wait_for_diagnostics(2)
local diagnostics = vim.diagnostic.get(buffer)
if #diagnostics ~= 1 or diagnostics[1].lnum ~= broken
    or diagnostics[1].severity ~= vim.diagnostic.severity.ERROR then
  fail("the broken line's error: " .. vim.inspect(diagnostics))
end
ok("the error at the broken line " .. (broken + 1))
vim.api.nvim_buf_set_text(buffer, broken, column + 7, broken, column + 12, { "nadie" })
wait_for_diagnostics(3)

local label = line_of(".nadie.")
local definition = request("textDocument/definition", broken, column + 9)
if not definition or #definition ~= 1 or definition[1].range.start.line ~= label then
  fail("go to definition: " .. vim.inspect(definition))
end
ok("the jump's definition is its label at line " .. (label + 1))

local hover = request("textDocument/hover", broken, column + 1)
local help = hover and hover.contents and hover.contents.value or ""
-- The parameter in the author's language, then the manual's own paragraph.
if not (help:find("^```\nSALTA %a+\n```") and help:find("salta siempre", 1, true)) then
  fail("hover: " .. help)
end
ok("hover shows the command's parameters")

local completion = request("textDocument/completion", broken, 0)
local items = completion and (completion.items or completion) or {}
local labels = {}
for _, item in ipairs(items) do labels[item.label] = true end
if not (labels["nadie"] and labels["hecho"]) then fail("completion lacks the labels") end
ok("completion offers the file's labels")

vim.lsp.stop_client(client_id)
vim.cmd("qall!")
