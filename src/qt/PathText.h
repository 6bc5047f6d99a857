// Paths between Qt and the core. The core keeps a path as the bytes the file
// system takes (UTF-8 here, but any bytes but NUL are a name), never as
// Latin-1: only a document's contents are Latin-1.
//
// The windows pass paths around as QStrings, and QFile's name codec turns the
// bytes of a name that is not UTF-8 into U+FFFD, so two names could land on
// one file. FromFsPath keeps such a byte as a lone surrogate U+DC80..U+DCFF
// instead (a QString may hold one, UTF-8 never decodes to one), and FsPath
// gives the byte back: the round trip is exact. Such a QString is a path to
// hand on, not a text to show (DisplayPath) or to give Qt's file classes.
#pragma once

#include <QString>
#include <string>

namespace curvix {

// A path as the file system encodes it: UTF-8, and each kept byte as itself.
std::string FsPath(const QString& path);

// A path from the file system's bytes: UTF-8 decoded, any other byte kept.
QString FromFsPath(const std::string& path);

// A path (or a caption made of one) to show: what is not UTF-8 becomes U+FFFD.
QString DisplayPath(const std::string& path);

// Whether two paths are the same but for letter case, a kept byte matching
// only itself. (QString::toLower turns a kept byte into U+FFFD as soon as
// anything else in the text changes, and two names would match.)
bool SamePathIgnoringCase(const QString& a, const QString& b);

// The path made absolute against the current folder, "." and ".." taken out
// (by the text alone, links are not followed).
QString AbsoluteFsPath(const QString& path);

}  // namespace curvix
