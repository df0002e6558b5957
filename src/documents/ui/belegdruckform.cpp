/*
 * Shows a copy of a document's grid with its text block above it, sizes the columns from their
 * contents, and prints both as one GridPrinter job to a printer or a PDF file. initgrid fills
 * m_grid, the set of shown columns and the set of right-aligned columns. applyWidths then derives
 * the screen widths that printJob passes on, so the printed column proportions follow the screen.
 * The constructor reads the printer name, PDF file and page format from the INI section, and
 * druckerEinrichten writes them back after the printer dialog is accepted. The print target is an
 * explicit PDF output, else the PDF file chosen in the dialog, else the chosen printer, else the
 * system's default.
 */
#include "documents/ui/belegdruckform.h"

#include "grid/gridprinter.h"
#include "grid/stringgridmodel.h"
#include "model/uitexts.h"
#include "platform/dialogs.h"
#include "session/lokalini.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used for both the on-screen grid and the print job; PrintStringGrid asks before printing when
// neither this family nor its metric twin is installed.
const QString kFont = u"Times New Roman"_s;

// Cells of the right-aligned columns end 2 pixels before their right edge.
class AlignedCells final : public QStyledItemDelegate {
public:
    AlignedCells(const QSet<int>& right, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_right(right) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base fills the option from the model first, so only the alignment is overridden
        // here.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment =
            Qt::AlignVCenter | (m_right.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft);
    }

private:
    // Refers to the form's m_rechts, so each new column set from initgrid takes effect without
    // replacing the delegate; the view owns the delegate, and the destructor deletes the view
    // before m_rechts goes.
    const QSet<int>& m_right;
};

} // namespace

