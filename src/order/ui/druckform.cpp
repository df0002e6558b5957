/*
 * Shows a booking confirmation that Auftragsbestaetigung builds: its text memo, the print grid, an
 * optional e-mail panel, and labels naming where the next print will go. Printer name, PDF file
 * and page orientation are read from the INI section on construction and written back after
 * printer setup. bind() points the grid model at the logic's DruckGrid and refreshes on every
 * changed signal; applyWidths sizes the columns from per-column templates before each view update,
 * print and preview. Printing hands the logic's printJob to GridPrinter and sends it to the PDF
 * target, the chosen printer or the system default. With print option 2 the dialog prints by
 * itself once it is shown and then closes, and a single-shot alive timer reports its ticks to the
 * logic.
 */
#include "order/ui/druckform.h"

#include "grid/gridprinter.h"
#include "grid/stringgridmodel.h"
#include "model/uitexts.h"
#include "platform/dialogs.h"
#include "session/lokalini.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// INI section that holds this dialog's printer name, PDF file and page orientation.
const QString kSection = u"Bestelldrucker"_s;
// Font used by the memo and the grid, and checked for availability before each print.
const QString kFont = u"Times New Roman"_s;

// Sets the object name and hands the widget back, so a widget can be created and named in a single
// expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

TDruckForm::TDruckForm(Dialogs& dialogs, const LokalIni* ini, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_ini(ini) {
    setObjectName(u"DruckForm"_s);
    setWindowTitle(u"Bestellung eingegangen"_s);
    // Without an INI the defaults stay in place: no printer name, which means the system default,
    // no PDF file, and Hochformat.
    if (m_ini) {
        m_druckername = m_ini->read(kSection, u"Druckername"_s);
        m_pdfFile = m_ini->read(kSection, u"PdfDatei"_s);
        // Any stored value other than exactly "Querformat", an empty one included, becomes
        // Hochformat.
        m_druckformat =
            m_ini->read(kSection, u"Seitenformat"_s) == u"Querformat" ? u"Querformat"_s : u"Hochformat"_s;
    }
    auto* layout = new QVBoxLayout(this);

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(u"Drucken..."_s);
    menu->setObjectName(u"Drucken1"_s);
    QAction* drucken = menu->addAction(u"Drucken"_s);
    drucken->setObjectName(u"DruckenMI"_s);
    QAction* einrichten = menu->addAction(u"Drucker Einrichten"_s);
    einrichten->setObjectName(u"DruckerEinrichtenMI"_s);
    layout->setMenuBar(menuBar);

    m_memo1 = named(new QPlainTextEdit(this), u"Memo1"_s);
    m_memo1->setReadOnly(true);
    m_memo1->setFont(QFont(kFont, 10, QFont::Bold));
    m_memo1->setMaximumHeight(110);
    layout->addWidget(m_memo1);
    m_memoEmail = named(new QPlainTextEdit(this), u"MemoEmail"_s);
    m_memoEmail->hide();
    m_memoHtml = named(new QPlainTextEdit(this), u"MemoHtml"_s);
    m_memoHtml->hide();

    // The teal bar gets the total column width in applyWidths and so shows the width the printed
    // grid needs.
    m_shape1 = named(new QFrame(this), u"Shape1"_s);
    m_shape1->setToolTip(u"Optimale Breite für Drucker"_s);
    m_shape1->setFixedHeight(4);
    m_shape1->setStyleSheet(u"background-color: teal;"_s);
    layout->addWidget(m_shape1, 0, Qt::AlignLeft);

    m_druckGrid = named(new QTableView(this), u"DruckGrid"_s);
    m_druckGrid->setFont(QFont(kFont, 10));
    m_druckGrid->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    m_druckGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_druckGrid->font()).height() + 6);
    m_druckGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_druckGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // Until bind() is called, the view shows the empty grid m_empty.
    m_model = new StringGridModel(m_empty, m_druckGrid);
    m_druckGrid->setModel(m_model);
    layout->addWidget(m_druckGrid, 1);

    m_panelEmail = named(new QWidget(this), u"PanelEmail"_s);
    auto* mail = new QHBoxLayout(m_panelEmail);
    mail->setContentsMargins(0, 0, 0, 0);
    m_lbEmail = named(new QLabel(m_panelEmail), u"LbEmail"_s);
    m_btEmailSenden = named(new QPushButton(u"Email jetzt senden"_s, m_panelEmail), u"BtEmailSenden"_s);
    mail->addWidget(m_lbEmail, 1);
    mail->addWidget(m_btEmailSenden);
    layout->addWidget(m_panelEmail);
    m_panelEmail->hide();

    auto* bottom = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    m_lbDruckername = named(new QLabel(this), u"LbDruckername"_s);
    m_lbDruckerOrient = named(new QLabel(this), u"LbDruckerOrient"_s);
    labels->addWidget(m_lbDruckername);
    labels->addWidget(m_lbDruckerOrient);
    bottom->addLayout(labels, 1);
    auto* setup = named(new QPushButton(u"Drucker einrichten"_s, this), u"BtDruckerSetup"_s);
    auto* preview = named(new QPushButton(u"Druckvorschau"_s, this), u"BtDruckvorschau"_s);
    auto* print = named(new QPushButton(u"Jetzt drucken"_s, this), u"BtDrucken"_s);
    auto* close = named(new QPushButton(u"Schließen"_s, this), u"BtEnde"_s);
    bottom->addWidget(setup);
    bottom->addWidget(preview);
    bottom->addWidget(print);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    m_aliveTimer1 = new QTimer(this);
    m_aliveTimer1->setObjectName(u"AliveTimer1"_s);
    m_aliveTimer1->setSingleShot(true);
    // 30 seconds by default; FormShow replaces this with the logic's interval when that interval
    // is positive.
    m_aliveTimer1->setInterval(30000);

    connect(drucken, &QAction::triggered, this, &TDruckForm::DruckenMIClick);
    connect(print, &QPushButton::clicked, this, &TDruckForm::DruckenMIClick);
    connect(einrichten, &QAction::triggered, this, &TDruckForm::DruckerEinrichtenMIClick);
    connect(setup, &QPushButton::clicked, this, &TDruckForm::DruckerEinrichtenMIClick);
    connect(preview, &QPushButton::clicked, this, &TDruckForm::druckvorschau);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btEmailSenden, &QPushButton::clicked, this, &TDruckForm::BtEmailSendenClick);
    connect(m_aliveTimer1, &QTimer::timeout, this, &TDruckForm::AliveTimer1Timer);
    // Before bind() only the printer labels are filled, because refresh returns early while
    // m_logic is null.
    refresh();
}

