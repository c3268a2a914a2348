// The Debian package of a built tree, read with dpkg-deb.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::test {

// The path of the one .deb in folder; empty when there is none, or more.
QString DebianPackageIn(const QString& folder);

// A field of the package's control file ("Depends"); empty when absent.
QString PackageField(const QString& package_file, const QString& field);

// The files and links the package installs, without folders, as paths
// relative to the root: "usr/bin/korvo".
QStringList PackageFiles(const QString& package_file);

}  // namespace korvo::test
