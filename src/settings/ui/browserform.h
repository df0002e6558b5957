#pragma once

#include "settings/signinfiller.h"

#include <QDialog>

class Logger;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWebEngineView;
class Session;

// "WebBrowser": a small browser with an address line, the wholesaler's site
// and the parts catalogue's sites on buttons. On the catalogue's sign-in
// page it fills in the YQ login and key of the options; Memo1 traces each
// step of that.
class TBrowserForm final : public QDialog {
    Q_OBJECT
public:
    explicit TBrowserForm(QWidget* parent = nullptr);
    ~TBrowserForm() override;

    void bind(Session& session, Logger& log, const BrowserSites& sites);

    // The browser is made at the first showing: a run that never opens the
    // window starts no browser engine.
    QWebEngineView* WebBrowser() const { return m_webBrowser; }
    const BrowserSites& sites() const { return m_sites; }
    int buttonMode() const { return m_buttonMode; }
    bool signedIn() const { return m_signedIn; }
    QString lastButtonUrl() const { return m_lastButtonUrl; }

    void AddMemo1(const QString& text);
    // Waits for the page to finish, processing messages; the passes used.
    int WaitComplete(int anzahl, int dauer);
    QString GetBrowserHTML();
    void SetBrowserHTML(const QString& html);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createBrowser();
    void openUrl(const QString& url);
    void siteButton(int number);
    void WebBrowserDocumentComplete();

    Session* m_session = nullptr;
    Logger* m_log = nullptr;
    BrowserSites m_sites;
    QPushButton* m_buttonBack;
    QPushButton* m_buttonForward;
    QLineEdit* m_editBrowserUrl;
    QPushButton* m_buttonSende;
    QPushButton* m_buttonUrl1;
    QPushButton* m_buttonUrl2;
    QPushButton* m_buttonUrl3;
    QPushButton* m_buttonUrl9;
    QWidget* m_browserArea;
    QWebEngineView* m_webBrowser = nullptr;
    QPlainTextEdit* m_memo1;
    QString m_yqLogin;
    QString m_yqPassword;
    QString m_lastButtonUrl;
    int m_buttonMode = 0;
    bool m_signedIn = false;
    bool m_busy = false;
    bool m_loading = false;
};
