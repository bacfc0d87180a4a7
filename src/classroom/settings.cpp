/*
 * Holds the one settings object of the run, replaced whole by each UseSettings.
 */
#include "classroom/settings.h"

namespace {
ClassroomSettings inForce;
}  // namespace

const ClassroomSettings& CurrentSettings() {
  return inForce;
}

void UseSettings(const ClassroomSettings& settings) {
  inForce = settings;
}
