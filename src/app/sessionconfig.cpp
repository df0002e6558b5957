#include "app/sessionconfig.h"

#include "app/startup.h"
#include "model/scramble.h"
#include "platform/platform.h"
#include "platform/registrystore.h"
#include "session/tenantresources.h"

// Copies the startup results (endpoints, tenant, paths, version, arguments, connection settings
// and the INI) into a Session::Config. It also reads the PC GUID from the tenant's
// HKEY_CURRENT_USER key, keeping only its scrambled form, and the BESCHAFFINFO2 text of the tenant
// resources.
Session::Config sessionConfig(const StartUp& s, Platform& platform) {
    const Endpoints& e = s.endpoints();
    const StartupSettings& settings = s.settings();
    Session::Config c;
    c.soap = e.soap;
    c.tenant = s.tenant().number;
    c.onlineName = s.onlineName();
    c.clientVersion = s.fileVersion();
    c.connectUrl = e.connectUrl;
    c.backupUrl = e.backupUrl;
    c.iniSoapServerAdr = e.soapServerAdr;
    c.tcpHost = e.tcpHost();
    c.tcpPort = e.tcpPort();
    c.ipVonIni = e.ipVonIni;
    // True exactly when the endpoints carry a server IP.
    c.tcpHostFromIni = !e.serverIp.isEmpty();
    c.internal = e.internal;
    c.programFolder = s.programFolder();
    c.programPath = s.executablePath();
    c.arguments = s.arguments();
    c.writeAccess = s.writable();
    c.dataFolder = s.dataFolder();
    // The executable's base path with ".cnt" appended.
    c.counterFile = s.fileBeside(QStringLiteral(".cnt"));
    c.clientIdent = s.clientIdent();
    const QString guid = platform.registry().readGuid(RegistryStore::HKEY_CURRENT_USER,
                                                      s.tenant().registryKey, QStringLiteral("GUID"));
    // A missing GUID stays empty instead of being scrambled.
    c.pcGuidScrambled = guid.isEmpty() ? QString() : Scramble::storedForm(guid);
    c.beschaffInfo2 = TenantResources(nullptr, platform.resourceRoot()).text(QStringLiteral("BESCHAFFINFO2"));
    // Points into the StartUp, which must outlive every use of the config's ini.
    c.ini = &s.ini();
    c.connection.connectTimeout = settings.connectTimeout;
    c.connection.readTimeout = settings.readTimeout;
    c.connection.pingInterval = settings.pingInterval;
    c.connection.pingTimeout = settings.pingTimeout;
    c.connection.ping = settings.ping;
    return c;
}
