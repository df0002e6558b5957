#pragma once

#include <QByteArray>
#include <QString>

// The demo's own small web site beside the SOAP front: the help page, the
// newsletters, the wholesaler's start page and a parts catalogue with its
// sign-in form, so that the help and browser windows work without the
// internet and tests run against them.
namespace WebPages {

struct Page {
    int status = 404;
    QByteArray body;
    QByteArray contentType = "text/html; charset=utf-8";
};

// path as requested ("/news/2024-03.html"); login: the query value of
// "login" for the catalogue's signed-in page.
Page page(const QString& path, const QString& login);

// The folders the site answers under, as one pattern for the HTTP router.
const char* routePattern();

} // namespace WebPages
