// A Debian system of its own in a temporary folder: dpkg installs packages
// into it and removes them with its own database, maintainer scripts
// included, without touching the machine the test runs on.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvo::test {

class ScratchRoot {
 public:
  ScratchRoot();
  bool IsValid() const { return root_.isValid(); }
  QString path() const { return root_.path(); }
  // The path of a file of the installed system, "usr/bin/korvo".
  QString Path(const QString& relative_path) const;

  // dpkg -i; whether it succeeded, with dpkg's output. Dependencies are the
  // machine's to satisfy, so they are not checked here.
  bool Install(const QString& package_file, QString* output) const;
  // dpkg -r; whether it succeeded, with dpkg's output.
  bool Remove(const QString& package_name, QString* output) const;
  // Everything in the system besides dpkg's own records, relative paths.
  QStringList Contents() const;

 private:
  bool Dpkg(const QStringList& arguments, QString* output) const;

  QTemporaryDir root_;
};

}  // namespace korvo::test
