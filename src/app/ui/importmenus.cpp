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

#include <QAction>
#include <QApplication>
#include <QLabel>

ImportMenus::ImportMenus(TQTXMainForm& form, ImportRun& run, ShopTab& shop, Dialogs& dialogs,
                         const Clock& clock)
    : QObject(&form)
    , m_form(form)
    , m_run(run)
    , m_shop(shop)
    , m_dialogs(dialogs)
    , m_clock(clock) {
    m_run.setProgress(&shop.importBar());
    m_run.setLog(&shop.importMemo());
    for (int type = 0; Basket::program(type); ++type) {
        const QString item = QString::fromUtf16(Basket::program(type)->menuItem);
        if (auto* action = form.findChild<QAction*>(item))
            connect(action, &QAction::triggered, this, [this, type] {
                if (!changedElsewhere())
                    m_run.GetImport(true, type);
            });
    }
    if (auto* action = form.findChild<QAction*>(QStringLiteral("miVKKLImportInHouse")))
        connect(action, &QAction::triggered, this, [this] { inHouse(false); });
    if (auto* action = form.findChild<QAction*>(QStringLiteral("miVKKLImportProfi")))
        connect(action, &QAction::triggered, this, [this] { inHouse(true); });
    connect(&m_run, &ImportRun::runningChanged, this, &ImportMenus::running);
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
    const int format = profi ? int(InHouse::Profi) : own;
    const QString file = m_dialogs.getOpenFileName(QString(), QString(), InHouse::fileFilter(format, own));
    if (file.isEmpty())
        return;
    m_clock.pause(200);
    m_run.GetInHouseData(true, format, file);
}

void ImportMenus::running(bool on) {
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
