#pragma once

// The windows of the delivery addresses, as their logic sees them: the
// composition root binds the real ones.
class LieferadressenWindows {
public:
    virtual ~LieferadressenWindows() = default;
    // " Lieferadressen ", below the row's "Lieferadresse" cell and as wide as
    // the grid; the logic has prepared its list and selection. It reports
    // back through the logic's dialog events.
    virtual void openAddressDialog(int row) = 0;
    virtual void closeAddressDialog() = 0;
    // "Späteste Bestellzeiten", the deadline grids filled.
    virtual void showDeadlines() = 0;
    // Whether the Shop tab is the current page.
    virtual bool shopTabCurrent() const = 0;
};
