#pragma once

#include "platform/framework/Text.h"

#include <cstdint>
#include <string_view>

// What the HTTP socket says and reads on the wire, apart from the socket itself, so that it can be tested
// byte for byte.
namespace framework {

// An address as the program writes it: "host/path", "host:port/path", with or without "http://".
struct HTTPAddress {
  bool valid = false;
  String host;
  uint16_t port = 80;
  String path = "/";
};

// Valid only as plain HTTP to a host name, an IPv4 address or an IPv6 address in brackets, with a port
// from 1 to 65535 or none: another scheme, a user name ("user@host"), blanks or line ends in the host, or
// any other port is not valid. The path runs from the first "/" or "?" after the host, without the
// fragment.
HTTPAddress ParseHTTPAddress(const String& url);

// The one request the socket ever sends: an HTTP/1.0 GET with exactly Host, Accept "*/*" and
// Accept-Language "en". Bytes of the path that may not stand in a request line are percent-encoded.
String HTTPRequest(const HTTPAddress& address);

// Reads one answer as it arrives: the header block, then the body. The answer is complete when the
// announced length has arrived, or when what arrives cannot be an answer (it does not start with
// "HTTP/", or its header block exceeds kMaxHeaderBytes); in those two cases the answer has no body.
// Otherwise it ends when the server closes the connection.
class HTTPAnswerReader {
 public:
  static constexpr size_t kMaxHeaderBytes = 64 * 1024;

  // Takes the bytes that arrived and answers the part of them that belongs to the body.
  std::string_view Take(std::string_view bytes);

  bool HeadersDone() const { return headersDone_; }
  bool Complete() const;
  // Status code of the answer; 0 until the status line has been read or when it is not a number.
  int Status() const { return status_; }
  // The announced length of the body; -1 when none was announced; the largest int64_t for a number beyond it.
  int64_t ContentLength() const { return contentLength_; }
  // The header block as it arrived, status line included.
  const String& Headers() const { return headers_; }
  int64_t BodyBytes() const { return bodyBytes_; }

 private:
  void ReadHeaders();

  String headers_;
  bool headersDone_ = false;
  bool rejected_ = false;
  int status_ = 0;
  int64_t contentLength_ = -1;
  int64_t bodyBytes_ = 0;
};

}  // namespace framework
