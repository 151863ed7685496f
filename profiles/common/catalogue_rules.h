// The enable, send and file rules of the catalogue items, by item name,
// where each item's line goes in the transfer stream and its role on its
// page. The catalogue builders apply
// the tables of their model after the rows are laid out.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "settings/catalogue.h"

namespace panset::rules {

struct ItemRules {
    const char* name;
    std::optional<PageId> page = std::nullopt;  // only the item of this page
    Condition enabledWhen = always();
    bool onlyDisables = false;
    bool sent = true;
    Condition sentWhen = always();
    Condition emptyLineBefore = never();
    LinePlace linePlace = LinePlace::InGroup;
    const char* sentBefore = nullptr;  // the line goes right before this item's line
    PageRole pageRole = PageRole::Plain;
    FileRefusal fileRefusal = {};
};

// The rules every model shares, and those of each catalogue family.
std::span<const ItemRules> commonRules();
std::span<const ItemRules> aceRules();
std::span<const ItemRules> olderRules();  // PANSET, PANSETB1 and PANSETA1
std::span<const ItemRules> pansetRules();
std::span<const ItemRules> tr5x00Rules();

// Gives every item the last rule of the tables that names it (defaults
// otherwise) and its place in the stream: groups in WireGroup order, items
// in SettingValues order within a group, except a `sentBefore` line.
void applyItemRules(std::vector<SettingItem>& items,
                    std::initializer_list<std::span<const ItemRules>> tables);

}  // namespace panset::rules
