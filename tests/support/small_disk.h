// A small file system of its own (tmpfs) on a folder, for one test: a disk
// that fills, or another disk to save onto. Unmounted when the test ends,
// before its folder goes. Mounting needs root.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvo::test {

class SmallDisk {
 public:
  // Mounts it with tmpfs's options ("size=4m") and the mount flags
  // (MS_RDONLY); check mounted().
  SmallDisk(const QString& folder, const char* options, unsigned long flags = 0);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

 private:
  const QByteArray folder_;
  const bool mounted_;
};

}  // namespace korvo::test
