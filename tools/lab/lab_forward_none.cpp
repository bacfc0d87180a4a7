// A build without PostgreSQL: --forward is refused.
#include "lab_forward.h"
#include "teacher/i18n.h"

namespace lab {

std::unique_ptr<Forwarder> StartForwarding(const std::string&, const std::string&,
                                           const std::filesystem::path&,
                                           const std::function<void(const std::string&)>&,
                                           std::string& problem) {
  problem = teacher::Tr("this build has no PostgreSQL");
  return nullptr;
}

}  // namespace lab
