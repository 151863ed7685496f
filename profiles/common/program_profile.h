// The fields of a profile that come from the program's row of the program
// table (program_values.h, generated for each program), set in one place.
// Included by the profile source of each program.
#pragma once

#include "program_values.h"
#include "settings/profile.h"

namespace panset {
namespace {

ModelProfile withProgramValues(ModelProfile profile) {
    profile.programStem = PANSET_PROGRAM_STEM;
    profile.dialogCaption = PANSET_DIALOG_CAPTION;
    profile.initButtonText = PANSET_INIT_BUTTON_TEXT;
    profile.elevation = PANSET_ELEVATION;
    profile.versionBlock = {.fileVersion = {PANSET_FILE_VERSION},
                            .fileVersionText = PANSET_FILE_VERSION_TEXT,
                            .description = PANSET_PROGRAM_STEM,
                            .comments = PANSET_VERSION_COMMENTS};
    profile.noticeLine = PANSET_NOTICE_LINE;
    profile.pageSize = {.width = PANSET_PAGE_WIDTH, .height = PANSET_PAGE_HEIGHT};
    return profile;
}

}  // namespace
}  // namespace panset
