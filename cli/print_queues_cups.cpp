// The print system's queues through libcups: one IPP request per question
// (Get-Printer-Attributes for a queue, CUPS-Get-Printers for the list), to
// the scheduler that libcups names (CUPS_SERVER, client.conf, the local
// socket). Windows has its own file.
#include <cups/cups.h>

#include <memory>

#include "cli/print_queues.h"
#include "cli/targets.h"

namespace panset {
namespace cli {

namespace {

// The waits for the scheduler: to connect, and for an answer to progress.
constexpr int kSchedulerConnectMs = 5000;
constexpr double kSchedulerAnswerSeconds = 10.0;

// The deleter of a Connection: the http_t is closed on every return path, including failures after
// connecting.
struct CloseConnection {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

// The deleter of a Message; a question is handed to cupsDoRequest with release(), which takes it
// over, and the answer is wrapped so it is freed once its queues have been copied out.
struct DeleteMessage {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using Message = std::unique_ptr<ipp_t, DeleteMessage>;

// Every request asks for exactly these attributes, and they are the names take() recognises; a new
// one needs a branch there too.
const char* const kQueueAttributes[] = {
    "printer-name",          "device-uri",       "printer-state", "printer-state-message",
    "printer-state-reasons", "queued-job-count",
};

// libcups keeps the server it found for the thread; it is looked up afresh
// for every question, as a new process would.
void findPrintSystem() { cupsSetServer(nullptr); }

// cupsServer gives either a local socket path, which begins with '/', or a host name; only a host
// name gets the port, so "localhost" with port 631 becomes "localhost:631" and a path stays as it
// is.
std::string serverName() {
    const std::string server = cupsServer();
    return server.rfind('/', 0) == 0 ? server : server + ":" + std::to_string(ippPort());
}

// Looks the server up afresh, then connects in blocking mode with the client's encryption setting,
// within kSchedulerConnectMs; on failure it fills `error` and returns an empty Connection.
Connection connectToScheduler(std::string& error) {
    findPrintSystem();
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kSchedulerConnectMs, nullptr));
    if (!http) {
        error = "the print system (CUPS at " + serverName() + ") does not answer";
        return http;
    }
    // Bounds each wait for the scheduler's answer, so a scheduler that stops answering in the
    // middle of a request cannot hold the run.
    httpSetTimeout(http.get(), kSchedulerAnswerSeconds, nullptr, nullptr);
    return http;
}

// The part that both questions share: the user name and the list of wanted attributes; a
// single-queue question adds its printer-uri afterwards.
Message request(ipp_op_t operation) {
    Message message(ippNewRequest(operation));
    ippAddString(message.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // The count comes from the array's size, so the list and its count stay in step.
    ippAddStrings(message.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(sizeof(kQueueAttributes) / sizeof(kQueueAttributes[0])), nullptr,
                  kQueueAttributes);
    return message;
}

// `shown` keeps the raw URI even when it cannot be separated, so messages can still name it.
DeviceUri separated(const char* uri) {
    DeviceUri device;
    device.shown = uri;
    // The user part is separated into `user` but dropped, so no user name reaches DeviceUri.
    char scheme[64], user[256], host[256], resource[1024];
    int port = 0;
    const http_uri_status_t status =
        httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof(scheme), user, sizeof(user), host,
                        sizeof(host), &port, resource, sizeof(resource));
    // Negative statuses are the parser's errors; OK and the parser's warnings count as separated.
    device.valid = status >= HTTP_URI_STATUS_OK;
    if (!device.valid) return device;
    device.scheme = scheme;
    device.host = host;
    device.port = port;
    device.resource = resource;
    return device;
}

// Matches by name, so the order of attributes does not matter; a string attribute without text
// leaves its field as it was.
void take(ipp_attribute_t* attribute, PrintQueue& queue) {
    const std::string name = ippGetName(attribute);
    const char* text = ippGetString(attribute, 0, nullptr);
    if (name == "printer-name" && text != nullptr) {
        queue.name = text;
    } else if (name == "device-uri" && text != nullptr) {
        queue.device = separated(text);
    } else if (name == "printer-state") {
        const int state = ippGetInteger(attribute, 0);
        // Any state that is neither stopped nor processing is taken as Idle.
        queue.state = state == IPP_PSTATE_STOPPED      ? QueueState::Stopped
                      : state == IPP_PSTATE_PROCESSING ? QueueState::Processing
                                                       : QueueState::Idle;
    } else if (name == "printer-state-message" && text != nullptr) {
        queue.stateMessage = text;
    } else if (name == "printer-state-reasons") {
        for (int i = 0; i < ippGetCount(attribute); ++i) {
            const char* reason = ippGetString(attribute, i, nullptr);
            if (reason != nullptr && std::string(reason) != "none") {
                queue.stateReasons.push_back(reason);
            }
        }
    } else if (name == "queued-job-count") {
        queue.queuedJobs = ippGetInteger(attribute, 0);
    }
}

// The printer groups of an answer, one queue each.
std::vector<PrintQueue> queuesIn(ipp_t* answer) {
    std::vector<PrintQueue> queues;
    ipp_attribute_t* attribute = ippFirstAttribute(answer);
    while (attribute != nullptr) {
        while (attribute != nullptr && ippGetGroupTag(attribute) != IPP_TAG_PRINTER) {
            attribute = ippNextAttribute(answer);
        }
        if (attribute == nullptr) break;
        PrintQueue queue;
        for (; attribute != nullptr && ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
             attribute = ippNextAttribute(answer)) {
            // Separators carry no name, and take() builds a std::string from the name, so those
            // are skipped.
            if (ippGetName(attribute) != nullptr) take(attribute, queue);
        }
        queues.push_back(std::move(queue));
    }
    return queues;
}

// What became of a request: answered, a status for "no such queue", or
// an error named after the scheduler's own words.
QueueAnswer outcome(const Message& answer, std::string& error) {
    // cupsLastError is the status of this thread's last request, so this must run right after
    // cupsDoRequest; statuses up to OK_EVENTS_COMPLETE are the successful range, and success also
    // needs an answer.
    const ipp_status_t status = cupsLastError();
    if (answer && status <= IPP_STATUS_OK_EVENTS_COMPLETE) return QueueAnswer::Found;
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return QueueAnswer::NoSuchQueue;
    error =
        "the print system (CUPS at " + serverName() + ") gave no answer: " + cupsLastErrorString();
    return QueueAnswer::NotReached;
}

}  // namespace

// Refreshes the server first, so the name matches what the next question would reach.
std::string printSystemName() {
    findPrintSystem();
    return "CUPS at " + serverName();
}

QueueAnswer lookUpQueue(const std::string& name, PrintQueue& queue, std::string& error) {
    // Reset first, so every failure leaves an empty queue behind.
    queue = PrintQueue{};
    const Connection http = connectToScheduler(error);
    if (!http) return QueueAnswer::NotReached;
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.c_str());
    Message question = request(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(question.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    const Message answer(cupsDoRequest(http.get(), question.release(), "/"));
    const QueueAnswer found = outcome(answer, error);
    if (found != QueueAnswer::Found) return found;
    const std::vector<PrintQueue> queues = queuesIn(answer.get());
    // A successful answer without any printer group is taken as no such queue.
    if (queues.empty()) return QueueAnswer::NoSuchQueue;
    queue = queues.front();
    return QueueAnswer::Found;
}

QueueAnswer listQueues(std::vector<PrintQueue>& queues, std::string& error) {
    queues.clear();
    const Connection http = connectToScheduler(error);
    if (!http) return QueueAnswer::NotReached;
    const Message answer(
        cupsDoRequest(http.get(), request(IPP_OP_CUPS_GET_PRINTERS).release(), "/"));
    // A scheduler without queues answers "not found".
    const QueueAnswer found = outcome(answer, error);
    // Turns that "not found" into an empty list rather than an error.
    if (found == QueueAnswer::NoSuchQueue) return QueueAnswer::Found;
    if (found != QueueAnswer::Found) return found;
    queues = queuesIn(answer.get());
    return QueueAnswer::Found;
}

}  // namespace cli
}  // namespace panset