// Clears the logic's pointer to this view so the logic cannot call into a destroyed dialog.
TDruckForm::~TDruckForm() {
    if (m_logic)
        m_logic->setView(nullptr);
}

// The view is detached from the old model before that model is deleted, then gets a new model over
// logic.DruckGrid. When the logic is destroyed, the pointer is cleared and the view detached, so
// later refreshes and prints return early.
void TDruckForm::bind(Auftragsbestaetigung& logic) {
    m_logic = &logic;
    m_logic->setView(this);
    m_druckGrid->setModel(nullptr);
    delete m_model;
    m_model = new StringGridModel(logic.DruckGrid, m_druckGrid);
    m_druckGrid->setModel(m_model);
    connect(&logic, &Auftragsbestaetigung::changed, this, &TDruckForm::refresh);
    connect(&logic, &QObject::destroyed, this, [this] {
        m_logic = nullptr;
        m_druckGrid->setModel(nullptr);
    });
    refresh();
}

bool TDruckForm::landscape() const {
    return m_druckformat == u"Querformat";
}

// The printer labels are always updated; memo texts, the e-mail panel and column widths only when
// a logic is bound. CRLF line breaks become LF for the text edits.
void TDruckForm::refresh() {
    m_lbDruckername->setText(Txt::get(Txt::aktuellDrucker, {shownPrinter()}));
    m_lbDruckerOrient->setText(
        Txt::get(Txt::DruckerOrientation, {Txt::get(landscape() ? Txt::Querformat : Txt::Hochformat)}));
    if (!m_logic)
        return;
    m_memo1->setPlainText(QString(m_logic->Memo1).replace(u"\r\n"_s, u"\n"_s));
    m_memoEmail->setPlainText(QString(m_logic->MemoEmail).replace(u"\r\n"_s, u"\n"_s));
    m_panelEmail->setVisible(m_logic->panelEmailVisible());
    m_lbEmail->setText(m_logic->panelEmailText());
    applyWidths();
}

