#pragma once

#include <string>

// The page shown in place of a failed load, in UTF-8: the address and the
// error text written as HTML text, then the error number.
std::string BuildErrorPage(const std::string& failed_url, const std::string& error_text,
                           int error_code);

// The value with & < > " ' written as character references.
std::string EscapeHtmlText(const std::string& value);
