/*
 * Fills the menu bar with named top-level menus and actions that other code finds with findChild,
 * and keeps the switchable items in m_topLevelItems. The AutoOrder and Diverse Tests menus are
 * added hidden and left out of that list, so enableItems and applyPage never touch them.
 * enableItems switches all listed items together. applyPage switches them for each tab from a
 * PageControlRules::Menu. Both keep Import off without the import permission.
 */
#include "app/ui/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The QMenu and its menuAction both get the name, so findChild finds it either as a QMenu or as a
// QAction. The menu out-parameter is optional.
QAction* topLevelMenu(QMenuBar* bar, const QString& name, const QString& caption, QMenu** menu = nullptr) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    if (menu)
        *menu = m;
    return m->menuAction();
}

// A plain action sits directly in the bar, with no submenu below it.
QAction* topLevelAction(QMenuBar* bar, const QString& name, const QString& caption) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(name);
    return a;
}

QAction* addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

MainMenu::MainMenu(QMenuBar* bar) {
    bar->setObjectName(QStringLiteral("QTXMainMenu"));
    // The Import and Hilfe menus are only needed to add their items below, so they are not kept as
    // members.
    QMenu* import = nullptr;
    QMenu* hilfe = nullptr;
    m_topLevelItems << topLevelMenu(bar, QStringLiteral("miVKKLZeile"), QStringLiteral("&Zeile"), &m_zeile);
    m_topLevelItems << topLevelMenu(bar, QStringLiteral("miVKKLFenster"), QStringLiteral("&Fenster"),
                                    &m_fenster);
    m_miVKKLImport = topLevelMenu(bar, QStringLiteral("miVKKLImport"), QStringLiteral("&Import"), &import);
    m_topLevelItems << m_miVKKLImport;
    // This menu is hidden and not in the list, so nothing here ever enables or shows it.
    topLevelMenu(bar, QStringLiteral("AutoOrderMenu"), QStringLiteral("AutoOrder"))->setVisible(false);
    m_miVKKLBestellen =
        topLevelAction(bar, QStringLiteral("miVKKLBestellen"), QStringLiteral("&Bestellen F10"));
    // The shortcut triggers F10. The "F10" in the caption is only label text.
    m_miVKKLBestellen->setShortcut(QKeySequence(Qt::Key_F10));
    m_topLevelItems << m_miVKKLBestellen;
    m_topLevelItems << topLevelAction(bar, QStringLiteral("miVKKLOptionen"), QStringLiteral("&Optionen"));
    m_topLevelItems << topLevelAction(bar, QStringLiteral("InfoNEX"), QStringLiteral("Info NEX/Paketdienst"));
    m_topLevelItems << topLevelMenu(bar, QStringLiteral("miHilfe"), QStringLiteral("&Hilfe"), &hilfe);
    topLevelMenu(bar, QStringLiteral("miTests"), QStringLiteral("Diverse Tests"))->setVisible(false);

    // Catalogue baskets; the hidden ones belong to catalogues no longer sold.
    addItem(import, QStringLiteral("miVKKLImportCCD32"), QStringLiteral("&Coparts DVD"));
    addItem(import, QStringLiteral("miVKKLImportCCD32OL"), QStringLiteral("Coparts-&Online"));
    addItem(import, QStringLiteral("miVKKLImportAtris"), QStringLiteral("&Atris DVD"))->setVisible(false);
    addItem(import, QStringLiteral("miVKKLImportTopTruck"), QStringLiteral("&TopTruck DVD"));
    addItem(import, QStringLiteral("miVKKLImportAtrisWM"), QStringLiteral("Atris &WM DVD"));
    // GTC is kept in a member so hideImportGtc can hide it. It already starts hidden, and nothing
    // in this class shows it.
    m_miVKKLImportGTC = addItem(import, QStringLiteral("miVKKLImportGTC"), QStringLiteral("&GTC"));
    m_miVKKLImportGTC->setVisible(false);
    addItem(import, QStringLiteral("miVKKLImportSTAkisOL"), QStringLiteral("STAkis-Online"));
    addItem(import, QStringLiteral("miVKKLImportInHouse"), QStringLiteral("&InHouse"));
    addItem(import, QStringLiteral("miVKKLImportProfi"), QStringLiteral("Profi"));
    // Drop-shipment and procurement variants of the in-house import; never shown.
    addItem(import, QStringLiteral("miVKKLImportInHouseStrecke"), QStringLiteral("InHouse Strecke"))
        ->setVisible(false);
    addItem(import, QStringLiteral("miVKKLImportInHouseBeschaffung"), QStringLiteral("InHouse Beschaffung"))
        ->setVisible(false);
    addItem(hilfe, QStringLiteral("miVkklHelp"), QStringLiteral("Hilfe"));
    m_miEinspeiser = addItem(hilfe, QStringLiteral("miEinspeiser"), QStringLiteral("&Einspeiser"));
}

void MainMenu::enableItems(bool doit, bool importAllowed) {
    for (QAction* item : std::as_const(m_topLevelItems))
        item->setEnabled(doit && (item != m_miVKKLImport || importAllowed));
}

void MainMenu::applyPage(const PageControlRules::Menu& menu, bool importAllowed) {
    for (QAction* item : std::as_const(m_topLevelItems)) {
        bool on = false;
        // An item is enabled when any entry of the tab's menu maps through itemName to its object
        // name. An empty menu leaves every item off.
        for (PageControlRules::MenuItem m : menu)
            on = on || PageControlRules::itemName(m) == item->objectName();
        item->setEnabled(on && (item != m_miVKKLImport || importAllowed));
    }
}

void MainMenu::hideImportGtc() {
    m_miVKKLImportGTC->setVisible(false);
}