TBelegDruckForm::TBelegDruckForm(Dialogs& dialogs, const LokalIni* ini, const QString& section, Footer footer,
                                 int messageLevel, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_ini(ini)
    , m_section(section)
    , m_footer(std::move(footer))
    , m_messageLevel(messageLevel) {
    setObjectName(u"BelegDruckForm"_s);
    setWindowTitle(u"Beleg ausdrucken"_s);
    // Without an INI the defaults stay: an empty printer name (the system's default), no PDF file,
    // portrait; any stored format other than exactly "Querformat" reads as "Hochformat".
    if (m_ini) {
        m_settings.Druckername = m_ini->read(m_section, u"Druckername"_s);
        m_pdfFile = m_ini->read(m_section, u"PdfDatei"_s);
        m_settings.Druckformat =
            m_ini->read(m_section, u"Seitenformat"_s) == u"Querformat" ? u"Querformat"_s : u"Hochformat"_s;
    }
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setReadOnly(true);
    // "Courier New" where it is installed, else the system's fixed-width font.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The family list is a fallback order, tried from first to last.
    mono.setFamilies({u"Courier New"_s, mono.family()});
    mono.setPointSize(9);
    m_memo->setFont(mono);
    m_memo->setMaximumHeight(180);
    layout->addWidget(m_memo);

    // applyWidths sets its width to the grid's total column width, and FormShow sizes the window
    // from it.
    m_shape = new QFrame(this);
    m_shape->setObjectName(u"Shape1"_s);
    m_shape->setToolTip(u"Optimale Breite für Drucker"_s);
    m_shape->setFixedHeight(4);
    m_shape->setStyleSheet(u"background-color: teal;"_s);
    layout->addWidget(m_shape, 0, Qt::AlignLeft);

    m_view = new QTableView(this);
    m_view->setObjectName(u"DruckGrid"_s);
    // The model is given the member m_grid and is owned by the view, which is why the view must be
    // gone before m_grid is destroyed.
    m_view->setModel(new StringGridModel(m_grid, m_view));
    m_view->setFont(QFont(kFont, 10));
    m_view->verticalHeader()->hide();
    // Each row is the font's height plus 6 pixels, with no row header.
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_view->font()).height() + 6);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new AlignedCells(m_rechts, m_view));
    layout->addWidget(m_view, 1);

    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(u"Panel1"_s);
    auto* p1 = new QHBoxLayout(m_panel1);
    auto* labels = new QVBoxLayout;
    m_druckername = new QLabel(Txt::get(Txt::aktuellDrucker, {QString()}), m_panel1);
    m_druckername->setObjectName(u"LbDruckername"_s);
    m_orientierung = new QLabel(Txt::get(Txt::DruckerOrientation, {Txt::get(Txt::Hochformat)}), m_panel1);
    m_orientierung->setObjectName(u"LbDruckerOrient"_s);
    labels->addWidget(m_druckername);
    labels->addWidget(m_orientierung);
    p1->addLayout(labels, 1);
    auto* setup = new QPushButton(u"Drucker einrichten"_s, m_panel1);
    setup->setObjectName(u"BtDruckerEinrichten"_s);
    auto* preview = new QPushButton(u"Druckvorschau"_s, m_panel1);
    preview->setObjectName(u"BtDruckvorschau"_s);
    auto* print = new QPushButton(u"Jetzt drucken"_s, m_panel1);
    print->setObjectName(u"BtJetztDrucken"_s);
    auto* close = new QPushButton(u"Schließen"_s, m_panel1);
    close->setObjectName(u"BtSchliessen"_s);
    p1->addWidget(setup);
    p1->addWidget(preview);
    p1->addWidget(print);
    p1->addWidget(close);
    connect(setup, &QPushButton::clicked, this, &TBelegDruckForm::druckerEinrichten);
    connect(print, &QPushButton::clicked, this, &TBelegDruckForm::jetztDrucken);
    connect(preview, &QPushButton::clicked, this, &TBelegDruckForm::druckvorschau);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_panel1);

    // The order reference, for callers that book from here.
    m_panel3 = new QWidget(this);
    m_panel3->setObjectName(u"Panel3"_s);
    auto* p3 = new QHBoxLayout(m_panel3);
    auto* referenceLabel = new QLabel(u"Referenz für diesen Auftrag: "_s, m_panel3);
    referenceLabel->setObjectName(u"lbReferenz"_s);
    p3->addWidget(referenceLabel);
    auto* reference = new QLineEdit(m_panel3);
    reference->setObjectName(u"EdReferenz"_s);
    reference->setMaxLength(20);
    p3->addWidget(reference, 1);
    auto* run = new QPushButton(u"Auftrag ausführen"_s, m_panel3);
    auto* cancel = new QPushButton(u"Abbrechen"_s, m_panel3);
    run->setObjectName(u"btAuftragAusfuehren"_s);
    cancel->setObjectName(u"btAuftragAbbrechen"_s);
    p3->addWidget(run);
    p3->addWidget(cancel);
    // Panel 3 replaces the print panel when initgrid is called with Druckpanel_visible false; its
    // buttons end the dialog with accept or reject.
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_panel3);
    // Stays hidden until initgrid decides which of the two panels shows.
    m_panel3->hide();
}

TBelegDruckForm::~TBelegDruckForm() {
    // The grid it shows is a member: the view goes while the grid is still there,
    // also when the program ends with the window open.
    hide();
    // Members are destroyed after this body but before the QDialog base deletes its children, so
    // without this line the view and its model would outlive m_grid.
    delete m_view;
}

QString TBelegDruckForm::memoText() const {
    return m_memo->toPlainText();
}

void TBelegDruckForm::initgrid(const StringGrid& sg, const QString& eingegangen, bool Druckpanel_visible,
                               const QSet<int>& Rechts_Spalten, const QString& mycaption,
                               const QString& Beleginfo) {
    setWindowTitle(mycaption);
    m_eingangszeit = eingegangen;
    m_rechts = Rechts_Spalten;
    m_zeigeSpalten.clear();
    m_panel1->setVisible(Druckpanel_visible);
    m_panel3->setVisible(!Druckpanel_visible);
    // Hidden source columns keep their place but neither show nor print.
    QStringList header;
    m_gridHeader.clear();
    for (int c = 0; c < sg.columnCount(); ++c) {
        // A source column shows when its width is positive or -1 (unset); widths 0 or -5 hide it.
        if (sg.columnWidth(c) != 0 && sg.columnWidth(c) >= -1) {
            m_zeigeSpalten.insert(c);
            // Builds a semicolon list of the headers, with empty fields for hidden columns: for
            // shown A, hidden B and shown C it is "\"A\";;\"C\";".
            m_gridHeader += u'"' + sg.header(c) + u"\";"_s;
        } else {
            m_gridHeader += u';';
        }
        header.append(sg.header(c));
    }
    m_grid.setHeaders(header);
    QList<QStringList> rows;
    rows.reserve(sg.rowCount());
    // Row 0 of the source is its header row; only rows from 1 on are copied as data.
    for (int r = 1; r < sg.rowCount(); ++r)
        rows.append(sg.row(r));
    m_grid.setDataRows(rows);
    // Windows line ends become single newlines for the memo.
    m_memo->setPlainText(QString(Beleginfo).replace(u"\r\n"_s, u"\n"_s));
    applyWidths();
}

