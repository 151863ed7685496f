/*
 * Holds the TR5100Ace catalogue, built once by buildAceCatalogue on the first call.
 */
#include "profiles/common/ace_catalogue.h"
#include "settings/catalogues.h"

namespace panset {

const SettingCatalogue& cataloguePanseta2() {
    static const SettingCatalogue catalogue = buildAceCatalogue(AceModel::Tr5100Ace);
    return catalogue;
}

}  // namespace panset
