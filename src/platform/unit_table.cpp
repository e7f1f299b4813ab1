/*
 * Runs start-ups forward and shut-downs backward, sharing begun_ so ShutDown undoes only what
 * StartUp reached.
 */
#include "platform/unit_table.h"

namespace platform {

void UnitTable::StartUp() {
  while (begun_ < count_) {
    // begun_ grows before the call, so a throwing start-up counts as begun.
    const Unit& unit = units_[begun_++];
    if (unit.start_up != nullptr) unit.start_up();
  }
}

void UnitTable::ShutDown() {
  while (begun_ > 0) {
    const Unit& unit = units_[--begun_];
    if (unit.shut_down != nullptr) unit.shut_down();
  }
}

}  // namespace platform
