#include "platform/framework/HTTPMessage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace framework {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool IsIPv4Address(std::string_view text) {
  in_addr parsed;
  return ::inet_pton(AF_INET, std::string(text).c_str(), &parsed) == 1;
}

// Without a zone: a zone names an interface of this machine, never an update server.
bool IsIPv6Address(std::string_view text) {
  in6_addr parsed;
  return ::inet_pton(AF_INET6, std::string(text).c_str(), &parsed) == 1;
}

// Labels of letters, digits and inner hyphens, split by dots, one final dot allowed. Bytes outside ASCII
// stand for the letters of an international name, which is looked up in its ASCII form. A name whose last
// label is a number is meant as an IPv4 address and is no name. Everything else (blanks, line ends, "@"
// of a user name, "%", "\\") can only smuggle something into the request or the lookup.
bool IsHostName(std::string_view text) {
  if (text.ends_with('.')) text.remove_suffix(1);
  if (text.empty() || text.size() > 253) return false;
  std::string_view last;
  while (!text.empty()) {
    const size_t dot = text.find('.');
    const std::string_view label = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
      const auto u = static_cast<unsigned char>(c);
      if (!std::isalnum(u) && c != '-' && u < 0x80) return false;
    }
    if (dot != std::string_view::npos && text.empty()) return false;
    last = label;
  }
  return !AllDigits(last);
}

}  // namespace

HTTPAddress ParseHTTPAddress(const String& url) {
  HTTPAddress address;
  std::string_view rest = url;
  const size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) {
    // Only plain HTTP is spoken: an address that names another scheme cannot be fetched.
    if (!StartsWithIgnoringCase(rest, "http://") || scheme != 4) return address;
    rest.remove_prefix(7);
  }
  const size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view pathPart = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
  pathPart = pathPart.substr(0, pathPart.find('#'));
  if (pathPart.starts_with('/')) pathPart.remove_prefix(1);
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about inserting before a string.
  std::string path = "/";
  path.append(pathPart);

  std::string_view host = authority;
  std::string_view port;
  bool bracketed = false;
  if (authority.starts_with('[')) {
    // An IPv6 literal carries colons of its own.
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return address;
    host = authority.substr(1, close - 1);
    bracketed = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return address;
      port = after.substr(1);
      if (port.empty()) return address;
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return address;
  }
  if (!(bracketed ? IsIPv6Address(host) : IsHostName(host) || IsIPv4Address(host))) return address;
  if (!port.empty()) {
    unsigned value = 0;
    if (!AllDigits(port) || port.size() > 5) return address;
    std::from_chars(port.data(), port.data() + port.size(), value);
    if (value < 1 || value > 65535) return address;
    address.port = static_cast<uint16_t>(value);
  }
  address.host = String(host);
  address.path = path;
  address.valid = true;
  return address;
}

String HTTPRequest(const HTTPAddress& address) {
  static const char hex[] = "0123456789ABCDEF";
  String path;
  for (const unsigned char c : address.path) {
    if (c <= 0x20 || c >= 0x7f) {
      path += '%';
      path += hex[c >> 4];
      path += hex[c & 15];
    } else {
      path += static_cast<char>(c);
    }
  }
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about chains of + on short literals.
  String request = "GET ";
  request.append(path).append(" HTTP/1.0\r\nHost: ");
  if (address.host.find(':') != String::npos)
    request.append("[").append(address.host).append("]");
  else
    request.append(address.host);
  if (address.port != 80) request.append(":").append(std::to_string(address.port));
  request.append("\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
  return request;
}

std::string_view HTTPAnswerReader::Take(std::string_view bytes) {
  if (rejected_) return {};
  if (!headersDone_) {
    const size_t before = headers_.size();
    const size_t searchFrom = before >= 3 ? before - 3 : 0;
    headers_.append(bytes.data(), std::min(bytes.size(), kMaxHeaderBytes + 4 - before));
    if (headers_.size() >= 5 && !headers_.starts_with("HTTP/")) {
      rejected_ = true;
      return {};
    }
    size_t end = headers_.find("\r\n\r\n", searchFrom);
    size_t endLength = 4;
    // Some servers end their lines with a bare line feed.
    if (const size_t bare = headers_.find("\n\n", searchFrom); bare != String::npos && bare < end) {
      end = bare;
      endLength = 2;
    }
    if (end == String::npos) {
      if (headers_.size() > kMaxHeaderBytes) rejected_ = true;
      return {};
    }
    const size_t bodyStart = end + endLength;
    if (bodyStart > kMaxHeaderBytes) {
      rejected_ = true;
      return {};
    }
    headers_.resize(bodyStart);
    headersDone_ = true;
    ReadHeaders();
    // Where the body starts inside the bytes just taken.
    bytes.remove_prefix(std::min(bytes.size(), bodyStart - before));
  }
  if (contentLength_ >= 0) {
    const int64_t left = contentLength_ - bodyBytes_;
    if (static_cast<int64_t>(bytes.size()) > left) bytes = bytes.substr(0, static_cast<size_t>(left));
  }
  bodyBytes_ += static_cast<int64_t>(bytes.size());
  return bytes;
}

bool HTTPAnswerReader::Complete() const {
  return rejected_ || (headersDone_ && contentLength_ >= 0 && bodyBytes_ >= contentLength_);
}

void HTTPAnswerReader::ReadHeaders() {
  std::string_view block = headers_;
  const size_t lineEnd = block.find('\n');
  std::string_view statusLine = TrimBlanks(block.substr(0, lineEnd));
  if (const size_t blank = statusLine.find(' '); blank != std::string_view::npos) {
    std::string_view code = statusLine.substr(blank + 1, 3);
    if (AllDigits(code)) std::from_chars(code.data(), code.data() + code.size(), status_);
  }
  size_t at = lineEnd == std::string_view::npos ? block.size() : lineEnd + 1;
  while (at < block.size()) {
    size_t next = block.find('\n', at);
    if (next == std::string_view::npos) next = block.size();
    std::string_view line = block.substr(at, next - at);
    at = next + 1;
    if (!StartsWithIgnoringCase(line, "content-length:")) continue;
    std::string_view value = TrimBlanks(line.substr(15));
    // A length that is not a plain number is as good as none: the body then ends with the connection. A
    // number too large to count stands for the largest count: no answer ever reaches it.
    if (AllDigits(value)) {
      int64_t length = std::numeric_limits<int64_t>::max();
      if (std::from_chars(value.data(), value.data() + value.size(), length).ec != std::errc())
        length = std::numeric_limits<int64_t>::max();
      contentLength_ = length;
    }
  }
}

}  // namespace framework
