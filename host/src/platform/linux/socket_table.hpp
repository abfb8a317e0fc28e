#pragma once
// The kernel's table of TCP sockets (/proc/net/tcp and /proc/net/tcp6): each row gives a
// socket's two addresses, its state and the account that owns it.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quenby::platform::linux_sockets {

struct SocketRow {
  std::array<std::uint8_t, 16> local_address{};  // an IPv4 address fills the first 4 bytes
  std::uint16_t local_port = 0;
  std::array<std::uint8_t, 16> remote_address{};
  std::uint16_t remote_port = 0;
  bool ipv6 = false;
  bool listening = false;
  uid_t uid = 0;
  std::uint64_t inode = 0;  // 0 while a connection waits in its listener's queue, not yet taken
};

// The rows of one table's text; lines that do not read as rows are skipped.
std::vector<SocketRow> parse_socket_table(std::string_view text, bool ipv6);

// The owner accounts that matter for a client connection from `own` to `service`: the sockets
// listening where the connection arrives (the exact address, the wildcard, or for IPv4 an IPv6
// wildcard that also takes IPv4) and the socket on the service's side of this very connection,
// once a program has taken it.
std::vector<uid_t> owners_for_connection(const std::vector<SocketRow>& rows,
                                         std::string_view service_address,
                                         std::uint16_t service_port, std::string_view own_address,
                                         std::uint16_t own_port);

// The first account number of ordinary users (UID_MIN of /etc/login.defs, 1000 without it).
uid_t first_ordinary_uid(std::string_view login_defs);

}  // namespace quenby::platform::linux_sockets
