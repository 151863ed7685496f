// The TR5100 and TR5300 menus share one layout; the TR5300 adds 15CPI to
// both menus and LQ-MODE as the last byte, sorts its top-of-form origins and
// starts AREACNT and DQ-MODE elsewhere.
#pragma once

#include "settings/catalogue.h"

namespace panset::older {

enum class Tr5x00 { Tr5100, Tr5300 };

SettingCatalogue buildTr5x00Catalogue(Tr5x00 model);

}  // namespace panset::older
