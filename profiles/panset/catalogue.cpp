#include "settings/catalogues.h"
namespace panset { const SettingCatalogue& cataloguePanset() { static SettingCatalogue c({}, {}, 0, 0, {}); return c; } }
