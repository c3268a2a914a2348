/*
 * Binds a loopback socket to a port the system picks and deliberately leaves the descriptor open
 * on success; 0 means that a step failed.
 */
#include "support/reserved_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvo::test {

quint16 ReservePort() {
  // Kept open, and so bound, until the process ends.
  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return 0;
  const int on = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in address is still 0, which lets bind() choose; getsockname() then writes the chosen
  // one back.
  if (setsockopt(socket_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(socket_fd);
    return 0;
  }
  return ntohs(address.sin_port);
}

}  // namespace korvo::test
