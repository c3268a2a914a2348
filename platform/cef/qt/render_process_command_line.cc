/*
 * Rebuilds a process's command line from the arguments Linux exposes for it, then marks it as a
 * renderer's.
 */
#include "cef/qt/render_process_command_line.h"

#include <QByteArrayList>
#include <QFile>
#include <vector>

namespace korvo::cef {

CefRefPtr<CefCommandLine> RenderProcessCommandLine(qint64 pid) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  QByteArrayList parts;
  // Each argument ends with a NUL, so the split leaves an empty last part: "a\0b\0" gives "a", "b"
  // and "".
  if (file.open(QIODevice::ReadOnly)) parts = file.readAll().split('\0');
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  std::vector<const char*> argv;
  for (const QByteArray& part : parts) argv.push_back(part.constData());
  command_line->InitFromArgv(int(argv.size()), argv.data());
  command_line->AppendSwitchWithValue("type", "renderer");
  return command_line;
}

}  // namespace korvo::cef
