#include "settings/catalogues.h"
namespace panset { const SettingCatalogue& cataloguePansetb2() { static SettingCatalogue c({}, {}, 0, 0, {}); return c; } }
