/*
 * Runs SafeDownloadFileName over a table of suggested names and compares each result with the
 * exact name expected. The rows show the parts of the job: folders are cut away, characters that
 * cannot be seen or that reorder text are removed, dots and blanks in front are dropped, and a
 * name with nothing left becomes "download". Each result must also fit in 200 bytes of UTF-8.
 */
#include "qt/download_file_name.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using korvo::cef::SafeDownloadFileName;

struct NameCase {
  const char* note;
  QString suggested;
  QString proposed;
};

QString Repeated(const QString& text, int count) { return text.repeated(count); }

// Hostile names from a server or a page become one plain, visible name.
TEST(SafeDownloadFileNameTest, HostileNamesBecomePlainFileNames) {
  // The long rows land exactly on the 200-byte limit: 196 letters plus ".txt", 98 two-byte letters
  // plus ".pdf", or 50 four-byte characters, so no character is split. Percent forms are not
  // decoded: "..%2F..%2Fx.txt" loses only its leading dots. The NUL row passes its length, 11,
  // because the text would otherwise end at the NUL.
  const NameCase cases[] = {
      {"a plain name stays", "report.pdf", "report.pdf"},
      {"non-ASCII letters stay", u"résumé 日本語.txt"_qs, u"résumé 日本語.txt"_qs},
      {"a replaced odd byte stays visible", u"data\ufffd.bin"_qs, u"data\ufffd.bin"_qs},
      {"up and into a start-up folder", "../.config/autostart/evil.desktop", "evil.desktop"},
      {"two folders up", "../../x.txt", "x.txt"},
      {"a sub-folder", "sub/x.txt", "x.txt"},
      {"a deep chain", Repeated("../", 40) + "x.txt", "x.txt"},
      {"an absolute path", "/etc/cron.d/job", "job"},
      {"backslash folders", "..\\..\\x.txt", "x.txt"},
      {"a folder only", "sub/", "download"},
      {"a newline", "x\ny.txt", "xy.txt"},
      {"NUL and escape", QString::fromLatin1("a\0b\x1b[1m.txt", 11), "ab[1m.txt"},
      {"DEL and a C1 control", u"a\u007fb\u0085c.txt"_qs, "abc.txt"},
      {"a right-to-left override", u"\u202etxt.exe"_qs, "txt.exe"},
      {"isolates and marks", u"a\u2066b\u2069\u200e\u200f\u061c.txt"_qs, "ab.txt"},
      {"invisible characters", u"a\u200b\u200d\u2060\ufeff\u00adb.txt"_qs, "ab.txt"},
      {"line and paragraph separators", u"a\u2028b\u2029.txt"_qs, "ab.txt"},
      {"a lone surrogate is replaced", u"a"_qs + QChar(char16_t(0xd800)) + u"b"_qs, u"a\ufffdb"_qs},
      {"a noncharacter", u"a\ufffeb"_qs, "ab"},
      {"empty", "", "download"},
      {"a dot", ".", "download"},
      {"two dots", "..", "download"},
      {"dots only", "....", "download"},
      {"controls only", "\n\t\r", "download"},
      {"a hidden file", ".bashrc", "bashrc"},
      {"a hidden file after spaces", "  . .profile", "profile"},
      {"trailing spaces", "x.txt \u3000", "x.txt"},
      {"percent forms the engine left as they are", "..%2F..%2Fx.txt", "%2F..%2Fx.txt"},
      {"a long name keeps its extension", Repeated("a", 300) + ".txt", Repeated("a", 196) + ".txt"},
      {"two-byte letters cut whole", Repeated(u"é"_qs, 200) + ".pdf",
       Repeated(u"é"_qs, 98) + ".pdf"},
      {"four-byte characters cut whole", Repeated(u"😀"_qs, 100), Repeated(u"😀"_qs, 50)},
      {"a long extension is cut as name", "a." + Repeated("b", 300), "a." + Repeated("b", 198)},
  };
  for (const NameCase& c : cases) {
    const QString proposed = SafeDownloadFileName(c.suggested);
    EXPECT_EQ(proposed, c.proposed) << c.note;
    // Counts UTF-8 bytes, not QChars: the 98 two-byte letters are 98 QChars but 196 bytes.
    EXPECT_LE(proposed.toUtf8().size(), 200) << c.note;
  }
}

}  // namespace