void TBelegDruckForm::applyWidths() {
    // The browser's width rule with a bold header.
    QFont bold = m_view->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold), metrics(m_view->font());
    // Starts at 1 and adds each shown width plus one grid line, the same rule printWidths uses;
    // two shown columns with widest texts of 96 and 56 get widths 100 and 60, for a total of 1 +
    // 101 + 61 = 163.
    int total = 1;
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        if (!m_zeigeSpalten.contains(c)) {
            m_grid.setColumnWidth(c, 0);
            m_view->setColumnHidden(c, true);
            continue;
        }
        // The header is measured in bold, and the extra 'H' leaves one character's space as
        // padding.
        int widest = boldMetrics.horizontalAdvance(m_grid.header(c) + u'H');
        for (int r = 1; r < m_grid.rowCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(m_grid.cell(c, r) + u'H'));
        m_grid.setColumnWidth(c, widest + 4);
        m_view->setColumnHidden(c, false);
        m_view->setColumnWidth(c, widest + 4);
        total += widest + 4 + 1;
    }
    m_shape->setFixedWidth(total);
}

void TBelegDruckForm::showEvent(QShowEvent* event) {
    // Runs before the base handler, so the labels, widths and size are set before the dialog
    // appears.
    FormShow();
    QDialog::showEvent(event);
}

void TBelegDruckForm::FormShow() {
    const bool landscape = m_settings.Druckformat == u"Querformat";
    // Wider for landscape paper, as the page will be.
    const int width = landscape ? int(770 * 297.0 / 210.0) : 770;
    // Where the next print goes: the chosen printer, else the system's default, else the PDF file.
    m_druckername->setText(Txt::get(Txt::aktuellDrucker, {shownPrinter()}));
    // The stored page format stays German; the label shows the text of the run.
    m_orientierung->setText(
        Txt::get(Txt::DruckerOrientation, {Txt::get(landscape ? Txt::Querformat : Txt::Hochformat)}));
    applyWidths();
    // The shown columns plus a vertical scroll bar plus 12 pixels of margin; the height is at
    // least 560.
    const int needed = m_shape->width() + m_view->verticalScrollBar()->sizeHint().width() + 12;
    resize(std::max(width, needed), std::max(height(), 560));
    if (parentWidget())
        move(parentWidget()->mapToGlobal(QPoint(4, 164)));
    // The reference field is the only QLineEdit in panel 3.
    if (m_panel3->isVisible())
        m_panel3->findChild<QLineEdit*>()->setFocus();
}

QString TBelegDruckForm::shownPrinter() const {
    // A PDF target shows only its file name, not its directory.
    if (!pdfTarget().isEmpty())
        return QFileInfo(pdfTarget()).fileName();
    return m_settings.Druckername.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_settings.Druckername;
}

bool TBelegDruckForm::hasTarget() const {
    // True for a PDF target, an installed chosen printer, or any default printer.
    return !pdfTarget().isEmpty() || !QPrinterInfo::printerInfo(m_settings.Druckername).isNull() ||
           !QPrinterInfo::defaultPrinterName().isEmpty();
}

void TBelegDruckForm::applyTarget(QPrinter& printer) const {
    if (!pdfTarget().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfTarget());
    } else if (!m_settings.Druckername.isEmpty() && printer.printerName() != m_settings.Druckername &&
               !QPrinterInfo::printerInfo(m_settings.Druckername).isNull()) {
        printer.setPrinterName(m_settings.Druckername);
    }
}

