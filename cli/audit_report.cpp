/*
 * Renders an audit report in three forms: a plain-text table, a JSON document and a self-contained
 * HTML page whose printer table sorts when a heading is clicked. All three walk report.rows in
 * their stored order. They share countBy to tally rows under a key (result, model or firmware
 * level), keeping keys in the order they first appear. In the tallies, a row counts as reached
 * only when its result is "matches" or "drifts"; every other result is grouped as "not reached",
 * while the per-row listings still show the raw result. Item-by-item differences are written only
 * for rows that carry items.
 */
#include "cli/audit_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace panset {
namespace cli {

namespace {

// Only these two results mean the printer's settings were read and compared; resultKey and the
// text/HTML styling both lean on this split.
bool reached(const AuditRow& row) { return row.result == "matches" || row.result == "drifts"; }

// Counts by a key, in the order the keys first appear.
std::vector<std::pair<std::string, int>> countBy(const AuditReport& report,
                                                 std::string (*key)(const AuditRow&)) {
    // A vector with a linear search keeps keys in first-seen order, at a cost of rows times
    // distinct keys. For example, the results drifts, matches, drifts give [(drifts, 2), (matches,
    // 1)].
    std::vector<std::pair<std::string, int>> counts;
    for (const AuditRow& row : report.rows) {
        const std::string k = key(row);
        auto at = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == k; });
        if (at == counts.end()) {
            counts.emplace_back(k, 1);
        } else {
            ++at->second;
        }
    }
    return counts;
}

// Any result other than "matches" or "drifts" is folded into the single key "not reached", so
// failures with different wording share one count.
std::string resultKey(const AuditRow& row) { return reached(row) ? row.result : "not reached"; }
std::string modelKey(const AuditRow& row) { return row.model.empty() ? "unknown" : row.model; }
// The model is folded into the key so the same level on two models is counted apart: model "X"
// with firmware "3" gives "X level 3". An empty firmware gives "unknown" even when the model is
// known, and an empty model with a firmware gives " level 3".
std::string firmwareKey(const AuditRow& row) {
    return row.firmware.empty() ? "unknown" : row.model + " level " + row.firmware;
}

// Replaces the five characters that could end an element or a double- or single-quoted attribute.
// It is used for both cell text and the id and href values written below.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Fixed notation with one decimal, so 2.345 prints as "2.3" and 2 prints as "2.0".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << seconds;
    return text.str();
}

}  // namespace

std::string auditTable(const AuditReport& report) {
    std::ostringstream out;
    out << "golden: " << report.golden << "\n";
    for (const auto& [result, count] : countBy(report, resultKey)) {
        out << result << ": " << count << "\n";
    }
    // Starts at 6, the length of "TARGET", and grows to the longest target. The +2 below keeps two
    // spaces before MODEL; the MODEL and RESULT columns have fixed widths, so longer values push
    // the later columns right.
    std::size_t width = 6;
    for (const AuditRow& row : report.rows) width = std::max(width, row.target.size());
    out << "\n"
        << std::left << std::setw(static_cast<int>(width) + 2) << "TARGET" << std::setw(10)
        << "MODEL" << std::setw(16) << "RESULT"
        << "DETAIL\n";
    for (const AuditRow& row : report.rows) {
        std::string detail = row.reason;
        // For drifting rows, the detail column shows the difference count instead of the reason,
        // such as "3 items".
        if (row.result == "drifts") detail = std::to_string(row.items.size()) + " items";
        out << std::left << std::setw(static_cast<int>(width) + 2) << row.target << std::setw(10)
            << (row.model.empty() ? "-" : row.model) << std::setw(16) << row.result << detail
            << "\n";
    }
    // A second pass lists differences for any row that has items, whatever its result.
    for (const AuditRow& row : report.rows) {
        if (row.items.empty()) continue;
        out << "\n" << row.target << " (golden / printer):\n";
        for (const ItemChange& change : row.items) {
            out << "  " << std::left << std::setw(18) << change.item << std::setw(9)
                << change.wanted << change.printer << "\n";
        }
    }
    return out.str();
}

nlohmann::ordered_json auditJson(const AuditReport& report) {
    nlohmann::ordered_json document;
    // A fixed schema number, written first so readers can check it before the rest; ordered_json
    // keeps keys in insertion order.
    document["schema"] = 1;
    document["command"] = "audit";
    document["status"] = report.status;
    document["golden"] = report.golden;
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    // Summary keys keep countBy's first-seen order because ordered_json does not sort them.
    for (const auto& [result, count] : countBy(report, resultKey)) summary[result] = count;
    document["summary"] = summary;
    nlohmann::ordered_json printers = nlohmann::ordered_json::array();
    for (const AuditRow& row : report.rows) {
        nlohmann::ordered_json entry;
        entry["target"] = row.target;
        // An empty model or firmware becomes JSON null rather than an empty string.
        entry["model"] =
            row.model.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(row.model);
        entry["firmwareLevel"] = row.firmware.empty() ? nlohmann::ordered_json(nullptr)
                                                      : nlohmann::ordered_json(row.firmware);
        entry["result"] = row.result;
        entry["status"] = row.status;
        entry["reason"] = row.reason;
        // Rounds to one decimal: 2.36 becomes 23.6, rounds to 24, then 2.4. std::round sends
        // halves away from zero.
        entry["seconds"] = std::round(row.seconds * 10) / 10;
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const ItemChange& change : row.items) {
            items.push_back(
                {{"item", change.item}, {"golden", change.wanted}, {"printer", change.printer}});
        }
        entry["items"] = std::move(items);
        printers.push_back(std::move(entry));
    }
    document["printers"] = std::move(printers);
    return document;
}

