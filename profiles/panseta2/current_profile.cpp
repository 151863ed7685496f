// Binds this program to its profile.
#include "settings/profile.h"

namespace panset {

const ModelProfile& currentProfile() { return profilePanseta2(); }

}  // namespace panset
