#include "app/ui/upkeepwindowsui.h"

#include "app/programmende.h"
#include "app/ui/programmendeform.h"
#include "app/ui/qtxmainform.h"
#include "app/ui/shoptab.h"
#include "articles/articleentry.h"
#include "services/clientservices.h"
#include "services/sessionfollowups.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

UpkeepWindowsUi::UpkeepWindowsUi(TQTXMainForm& form, ShopTab& shop,
                                 const std::vector<std::unique_ptr<QDialog>>& secondary, Programmende& ende,
                                 const ClientServices& services)
    : m_form(form)
    , m_shop(shop)
    , m_secondary(secondary)
    , m_ende(ende)
    , m_services(services) {}

int UpkeepWindowsUi::openMessageBoxes() const {
    int boxes = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            ++boxes;
    }
    return boxes;
}

bool UpkeepWindowsUi::holdsConnection() const {
    // The program-end window talks to the server while it is shown.
    const auto* ende = m_form.findChild<TProgrammendeForm*>();
    return ende && ende->isVisible();
}

void UpkeepWindowsUi::beforeIdleDisconnect() {
    // The secondary windows close as if cancelled: nothing they hold goes to the server.
    for (const std::unique_ptr<QDialog>& dialog : m_secondary) {
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}

void UpkeepWindowsUi::idleDisconnected(const QString& caption) {
    m_form.setWindowTitle(caption);
    m_shop.entry().hidePopups();
}

bool UpkeepWindowsUi::loginAgain() {
    return m_form.loginAgain();
}

ConnectionUpkeep::NightlyWork::Open UpkeepWindowsUi::openLines() {
    const Programmende::Counts c = m_ende.get_unklar_ja(QStringLiteral("IDLE-Event Mitternacht"));
    return {c.unklar, c.ja};
}

void UpkeepWindowsUi::resetOpenLines() {
    m_form.activateWindow();
    m_ende.MengeNullsetzen(QStringLiteral("IDLE-Event Mitternacht"));
    m_services.draft->reloadDraftOrder();
}

void UpkeepWindowsUi::markCaption() {
    const QString caption = m_form.windowTitle();
    if (!caption.endsWith(QStringLiteral("+++")))
        m_form.setWindowTitle(caption + QLatin1Char('+'));
}

UpkeepInputFilter::UpkeepInputFilter(ConnectionUpkeep& upkeep, QObject* parent)
    : QObject(parent)
    , m_upkeep(upkeep) {}

bool UpkeepInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp) {
        if (event->type() == QEvent::ApplicationActivate)
            m_upkeep.ApplicationEvents1Activate();
        else if (event->type() == QEvent::ApplicationDeactivate)
            m_upkeep.ApplicationEvents1Deactivate();
        return QObject::eventFilter(watched, event);
    }
    // Each message once: where it enters, at the window system's window, not
    // again at every widget it passes. The type is asked first: the embedded
    // browser delivers other events to items that are being torn down, and
    // those must not be touched.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    if (watched->isWindowType())
        m_upkeep.ApplicationEvents1Message(type == QEvent::MouseMove,
                                           QApplication::activeWindow() != nullptr);
    return QObject::eventFilter(watched, event);
}
