// The one host of the run, attached at start.
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine_names.h"

namespace {
Host* attachedHost = nullptr;
}  // namespace

void AttachHost(Host* host) {
  attachedHost = host;
}

Host& CurrentHost() {
  if (attachedHost == nullptr) {
    // A program that forgets to attach its host cannot wait, draw or sound:
    // say so plainly instead of crashing somewhere deep in a wait.
    std::fputs("khosob: no host attached\n", stderr);
    std::abort();
  }
  return *attachedHost;
}

bool HostAttached() {
  return attachedHost != nullptr;
}

std::string Host::ComputerName() {
  return SystemComputerName();
}

std::string Host::LoginName() {
  return SystemLoginName();
}

uint64_t Host::StartNoise() {
  return SystemStartNoise();
}
