/*
 * Works out which account runs the local TCP service that a client connection reaches, using the
 * kernel's socket tables. local_service_owner reads /proc/net/tcp and /proc/net/tcp6,
 * parse_socket_table turns each into rows, and owners_for_connection keeps the matching listeners
 * and the service's end of this connection. The owners' uids are then sorted into this user,
 * another ordinary user or a system account, using UID_MIN from /etc/login.defs. Addresses are
 * compared in a 16-byte IPv6 form, with IPv4 ones mapped to ::ffff:a.b.c.d. Every call reads the
 * files afresh.
 */
#include "platform/linux/socket_table.hpp"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/local_service_owner.hpp"

namespace quenby::platform {
namespace linux_sockets {
namespace {

using Address = std::array<std::uint8_t, 16>;

// The table writes each state as two hex digits; 0A is the listening state.
constexpr std::string_view kListenState = "0A";

template <typename T>
bool parse_hex(std::string_view text, T& out) {
  // Both parsers succeed only when the whole text is consumed, so empty text, trailing characters
  // or a value too large for T all fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return error == std::errc{} && end == text.data() + text.size();
}

template <typename T>
bool parse_decimal(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size();
}

// "0100007F:2CAA": the address as the kernel's words in this machine's byte order, then the port.
bool parse_endpoint(std::string_view text, bool ipv6, Address& address, std::uint16_t& port) {
  const std::size_t colon = text.find(':');
  const std::size_t words = ipv6 ? 4 : 1;
  // IPv4 needs the colon at 8 and 13 characters in all; IPv6 needs the colon at 32 and 37
  // characters, so the port is always exactly four hex digits.
  if (colon != words * 8 || text.size() != colon + 5) return false;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint32_t word = 0;
    if (!parse_hex(text.substr(i * 8, 8), word)) return false;
    // Copying each word in host byte order gives back the address bytes in network order: on a
    // little-endian machine 0100007F becomes 7F 00 00 01, that is 127.0.0.1.
    std::memcpy(address.data() + i * 4, &word, 4);
  }
  // The port is plain hex, so 2CAA reads as 11434.
  return parse_hex(text.substr(colon + 1), port);
}

// Runs of blanks count as one separator, so no field is ever empty; min turns a missing blank
// (npos) into the line's end.
std::vector<std::string_view> fields(std::string_view line) {
  constexpr std::string_view kBlank = " \t\r";
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && kBlank.find(line[at]) != std::string_view::npos) ++at;
    const std::size_t end = std::min(line.find_first_of(kBlank, at), line.size());
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// Every address as IPv6, IPv4 ones in their mapped form (::ffff:a.b.c.d), as an IPv6 socket
// that took an IPv4 connection shows them.
Address as_ipv6(const Address& address, bool ipv6) {
  if (ipv6) return address;
  Address mapped{};
  mapped[10] = 0xFF;
  mapped[11] = 0xFF;
  std::copy_n(address.begin(), 4, mapped.begin() + 12);
  return mapped;
}

std::optional<Address> numeric_address(std::string_view text) {
  // inet_pton needs a NUL-terminated string, which a string_view does not promise; a host name
  // such as localhost parses under neither family.
  const std::string copy(text);
  Address address{};
  if (inet_pton(AF_INET, copy.c_str(), address.data()) == 1) return as_ipv6(address, false);
  if (inet_pton(AF_INET6, copy.c_str(), address.data()) == 1) return address;
  return std::nullopt;
}

bool is_mapped_ipv4(const Address& address) {
  return std::all_of(address.begin(), address.begin() + 10, [](auto b) { return b == 0; }) &&
         address[10] == 0xFF && address[11] == 0xFF;
}

bool is_any(const Address& address, bool ipv6) {
  return std::all_of(address.begin(), address.begin() + (ipv6 ? 16 : 4),
                     [](auto b) { return b == 0; });
}

}  // namespace

std::vector<SocketRow> parse_socket_table(std::string_view text, bool ipv6) {
  std::vector<SocketRow> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const auto parts = fields(text.substr(at, end - at));
    // Skipping past the newline; a last line without one ends at the text's end and stops the
    // loop.
    at = end + 1;
    // sl, local, remote, state, tx:rx, tr:when, retransmits, uid, timeout, inode
    if (parts.size() < 10 || !parts[0].ends_with(':')) continue;
    SocketRow row;
    row.ipv6 = ipv6;
    if (!parse_endpoint(parts[1], ipv6, row.local_address, row.local_port) ||
        !parse_endpoint(parts[2], ipv6, row.remote_address, row.remote_port) ||
        !parse_decimal(parts[7], row.uid) || !parse_decimal(parts[9], row.inode)) {
      continue;
    }
    row.listening = parts[3] == kListenState;
    rows.push_back(row);
  }
  return rows;
}

