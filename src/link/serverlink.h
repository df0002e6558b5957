#pragma once

#include "link/catalogue.h"
#include "model/clientrecords.h"
#include "model/vkklcache.h"
#include "model/vkklcodec.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class Clock;
class Dialogs;
class Ending;
class IQTX_SoapServer;
class TransferProgress;
class Logger;
class RequestBracket;
class SoapRequester;
class QThread;
class TcpConnection;
struct ModelContext;

// What a request wrapper hands its caller: result code (0 success), error
// text, the status framing's message line and the answer lines.
struct LinkAnswer {
    int result = 0;
    QString errorText;
    QString message;
    QStringList lines;
    bool ok() const { return result == 0; }
    // A failed answer: its code and the text the user reads.
    static LinkAnswer failure(int code, const QString& text) {
        LinkAnswer a;
        a.result = code;
        a.errorText = text;
        return a;
    }
};

// One request as a wrapper describes it to the wrapper pattern.
struct LinkRequest {
    explicit LinkRequest(int requestCode, QStringList tcpLines = {})
        : code(requestCode)
        , lines(std::move(tcpLines)) {}

    LinkRequest& withList(QStringList serialised) {
        list = std::move(serialised);
        return *this;
    }
    LinkRequest& soap(QStringList afterCode) {
        soapLines = std::move(afterCode);
        return *this;
    }
    LinkRequest& header(QStringList inPlaceOfLogin) {
        soapHeader = std::move(inPlaceOfLogin);
        return *this;
    }
    LinkRequest& soapCodeLine(QString line) {
        soapCode = std::move(line);
        return *this;
    }
    LinkRequest& acceptShortSoap(std::function<bool(const QStringList&)> accept) {
        shortSoapAnswerOk = std::move(accept);
        return *this;
    }

    int code = 0;
    // TCP: the parameter lines, the command parameters or the payload list.
    QStringList lines;
    // Parameter-line framing with a list: the serialised list after the lines.
    QStringList list;
    // SOAP: the lines after the code, when they differ from lines + list.
    std::optional<QStringList> soapLines;
    // SOAP: the lines in place of the login header, when it is not sent.
    std::optional<QStringList> soapHeader;
    // SOAP: the line in place of the request code ("MassenUpdate168", "CheckUpdate").
    QString soapCode;
    // SOAP: an answer shorter than the descriptor's minimum that still
    // means something (an empty draft order), so the line check is skipped.
    std::function<bool(const QStringList&)> shortSoapAnswerOk;
};

// Everything the request wrappers share: transport, server level, login,
// the TCP connection with its request bracket, the SOAP request proxy, and
// the seams. The wrapper pattern lives here, once.
class ServerLink {
public:
    enum class Transport { Tcp, Soap };

    // StandardRequest through the request proxy (strings2request).
    struct SoapReply {
        QStringList lines;
        int errorCode = 0;
        QString errorMessage;
    };
    using SoapSend = std::function<SoapReply(const QStringList& request)>;
    using SoapCheck =
        std::function<bool(const QString& name, const QStringList& answer, int expected, QString* text)>;
    // get_file through the request proxy.
    using SoapGetFile =
        std::function<bool(const QString& name, QString& errorMessage, QByteArray* file, QString* exception)>;

    ServerLink(TcpConnection& client, RequestBracket& bracket, Logger& logger, Clock& clock, Ending& ending,
               Dialogs& dialogs, const ModelContext& context);
    // Waits for a connection still lent to another thread.
    ~ServerLink();

    // The SOAP side: strings2request and CheckAnswerLines of the requester, on the request proxy.
    void setSoap(SoapRequester& requester, IQTX_SoapServer& requestProxy);
    // The same as plain calls, for other transports of the same lines.
    void setSoapCalls(SoapSend send, SoapCheck check, SoapGetFile getFile = {});

    Transport transport() const { return m_transport; }
    void setTransport(Transport transport) { m_transport = transport; }
    bool soap() const { return m_transport == Transport::Soap; }

    int serverLevel() const { return m_serverLevel; }
    void setServerLevel(int level) { m_serverLevel = level; }

    const Login_rec& login() const { return m_login; }
    void setLogin(const Login_rec& login) { m_login = login; }

    // The first contact's TCP connect succeeded (112 is sent on TCP only then).
    bool tcpConnectSucceeded() const { return m_tcpConnectSucceeded; }
    void setTcpConnectSucceeded(bool on) { m_tcpConnectSucceeded = on; }
    // Usage statistics switched on by the server settings (305).
    bool statisticsActive() const { return m_statisticsActive; }
    void setStatisticsActive(bool on) { m_statisticsActive = on; }
    // The fifth flag of the server settings: the TecCom inquiry date moves past the weekend.
    bool teccomDateRule() const { return m_teccomDateRule; }
    void setTeccomDateRule(bool on) { m_teccomDateRule = on; }
    // The third flag: returnable units are handed out from the top of their list, else from the bottom.
    bool returnsFromTop() const { return m_returnsFromTop; }
    void setReturnsFromTop(bool on) { m_returnsFromTop = on; }
    // Line 13 of get_connection: unless it reads "PREIS_ORACLE" the client
    // applies the customer's price factors.
    bool priceFactorsApply() const { return m_priceFactorsApply; }
    void setPriceMode(const QString& mode) {
        m_priceFactorsApply = mode.trimmed() != QStringLiteral("PREIS_ORACLE");
    }
    // Fourth flag of get_settings: old parts are looked up from the bottom of their list.
    bool oldPartsFromBottom() const { return m_oldPartsFromBottom; }
    void setOldPartsFromBottom(bool on) { m_oldPartsFromBottom = on; }
    // Where downloads land.
    QString programFolder() const { return m_programFolder; }
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // Requests sent to the server so far (local answers not counted), and
    // the time spent waiting for their answers.
    quint64 sentRequests() const { return m_sent; }
    qint64 roundTripNs() const { return m_roundTripNs; }

