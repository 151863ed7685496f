#include "settings/catalogues.h"
namespace panset { const SettingCatalogue& cataloguePansetb1() { static SettingCatalogue c({}, {}, 0, 0, {}); return c; } }