// Columns not in zeigeSpalten get width 0 and are hidden, both in the grid and in the view. Each
// shown column is the width of its template text plus 6 pixels, and the total adds 1 pixel per
// column plus 1 at the start. Example: templates of 94 and 44 pixels give widths 100 and 50, and
// total = 1 + 101 + 51 = 153, which becomes the bar's width.
void TDruckForm::applyWidths() {
    if (!m_logic)
        return;
    StringGrid& grid = m_logic->DruckGrid;
    const QFontMetrics metrics(m_druckGrid->font());
    int total = 1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!m_logic->zeigeSpalten.contains(c)) {
            grid.setColumnWidth(c, 0);
            m_druckGrid->setColumnHidden(c, true);
            continue;
        }
        // As wide as the column's template, whatever the header shows.
        const int width = metrics.horizontalAdvance(grid.widthTemplate(c)) + 6;
        grid.setColumnWidth(c, width);
        m_druckGrid->setColumnHidden(c, false);
        m_druckGrid->setColumnWidth(c, width);
        total += width + 1;
    }
    m_shape1->setFixedWidth(total);
    // Section titles run across the row.
    m_druckGrid->clearSpans();
    // spanRows are treated as one-based: an entry of 3 spans view row 2 over every column.
    for (const int row : m_logic->printJob().spanRows)
        m_druckGrid->setSpan(row - 1, 0, 1, grid.columnCount());
}

// Modal; returns only after the dialog has closed.
void TDruckForm::showConfirmation() {
    exec();
}

// FormShow runs before the base show handling. With print option 2 the print is deferred by a zero
// timer until the window is up, and the flag plus update() make the next paint close the dialog.
void TDruckForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    if (m_logic && m_logic->printOption() == 2) {
        // Printed once the window is up; it closes at its next paint.
        QTimer::singleShot(0, this, [this] {
            DruckenMIClick();
            m_closeOnPaint = true;
            update();
        });
    }
}

// The flag is cleared first so the dialog closes only once, and accept is deferred by a zero timer
// rather than called during the paint.
void TDruckForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_closeOnPaint) {
        m_closeOnPaint = false;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
}

// Resets the auto-close flag and restarts the alive timer only when the logic gives a positive
// interval; otherwise the timer stays stopped, and aliveStarted is told so. The width is 770 for
// portrait A4; for landscape it grows by the page's width-to-height ratio, to about 1089. It is
// widened further if the columns plus the scroll bar and 30 pixels need more, and the height is at
// least 520.
void TDruckForm::FormShow() {
    m_closeOnPaint = false;
    m_aliveTimer1->stop();
    if (m_logic) {
        const int interval = m_logic->aliveInterval();
        if (interval > 0) {
            m_aliveTimer1->setInterval(interval);
            m_aliveTimer1->start();
        }
        m_logic->aliveStarted(m_aliveTimer1->interval(), m_aliveTimer1->isActive());
        setWindowTitle(m_logic->caption());
    }
    // Wider for landscape paper, as the page will be.
    QPageLayout page(QPageSize(QPageSize::A4), landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF());
    const QSizeF size = page.fullRect().size();
    const double ratio = size.width() / size.height();
    int width = 770;
    if (ratio > 1)
        width = int(770 * ratio);
    refresh();
    // m_shape1 already has the total column width from refresh, so this makes the window wide
    // enough for the whole grid.
    const int needed = m_shape1->width() + m_druckGrid->verticalScrollBar()->sizeHint().width() + 30;
    resize(std::max(width, needed), std::max(height(), 520));
    if (QWidget* main = parentWidget())
        move(main->geometry().topLeft() + QPoint(4, 164));
}

// The timer is single-shot, so it runs again only when the logic's tick returns true.
void TDruckForm::AliveTimer1Timer() {
    if (m_logic && m_logic->aliveTick(QTime::currentTime().toString(u"hh:mm:ss"_s)))
        m_aliveTimer1->start();
}

// done() is reached by accept, reject and close alike, so the timer is stopped and no tick or
// auto-close follows a closed dialog.
void TDruckForm::done(int result) {
    // FormClose
    m_aliveTimer1->stop();
    m_closeOnPaint = false;
    QDialog::done(result);
}

// Returns the file name of the PDF target if there is one, else the chosen printer, else the
// system default printer name.
QString TDruckForm::shownPrinter() const {
    if (!pdfTarget().isEmpty())
        return QFileInfo(pdfTarget()).fileName();
    return m_druckername.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_druckername;
}

