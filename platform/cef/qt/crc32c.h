// CRC-32C (Castagnoli), the checksum of LevelDB's records. The profile check
// computes it over every log at every start, megabytes for a profile used
// for days: the processor's own instruction does it where there is one.
#pragma once

#include <QtGlobal>

namespace korvo::cef {

quint32 Crc32c(const char* data, qint64 size);

}  // namespace korvo::cef
