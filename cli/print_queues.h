// cups:QUEUE targets: a queue of the local print system (CUPS), whose
// device URI says how the printer is reached. This is what the command-line
// program asks of the print system; what it makes of the answer is in
// cli/queue_target.h. Where there is no such print system there are no
// such targets.
#pragma once

#include <string>
#include <vector>

namespace panset {
namespace cli {

// A queue's device URI, separated by the print system's own URI parser.
struct DeviceUri {
    // The URI as the scheduler shows it (without user name or password).
    std::string shown;
    bool valid = false;  // the parser could separate it
    std::string scheme;
    std::string host;
    int port = 0;          // the scheme's port when the URI gives none
    std::string resource;  // the path, with any "?options"
};

enum class QueueState { Idle, Processing, Stopped };

struct PrintQueue {
    std::string name;
    DeviceUri device;
    QueueState state = QueueState::Idle;
    std::string stateMessage;               // the reason a person gave, or the scheduler's
    std::vector<std::string> stateReasons;  // keywords; "none" is left out
    int queuedJobs = 0;                     // held, pending and printing
};

enum class QueueAnswer { Found, NoSuchQueue, NotReached };

// The print system as its client library finds it (CUPS_SERVER, the
// client configuration, the local socket), for messages.
std::string printSystemName();

// Reads the queue `name`: its device URI, state and jobs. NotReached with
// `error` when the print system does not answer or refuses; every wait is
// bounded.
QueueAnswer lookUpQueue(const std::string& name, PrintQueue& queue, std::string& error);

// Every queue of the print system, by name; NotReached with `error` as above.
QueueAnswer listQueues(std::vector<PrintQueue>& queues, std::string& error);

}  // namespace cli
}  // namespace panset
