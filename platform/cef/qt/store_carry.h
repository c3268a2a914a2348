// What carrying one of the engine's stores from one origin to another did.
#pragma once

#include <QString>

namespace korvo::cef {

struct StoreCarry {
  enum Outcome {
    kNothingToCarry,    // the old origin has nothing there
    kCarried,           // copied; the old origin's data as it was
    kNewOriginHasData,  // carried before, or the new origin stored its own
    kNotCarried,        // the old origin's data stays where it was, alone
  } outcome = kNothingToCarry;
  QString reason;  // why not carried
};

}  // namespace korvo::cef