void TBelegDruckForm::setupPrinter(QPrinter& printer) const {
    applyTarget(printer);
    printer.setPageOrientation(m_settings.Druckformat == u"Querformat" ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
}

void TBelegDruckForm::saveSettings() const {
    // Without an INI nothing is stored; otherwise all three keys are written, including empty
    // values.
    if (!m_ini)
        return;
    m_ini->write(m_section, u"Druckername"_s, m_settings.Druckername);
    m_ini->write(m_section, u"PdfDatei"_s, m_pdfFile);
    m_ini->write(m_section, u"Seitenformat"_s, m_settings.Druckformat);
}

void TBelegDruckForm::druckerEinrichten() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens on the current target and orientation; when it is cancelled, nothing
    // changes.
    setupPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"PrinterSetupDialog"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_settings.Druckformat =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? u"Querformat"_s : u"Hochformat"_s;
    // A PDF file chosen in the dialog is where the prints go from now on.
    m_pdfFile = (printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString());
    // The printer name is cleared when a PDF file is chosen, so only one of the two is stored.
    m_settings.Druckername = m_pdfFile.isEmpty() ? printer.printerName() : QString();
    saveSettings();
    // Refreshes the labels, column widths and window size to match the new settings.
    FormShow();
}

bool TBelegDruckForm::PrintStringGrid(const QString& sTitle) {
    // Lets jetztDrucken tell a declined font question apart from a failed print.
    m_cancelled = false;
    // The question is asked only when messageLevel is above 0; at 0 the job prints with whatever
    // font substitutes.
    if (!GridPrinter::fontAvailable(kFont) && m_messageLevel > 0) {
        QString printerName = m_settings.Druckername;
        if (printerName.isEmpty())
            printerName = QPrinterInfo::defaultPrinterName();
        const Dialogs::Answer a =
            m_dialogs.message(u"Schriftart nicht vorhanden"_s,
                              u"Der Drucker "_s + printerName + u" hat keine Schriftart "_s + kFont +
                                  u"\r\nWollen Sie trotzdem drucken ?"_s,
                              Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
        if (a != Dialogs::Answer::Yes) {
            m_cancelled = true;
            return false;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    // GridPrinter works in device pixels, so at 600 dpi a 120-pixel line is 0.2 inch high.
    printer.setResolution(600);
    setupPrinter(printer);
    printer.setDocName(sTitle);
    // Success means at least one page was painted and the painter ended cleanly.
    return GridPrinter::print(printer, printJob(sTitle)) > 0;
}

GridPrintJob TBelegDruckForm::printJob(const QString& sTitle) const {
    GridPrintJob job;
    // The job points at the member grid, so it is valid only while this form exists.
    job.grid = &m_grid;
    for (int c = 0; c < m_grid.columnCount(); ++c)
        job.screenWidths.append(m_zeigeSpalten.contains(c) ? m_grid.columnWidth(c) : 0);
    job.rightAligned = m_rechts;
    job.memo = m_memo->toPlainText();
    job.fontFamily = kFont;
    job.shopName = m_footer.shopName;
    job.version = m_footer.version;
    job.receivedTime = m_eingangszeit;
    job.title = sTitle;
    return job;
}

void TBelegDruckForm::druckvorschau() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    // Only the orientation is applied; the preview uses the default printer rather than
    // applyTarget's choice.
    printer.setPageOrientation(m_settings.Druckformat == u"Querformat" ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(u"Druckvorschau"_s);
    dialog.setWindowTitle(u"Druckvorschau"_s);
    const GridPrintJob job = printJob(windowTitle());
    // The preview repaints through this slot while exec runs, and exec returns before the local
    // job goes out of scope, so capturing it by reference holds.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&job](QPrinter* target) { GridPrinter::print(*target, job); });
    dialog.exec();
}

void TBelegDruckForm::jetztDrucken() {
    // Without any printer the user chooses where the print goes first.
    if (!hasTarget()) {
        // The printer dialog runs first; if it still leaves no target (for example when
        // cancelled), nothing is printed.
        druckerEinrichten();
        if (!hasTarget())
            return;
    }
    if (!PrintStringGrid(u"Belegdruck"_s)) {
        // A declined font question ends quietly, without the error message.
        if (m_cancelled)
            return;
        m_dialogs.message(windowTitle(), u"Der Druckauftrag konnte nicht ausgeführt werden."_s,
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    // The confirmation appears only when messageLevel is above 0.
    if (m_messageLevel > 0)
        m_dialogs.message(windowTitle(), Txt::get(Txt::DruckAuftrag));
}
