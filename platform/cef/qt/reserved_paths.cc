/*
 * Keeps one path for each holder and finds names that clash neither with other holders' paths nor
 * with files on disk. FreeLike only proposes: the result counts for others once it is passed to
 * Reserve, and until Release.
 */
#include "qt/reserved_paths.h"

#include <QDir>
#include <QFileInfo>

namespace korvo::cef {

QString ReservedPaths::FreeLike(const QString& wanted, const void* holder,
                                bool wanted_may_exist) const {
  const QFileInfo info(wanted);
  const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  QString candidate = wanted;
  for (int number = 1; ReservedByOther(candidate, holder) ||
                       ((candidate != wanted || !wanted_may_exist) && QFileInfo::exists(candidate));
       ++number) {
    // Only the last suffix stays behind the number: "a.tar.gz" becomes "a.tar (1).gz".
    candidate = info.dir().filePath(
        QStringLiteral("%1 (%2)%3").arg(info.completeBaseName()).arg(number).arg(suffix));
  }
  return candidate;
}

void ReservedPaths::Reserve(const QString& path, const void* holder) { paths_[holder] = path; }

void ReservedPaths::Release(const void* holder) { paths_.remove(holder); }

bool ReservedPaths::ReservedByOther(const QString& path, const void* holder) const {
  for (auto held = paths_.begin(); held != paths_.end(); ++held) {
    if (held.key() != holder && held.value() == path) return true;
  }
  return false;
}

}  // namespace korvo::cef
