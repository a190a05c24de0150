/*
 * Reads the parts that requests share out of their params, and turns byte places back into the
 * protocol's JSON. A request gets its document from DocumentOf first, because OffsetOf needs that
 * document's text to turn a line and character into a byte. On the way out, LocationJson and
 * RangeJson do the reverse, with the same session encoding, so columns are counted alike both
 * ways. Bad params throw LspError, while an unreadable file on the way out only yields no
 * location.
 */
#include "authoring/lsp_protocol.h"

#include "core/own_messages.h"

namespace candil {

// Both sides are in upper case, so "base.i" and "Base.I" are the same file.
bool LspDocument::is_base() const { return UpperCase(name) == "BASE.I"; }

LspDocument DocumentOf(const LspSession& session, const Json& params) {
  const Json* document =
      params.is_object() && params.contains("textDocument") ? &params["textDocument"] : nullptr;
  if (document == nullptr || !document->is_object() || !document->contains("uri") ||
      !(*document)["uri"].is_string()) {
    throw LspError(LspError::kInvalidParams, Tr("the request names no document"));
  }
  LspDocument result;
  result.uri = (*document)["uri"].get<std::string>();
  const std::optional<Text> name = session.workspace.NameOf(result.uri);
  if (!name) {
    throw LspError(LspError::kInvalidParams, Fill(Tr("{} is outside the game folder {}"),
                                                  {result.uri, session.workspace.root().string()}));
  }
  result.name = *name;
  result.text = session.workspace.Read(*name);
  if (!result.text) {
    throw LspError(LspError::kInvalidParams,
                   Fill(Tr("{} is not a file of the game folder"), {result.uri}));
  }
  return result;
}

std::size_t OffsetOf(const LspSession& session, const LspDocument& document, const Json& params) {
  const Json* position =
      params.is_object() && params.contains("position") ? &params["position"] : nullptr;
  // Only JSON integers pass: 3.0 and "3" are refused before get<int64_t>() would convert or throw.
  if (position == nullptr || !position->is_object() || !position->contains("line") ||
      !position->contains("character") || !(*position)["line"].is_number_integer() ||
      !(*position)["character"].is_number_integer()) {
    throw LspError(LspError::kInvalidParams, Tr("the request names no position"));
  }
  const LspPosition at{(*position)["line"].get<int64_t>(), (*position)["character"].get<int64_t>()};
  const std::optional<std::size_t> offset = document.text->OffsetOf(at, session.encoding);
  if (!offset) {
    throw LspError(LspError::kInvalidParams,
                   Fill(Tr("line {}, character {} is not in {}"),
                        {std::to_string(at.line), std::to_string(at.character), document.uri}));
  }
  return *offset;
}

Json PositionJson(const LspPosition& position) {
  return {{"line", position.line}, {"character", position.character}};
}

Json RangeJson(const LspRange& range) {
  return {{"start", PositionJson(range.start)}, {"end", PositionJson(range.end)}};
}

Json RangeJson(const LspSession& session, const GameText& text, std::size_t begin,
               std::size_t end) {
  return RangeJson(text.RangeOf(begin, end, session.encoding));
}

// The offsets of `place` must count into the text read here, which may be another file than the
// one the request names.
std::optional<Json> LocationJson(const LspSession& session, const FilePlace& place) {
  std::shared_ptr<const GameText> text = session.workspace.Read(place.file);
  if (!text) return std::nullopt;
  return Json{{"uri", session.workspace.UriOf(place.file)},
              {"range", RangeJson(session, *text, place.begin, place.end)}};
}

}  // namespace candil
