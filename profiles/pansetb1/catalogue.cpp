// The TR5300 menu: 119 items; AMOUNT and LQ-MODE are the last two bytes.
#include "profiles/common/tr5x00_catalogue.h"
#include "settings/catalogues.h"

namespace panset {

const SettingCatalogue& cataloguePansetb1() {
    static const SettingCatalogue catalogue = older::buildTr5x00Catalogue(older::Tr5x00::Tr5300);
    return catalogue;
}

}  // namespace panset
