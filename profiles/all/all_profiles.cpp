// All five profiles together: only tools and tests link this; a program
// links its own profile alone.
#include "settings/profile.h"

namespace panset {

std::vector<const ModelProfile*> allProfiles() {
    return {&profilePanseta2(), &profilePansetb2(), &profilePanset(), &profilePansetb1(),
            &profilePanseta1()};
}

}  // namespace panset
