#include "qt/crc32c.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

using korvo::cef::Crc32c;

// The published check value and the test vectors of RFC 3720 (iSCSI, which
// uses the same checksum), and every length around the 8-byte steps, against
// the checksum computed a byte at a time by definition.
TEST(Crc32cTest, MatchesTheStandardsVectors) {
  QByteArray ascending;
  for (int i = 0; i < 32; ++i) ascending.append(char(i));
  const struct {
    QByteArray data;
    quint32 crc;
  } cases[] = {
      {"123456789", 0xE3069283u},
      {QByteArray(32, '\0'), 0x8A9136AAu},
      {QByteArray(32, '\xff'), 0x62A8AB43u},
      {ascending, 0x46DD794Eu},
  };
  for (const auto& c : cases) EXPECT_EQ(Crc32c(c.data.constData(), c.data.size()), c.crc);

  const auto by_definition = [](const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
      crc ^= quint8(byte);
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0x82F63B78u : 0);
    }
    return crc ^ 0xFFFFFFFFu;
  };
  QByteArray text;
  for (int length = 0; length < 40; ++length) {
    EXPECT_EQ(Crc32c(text.constData(), text.size()), by_definition(text)) << length;
    text.append(char(length * 37 + 11));
  }
}

}  // namespace
