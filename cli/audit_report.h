// The drift report of `pansetctl audit`: every printer read and compared
// with a golden set of values, as a table, as JSON, or as one
// self-contained HTML page (no external files) that can be mailed on.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/printer_jobs.h"

namespace panset {
namespace cli {

// One printer of the audit: its result ("matches", "drifts", or why it was
// not reached) with the items that differ from the golden values.
struct AuditRow {
    std::string target;
    std::string model;     // empty when not read
    std::string firmware;  // the firmware level, empty when not read
    std::string result;
    int status = 0;
    std::string reason;
    double seconds = 0;
    std::vector<ItemChange> items;  // wanted: the golden value; printer: the printer's
};

struct AuditReport {
    std::string golden;  // the golden file as named
    std::vector<AuditRow> rows;
    int status = 0;
};

std::string auditTable(const AuditReport& report);
nlohmann::ordered_json auditJson(const AuditReport& report);
std::string auditHtml(const AuditReport& report);

}  // namespace cli
}  // namespace panset
