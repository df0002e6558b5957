#pragma once

#include "settings/newsletter.h"

#include <QDialog>

class Logger;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWebEngineView;

// "Programm-Beschreibung": the online help page or the newsletter in the
// embedded browser, or the newsletter's text lines and the help text when
// the server names no pages. Non-modal, above every window; it fills
// itself whenever it shows.
class THilfeForm final : public QDialog, public NewsLetter::Window {
    Q_OBJECT
public:
    explicit THilfeForm(QWidget* parent = nullptr);
    ~THilfeForm() override;

    void bind(NewsLetter& news, Logger& log);

    // 1: open the newsletter, 0: the help page.
    int NewsURL = 0;

    // --- NewsLetter::Window
    void showHelp(bool newsletter) override;

    // The browser is made when a page is first opened: a run that shows
    // no page starts no browser engine.
    QWebEngineView* WikiBrowser() const { return m_wikiBrowser; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void open(const QString& url, const QString& failureText);
    void fill();

    NewsLetter* m_news = nullptr;
    Logger* m_log = nullptr;
    QFrame* m_panel1;
    QCheckBox* m_cbNewsNichtzeigen;
    QPushButton* m_btHilfeStart;
    QPushButton* m_btNewsletter;
    QFrame* m_browserPanel;
    QPlainTextEdit* m_hilfeMemo;
    QWebEngineView* m_wikiBrowser = nullptr;
    QString m_failureText;
};
