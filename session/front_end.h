// What the core asks of a front end: the program's messages and questions,
// the busy notice and cursor while a command works, and the visible page.
// The Win32 front end draws them as dialogs; tests record them.
#pragma once

#include <string>

#include "session/icons.h"

namespace panset {

// The answer to the quit question.
enum class QuitAnswer { Yes, No, Cancel };

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // A program message with an OK button, the profile's caption and one of
    // the program's icons; the text is shown as it is.
    virtual void showMessage(const std::string& text, int icon) = 0;
    // An OK / Cancel question; true for OK.
    virtual bool confirm(const std::string& question) = 0;
    // The Yes / No / Cancel question of the quit.
    virtual QuitAnswer askQuit(const std::string& question) = 0;
    virtual void showBusyNotice(const std::string& text) = 0;
    virtual void destroyBusyNotice() = 0;
    virtual void setBusyCursor(bool wait) = 0;
    // Reload the visible page from the current values, and store its
    // selections back into them.
    virtual void refreshPage() = 0;
    virtual void collectPage() = 0;
    // The modal notice after list printing.
    virtual void printFinished() = 0;
};

}  // namespace panset
