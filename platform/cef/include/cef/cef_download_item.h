#pragma once

#include <cstdint>

#include "cef/cef_base.h"
#include "cef/cef_string.h"

// A download's state at the moment of the callback.
class CefDownloadItem : public virtual CefBase {
 public:
  virtual bool IsValid() = 0;
  virtual bool IsInProgress() = 0;
  virtual bool IsComplete() = 0;
  virtual bool IsCanceled() = 0;
  // Bytes per second, measured by the runtime over the last second.
  virtual std::int64_t GetCurrentSpeed() = 0;
  // -1 while the total is unknown.
  virtual int GetPercentComplete() = 0;
  // -1 while unknown.
  virtual std::int64_t GetTotalBytes() = 0;
  virtual std::int64_t GetReceivedBytes() = 0;
  virtual CefString GetFullPath() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetSuggestedFileName() = 0;
};
