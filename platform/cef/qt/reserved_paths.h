// The places downloads under way will end at, so that no download ends where
// another does: two files of one name, both saved as proposed, would
// otherwise leave one file, the second, without a word.
#pragma once

#include <QHash>
#include <QString>

namespace korvo::cef {

// Shared by the downloads and their trackers. Used on the main thread only.
class ReservedPaths {
 public:
  // The wanted path, or "name (1).ext", "name (2).ext" ... beside it: the
  // first that no other holder has reserved and that nothing is at (the
  // wanted path itself may be there when the user agreed to replace it).
  QString FreeLike(const QString& wanted, const void* holder, bool wanted_may_exist) const;
  // The holder's one path from now on.
  void Reserve(const QString& path, const void* holder);
  void Release(const void* holder);

 private:
  bool ReservedByOther(const QString& path, const void* holder) const;

  QHash<const void*, QString> paths_;
};

}  // namespace korvo::cef
