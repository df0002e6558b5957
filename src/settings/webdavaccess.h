#pragma once

#include <QString>

// Root address and login of the WebDAV store that holds the price file, in
// scrambled form; unscrambled only where a request is built.
struct WebDavAccess {
    QString root;
    QString user;
    QString password;

    // The store built into the client.
    static WebDavAccess builtIn();
    // The built-in login with another root (scrambled, as the file info
    // answer gives it); an empty root keeps the built-in one.
    static WebDavAccess withRoot(const QString& scrambledRoot);
};
