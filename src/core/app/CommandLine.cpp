/*
 * Tries the words joined by single blanks first, so an existing "My Graph.cvx" wins even where
 * files "My" and "Graph.cvx" both exist.
 */
#include "app/CommandLine.h"

namespace curvix {

std::vector<std::string> DocumentsToOpen(const std::vector<std::string>& words,
                                         const std::function<bool(const std::string&)>& isFile) {
  std::string whole;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) whole += ' ';
    whole += words[i];
  }
  if (words.size() < 2 || isFile(whole)) return {whole};
  for (const std::string& word : words) {
    if (!isFile(word)) return {whole};
  }
  return words;
}

}  // namespace curvix
