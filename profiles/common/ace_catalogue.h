// The menu of the TR5100Ace and the TR5300Ace, one table for both: the
// TR5300Ace adds LQ-MODE to CONFIG, between HI-IMPT and DQ-MODE, and every
// later item moves one place on.
#pragma once

#include "settings/catalogue.h"

namespace panset {

enum class AceModel { Tr5100Ace, Tr5300Ace };

// Builds the catalogue of the model. Both models name refused items with the
// same 138-entry list (codes 1001 to 1138, in TR5300Ace order), so an item
// keeps its code on both: the TR5100Ace's DQ-MODE is 1136 at index 134.
SettingCatalogue buildAceCatalogue(AceModel model);

}  // namespace panset
