/*
 * Builds the HTML shown in place of a failed load. The address and error text pass through
 * EscapeHtmlText, so markup in them appears as plain text.
 */
#include "client/error_page.h"

std::string EscapeHtmlText(const std::string& value) {
  std::string escaped;
  escaped.reserve(value.size());
  // Works in one pass over the input, so the ampersand of an added entity is not escaped again.
  for (char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string BuildErrorPage(const std::string& failed_url, const std::string& error_text,
                           int error_code) {
  return "<html><body bgcolor=\"white\"><h2>Failed to load URL " + EscapeHtmlText(failed_url) +
         " with error " + EscapeHtmlText(error_text) + " (" + std::to_string(error_code) +
         ").</h2></body></html>";
}
