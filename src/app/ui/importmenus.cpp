/*
 * Wires the import menu items and the catalogue hand-over from the main window to ImportRun. The
 * constructor gives the run the shop tab's progress bar and memo. It connects each basket
 * program's menu item, the InHouse and Profi items, the run's running and status signals, and the
 * form's hand-over signal. Every entry point first asks changedElsewhere, which calls
 * mehrfach_gefunden on the shop tab's entry under "Import:". When that returns true, the entry
 * point does nothing. running switches the menu, the bar and the wait cursor around a run.
 */
#include "app/ui/importmenus.h"

#include "app/ui/qtxmainform.h"
#include "app/ui/shoptab.h"
#include "articles/articleentry.h"
#include "import/basketreader.h"
#include "import/importrun.h"
#include "import/inhousereader.h"
#include "order/ui/importwidgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

ImportMenus::ImportMenus(TQTXMainForm& form, ImportRun& run, ShopTab& shop, const ClientSeams& seams,
                         int tenant)
    : QObject(&form)
    , m_form(form)
    , m_run(run)
    , m_shop(shop)
    , m_dialogs(seams.dialogs)
    , m_clock(seams.clock)
    , m_log(seams.log)
    , m_tenant(tenant) {
    m_run.setProgress(&shop.importBar());
    m_run.setLog(&shop.importMemo());
    // Types are walked from 0 until Basket::program returns null. Each program's menuItem is the
    // object name of its QAction. A type whose action is not found stays unbound. The type is
    // captured by value, so each item imports its own program.
    for (int type = 0; Basket::program(type); ++type) {
        const QString item = QString::fromUtf16(Basket::program(type)->menuItem);
        if (auto* action = form.findChild<QAction*>(item))
            connect(action, &QAction::triggered, this, [this, type] {
                if (!changedElsewhere())
                    m_run.GetImport(true, type);
            });
    }
    // Both items go through inHouse. Profi forces the Profi format, while InHouse uses the run's
    // own format.
    if (auto* action = form.findChild<QAction*>(QStringLiteral("miVKKLImportInHouse")))
        connect(action, &QAction::triggered, this, [this] { inHouse(false); });
    if (auto* action = form.findChild<QAction*>(QStringLiteral("miVKKLImportProfi")))
        connect(action, &QAction::triggered, this, [this] { inHouse(true); });
    connect(&m_run, &ImportRun::runningChanged, this, &ImportMenus::running);
    connect(&form, &TQTXMainForm::importHandOver, this, &ImportMenus::handOver);
    // The label is looked up on every signal. Without it, the text is dropped.
    connect(&m_run, &ImportRun::statusText, this, [this](const QString& text) {
        if (auto* bar = m_form.findChild<QLabel*>(QStringLiteral("VKKLStatusBar")))
            bar->setText(text);
    });
}

bool ImportMenus::changedElsewhere() const {
    return m_shop.entry().mehrfach_gefunden(QStringLiteral("Import:"), m_shop.name(), true, true);
}

void ImportMenus::inHouse(bool profi) {
    if (changedElsewhere())
        return;
    const int own = m_run.inHouseFormat();
    // With profi true the format is InHouse::Profi. Otherwise it is whatever inHouseFormat
    // returned. The file filter gets both the chosen format and the run's own format.
    const int format = profi ? int(InHouse::Profi) : own;
    const QString file = m_dialogs.getOpenFileName(QString(), QString(), InHouse::fileFilter(format, own));
    // A cancelled file dialog returns an empty name, and nothing runs.
    if (file.isEmpty())
        return;
    m_clock.pause(200);
    m_run.GetInHouseData(true, format, file);
}

void ImportMenus::running(bool on) {
    // Menus go off while on is true. The override cursor is a stack: each setOverrideCursor needs
    // one restoreOverrideCursor, so true and false have to alternate.
    m_form.Enable_MainMenuItems(!on);
    ImportProgressBar& bar = m_shop.importBar();
    if (on) {
        bar.reset();
        bar.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        bar.hide();
        QApplication::restoreOverrideCursor();
    }
}

QString ImportMenus::firstArticle(const QString& view) const {
    const auto* table = m_form.findChild<QTableView*>(view);
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    // A missing view, a view without a model, or a view with no rows all give an empty string.
    if (!model || model->rowCount() < 1)
        return {};
    // The first column headed "Artikelnummer" or "Artikel" wins. Example: headers Pos, Artikel,
    // Menge give row 0 of column 1, trimmed.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString header = model->headerData(c, Qt::Horizontal).toString();
        if (header == u"Artikelnummer" || header == u"Artikel")
            return model->index(0, c).data().toString().trimmed();
    }
    return {};
}

void ImportMenus::handOver(int catalogId, const QString& importAktiv) {
    const ImportRun::Catalogue catalogue = ImportRun::catalogueOf(m_tenant, catalogId);
    // A rejected catalogue ends here, before "IMPORTAKTIV" is written.
    if (!catalogue.accepted) {
        m_dialogs.message(QStringLiteral("Warenkorb-Übergabe"),
                          QStringLiteral("COPARTS-Warenkorb für diesen Mandanten nicht gültig."));
        return;
    }
    m_run.writeImportAktiv(QStringLiteral("JA"));
    // Another hand-over is being imported.
    if (importAktiv == u"JA")
        return;
    auto* pages = m_form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    const QString page = pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    QString busy;
    // Only the returns page and the used-parts page block the hand-over, and only while their grid
    // has a first article. busy names the page in the message.
    if (page == u"tsRuecklieferung" && !firstArticle(QStringLiteral("sgVKKLRueck")).isEmpty())
        busy = QStringLiteral("Rücklieferungen");
    else if (page == u"tsAltteile" && !firstArticle(QStringLiteral("sgAltteile")).isEmpty())
        busy = QStringLiteral("Altteile");
    if (!busy.isEmpty()) {
        m_dialogs.message(
            QStringLiteral("Warenkorb-Übergabe"),
            QStringLiteral("Es sind noch %1 im Warenkorb.\r\nDen Vorgang zuerst abschließen und "
                           "dann den Import manuell starten.")
                .arg(busy));
    } else {
        // The draft page is found by matching objectName against the shop tab's name. The pause
        // runs only when a switch was needed.
        if (pages && page != m_shop.name()) {
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->objectName() == m_shop.name())
                    pages->setCurrentIndex(i);
            m_clock.pause(200);
        }
        if (!changedElsewhere())
            m_run.handOverImport();
    }
    // The flag goes back to "NEIN" after either the message or the import, and the hand-over is
    // then logged.
    m_run.writeImportAktiv(QStringLiteral("NEIN"));
    m_log.Log(0, QStringLiteral("MessageHandler Import war aktiv"), 1);
}
