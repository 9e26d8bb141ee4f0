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
//   2  the address cannot be fetched (not plain HTTP, no host, a port outside 1 to 65535)
//   3  the host was not found
//   4  the connection was refused
//   5  the network or the host cannot be reached
//   6  time-out: nothing happened on the connection for the time allowed
//   7  any other failure of the connection
//
// Create one with New<>: its events keep it alive while they run, so a handler may let the last
// reference to its own socket go.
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
  };
  // The synchronous fetch keeps this much of a body and ignores the rest, and ends after this long in
  // all however steadily the server trickles: a hostile server can neither exhaust the memory nor hold
  // the program forever.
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

  // Starts downloading the address into the file and returns at once. The file is created (replacing
  // one that is there) before anything else; the body is written as it arrives. Events follow on the
  // event loop: ReceiveProgress for every arrival, DownloadComplete when the server ends the transfer
  // (early or not, whatever the status), Error when the file cannot be written or the connection cannot
  // be made. No time-out applies. Starting a download ends the one before.
  void Get(const String& url, const Ref<FolderItem>& file);

  // Ends the connection at once, without events. What was written to the file stays.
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