    TcpConnection& client() { return m_client; }
    RequestBracket& bracket() { return m_bracket; }
    Logger& logger() { return m_logger; }
    Clock& clock() { return m_clock; }
    Ending& ending() { return m_ending; }
    Dialogs& dialogs() { return m_dialogs; }
    VkklEnvironment vkklEnvironment() const;
    VkklAnswerCache& vkklCache() { return m_vkklCache; }
    // The last one-article answer of the article info list (136), kept for
    // 3 seconds per connection.
    Artikel_InfoListe& artikelInfoCache() { return m_artikelInfoCache; }

    // The wrapper pattern: local answer of a too old server, then SOAP or the
    // bracketed TCP function.
    LinkAnswer call(const LinkRequest& request);
    // The answer a server of too low a level gets without asking.
    std::optional<LinkAnswer> localAnswer(const RequestDescriptor& d) const;
    // SOAP: header, code and lines through strings2request, then CheckAnswerLines.
    LinkAnswer sendSoap(const RequestDescriptor& d, const LinkRequest& request);
    // TCP: waitforping, body, the soft socket-error rewrite, tPing and check_socket_error.
    LinkAnswer bracketed(const RequestDescriptor& d, const std::function<LinkAnswer()>& body);
    // The TCP function of the descriptor's framing, without the bracket.
    LinkAnswer sendTcp(const RequestDescriptor& d, const LinkRequest& request);

    // --- One request of another thread over the session's one connection
    // (the TecCom inquiry). Main thread, before that thread starts: the first
    // half of the bracket, and on TCP the connection moves to the thread.
    // Until it is back, a request of the main thread waits for it.
    void lendTo(QThread* thread);
    // In the lending thread: the request alone, without bracket, log or
    // dialogs; on TCP the connection goes home (the main thread) afterwards.
    // SOAP sends presetCode and presetMessage as the in-values of the call.
    LinkAnswer sendLent(const LinkRequest& request, QThread* home, int presetCode = 0,
                        const QString& presetMessage = QString());
    // Main thread, once the thread reported: tPing runs again. What the
    // answer means for the connection is the caller's to check.
    void lendingEnded();
    bool lent() const;

    // The address SOAP requests go to; empty before the first contact.
    QString requestProxyUrl() const;
    // Who hears of the bytes of downloads on either transport; null for none.
    void setDownloadProgress(TransferProgress* progress);

    // get_file on the SOAP side.
    bool soapGetFile(const QString& name, QString& errorMessage, QByteArray* file, QString* exception);

    // MyGetServerTime's memory: last successful call and its answer.
    std::optional<qint64> serverTimeTick() const { return m_serverTimeTick; }
    QDateTime serverTime() const { return m_serverTime; }
    void rememberServerTime(qint64 tick, const QDateTime& time) {
        m_serverTimeTick = tick;
        m_serverTime = time;
    }
    // Local time of day minus the server's, in seconds.
    qint64 serverTimeDifference() const { return m_serverTimeDifference; }
    void setServerTimeDifference(qint64 seconds) { m_serverTimeDifference = seconds; }

    // "Socket Error" -> "socket error".
    static QString softenSocketError(QString text);

private:
    SoapReply plainStandardRequest(const QStringList& request, int presetCode,
                                   const QString& presetMessage) const;

    TcpConnection& m_client;
    RequestBracket& m_bracket;
    Logger& m_logger;
    Clock& m_clock;
    Ending& m_ending;
    Dialogs& m_dialogs;
    const ModelContext& m_context;
    SoapSend m_soapSend;
    SoapCheck m_soapCheck;
    SoapGetFile m_soapGetFile;
    // For a request of another thread: StandardRequest on it with in-values
    // and no log (null while SOAP goes through plain calls).
    IQTX_SoapServer* m_requestProxy = nullptr;
    mutable std::mutex m_lendMutex;
    std::condition_variable m_returned;
    bool m_lent = false;
    Transport m_transport = Transport::Tcp;
    quint64 m_sent = 0;
    qint64 m_roundTripNs = 0;
    int m_serverLevel = 0;
    Login_rec m_login;
    bool m_tcpConnectSucceeded = false;
    bool m_statisticsActive = true;
    bool m_teccomDateRule = true;
    bool m_returnsFromTop = true;
    bool m_oldPartsFromBottom = false;
    bool m_priceFactorsApply = false;
    QString m_programFolder;
    VkklAnswerCache m_vkklCache;
    Artikel_InfoListe m_artikelInfoCache;
    std::optional<qint64> m_serverTimeTick;
    QDateTime m_serverTime;
    qint64 m_serverTimeDifference = 0;
};
