#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class ArticleEntry;
class ErweiterteSuche;
class LokalIni;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class StringGridModel;

// The extended search window ("Erweiterte Suche"): modal and on top. The
// search and its hit list are ErweiterteSuche's; this class binds the
// controls, places the window and asks for stock as rows come into view.
class TArtikelInfoForm final : public QDialog {
    Q_OBJECT
public:
    TArtikelInfoForm(ArticleEntry& entry, const LokalIni* ini, QWidget* parent = nullptr);
    ~TArtikelInfoForm() override;

    ErweiterteSuche& suche() const { return *m_suche; }
    // Opens the window with a search text; with autostart the search runs
    // once the window shows.
    void start(const QString& text, bool autostart);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSuche(QWidget* page);
    void buildInfo(QWidget* page);
    void pageChanged(int index);
    void fillInfo(bool showPage);
    void runSearch();
    void visibleRowsChanged();
    // Rows first..last of the hit list; all rows without arguments.
    void applyStockFilter(int first = 0, int last = -1);
    void hitPressed(int row, int column);
    QList<bool> options() const;

    ArticleEntry& m_entry;
    const LokalIni* m_ini = nullptr;
    std::unique_ptr<ErweiterteSuche> m_suche;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_text = nullptr;
    QListWidget* m_options = nullptr;
    QCheckBox* m_autoWildcard = nullptr;
    QCheckBox* m_umlaute = nullptr;
    QCheckBox* m_nurMitBestand = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_loading = nullptr;
    QTableView* m_hits = nullptr;
    QPushButton* m_inWarenkorb = nullptr;
    QTableWidget* m_infoList = nullptr;
    QTableView* m_filialbestand = nullptr;
    QTableView* m_netzartikel = nullptr;
    QLabel* m_zurueck = nullptr;
    bool m_switching = false;
    bool m_autostart = false;
    bool m_firstShow = true;
    int m_readTimeout = 0;
};
