#pragma once
// The language server's requests on the game's files, each answering its params with
// the protocol's result. They throw LspError for what they cannot serve.

#include "authoring/lsp_protocol.h"

namespace candil {

// The token types and modifiers semantic tokens are given in, in the legend's order.
Json SemanticTokensLegend();
Json SemanticTokens(const LspSession& session, const Json& params);

Json Definition(const LspSession& session, const Json& params);
Json References(const LspSession& session, const Json& params);
Json PrepareRename(const LspSession& session, const Json& params);
Json Rename(const LspSession& session, const Json& params);
Json DocumentSymbols(const LspSession& session, const Json& params);
Json WorkspaceSymbols(const LspSession& session, const Json& params);

Json Hover(const LspSession& session, const Json& params);
Json Completion(const LspSession& session, const Json& params);

}  // namespace candil
