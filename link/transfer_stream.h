// The transfer stream of a write: the catalogue's items in wire order, each
// group opened by its token and closed by a carriage return, each line the
// item's label token and the text of its current value.
#pragma once

#include <string>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {

// What the transfer stream depends on besides the values.
using TransferContext = RuleContext;

// The transfer stream of the profile's build. A line whose rule holds it
// back, or whose value has no entry in its current list, is left out (the
// printer keeps its own value).
std::string transferStream(const ModelProfile& profile, const SettingValues& values,
                           const TransferContext& context);

}  // namespace panset
