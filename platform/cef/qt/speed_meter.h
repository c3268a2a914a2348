// The current speed of a download, which the engine does not report.
#pragma once

#include <QtGlobal>
#include <deque>

namespace korvo::cef {

// Bytes per second over about the last second of samples.
class SpeedMeter {
 public:
  // A sample: the received byte count at a time in milliseconds (rising).
  void Add(qint64 time_ms, qint64 received_bytes);
  // 0 until two samples at different times exist.
  qint64 BytesPerSecond() const;

 private:
  struct Sample {
    qint64 time_ms;
    qint64 bytes;
  };
  // The newest sample, those of the last second, and the last one before it.
  std::deque<Sample> samples_;
};

}  // namespace korvo::cef
