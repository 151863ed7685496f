// The TR5100 menu: 116 items; AMOUNT is the last byte.
#include "profiles/common/tr5x00_catalogue.h"
#include "settings/catalogues.h"

namespace panset {

const SettingCatalogue& cataloguePanseta1() {
    static const SettingCatalogue catalogue = older::buildTr5x00Catalogue(older::Tr5x00::Tr5100);
    return catalogue;
}

}  // namespace panset
