#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <cstdint>
#include <memory>

namespace framework {

class FolderItem;

// An HTTP client connection that speaks one fixed request: an HTTP/1.0 GET with exactly the headers Host,
// Accept "*/*" and Accept-Language "en". Addresses are "host[:port]/path", with or without "http://";
// the port is 80 unless one is named.
//
// Error codes, the same for the Error event and ErrorCode():
//   1  the file cannot be created, opened or written
//   2  the address cannot be fetched (not plain HTTP to a host name, an IPv4 or a bracketed IPv6 address
//      with a port from 1 to 65535)
//   3  the host was not found
//   4  the connection was refused
//   5  the network or the host cannot be reached
//   6  time-out: nothing happened on the connection for the time allowed
//   7  any other failure of the connection
//   8  (downloads) the answer is not the file: a status other than 200, a redirect included (none is
//      followed), or no HTTP answer at all
//   9  (downloads) the answer ended early: the connection ended before the whole header block, or before
//      the announced length, had arrived
//
// Create one with New<>: its events keep it alive while they run, so a handler may let the last
// reference to its own socket go, and a download keeps it alive until the download ends.
class HTTPSocket : public std::enable_shared_from_this<HTTPSocket> {
 public:
  enum ErrorCodes {
    kFileError = 1,
    kBadAddress = 2,
    kHostNotFound = 3,
    kConnectionRefused = 4,
    kUnreachable = 5,
    kTimedOut = 6,
    kConnectionFailed = 7,
    kNotTheFile = 8,
    kCutShort = 9,
  };
  // The synchronous fetch keeps this much of a body and ignores the rest, and ends after this long in
  // all however steadily the server trickles: a hostile server can neither exhaust the memory nor hold
  // the program forever. Its seconds, like those of its silence allowance, are the runtime's fetch
  // seconds (RuntimeFetchSecond), real ones in the program.
  static constexpr int64_t kMaxPageBytes = 1024 * 1024;
  static constexpr int kMaxFetchSeconds = 30;

  HTTPSocket();
  virtual ~HTTPSocket();
  HTTPSocket(const HTTPSocket&) = delete;
  HTTPSocket& operator=(const HTTPSocket&) = delete;

  // Fetches the address and answers the body of the answer, whatever its status, without serving the
  // event loop. The wait ends when the answer is complete, when the connection fails, or when nothing
  // has happened on the connection for timeoutSeconds: every arrival and every change of the
  // connection's state starts that time again. On failure or time-out it answers what had arrived, ""
  // when nothing had.
  String Get(const String& url, int timeoutSeconds);

  // Starts downloading the address into the file and returns at once. The file is opened for writing
  // (created when missing) before anything else, but what a file that is there holds stays untouched
  // until the first bytes of the body of a 200 answer arrive (or a 200 answer ends with an empty body):
  // a download that fails before that leaves it as it was. The body is written as it arrives. Events
  // follow on the event loop, never inside Get: ReceiveProgress for every arrival, DownloadComplete when
  // the whole answer has arrived, Error when anything else ends the download (then what was written
  // stays, as after Close). No time-out applies. The download keeps the socket alive until it ends, so
  // nothing but Close, another Get or its own end stops it. Starting a download ends the one before. The
  // first download to connect loads the HTTP module (see HTTPConnection); without it, a download ends
  // with error 7.
  void Get(const String& url, const Ref<FolderItem>& file);

  // Ends the connection at once. No event of the download follows, not even one already on its way.
  // What was written to the file stays.
  void Close();

  // The code of the last failure, 0 when there was none since the last Get.
  int ErrorCode() const { return errorCode_; }

  // Events. bytesReceived counts the body so far; totalBytes is the announced length, 0 when none.
  virtual void Event_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const String& newData);
  virtual void Event_Error(int code);
  virtual void Event_DownloadComplete(const String& url, int httpStatus, const String& headers,
                                      const Ref<FolderItem>& file);

 private:
  class Transfer;
  int errorCode_ = 0;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace framework
