// The catalogues of the five programs, built once on first use.
#pragma once

#include "settings/catalogue.h"

namespace panset {

const SettingCatalogue& cataloguePanseta2();
const SettingCatalogue& cataloguePansetb2();
const SettingCatalogue& cataloguePanset();
const SettingCatalogue& cataloguePansetb1();
const SettingCatalogue& cataloguePanseta1();

}  // namespace panset
