#include "client/download_scripts.h"

std::string DownloadUpdatedScript(int percent, std::int64_t received, std::int64_t total,
                                  std::int64_t speed) {
  return "OnDownloadUpdated(" + std::to_string(percent) + "," + std::to_string(received) + "," +
         std::to_string(total) + "," + std::to_string(speed) + ")";
}

std::wstring FolderOfDownload(const std::wstring& full_path) {
  const auto separator = full_path.find_last_of(L'/');
  if (separator == std::wstring::npos) return std::wstring();
  // On a file system with one root, the root's own separator is the folder.
  if (separator == 0) return L"/";
  return full_path.substr(0, separator);
}
