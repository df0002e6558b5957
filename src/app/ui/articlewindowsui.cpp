/*
 * Opens the extended search on the article info form while it exists; the row's article window
 * does nothing.
 */
#include "app/ui/articlewindowsui.h"

#include "articles/ui/artikelinfoform.h"

ArticleWindowsUi::ArticleWindowsUi(TArtikelInfoForm* search)
    : m_search(search) {}

void ArticleWindowsUi::startErweiterteSuche(const QString& artikel) {
    if (m_search)
        m_search->start(artikel, !artikel.trimmed().isEmpty());
}

void ArticleWindowsUi::articleWindow(int) {}
