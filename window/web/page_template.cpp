/*
 * Parses a text once into parts, each a list of literal pieces and holes, and later builds one
 * part's text from a map of values. The constructor checks the syntax, so Fill only walks the
 * pieces and matches holes and values in both directions. Fill changes no member, so one template
 * can be filled repeatedly with different values. Malformed input and mismatches throw
 * TemplateError, its message starting with where_.
 */
#include "page_template.h"

#include <algorithm>
#include <set>
#include <utility>

namespace decay::web {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  // The + 1 turns the last kept position into an end: for " ab " start is 1, the last is 2, and
  // the length is 2.
  return line.substr(start, line.find_last_not_of(" \t") + 1 - start);
}

constexpr std::string_view kOpen = "{{";
constexpr std::string_view kClose = "}}";
constexpr std::string_view kComment = "{{#";
constexpr std::string_view kPart = "{{part ";

}  // namespace

PageTemplate::PageTemplate(std::string_view text, Lines lines, std::string where)
    : where_(std::move(where)) {
  std::vector<Piece>* part = &parts_[""];
  bool inComment = false;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const bool ended = end != std::string_view::npos;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(ended ? end + 1 : text.size());
    const std::string_view trimmed = Trimmed(line);
    const auto error = [&](std::string_view what) {
      return TemplateError(where_ + ":" + std::to_string(number) + ": " + std::string(what));
    };
    // Tested before parts and holes, so "{{" inside a comment is never parsed. A comment closed on
    // its own line leaves inComment false.
    if (inComment || trimmed.starts_with(kComment)) {
      inComment = !trimmed.ends_with(kClose);
      continue;
    }
    if (trimmed.starts_with(kPart)) {
      // For "{{part a" the length 8 - 7 - 2 wraps round; substr cuts it to the rest of the line,
      // and the missing "}}" then throws.
      const std::string_view name =
          trimmed.substr(kPart.size(), trimmed.size() - kPart.size() - kClose.size());
      if (!trimmed.ends_with(kClose) || !IsName(name)) throw error("a part needs a name");
      if (parts_.contains(name)) throw error("a second part of this name");
      part = &parts_[std::string(name)];
      continue;
    }
    if (lines == Lines::Joined) line = trimmed;
    while (!line.empty()) {
      const std::size_t open = line.find(kOpen);
      // Literal text goes out before the hole, or the whole rest when none follows: "a{{b}}c"
      // gives text a, hole b, text c.
      if (open != 0) {
        part->push_back({false, std::string(line.substr(0, open))});
        if (open == std::string_view::npos) break;
        line.remove_prefix(open);
      }
      const std::size_t close = line.find(kClose);
      const std::string_view name =
          close == std::string_view::npos ? "" : line.substr(kOpen.size(), close - kOpen.size());
      // An unclosed hole arrives here with an empty name and is rejected too.
      if (!IsName(name)) throw error("\"{{\" starts no hole");
      part->push_back({true, std::string(name)});
      line.remove_prefix(close + kClose.size());
    }
    if (lines == Lines::Kept && ended) part->push_back({false, "\n"});
  }
  if (inComment) throw TemplateError(where_ + ": a comment without its end");
}

std::string PageTemplate::Fill(std::string_view part, const Values& values) const {
  const std::string name = where_ + " part \"" + std::string(part) + "\"";
  const auto found = parts_.find(part);
  if (found == parts_.end()) throw TemplateError(name + ": none such");
  std::string text;
  // Views of the caller's keys, which outlive the call; a hole that occurs twice counts once.
  std::set<std::string_view> used;
  for (const Piece& piece : found->second) {
    if (!piece.hole) {
      text += piece.text;
      continue;
    }
    const auto value = values.find(piece.text);
    if (value == values.end()) throw TemplateError(name + ": no value for " + piece.text);
    text += value->second;
    used.insert(value->first);
  }
  for (const auto& [key, value] : values) {
    if (!used.contains(key)) throw TemplateError(name + ": no hole for " + std::string(key));
  }
  return text;
}

}  // namespace decay::web
