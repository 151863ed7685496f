/*
 * Holds the TR5300Ace catalogue, built once by buildAceCatalogue on the first call.
 */
#include "profiles/common/ace_catalogue.h"
#include "settings/catalogues.h"

namespace panset {

const SettingCatalogue& cataloguePansetb2() {
    static const SettingCatalogue catalogue = buildAceCatalogue(AceModel::Tr5300Ace);
    return catalogue;
}

}  // namespace panset
