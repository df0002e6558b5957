#pragma once

#include "articles/articleinfopanel.h"

#include <QList>

class QTableWidget;
class QWidget;

// The article information as a two-column table (caption, value; the
// row's tip over both): the quick search's panel and the extended
// search's info page show it alike.
namespace ArticleInfoTable {

QTableWidget* create(const QString& objectName, QWidget* parent);
void fill(QTableWidget& table, const QList<ArticleInfoRow>& rows);

} // namespace ArticleInfoTable
