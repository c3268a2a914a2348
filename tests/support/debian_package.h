// The Debian package of a built tree: made with cpack, read with dpkg-deb.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::test {

// Runs cpack in the configured and built build_dir, writing into output_dir;
// the path of the one .deb it made, or empty (log then says why).
QString BuildDebianPackage(const QString& build_dir, const QString& output_dir, QString* log);

// A field of the package's control file ("Depends"); empty when absent.
QString PackageField(const QString& package_file, const QString& field);

// The files and links the package installs, without folders, as paths
// relative to the root: "usr/bin/korvo".
QStringList PackageFiles(const QString& package_file);

}  // namespace korvo::test
