// The order matters: winsock2 before windows, iphlpapi after both.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <filesystem>
#include <vector>

#include "lab_system.h"

namespace lab {
namespace {

std::function<void()>& StopCall() {
  static std::function<void()> stop;
  return stop;
}

// Windows calls this on a thread of its own for Ctrl-C, Ctrl-Break and the
// console window being closed.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (StopCall()) StopCall()();
  // A closed window (or the end of the session) ends the process as soon as
  // this returns: it waits instead, so that a record being written is
  // written whole and the server stops as after Ctrl-C. The program's end
  // cuts the wait short; Windows allows five seconds.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    Sleep(4500);
  return TRUE;
}

}  // namespace

void StopOnInterrupt(std::function<void()> stop) {
  StopCall() = std::move(stop);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::vector<std::string> LocalAddresses() {
  std::vector<std::string> out;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer(size);
  auto* list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
  if (GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr, list,
                           &size) == ERROR_BUFFER_OVERFLOW) {
    buffer.resize(size);
    list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr,
                             list, &size) != NO_ERROR)
      return out;
  }
  for (IP_ADAPTER_ADDRESSES* a = list; a; a = a->Next) {
    if (a->OperStatus != IfOperStatusUp) continue;
    for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
      char text[INET_ADDRSTRLEN];
      const auto* in = reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.push_back(text);
    }
  }
  std::stable_partition(out.begin(), out.end(),
                        [](const std::string& a) { return a.rfind("127.", 0) != 0; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string ProgramPath() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::filesystem::path(std::wstring(buffer, n)).string();
}

std::string HostName() {
  // Winsock is started by the server before this is asked.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// Windows limits sockets by memory alone.
void AllowManyConnections() {}

}  // namespace lab
