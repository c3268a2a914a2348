/*
 * Ties a tmpfs mount to an object's life; after a failed mount the destructor does nothing.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <QFile>

namespace korvo::test {

SmallDisk::SmallDisk(const QString& folder, const char* options, unsigned long flags)
    : folder_(QFile::encodeName(folder)),
      mounted_(::mount("korvo-test", folder_.constData(), "tmpfs", flags, options) == 0) {}

SmallDisk::~SmallDisk() {
  // Detaching works even while files are still open there.
  if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
}

}  // namespace korvo::test
