/*
 * Scans the text once, from one tag to the next, and builds a flat list of topics whose depths
 * describe the tree. The scanner finds where a tag ends, ReadTag splits it into a name and
 * attributes, and DecodeEntities resolves the references in the attribute values. List tags move a
 * nesting counter, an object tag starts an entry, its param tags fill it, and the closing object
 * tag appends it with a depth taken from the counter.
 */
#include "HelpContents.h"

#include <QHash>
#include <algorithm>

namespace curvix {
namespace {

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// &amp;, &lt;, &gt;, &quot;, &apos; and numeric references; others stay.
QString DecodeEntities(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype semi = text.at(i) == u'&' ? text.indexOf(u';', i) : -1;
    // An ampersand without a semicolon within ten characters is plain text. The longest plain
    // hexadecimal reference, "&#x10FFFF;", has its semicolon at distance 9 and still fits.
    if (semi < 0 || semi - i > 10) {
      out.append(text.at(i));
      continue;
    }
    const QStringView name = text.mid(i + 1, semi - i - 1);
    char32_t code = 0;
    if (name == u"amp") code = U'&';
    else if (name == u"lt") code = U'<';
    else if (name == u"gt") code = U'>';
    else if (name == u"quot") code = U'"';
    else if (name == u"apos") code = U'\'';
    else if (name.startsWith(u'#')) {
      bool ok = false;
      const uint value = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                     : name.mid(1).toUInt(&ok, 10);
      if (ok && value > 0 && value <= 0x10FFFF) code = value;
    }
    // Zero means nothing was recognised. Just the ampersand is copied and the scan goes on behind
    // it, so "&nbsp;" comes out unchanged.
    if (code == 0) {
      out.append(text.at(i));
      continue;
    }
    out.append(QString::fromUcs4(&code, 1));
    // Leaves i on the semicolon; the loop's own increment steps past it.
    i = semi;
  }
  return out;
}

struct Tag {
  QString Name;  // lower case; an end tag keeps its "/"
  QHash<QString, QString> Attributes;  // names in lower case
};

// The tag whose text lies between "<" and ">".
Tag ReadTag(QStringView body) {
  Tag tag;
  qsizetype i = 0;
  const qsizetype n = body.size();
  while (i < n && !IsSpace(body.at(i)) && (body.at(i) != u'/' || i == 0)) ++i;
  // A slash in first place belongs to the name and a later one ends it: "/UL" gives "/ul", "br/"
  // gives "br".
  tag.Name = body.first(i).toString().toLower();
  while (i < n) {
    while (i < n && (IsSpace(body.at(i)) || body.at(i) == u'/')) ++i;
    const qsizetype nameStart = i;
    while (i < n && !IsSpace(body.at(i)) && body.at(i) != u'=') ++i;
    const QString name = body.mid(nameStart, i - nameStart).toString().toLower();
    while (i < n && IsSpace(body.at(i))) ++i;
    QString value;
    if (i < n && body.at(i) == u'=') {
      ++i;
      while (i < n && IsSpace(body.at(i))) ++i;
      if (i < n && (body.at(i) == u'"' || body.at(i) == u'\'')) {
        const QChar quote = body.at(i);
        const qsizetype start = ++i;
        while (i < n && body.at(i) != quote) ++i;
        value = DecodeEntities(body.mid(start, i - start));
        if (i < n) ++i;
      } else {
        const qsizetype start = i;
        while (i < n && !IsSpace(body.at(i))) ++i;
        value = DecodeEntities(body.mid(start, i - start));
      }
    }
    // The first of two equal attributes wins. The name is empty after trailing blanks or a stray
    // "=", and nothing is stored then.
    if (!name.isEmpty() && !tag.Attributes.contains(name)) tag.Attributes.insert(name, value);
  }
  return tag;
}

}  // namespace

QList<HelpTopic> ParseSitemap(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  const qsizetype n = text.size();
  QList<HelpTopic> topics;
  int openLists = 0;
  bool inEntry = false;
  HelpTopic entry;
  qsizetype i = 0;
  while (i < n && topics.size() < MaxTopics) {
    const qsizetype lt = text.indexOf(u'<', i);
    if (lt < 0) break;
    if (QStringView(text).mid(lt, 4) == u"<!--") {
      const qsizetype end = text.indexOf(QStringLiteral("-->"), lt + 4);
      if (end < 0) break;
      i = end + 3;
      continue;
    }
    // The tag ends at the first ">" outside quotes.
    qsizetype gt = lt + 1;
    // A null quote means the scan is outside quotes; otherwise it holds the character that must
    // close them, so the ">" in value="a > b" does not end the tag.
    QChar quote;
    for (; gt < n; ++gt) {
      const QChar c = text.at(gt);
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        break;
      }
    }
    // A tag that never closes ends the reading, and the topics found so far are kept.
    if (gt >= n) break;
    const Tag tag = ReadTag(QStringView(text).mid(lt + 1, gt - lt - 1));
    i = gt + 1;

    if (tag.Name == u"ul") {
      ++openLists;
    } else if (tag.Name == u"/ul") {
      // A surplus end tag must not take the count below zero, or later lists would come out too
      // shallow.
      openLists = std::max(0, openLists - 1);
    } else if (tag.Name == u"object") {
      inEntry = tag.Attributes.value(QStringLiteral("type")).compare(
                    QStringLiteral("text/sitemap"), Qt::CaseInsensitive) == 0;
      entry = HelpTopic();
    } else if (tag.Name == u"param" && inEntry) {
      const QString name = tag.Attributes.value(QStringLiteral("name")).toLower();
      const QString value = tag.Attributes.value(QStringLiteral("value"));
      // An index entry may name further pages; the first one is its page.
      if (name == u"name" && entry.Name.isEmpty()) entry.Name = value;
      if (name == u"local" && entry.Local.isEmpty()) entry.Local = value;
    } else if (tag.Name == u"/object" && inEntry) {
      inEntry = false;
      if (entry.Name.isEmpty() && entry.Local.isEmpty()) continue;
      // Limits the step down to one level. If the first entry stands inside two lists it still
      // gets depth 0, and a next one inside four gets min(3, 1) = 1.
      const int deepest = topics.isEmpty() ? 0 : topics.back().Depth + 1;
      entry.Depth = std::min({std::max(0, openLists - 1), deepest, MaxTopicDepth});
      topics.append(entry);
    }
  }
  return topics;
}

}  // namespace curvix
