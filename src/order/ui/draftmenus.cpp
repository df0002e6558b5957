/*
 * Builds the draft grid's line actions and window actions and routes each trigger to
 * DraftGridActions or to one of the client services, passing the grid row that is current at the
 * moment of the trigger. Every action is registered on the scope widget, so its shortcut works
 * while the focus is anywhere inside that widget. The actions are collected in two lists, and
 * createZeileMenu turns only the line list into a menu. All actions are owned by this object,
 * which is itself a child of the scope widget.
 */
#include "order/ui/draftmenus.h"

#include "order/ui/draftgridview.h"
#include "services/articlewindows.h"
#include "services/bookingservice.h"
#include "services/deliveryaddresses.h"
#include "services/deliveryrules.h"
#include "services/draftinterfaces.h"
#include "services/procurementdecision.h"
#include "services/stockservice.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

DraftMenus::DraftMenus(QWidget& scope, DraftGridView& view, DraftGridActions& actions,
                       const ClientServices& services)
    : QObject(&scope)
    , m_scope(scope)
    , m_view(view)
    , m_actions(actions)
    , m_services(services) {
    // Connects with this object as context, so each handler is dropped together with DraftMenus
    // and never runs on a destroyed object.
    auto on = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, handler); };

    on(add(m_zeile, QStringLiteral("miVKKLNeuMitKopieren"), QStringLiteral("Neu mit &kopieren"), Qt::Key_F2),
       [this] { m_actions.newLineWithCopy(row()); });
    on(add(m_zeile, QStringLiteral("miVKKLNeu"), QStringLiteral("&Neu"), Qt::Key_F3),
       [this] { m_actions.newLine(); });
    on(add(m_zeile, QStringLiteral("miVKKLLoeschen"), QStringLiteral("&Löschen Zeile"), Qt::Key_F4), [this] {
        // Typing in the article entry field, F4 deletes nothing.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus->objectName() == QStringLiteral("edArtikel"))
            return;
        m_actions.deleteLine(row());
    });
    on(add(m_zeile, QStringLiteral("miVKKLAlleLoeschen"), QStringLiteral("&Alle Zeilen löschen"), Qt::Key_F5),
       [this] { m_actions.deleteAllLines(); });
    on(add(m_zeile, QStringLiteral("miVKKLMarkierungAendern"), QStringLiteral("&Eine Markierung ändern"),
           QKeySequence(Qt::CTRL | Qt::Key_F1)),
       [this] { m_actions.toggleMark(row()); });
    on(add(m_zeile, QStringLiteral("miVKKLAlleMarkieren"), QStringLiteral("&Alle zum Bestellen markieren"),
           {}),
       [this] { m_actions.markAll(); });
    on(add(m_zeile, QStringLiteral("miVKKLMarkierungenAufheben"),
           QStringLiteral("&Markierungen alle aufheben"), {}),
       [this] { m_actions.clearAllMarks(); });
    on(add(m_zeile, QStringLiteral("miVKKLMengeTE"), QStringLiteral("Alle Zeilen auf Menge=TE setzen"),
           QKeySequence(Qt::CTRL | Qt::Key_T)),
       [this] { m_actions.fillQuantities(); });
    on(add(m_zeile, QStringLiteral("miVKKLReferenz"), QStringLiteral("Referenz setzen"), {}),
       [this] { m_actions.setReferenceForAll(); });
    // Unlike most other handlers here, this one takes no row and acts on the whole draft through
    // the procurement service.
    on(add(m_zeile, QStringLiteral("LagerauftragExpress1"), QStringLiteral("Lagerauftrag als Express"), {}),
       [this] { m_services.procurement->LagerauftragExpress(); });

    // These actions go into m_fenster, which createZeileMenu never shows, so they can only be
    // reached through their shortcuts or by a caller that reads that list.
    on(add(m_fenster, QStringLiteral("miVKKLBestandsInfo"), QStringLiteral("&BestandsInfo"), Qt::Key_F9),
       [this] { m_services.stock->stockInfo(row()); });
    on(add(m_fenster, QStringLiteral("miVKKLLieferungsarten"), QStringLiteral("Lie&ferungsarten"), {}),
       [this] { m_services.delivery->deliveryKinds(row(), QString()); });
    on(add(m_fenster, QStringLiteral("miVKKLLieferadresse"), QStringLiteral("&Lieferadresse"), {}),
       [this] { m_services.addresses->addressChoice(row(), QString()); });
    on(add(m_fenster, QStringLiteral("miVKKLAlternativArtikel"), QStringLiteral("Al&ternativ-Artikel"),
           Qt::Key_F11),
       [this] { m_services.quickSearch->alternatives(row()); });
}

// Each action is parented to this object, added to the scope widget with
// WidgetWithChildrenShortcut so its key fires only inside the scope, and appended to the list,
// whose order becomes the menu order. An empty key sequence leaves the action without a shortcut.
QAction* DraftMenus::add(QList<QAction*>& list, const QString& name, const QString& caption,
                         const QKeySequence& key) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_scope.addAction(action);
    list.append(action);
    return action;
}

// Read at trigger time rather than when the action is built, so every handler acts on the row that
// is current when it fires.
int DraftMenus::row() const {
    return m_view.currentGridRow();
}

// The menu is owned by the given parent but does not own the actions, so several menus can share
// the same m_zeile actions.
QMenu* DraftMenus::createZeileMenu(QWidget* parent) const {
    auto* menu = new QMenu(QStringLiteral("&Zeile"), parent);
    menu->setObjectName(QStringLiteral("miVKKLZeile"));
    menu->addActions(m_zeile);
    return menu;
}
