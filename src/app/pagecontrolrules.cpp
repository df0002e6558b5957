/*
 * Gives each tab its caption, decides whether the tab being left may be left, sends a
 * not-logged-in user to Login, and holds the per-tab table of enabled main-menu items with their
 * object names. Only changing uses the callbacks; the other functions are static lookups.
 */
#include "app/pagecontrolrules.h"

#include "model/uitexts.h"

QString PageControlRules::caption(Page page) {
    switch (page) {
    case Page::Shop:
        return QStringLiteral("Shop");
    case Page::Login:
        return QStringLiteral("Login");
    case Page::AutoOrder:
        return QStringLiteral("AutoOrder");
    case Page::Ruecklieferung:
        return QStringLiteral("Rücklieferung");
    case Page::Altteile:
        return QStringLiteral("Altteile");
    case Page::Belege:
        return QStringLiteral("Belege");
    }
    // Reached only for a value outside the enum: an empty caption.
    return {};
}

// Three checks run in order, and the first refusal returns. A draft changed elsewhere refuses
// Shop, returns and old parts with no message. A basket with items refuses returns and old parts
// with the ArtikelimWarenkorb text. A page not yet ready refuses them with a log text only. An
// unset callback skips its check. Example: leaving Altteile with basketHasItems true gives allowed
// false and the message, and pageReady is never called.
PageControlRules::Leave PageControlRules::changing(Page leaving) const {
    Leave r;
    const bool returns = leaving == Page::Ruecklieferung;
    const bool oldParts = leaving == Page::Altteile;
    if ((returns || oldParts || leaving == Page::Shop) && m_callbacks.draftChangedElsewhere &&
        m_callbacks.draftChangedElsewhere(leaving)) {
        r.allowed = false;
        return r;
    }
    if ((returns || oldParts) && m_callbacks.basketHasItems && m_callbacks.basketHasItems(leaving)) {
        r.allowed = false;
        r.message = Txt::get(Txt::ArtikelimWarenkorb);
        return r;
    }
    // Unlike the checks above, this refusal leaves message empty: the caller is expected to log
    // r.log and show nothing.
    if ((returns || oldParts) && m_callbacks.pageReady && !m_callbacks.pageReady()) {
        r.allowed = false;
        r.log = returns ? QStringLiteral("Ruecklieferung noch nicht fertig")
                        : QStringLiteral("Altteile noch nicht fertig");
    }
    return r;
}

PageControlRules::Page PageControlRules::entering(Page entered, bool loggedIn) {
    return loggedIn ? entered : Page::Login;
}

const QList<PageControlRules::MenuRow>& PageControlRules::menuTable() {
    using I = MenuItem;
    // "Shop" enables every item, "Rücklieferung" all but the window and
    // import menus; every other tab only options and help.
    static const QList<MenuRow> table{
        {Page::Shop, {I::Zeile, I::Fenster, I::Import, I::Bestellen, I::Optionen, I::InfoNEX, I::Hilfe}},
        {Page::Login, {I::Optionen, I::Hilfe}},
        {Page::AutoOrder, {I::Optionen, I::Hilfe}},
        {Page::Ruecklieferung, {I::Zeile, I::Bestellen, I::Optionen, I::InfoNEX, I::Hilfe}},
        {Page::Altteile, {I::Optionen, I::Hilfe}},
        {Page::Belege, {I::Optionen, I::Hilfe}},
    };
    return table;
}

// A linear search of the table; a page without a row gets an empty menu, so no item is enabled.
PageControlRules::Menu PageControlRules::menuFor(Page page) {
    for (const MenuRow& row : menuTable())
        if (row.page == page)
            return row.enabled;
    return {};
}

QString PageControlRules::itemName(MenuItem item) {
    switch (item) {
    case MenuItem::Zeile:
        return QStringLiteral("miVKKLZeile");
    case MenuItem::Fenster:
        return QStringLiteral("miVKKLFenster");
    case MenuItem::Import:
        return QStringLiteral("miVKKLImport");
    case MenuItem::Bestellen:
        return QStringLiteral("miVKKLBestellen");
    case MenuItem::Optionen:
        return QStringLiteral("miVKKLOptionen");
    case MenuItem::InfoNEX:
        return QStringLiteral("InfoNEX");
    case MenuItem::Hilfe:
        return QStringLiteral("miHilfe");
    }
    // Reached only for a value outside the enum: an empty name, which matches no menu item.
    return {};
}