std::vector<uid_t> owners_for_connection(const std::vector<SocketRow>& rows,
                                         std::string_view service_address,
                                         std::uint16_t service_port, std::string_view own_address,
                                         std::uint16_t own_port) {
  std::vector<uid_t> owners;
  const auto service = numeric_address(service_address);
  const auto own = numeric_address(own_address);
  // An address that is not numeric yields no owners, which the caller reports as unknown.
  if (!service || !own) return owners;
  for (const auto& row : rows) {
    if (row.local_port != service_port) continue;
    const Address local = as_ipv6(row.local_address, row.ipv6);
    if (row.listening) {
      // An IPv6 wildcard listener takes IPv4 connections too, unless it was made IPv6-only,
      // which the table does not tell: it counts.
      const bool takes_it = local == *service || (is_any(row.local_address, row.ipv6) &&
                                                  (row.ipv6 || is_mapped_ipv4(*service)));
      if (takes_it) owners.push_back(row.uid);
      continue;
    }
    // The service's end of this connection, once a program has taken it from the queue (before
    // that it belongs to no one, and the table shows the administrator).
    if (row.inode != 0 && local == *service && row.remote_port == own_port &&
        as_ipv6(row.remote_address, row.ipv6) == *own) {
      owners.push_back(row.uid);
    }
  }
  return owners;
}

uid_t first_ordinary_uid(std::string_view login_defs) {
  std::istringstream lines{std::string(login_defs)};
  for (std::string line; std::getline(lines, line);) {
    const auto parts = fields(line);
    uid_t value = 0;
    // Commented lines such as "#UID_MIN 500" fail the name match; a UID_MIN whose value does not
    // parse is passed over.
    if (parts.size() >= 2 && parts[0] == "UID_MIN" && parse_decimal(parts[1], value)) return value;
  }
  return 1000;
}

}  // namespace linux_sockets

namespace {

// A file that cannot be opened gives an empty string, which parses to no rows.
std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The account that nobody logs in as; a service may run under it.
constexpr uid_t kNobody = 65534;

}  // namespace

ServiceOwner local_service_owner(const ConnectionEnds& ends) {
  std::vector<linux_sockets::SocketRow> rows =
      linux_sockets::parse_socket_table(read_file("/proc/net/tcp"), false);
  const auto rows6 = linux_sockets::parse_socket_table(read_file("/proc/net/tcp6"), true);
  rows.insert(rows.end(), rows6.begin(), rows6.end());
  const auto owners = linux_sockets::owners_for_connection(
      rows, ends.service_address, ends.service_port, ends.own_address, ends.own_port);
  if (owners.empty()) return ServiceOwner::unknown;
  const uid_t me = ::geteuid();
  const uid_t first_ordinary = linux_sockets::first_ordinary_uid(read_file("/etc/login.defs"));
  bool all_mine = true;
  for (const uid_t uid : owners) {
    // The first owner that is another ordinary account decides at once; uids below UID_MIN, root
    // among them, and nobody count as system accounts.
    if (uid == me) continue;
    all_mine = false;
    if (uid >= first_ordinary && uid != kNobody) return ServiceOwner::other_user;
  }
  // For example, owners {0, me} give system_account, while owners that are only me give this_user.
  return all_mine ? ServiceOwner::this_user : ServiceOwner::system_account;
}

}  // namespace quenby::platform
