#pragma once

#include <QList>
#include <QString>

#include <functional>

// Which tab changes the main window's page control allows and which
// top-level menu items a tab enables. The window asks before and after a
// change; the pages themselves report through the callbacks.
class PageControlRules {
public:
    // The tabs in page-control order.
    enum class Page { Shop, Login, AutoOrder, Ruecklieferung, Altteile, Belege };

    struct Callbacks {
        // mehrfach_gefunden: the draft order was changed from elsewhere.
        std::function<bool(Page)> draftChangedElsewhere;
        // A grid row from row 1 on with a non-blank "Bezeichnung".
        std::function<bool(Page)> basketHasItems;
        // False while the returns or old-parts page is being prepared.
        std::function<bool()> pageReady;
    };

    struct Leave {
        bool allowed = true;
        QString message; // shown to the user
        QString log;     // logged only
    };

    // The top-level items of the main menu that the tabs switch.
    enum class MenuItem { Zeile, Fenster, Import, Bestellen, Optionen, InfoNEX, Hilfe };
    // The items a tab leaves enabled; "&Import" also needs the import permission.
    using Menu = QList<MenuItem>;
    struct MenuRow {
        Page page;
        Menu enabled;
    };

    explicit PageControlRules(Callbacks callbacks = {})
        : m_callbacks(std::move(callbacks)) {}

    static QString caption(Page page);
    static Page pageAt(int index) { return static_cast<Page>(index); }

    // PageControlChanging: may the tab being left be left?
    Leave changing(Page leaving) const;
    // PageControlChange: the tab to show instead (Login when nobody is logged in).
    static Page entering(Page entered, bool loggedIn);
    // The whole menu rule, one row per tab.
    static const QList<MenuRow>& menuTable();
    static Menu menuFor(Page page);
    // objectName of a menu item in the main menu ("miVKKLZeile", ...).
    static QString itemName(MenuItem item);

private:
    Callbacks m_callbacks;
};
