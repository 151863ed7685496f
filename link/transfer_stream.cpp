/*
 * Builds the byte stream sent for a write. It walks the catalogue's wire items in order and cuts
 * them into runs of one group. Each run starts with its group token and writes its in-group lines
 * with carriage returns between them. One carriage return closes the run, and then come the lines
 * the run held back as placed after the group, each ended by its own return. sentText gives each
 * line's value, and a null value drops the line.
 */
#include "link/transfer_stream.h"

namespace panset {

namespace {

// Linear search of the catalogue's groups; null when the group has no entry, and the run is then
// written without a token.
const std::string* groupToken(const SettingCatalogue& catalogue, WireGroup group) {
    for (const WireGroupInfo& info : catalogue.groups()) {
        if (info.group == group) return &info.groupToken;
    }
    return nullptr;
}

}  // namespace

std::string transferStream(const ModelProfile& profile, const SettingValues& values,
                           const TransferContext& context) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    const std::vector<const SettingItem*> items = catalogue.wireItems();

    auto lineValue = [&](const SettingItem& item) {
        return sentText(catalogue, item, values, context);
    };

    std::string out;
    std::size_t next = 0;
    while (next < items.size()) {
        const WireGroup group = items[next]->group;
        if (const std::string* token = groupToken(catalogue, group)) out += *token;
        bool firstLine = true;
        std::vector<const SettingItem*> afterGroup;
        for (; next < items.size() && items[next]->group == group; ++next) {
            const SettingItem& item = *items[next];
            if (item.linePlace != LinePlace::InGroup) {
                afterGroup.push_back(&item);
                continue;
            }
            // The blank line is written before the null check, so it appears even when the line
            // itself is left out.
            if (holds(item.emptyLineBefore, catalogue, item, values, context)) out += '\r';
            const OptionText* value = lineValue(item);
            if (value == nullptr) continue;
            if (!firstLine) out += '\r';
            out += item.transferLabel + *value;
            firstLine = false;
        }
        out += '\r';
        for (const SettingItem* item : afterGroup) {
            const OptionText* value = lineValue(*item);
            if (value == nullptr) continue;
            if (item->linePlace == LinePlace::AfterGroupEnd && !firstLine) out += '\r';
            out += item->transferLabel + *value + '\r';
        }
    }
    return out;
}

}  // namespace panset
