// Strings of the string table.
#include <algorithm>
#include <cwchar>

#include "win/afxwin.h"
#include "win/qt/module_resources.h"

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  const StringResource* resource = korvo::win::FindStringResource(id);
  if (!buffer || size <= 0) return 0;
  buffer[0] = L'\0';
  if (!resource) return 0;
  // Cut to the buffer, always closed with a null.
  const int length = std::min<int>(int(std::wcslen(resource->text)), size - 1);
  std::wmemcpy(buffer, resource->text, length);
  buffer[length] = L'\0';
  return length;
}

BOOL CString::LoadString(UINT id) {
  const StringResource* resource = korvo::win::FindStringResource(id);
  assign(resource ? resource->text : L"");
  return resource != nullptr;
}
