#pragma once
#include <string>
#include <vector>

#include "scoreserver/score_store.h"

namespace scoreserver {

// Stored bytes as HTML text: markup characters escaped, each byte read as Latin-1 and written
// as UTF-8, control characters shown as U+FFFD.
std::string HtmlText(const std::string& bytes);

// The world high-score page of the given results, best first.
std::string WorldPage(const std::vector<TStoredResult>& best);
// A short page about the game with a link to the world page.
std::string HomePage();

} // namespace scoreserver
