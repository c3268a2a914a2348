// The file name a download proposes to the user. The server (or the page's
// download attribute) supplies it, so it is untrusted: it must not choose a
// folder, hide a file or disguise what the user reads.
#pragma once

#include <QString>

namespace korvo::cef {

// A plain file name made from the name a server suggested: the part after its
// last '/' or '\', without control, invisible or direction-changing
// characters, leading dots or spaces, or trailing spaces, cut to a length
// every file system takes (the extension kept where it is short), and
// "download" when nothing is left.
QString SafeDownloadFileName(const QString& suggested_name);

}  // namespace korvo::cef
