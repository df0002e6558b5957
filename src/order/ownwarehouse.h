#pragma once

#include "grid/stringgrid.h"
#include "services/vkklcolumns.h"

// A draft row served from the customer's own warehouse: a "BE" line whose
// warehouse is the own one ("[4]" before its code). The line keeps the
// warehouse's bare code; the row's "ExterneFiliale" names it with "[4]".
inline bool isOwnWarehouseRow(const StringGrid& grid, int row) {
    if (grid.cell(VkklColumns::iArt, row).trimmed() != u"BE")
        return false;
    const auto own = [](const QString& text) { return text.trimmed().startsWith(u"[4]"); };
    return own(grid.cell(VkklColumns::iExtLager, row)) || own(grid.cell(VkklColumns::iExterneFiliale, row));
}
