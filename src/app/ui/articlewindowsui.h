#pragma once

#include "services/articlewindows.h"

#include <QPointer>

class TArtikelInfoForm;

// The article windows of the main window: the extended search opens with a
// text and searches at once; the article window of a row is not built yet.
class ArticleWindowsUi final : public ArticleWindows {
public:
    explicit ArticleWindowsUi(TArtikelInfoForm* search);

    void startErweiterteSuche(const QString& artikel) override;
    void articleWindow(int row) override;

private:
    QPointer<TArtikelInfoForm> m_search;
};
