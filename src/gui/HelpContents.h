// HelpContents: reads the site maps of compiled help, the contents (.hhc) and
// the index (.hhk). Both are HTML lists of <OBJECT type="text/sitemap">
// entries whose <param> elements give a Name and a Local page; nested <UL>
// lists make the tree of the contents. Only what an entry needs is looked at;
// anything else in the text is passed over, and no text can make the reading
// costly (one pass, bounded depth and count).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace curvix {

struct HelpTopic {
  int Depth = 0;  // 0 for the outermost list, one more per nested list
  QString Name;
  QString Local;  // the page as the entry gives it, perhaps with "#anchor"
};

inline constexpr int MaxTopicDepth = 32;
inline constexpr int MaxTopics = 10000;

// The entries in the order they stand. An entry is never more than one level
// deeper than the one before it (the first is at depth 0).
QList<HelpTopic> ParseSitemap(const QByteArray& text);

}  // namespace curvix