std::string auditHtml(const AuditReport& report) {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>Printer settings audit</title>\n<style>\n"
         << "body{font-family:sans-serif;margin:2em;color:#222}"
         << "table{border-collapse:collapse;margin:1em 0}"
         << "th,td{border:1px solid #bbb;padding:.3em .7em;text-align:left}"
         << "th{background:#eee;cursor:pointer}th.sorted{background:#cde}"
         << ".matches{color:#165}.drifts{color:#a50}.unreached{color:#b00}"
         << ".counts td:last-child{text-align:right}\n</style></head><body>\n"
         << "<h1>Printer settings audit</h1>\n<p>Golden settings: <code>" << escaped(report.golden)
         << "</code>, " << report.rows.size() << " printers.</p>\n";
    // Writes one two-column table of name and count for the given key into page, which it captures
    // by reference.
    auto counts = [&](const char* title, const char* id, std::string (*key)(const AuditRow&)) {
        page << "<h2>" << title << "</h2>\n<table class=\"counts\" id=\"" << id << "\">";
        for (const auto& [name, count] : countBy(report, key)) {
            page << "<tr><td>" << escaped(name) << "</td><td>" << count << "</td></tr>";
        }
        page << "</table>\n";
    };
    counts("By result", "by-result", resultKey);
    counts("By model", "by-model", modelKey);
    counts("By firmware level", "by-firmware", firmwareKey);
    page << "<h2>Printers</h2>\n<p>Click a heading to sort.</p>\n<table id=\"printers\"><thead><tr>"
         << "<th>Target</th><th>Model</th><th>Firmware level</th><th>Result</th>"
         << "<th>Differences</th><th>Detail</th><th>Seconds</th></tr></thead><tbody>\n";
    for (const AuditRow& row : report.rows) {
        // Picks the CSS colour class; every result other than "matches" or "drifts" is styled as
        // unreached.
        const char* style = row.result == "matches"  ? "matches"
                            : row.result == "drifts" ? "drifts"
                                                     : "unreached";
        page << "<tr><td>" << escaped(row.target) << "</td><td>" << escaped(row.model)
             << "</td><td>" << escaped(row.firmware) << "</td><td class=\"" << style << "\">"
             << escaped(row.result) << "</td><td>" << row.items.size() << "</td><td>"
             << (row.result == "drifts" ? "<a href=\"#" + escaped(row.target) + "\">differences</a>"
                                        : escaped(row.reason))
             << "</td><td>" << secondsText(row.seconds) << "</td></tr>\n";
    }
    page << "</tbody></table>\n";
    // Sections are written only for rows with items, matching the targets of the links above.
    for (const AuditRow& row : report.rows) {
        if (row.items.empty()) continue;
        page << "<h3 id=\"" << escaped(row.target) << "\">" << escaped(row.target)
             << "</h3>\n<table><tr><th>Item</th><th>Golden</th><th>Printer</th></tr>";
        for (const ItemChange& change : row.items) {
            page << "<tr><td>" << escaped(change.item) << "</td><td>" << escaped(change.wanted)
                 << "</td><td>" << escaped(change.printer) << "</td></tr>";
        }
        page << "</table>\n";
    }
    // Sorting by a column: numbers as numbers, the rest as text.
    page << "<script>\n"
         << "document.querySelectorAll('#printers th').forEach(function(th, column) {\n"
         << "  th.addEventListener('click', function() {\n"
         << "    var body = document.querySelector('#printers tbody');\n"
         << "    var rows = Array.prototype.slice.call(body.rows);\n"
         << "    var down = th.classList.contains('sorted') && !th.classList.contains('down');\n"
         << "    rows.sort(function(a, b) {\n"
         << "      var x = a.cells[column].textContent, y = b.cells[column].textContent;\n"
         << "      var n = parseFloat(x) - parseFloat(y);\n"
         << "      var order = isNaN(n) ? x.localeCompare(y) : n;\n"
         << "      return down ? -order : order;\n"
         << "    });\n"
         << "    rows.forEach(function(row) { body.appendChild(row); });\n"
         << "    document.querySelectorAll('#printers th').forEach(function(h) {\n"
         << "      h.classList.remove('sorted', 'down'); });\n"
         << "    th.classList.add('sorted'); if (down) th.classList.add('down');\n"
         << "  });\n"
         << "});\n</script>\n</body></html>\n";
    return page.str();
}

}  // namespace cli
}  // namespace panset
