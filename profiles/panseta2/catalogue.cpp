#include "settings/catalogues.h"
namespace panset { const SettingCatalogue& cataloguePanseta2() { static SettingCatalogue c({}, {}, 0, 0, {}); return c; } }
