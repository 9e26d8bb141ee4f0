#include "platform/desktop/x11/X11ShmSegment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop {

std::unique_ptr<X11ShmSegment> X11ShmSegment::create(std::shared_ptr<X11Connection> connection,
                                                     size_t bytes) {
  xcb_connection_t* c = connection->get();
  if (bytes == 0 || !connection->hasExtension(&xcb_shm_id)) return nullptr;
  const int shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shmId < 0) return nullptr;
  void* address = shmat(shmId, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(shmId, IPC_RMID, nullptr);
    return nullptr;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  const XcbReply<xcb_generic_error_t> error =
      connection->check(xcb_shm_attach_checked(c, segment, static_cast<uint32_t>(shmId), 0));
  // Marked for removal at once: the memory goes away with the last detach, even if we crash, and not
  // before the server has attached (the check above waited for that).
  shmctl(shmId, IPC_RMID, nullptr);
  if (error) {
    shmdt(address);
    return nullptr;
  }
  std::unique_ptr<X11ShmSegment> result(new X11ShmSegment);
  result->connection_ = std::move(connection);
  result->segment_ = segment;
  result->data_ = static_cast<unsigned char*>(address);
  result->size_ = bytes;
  return result;
}

X11ShmSegment::~X11ShmSegment() {
  xcb_shm_detach(connection_->get(), segment_);
  connection_->flush();
  shmdt(data_);
}

}  // namespace desktop