// True when there is a PDF target, when the chosen printer exists, or when the system has a
// default printer.
bool TDruckForm::hasTarget() const {
    return !pdfTarget().isEmpty() || !QPrinterInfo::printerInfo(m_druckername).isNull() ||
           !QPrinterInfo::defaultPrinterName().isEmpty();
}

// A PDF target wins over any printer. A chosen printer name that the system does not know leaves
// the QPrinter on its own default.
void TDruckForm::applyTarget(QPrinter& printer) const {
    if (!pdfTarget().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfTarget());
    } else if (!m_druckername.isEmpty() && printer.printerName() != m_druckername &&
               !QPrinterInfo::printerInfo(m_druckername).isNull()) {
        printer.setPrinterName(m_druckername);
    }
}

void TDruckForm::setupPrinter(QPrinter& printer) const {
    applyTarget(printer);
    printer.setPageOrientation(landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Only an accepted dialog changes anything. Choosing PDF output clears the printer name and
// choosing a printer clears the PDF file, so at most one of the two is stored. FormShow then
// resizes the window for the new orientation and refreshes the labels.
void TDruckForm::DruckerEinrichtenMIClick() {
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"PrinterSetupDialog"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_druckformat =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? u"Querformat"_s : u"Hochformat"_s;
    // A PDF file chosen in the dialog is where the prints go from now on.
    m_pdfFile = (printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString());
    m_druckername = m_pdfFile.isEmpty() ? printer.printerName() : QString();
    if (m_ini) {
        m_ini->write(kSection, u"Druckername"_s, m_druckername);
        m_ini->write(kSection, u"PdfDatei"_s, m_pdfFile);
        m_ini->write(kSection, u"Seitenformat"_s, m_druckformat);
    }
    FormShow();
}

// Returns false without a logic, when the user declines to print without the font (only then is
// m_cancelled set), or when GridPrinter reports no printed pages. m_cancelled is reset first so an
// earlier refusal does not carry over.
bool TDruckForm::PrintStringGrid() {
    m_cancelled = false;
    if (!m_logic)
        return false;
    applyWidths();
    if (!GridPrinter::fontAvailable(kFont)) {
        const QString printer = m_druckername.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_druckername;
        if (m_dialogs.question(u"Schriftart nicht vorhanden"_s,
                               u"Der Drucker "_s + printer + u" hat keine Schriftart "_s + kFont +
                                   u"\r\nWollen Sie trotzdem drucken ?"_s) != Dialogs::Answer::Yes) {
            m_cancelled = true;
            return false;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    // Fixed at 600 dpi for the printed grid.
    printer.setResolution(600);
    setupPrinter(printer);
    const GridPrintJob job = m_logic->printJob();
    printer.setDocName(job.title);
    return GridPrinter::print(printer, job) > 0;
}

// If no target exists even after the setup dialog, it stops silently. A failed print shows a
// warning unless the user cancelled it, and a successful one is confirmed only when the logic's
// messageLevel is above 0.
void TDruckForm::DruckenMIClick() {
    // Without any printer the user chooses where the print goes first.
    if (!hasTarget()) {
        DruckerEinrichtenMIClick();
        if (!hasTarget())
            return;
    }
    if (!PrintStringGrid()) {
        if (!m_cancelled)
            m_dialogs.message(windowTitle(), u"Der Druckauftrag konnte nicht ausgeführt werden."_s,
                              Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    if (m_logic && m_logic->messageLevel() > 0)
        m_dialogs.message(windowTitle(), Txt::get(Txt::DruckAuftrag));
}

// The preview uses the orientation but not the chosen printer or PDF target. The job is captured
// by reference, which holds because exec() blocks until the preview is closed, before job goes out
// of scope.
void TDruckForm::druckvorschau() {
    if (!m_logic)
        return;
    applyWidths();
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setPageOrientation(landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(u"Druckvorschau"_s);
    dialog.setWindowTitle(u"Druckvorschau"_s);
    const GridPrintJob job = m_logic->printJob();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&job](QPrinter* target) { GridPrinter::print(*target, job); });
    dialog.exec();
}

// Sends the grid by mail through the logic, then refreshes so the e-mail panel shows the new
// state.
void TDruckForm::BtEmailSendenClick() {
    if (!m_logic)
        return;
    m_logic->SendGridEmail(false, false, false);
    refresh();
}
