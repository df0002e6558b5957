#pragma once

#include "order/lieferadressenwindows.h"

#include <QObject>

class Lieferadressen;
class ShopPage;
class TLieferadressenForm;
class TNachtexpressForm;

// The address windows as the composition root created them, and the Shop
// page's address labels: LAdrLabel (a click chooses the current line's
// address) and KundeLabel.
class LieferadressenWindowsUi final : public QObject, public LieferadressenWindows {
    Q_OBJECT
public:
    LieferadressenWindowsUi(Lieferadressen& logic, TLieferadressenForm& addresses,
                            TNachtexpressForm& deadlines, ShopPage& page);

    void openAddressDialog(int row) override;
    void closeAddressDialog() override;
    void showDeadlines() override;
    bool shopTabCurrent() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Lieferadressen& m_logic;
    TLieferadressenForm& m_addresses;
    TNachtexpressForm& m_deadlines;
    ShopPage& m_page;
};
