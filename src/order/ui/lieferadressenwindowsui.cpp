/*
 * Carries the address logic's requests over to the widgets. The constructor binds the logic's text
 * signals to the Shop page's customer and address labels and turns a left click on the address
 * label into an address choice. openAddressDialog lays the address list under a grid cell, and
 * shopTabCurrent tells whether the page is the visible sheet of its stacked widget.
 */
#include "order/ui/lieferadressenwindowsui.h"

#include "grid/stringgrid.h"
#include "grid/stringgridmodel.h"
#include "order/lieferadressen.h"
#include "order/ui/draftgridview.h"
#include "order/ui/lieferadressenform.h"
#include "order/ui/nachtexpressform.h"
#include "order/ui/shoppage.h"
#include "services/vkklcolumns.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

LieferadressenWindowsUi::LieferadressenWindowsUi(Lieferadressen& logic, TLieferadressenForm& addresses,
                                                 TNachtexpressForm& deadlines, ShopPage& page)
    : m_logic(logic)
    , m_addresses(addresses)
    , m_deadlines(deadlines)
    , m_page(page) {
    QLabel& address = page.lAdrLabel();
    QLabel& customer = page.kundeLabel();
    // The whole text also goes to the tooltip, so a text cut off by the label's width can still be
    // read.
    connect(&logic, &Lieferadressen::addressTextChanged, &address, [&address](const QString& text) {
        address.setText(text);
        address.setToolTip(text);
    });
    connect(&logic, &Lieferadressen::kundeTextChanged, &customer, [&customer](const QString& text) {
        customer.setText(text);
        customer.setToolTip(text);
    });
    connect(&logic, &Lieferadressen::gridFocusRequested, &page, [&page] { page.grid().setFocus(); });
    // Without this filter a click on the label would never reach eventFilter below.
    address.installEventFilter(this);
}

void LieferadressenWindowsUi::openAddressDialog(int row) {
    // Below the cell it was opened for: the draft grid's, or on the returns
    // and old-parts pages the current cell of the grid that has the focus.
    QAbstractItemView* view = &m_page.grid();
    QModelIndex cell;
    // row counts from 1: row 3 takes model row 2. With a row of 0 or below, or a hidden draft
    // grid, the focused item view's current cell is used instead.
    if (view->isVisible() && row > 0) {
        cell = view->model()->index(row - 1, m_page.grid().grid().column(VkklColumns::Lieferadresse));
    } else if (auto* focused = qobject_cast<QAbstractItemView*>(QApplication::focusWidget())) {
        view = focused;
        cell = view->currentIndex();
    }
    view->scrollTo(cell);
    const QRect rect = view->visualRect(cell);
    // The point is the viewport's left edge one pixel below the cell, in screen coordinates. With
    // the view's width, the list lies as a strip under the line.
    const QPoint below =
        view->viewport()->mapToGlobal(QPoint(view->viewport()->rect().left(), rect.bottom() + 1));
    m_addresses.openAt(below, view->width());
}

void LieferadressenWindowsUi::closeAddressDialog() {
    m_addresses.hide();
}

void LieferadressenWindowsUi::showDeadlines() {
    m_deadlines.showDeadlines();
}

bool LieferadressenWindowsUi::shopTabCurrent() const {
    // The page lies on a sheet of the main window's page control.
    for (QWidget* w = &m_page; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            return stack->currentWidget() == w;
    }
    return true;
}

bool LieferadressenWindowsUi::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the address label is consumed. It asks for a choice for the
    // grid's current row with an empty text.
    if (watched == &m_page.lAdrLabel() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_logic.addressChoice(m_page.grid().currentGridRow(), QString());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
